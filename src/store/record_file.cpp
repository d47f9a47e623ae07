#include "record_file.h"

#include "text_buffer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm::detail {

QString displayPath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString isFolderMessage(const QString& path)
{
    return QStringLiteral("„%1“ je složka, ne soubor.").arg(displayPath(path));
}

QString isSpecialFileMessage(const QString& path)
{
    return QStringLiteral("„%1“ není obyčejný soubor (roura, zařízení nebo soket).").arg(displayPath(path));
}

namespace {

Result cannotRead(const QString& path)
{
    return Result::fail(Failure::Unreadable, QStringLiteral("Soubor „%1“ nelze přečíst.").arg(displayPath(path)));
}

Result notRegular(const QString& path, mode_t mode)
{
    return Result::fail(Failure::Unreadable, S_ISDIR(mode) ? isFolderMessage(path) : isSpecialFileMessage(path));
}

/// An open descriptor, closed when it goes.
class Descriptor {
public:
    Descriptor() = default;
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    void reset(int fd) { m_fd = fd; }

private:
    int m_fd = -1;
};

/// Opens `path` for reading only when it is a regular file. O_NONBLOCK keeps the open of a pipe
/// without a writer (or of a device) from waiting forever; a regular file ignores the flag.
Result openRegular(const QString& path, Descriptor& fd, struct stat& info)
{
    const QByteArray name = QFile::encodeName(path);
    fd.reset(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return Result::fail(Failure::Missing, QStringLiteral("Soubor „%1“ neexistuje.").arg(displayPath(path)));
        struct stat seen = {};
        if (::stat(name.constData(), &seen) == 0 && !S_ISREG(seen.st_mode))
            return notRegular(path, seen.st_mode);
        return cannotRead(path);
    }
    if (::fstat(fd.get(), &info) != 0)
        return cannotRead(path);
    if (!S_ISREG(info.st_mode))
        return notRegular(path, info.st_mode);
    return Result::success();
}

/// Reads up to `size` bytes (all of the file when `size` is npos) into `out`.
bool readUpTo(int fd, std::size_t size, std::string& out)
{
    out.clear();
    for (;;) {
        if (out.size() == size)
            return true;
        char buffer[1 << 16];
        const std::size_t want = std::min(sizeof buffer, size - out.size());
        const ssize_t got = ::read(fd, buffer, want);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        out.append(buffer, static_cast<std::size_t>(got));
    }
}

} // namespace

Result readRecordFile(const QString& path, unsigned char* out, std::size_t size)
{
    Descriptor fd;
    struct stat info = {};
    if (Result r = openRegular(path, fd, info); !r)
        return r;
    std::string data;
    if (!readUpTo(fd.get(), size, data))
        return cannotRead(path);
    if (data.size() < size)
        return Result::fail(Failure::Damaged,
                            QStringLiteral("Soubor „%1“ je poškozený: je kratší než jeden záznam (%2 bajtů).")
                                .arg(displayPath(path))
                                .arg(size));
    std::memcpy(out, data.data(), size);
    return Result::success();
}

Result readWholeFile(const QString& path, std::string& out)
{
    Descriptor fd;
    struct stat info = {};
    if (Result r = openRegular(path, fd, info); !r)
        return r;
    std::string data;
    // The size is only a first guess: the file may grow or shrink while it is read.
    data.reserve(static_cast<std::size_t>(info.st_size));
    if (!readUpTo(fd.get(), std::string::npos, data))
        return cannotRead(path);
    out = std::move(data);
    return Result::success();
}

} // namespace qm::detail

namespace qm {

Result readRegularFile(const QString& path, std::string& out)
{
    return detail::readWholeFile(path, out);
}

Result readRegularFile(const QString& path, TextBuffer& out)
{
    detail::Descriptor fd;
    struct stat info = {};
    if (Result r = detail::openRegular(path, fd, info); !r)
        return r;
    if (!readFileDescriptor(fd.get(), static_cast<std::size_t>(info.st_size), out))
        return detail::cannotRead(path);
    return Result::success();
}

Result checkNotSpecialFile(const QString& path)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || S_ISREG(info.st_mode))
        return Result::success();
    return detail::notRegular(path, info.st_mode);
}

} // namespace qm
