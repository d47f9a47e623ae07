#include "file_system.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "file_system_shared.h"
#include "read_into.h"
#include "text/encoding.h"
#include "text/messages.h"

// The POSIX half of file_system.h; what both systems share is in file_system.cpp.

namespace qm::files {

namespace {

using shared::about;
using shared::fail;

ssize_t systemWrite(int fd, const char* data, std::size_t size)
{
    int error = 0;
    const std::optional<std::size_t> allowed = shared::writeAllowance(size, error);
    if (!allowed) {
        errno = error;
        return -1;
    }
    const ssize_t n = ::write(fd, data, *allowed);
    if (n > 0)
        shared::countWritten(static_cast<std::size_t>(n));
    return n;
}

/// An open descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1)
        : m_fd(fd)
    {
    }
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd = -1;
};

Outcome notRegular(const std::filesystem::path& path, mode_t mode)
{
    if (S_ISDIR(mode))
        return fail(Problem::IsFolder, EISDIR, about(Msg::FileIsFolder, path));
    return fail(Problem::NotRegular, 0, about(Msg::FileNotRegular, path));
}

Outcome loop(const std::filesystem::path& path)
{
    return fail(Problem::SymlinkLoop, ELOOP, about(Msg::FileSymlinkLoop, path));
}

Outcome cannotRead(const std::filesystem::path& path, int error)
{
    if (error == EACCES || error == EPERM)
        return fail(Problem::Permission, error, about(Msg::FileUnreadablePermission, path));
    return fail(Problem::Failed, error, about(Msg::FileUnreadable, path));
}

/// Opens `path` for reading only when it is a regular file; a pipe or a device is never opened (its
/// open could wait or act), and O_NONBLOCK covers one put there between the look and the open.
Outcome openRegular(const std::filesystem::path& path, Descriptor& fd, struct stat& info)
{
    const auto missing = [&] { return fail(Problem::Missing, ENOENT, about(Msg::FileMissing, path)); };
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return missing();
        return errno == ELOOP ? loop(path) : cannotRead(path, errno);
    }
    if (!S_ISREG(info.st_mode))
        return notRegular(path, info.st_mode);
    fd.reset(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        return errno == ENOENT ? missing() : cannotRead(path, errno);
    if (::fstat(fd.get(), &info) != 0)
        return cannotRead(path, errno);
    if (!S_ISREG(info.st_mode))
        return notRegular(path, info.st_mode);
    return {};
}

/// Reads up to `size` bytes (to the end when npos) after what `out` holds; false on a read error.
bool readUpTo(int fd, std::size_t size, std::string& out)
{
    const std::size_t start = out.size();
    for (;;) {
        const std::size_t got = out.size() - start;
        if (got == size)
            return true;
        char buffer[1 << 16];
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, size - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0;
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

Outcome cannotWrite(const std::filesystem::path& path, int error)
{
    if (error == ENOSPC || error == EDQUOT)
        return fail(Problem::DiskFull, error, about(Msg::FileDiskFull, path));
    if (error == EACCES || error == EPERM || error == EROFS)
        return fail(Problem::Permission, error, about(Msg::FileUnwritablePermission, path));
    return fail(Problem::Failed, error, about(Msg::FileUnwritable, path));
}

bool writeAll(int fd, std::string_view bytes, int& error)
{
    while (!bytes.empty()) {
        const ssize_t n = systemWrite(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

/// Where a replace writes: `path`, or what its chain of symbolic links ends at. `old` describes the
/// file found there (`exists` false when there is none yet).
Outcome resolveTarget(const std::filesystem::path& path, std::filesystem::path& target, struct stat& old, bool& exists)
{
    std::filesystem::path at = path;
    // As many links as the system itself follows before it calls them a loop.
    for (int hops = 0; hops <= 40; ++hops) {
        if (::lstat(at.c_str(), &old) != 0) {
            if (errno == ELOOP)
                return loop(path);
            exists = false; // a missing folder on the way shows when the new file is made
            target = at;
            return {};
        }
        if (!S_ISLNK(old.st_mode)) {
            exists = true;
            target = at;
            return {};
        }
        std::string link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(at.c_str(), link.data(), link.size());
        if (n < 0)
            return cannotWrite(path, errno);
        link.resize(static_cast<std::size_t>(n));
        at = std::filesystem::path(link).is_absolute() ? std::filesystem::path(link) : at.parent_path() / link;
    }
    return loop(path);
}

/// A temporary file beside the target, removed when it goes unless kept.
class Temporary {
public:
    ~Temporary()
    {
        m_fd.reset();
        if (!m_path.empty())
            ::unlink(m_path.c_str());
    }
    Descriptor& fd() { return m_fd; }
    const std::filesystem::path& path() const { return m_path; }
    void keep() { m_path.clear(); }

    /// Makes a new file named after `target` in its folder: hidden, and without the target's ending
    /// (the server loads every *.scp of a folder, never one starting with a dot).
    int create(const std::filesystem::path& target, mode_t mode)
    {
        const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
        std::string name = target.filename().native().substr(0, 200);
        for (int attempt = 0; attempt < 100; ++attempt) {
            timespec now {};
            ::clock_gettime(CLOCK_MONOTONIC, &now);
            const std::string suffix = shared::temporarySuffix(static_cast<unsigned long long>(::getpid()),
                                                               static_cast<unsigned long long>(now.tv_nsec));
            const std::filesystem::path candidate = folder / ("." + name + suffix);
            const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
            if (fd >= 0) {
                m_fd.reset(fd);
                m_path = candidate;
                return 0;
            }
            if (errno != EEXIST)
                return errno;
        }
        return EEXIST;
    }

private:
    Descriptor m_fd;
    std::filesystem::path m_path;
};

} // namespace

std::filesystem::path pathFromUtf8(std::string_view utf8)
{
    return std::filesystem::path(std::string(utf8));
}

void useBinaryStandardStreams() { }

bool isTerminal(std::FILE* stream)
{
    const int fd = ::fileno(stream);
    return fd >= 0 && ::isatty(fd);
}

std::string displayPath(const std::filesystem::path& path)
{
    return printableBytes(path.native());
}

Outcome readStandardInput(int fd, TextBuffer& out)
{
    struct stat info = {};
    if (::fstat(fd, &info) != 0)
        return fail(Problem::Failed, errno, message(Msg::StdinUnreadable));
    if (S_ISDIR(info.st_mode))
        return fail(Problem::IsFolder, 0, message(Msg::StdinFolder));
    if (S_ISBLK(info.st_mode) || (S_ISCHR(info.st_mode) && !::isatty(fd)))
        return fail(Problem::NotRegular, 0, message(Msg::StdinDevice));
    if (!readDescriptor(fd, out))
        return fail(Problem::Failed, errno, message(Msg::StdinUnreadable));
    return {};
}

Outcome readRegularFile(const std::filesystem::path& path, TextBuffer& out)
{
    Descriptor fd;
    struct stat info = {};
    if (Outcome o = openRegular(path, fd, info); !o)
        return o;
    if (!readFileDescriptor(fd.get(), static_cast<std::size_t>(info.st_size), out))
        return cannotRead(path, errno);
    return {};
}

Outcome shared::readRegularStart(const std::filesystem::path& path, std::size_t size, std::string& out)
{
    Descriptor fd;
    struct stat info = {};
    if (Outcome o = openRegular(path, fd, info); !o)
        return o;
    // Room for what the file holds up front (only a first guess: it may grow or shrink while it is
    // read): growing piece by piece copies and touches the bytes several times over (a 1.4 MB font
    // took three times as long).
    std::string data;
    data.reserve(std::min(size, static_cast<std::size_t>(std::max<off_t>(info.st_size, 0))));
    if (!readUpTo(fd.get(), size, data))
        return cannotRead(path, errno);
    out = std::move(data);
    return {};
}

Kind kindOf(const std::filesystem::path& path)
{
    struct stat info = {};
    if (::stat(path.c_str(), &info) != 0) {
        // A link that points nowhere is something: writing there would make the file it names.
        const bool missing = (errno == ENOENT || errno == ENOTDIR) && ::lstat(path.c_str(), &info) != 0;
        return missing ? Kind::Nothing : Kind::Unknown;
    }
    return S_ISREG(info.st_mode) ? Kind::Regular : S_ISDIR(info.st_mode) ? Kind::Folder : Kind::Special;
}

namespace {

/// replaceFile up to its first write: the file it replaces (links followed), refused unless it is a
/// writable regular file or nothing yet, and the temporary file beside it.
Outcome beginReplacement(const std::filesystem::path& path, std::filesystem::path& target, struct stat& old,
                         bool& exists, Temporary& temporary)
{
    if (Outcome o = resolveTarget(path, target, old, exists); !o)
        return o;
    // Only a regular file is replaced: a pipe or a device would be swapped for a plain file.
    if (exists && !S_ISREG(old.st_mode))
        return notRegular(path, old.st_mode);
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES)
        return fail(Problem::Permission, EACCES, about(Msg::FileReadOnly, path));
    // A new file gets the usual permissions (the umask applies); a replaced one gets its own later.
    if (const int error = temporary.create(target, exists ? 0600 : 0666))
        return cannotWrite(path, error);
    return {};
}

} // namespace

Outcome checkReplaceable(const std::filesystem::path& path)
{
    std::filesystem::path target;
    struct stat old = {};
    bool exists = false;
    Temporary temporary;
    return beginReplacement(path, target, old, exists, temporary);
}

Outcome replaceFile(const std::filesystem::path& path, const Producer& produce)
{
    std::filesystem::path target;
    struct stat old = {};
    bool exists = false;
    Temporary temporary;
    if (Outcome o = beginReplacement(path, target, old, exists, temporary); !o)
        return o;
    const int fd = temporary.fd().get();
    if (exists) {
        // The owner first: a change of owner clears set-id bits that the mode then sets again. Only
        // root (or a member of the group) may give a file away, so a refusal leaves it as ours.
        [[maybe_unused]] const int owned = ::fchown(fd, old.st_uid, old.st_gid);
        if (::fchmod(fd, old.st_mode & 07777) != 0)
            return cannotWrite(path, errno);
    }
    int error = 0;
    bool written = true;
    produce([&](std::string_view piece) {
        written = written && writeAll(fd, piece, error);
        return written;
    });
    if (!written)
        return cannotWrite(path, error);
    // A disk may report that it is full only when the data goes to it, and close may tell it too.
    if (::fsync(fd) != 0)
        return cannotWrite(path, errno);
    if (::close(temporary.fd().release()) != 0)
        return cannotWrite(path, errno);
    if (::rename(temporary.path().c_str(), target.c_str()) != 0)
        return cannotWrite(path, errno);
    temporary.keep();
    // The rename itself reaches the disk with the folder; a failure here changes nothing any more.
    Descriptor folder(
        ::open(target.has_parent_path() ? target.parent_path().c_str() : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0)
        ::fsync(folder.get());
    return {};
}

std::filesystem::path lockPathOf(const std::filesystem::path& file)
{
    char* real = ::realpath(file.c_str(), nullptr);
    std::filesystem::path lock = real ? std::filesystem::path(real) : file;
    std::free(real);
    lock += ".lock";
    return lock;
}

void FileLock::unlock()
{
    if (m_handle < 0)
        return;
    // Removed while still held: whoever opened it meanwhile finds, once it has the lock, that the
    // file is no longer the one at the path, and opens the new one (see lock()).
    ::unlink(m_path.c_str());
    ::close(static_cast<int>(m_handle));
    m_handle = -1;
}

Outcome FileLock::lock(const std::filesystem::path& file, std::chrono::milliseconds wait)
{
    unlock();
    m_path = lockPathOf(file);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    const auto flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    for (;;) {
        Descriptor fd(::open(m_path.c_str(), O_RDWR | O_CREAT | flags, 0666));
        // A lock file of another user may still be read, and that is enough to lock it.
        if (fd.get() < 0 && (errno == EACCES || errno == EPERM))
            fd.reset(::open(m_path.c_str(), O_RDONLY | flags));
        if (fd.get() < 0) {
            const int error = errno;
            if (error == EACCES || error == EPERM || error == EROFS)
                return fail(Problem::Permission, error, about(Msg::LockPermission, m_path, file));
            return fail(Problem::Failed, error, about(Msg::LockUnopenable, m_path, file));
        }
        struct stat held = {};
        if (::fstat(fd.get(), &held) != 0 || !S_ISREG(held.st_mode))
            return fail(Problem::Failed, 0, about(Msg::LockNotRegular, m_path, file));
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) {
            struct stat now = {};
            if (::stat(m_path.c_str(), &now) == 0 && now.st_dev == held.st_dev && now.st_ino == held.st_ino) {
                m_handle = fd.release();
                return {};
            }
            continue; // the holder before removed this one: the lock is the file now at the path
        }
        if (errno != EWOULDBLOCK && errno != EINTR)
            return fail(Problem::Failed, errno, about(Msg::LockUnavailable, m_path, file));
        if (std::chrono::steady_clock::now() >= deadline)
            return fail(Problem::Busy, EWOULDBLOCK, about(Msg::FileBusy, file, m_path));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace qm::files
