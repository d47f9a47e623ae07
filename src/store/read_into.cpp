#include "read_into.h"

#include <cerrno>
#include <new>
#if defined(_WIN32)
#include <io.h>

#include "file_system.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qm {

bool readDescriptor(int fd, TextBuffer& out)
{
    constexpr std::size_t kLeast = std::size_t { 1 } << 16;
    for (;;) {
        if (out.size() == out.capacity() && !out.reserve(2 * out.capacity() + kLeast))
            throw std::bad_alloc();
        const std::size_t at = out.size();
        const ssize_t got = ::read(fd, out.data() + at, out.capacity() - at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;
        out.resize(at + static_cast<std::size_t>(got));
    }
}

bool readRegularFileInto(const std::string& nativePath, TextBuffer& out)
{
#if defined(_WIN32)
    // Windows names files in UTF-16; the file layer opens them so.
    return bool(files::readRegularFile(files::pathFromUtf8(nativePath), out));
#else
    // O_NONBLOCK keeps the open of a pipe without a writer (or of a device) from waiting forever; a
    // regular file ignores it.
    const int fd = ::open(nativePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer { fd };
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    return readFileDescriptor(fd, static_cast<std::size_t>(info.st_size), out);
#endif
}

bool readFileDescriptor(int fd, std::size_t size, TextBuffer& out)
{
    if (!out.reserve(out.size() + 2 * size + 2))
        throw std::bad_alloc(); // as a string of that size would
    return readDescriptor(fd, out);
}

} // namespace qm
