#include "text_buffer.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#if defined(_WIN32)
#include <io.h>

#include "file_system.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#if defined(__unix__)
#include <sys/mman.h>
#endif

namespace qm {

namespace {

#if defined(__unix__)
constexpr std::size_t kHugePage = std::size_t { 2 } << 20;

std::size_t roundUp(std::size_t n, std::size_t grain)
{
    return (n + grain - 1) / grain * grain;
}
#endif

/// Fresh memory for `capacity` bytes (rounded up into `capacity`), and the length to unmap it with.
char* allocate(std::size_t& capacity, std::size_t& mapped)
{
#if defined(__unix__)
    if (capacity >= kHugePage) {
        capacity = roundUp(capacity, kHugePage);
        // One huge page more than asked, so that the memory can start on a huge-page boundary.
        const std::size_t length = capacity + kHugePage;
        void* const memory
            = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (memory == MAP_FAILED)
            return nullptr;
        const auto base = reinterpret_cast<std::uintptr_t>(memory);
        const std::uintptr_t start = roundUp(base, kHugePage);
        if (start > base)
            ::munmap(memory, start - base);
        if (base + length > start + capacity)
            ::munmap(reinterpret_cast<void*>(start + capacity), base + length - (start + capacity));
        char* const data = reinterpret_cast<char*>(start);
        ::madvise(data, capacity, MADV_HUGEPAGE); // a wish: small pages where there are no huge ones
        mapped = capacity;
        return data;
    }
#endif
    mapped = 0;
    return new (std::nothrow) char[std::max<std::size_t>(capacity, 1)];
}

void release(char* data, [[maybe_unused]] std::size_t mapped)
{
#if defined(__unix__)
    if (mapped) {
        ::munmap(data, mapped);
        return;
    }
#endif
    delete[] data;
}

} // namespace

TextBuffer::~TextBuffer()
{
    if (m_data)
        release(m_data, m_mapped);
}

bool TextBuffer::reserve(std::size_t capacity)
{
    if (capacity <= m_capacity)
        return true;
    std::size_t mapped = 0;
    char* const data = allocate(capacity, mapped);
    if (!data)
        return false;
    if (m_data) {
        std::memcpy(data, m_data, m_size);
        release(m_data, m_mapped);
    }
    m_data = data;
    m_capacity = capacity;
    m_mapped = mapped;
    return true;
}

bool TextBuffer::resize(std::size_t size)
{
    if (size > m_capacity && !reserve(std::max(size, 2 * m_capacity)))
        return false;
    m_size = size;
    return true;
}

bool TextBuffer::append(std::string_view bytes)
{
    const std::size_t at = m_size;
    if (!resize(at + bytes.size()))
        return false;
    if (!bytes.empty())
        std::memcpy(m_data + at, bytes.data(), bytes.size());
    return true;
}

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
