#include "file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "file_system_shared.h"
#include "read_into.h"
#include "text/messages.h"
#include "text/utf8.h"

// The Windows half of file_system.h: the same behaviour and messages as file_system_posix.cpp, through
// the wide (UTF-16) calls, so a name with Czech letters reaches its file whatever the code page. What
// both systems share is in file_system.cpp.

namespace qm::files {

namespace {

using shared::about;
using shared::fail;

/// The system's error for an errno the write seam was given.
DWORD windowsError(int error)
{
    switch (error) {
    case ENOSPC:
        return ERROR_DISK_FULL;
    case EACCES:
    case EPERM:
        return ERROR_ACCESS_DENIED;
    default:
        return ERROR_WRITE_FAULT;
    }
}

bool systemWrite(HANDLE file, const char* data, DWORD size, DWORD& written)
{
    int error = 0;
    const std::optional<std::size_t> allowed = shared::writeAllowance(size, error);
    if (!allowed) {
        ::SetLastError(windowsError(error));
        return false;
    }
    const BOOL ok = ::WriteFile(file, data, static_cast<DWORD>(*allowed), &written, nullptr);
    if (ok)
        shared::countWritten(written);
    return ok;
}

/// An open handle, closed when it goes.
class Handle {
public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE)
        : m_handle(handle)
    {
    }
    ~Handle() { reset(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return m_handle; }
    bool valid() const { return m_handle != INVALID_HANDLE_VALUE; }
    void reset(HANDLE handle = INVALID_HANDLE_VALUE)
    {
        if (valid())
            ::CloseHandle(m_handle);
        m_handle = handle;
    }
    HANDLE release() { return std::exchange(m_handle, INVALID_HANDLE_VALUE); }

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};

// Not in every SDK's headers (MinGW's lacks it).
constexpr DWORD kQuotaExceeded = 1295; // ERROR_DISK_QUOTA_EXCEEDED

bool isMissing(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_DRIVE
        || error == ERROR_BAD_NETPATH || error == ERROR_BAD_NET_NAME;
}

bool isDenied(DWORD error)
{
    return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT || error == ERROR_PRIVILEGE_NOT_HELD;
}

/// Too many reparse points on the way: Windows' word for a loop of links.
bool isLoop(DWORD error)
{
    return error == ERROR_CANT_RESOLVE_FILENAME || error == ERROR_TOO_MANY_LINKS;
}

/// Opens what stands at `path` to look at it (no data access: a device is not set going), links
/// followed, folders included.
HANDLE openToLook(const std::filesystem::path& path)
{
    return ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

/// What an open handle is: a file on a disk, a folder, or something else (a console, a pipe, a device).
Kind kindOfHandle(HANDLE handle)
{
    if (::GetFileType(handle) != FILE_TYPE_DISK)
        return Kind::Special;
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!::GetFileInformationByHandle(handle, &info))
        return Kind::Unknown;
    return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? Kind::Folder : Kind::Regular;
}

Outcome notRegular(const std::filesystem::path& path, Kind kind)
{
    if (kind == Kind::Folder)
        return fail(Problem::IsFolder, ERROR_DIRECTORY, about(Msg::FileIsFolder, path));
    return fail(Problem::NotRegular, 0, about(Msg::FileNotRegular, path));
}

Outcome loop(const std::filesystem::path& path)
{
    return fail(Problem::SymlinkLoop, ERROR_CANT_RESOLVE_FILENAME, about(Msg::FileSymlinkLoop, path));
}

Outcome cannotRead(const std::filesystem::path& path, DWORD error)
{
    if (isDenied(error))
        return fail(Problem::Permission, error, about(Msg::FileUnreadablePermission, path));
    return fail(Problem::Failed, error, about(Msg::FileUnreadable, path));
}

/// Opens `path` for reading only when it is a regular file. A folder is looked at, never read; a
/// device or a pipe is refused once opened (opening one for reading never waits on it).
Outcome openRegular(const std::filesystem::path& path, Handle& file)
{
    file.reset(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.valid()) {
        const DWORD error = ::GetLastError();
        if (isMissing(error))
            return fail(Problem::Missing, error, about(Msg::FileMissing, path));
        return isLoop(error) ? loop(path) : cannotRead(path, error);
    }
    if (const Kind kind = kindOfHandle(file.get()); kind != Kind::Regular)
        return kind == Kind::Unknown ? cannotRead(path, ::GetLastError()) : notRegular(path, kind);
    return {};
}

/// Reads up to `size` bytes (to the end when npos) after what `out` holds; false on a read error.
bool readUpTo(HANDLE file, std::size_t size, std::string& out)
{
    const std::size_t start = out.size();
    for (;;) {
        const std::size_t got = out.size() - start;
        if (got == size)
            return true;
        char buffer[1 << 16];
        DWORD n = 0;
        if (!::ReadFile(file, buffer, static_cast<DWORD>(std::min(sizeof buffer, size - got)), &n, nullptr))
            return false;
        if (n == 0)
            return true;
        out.append(buffer, n);
    }
}

std::size_t sizeOf(HANDLE file)
{
    LARGE_INTEGER size = {};
    return ::GetFileSizeEx(file, &size) ? static_cast<std::size_t>(size.QuadPart) : 0;
}

Outcome cannotWrite(const std::filesystem::path& path, DWORD error)
{
    if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL || error == kQuotaExceeded)
        return fail(Problem::DiskFull, error, about(Msg::FileDiskFull, path));
    if (isDenied(error))
        return fail(Problem::Permission, error, about(Msg::FileUnwritablePermission, path));
    return fail(Problem::Failed, error, about(Msg::FileUnwritable, path));
}

bool writeAll(HANDLE file, std::string_view bytes, DWORD& error)
{
    while (!bytes.empty()) {
        DWORD n = 0;
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        if (!systemWrite(file, bytes.data(), piece, n)) {
            error = ::GetLastError();
            return false;
        }
        if (n == 0) {
            error = ERROR_WRITE_FAULT;
            return false;
        }
        bytes.remove_prefix(n);
    }
    return true;
}

/// The path a handle's file has once every link is followed, without the `\\?\` that the system puts
/// before it (the usual form reads better in messages and equals the path the user gave).
std::filesystem::path finalPath(HANDLE file)
{
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetFinalPathNameByHandleW(file, name.data(), static_cast<DWORD>(name.size()),
                                                    FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0)
            return {};
        if (n < name.size()) {
            name.resize(n);
            break;
        }
        name.resize(n);
    }
    if (name.rfind(L"\\\\?\\UNC\\", 0) == 0)
        return L"\\\\" + name.substr(8);
    // Only a drive path loses the prefix: one beyond MAX_PATH needs it.
    if (name.rfind(L"\\\\?\\", 0) == 0 && name.size() > 6 && name[5] == L':' && name.size() - 4 < MAX_PATH)
        return name.substr(4);
    return name;
}

/// Where a replace writes: `path`, or, when it is a link, the file the link leads to. `old` holds
/// the attributes of the file found there (`exists` false when there is none yet).
Outcome resolveTarget(const std::filesystem::path& path, std::filesystem::path& target, DWORD& old, bool& exists)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    Handle look(openToLook(path));
    if (!look.valid()) {
        const DWORD error = ::GetLastError();
        if (isLoop(error))
            return loop(path);
        if (!isMissing(error))
            return cannotWrite(path, error);
        // A link that leads nowhere: where it would lead takes reading the link itself, which this
        // half does not do; the link is not replaced by a file either.
        if (attributes != INVALID_FILE_ATTRIBUTES)
            return cannotWrite(path, error);
        exists = false; // a missing folder on the way shows when the new file is made
        target = path;
        return {};
    }
    if (const Kind kind = kindOfHandle(look.get()); kind != Kind::Regular)
        return kind == Kind::Unknown ? cannotWrite(path, ::GetLastError()) : notRegular(path, kind);
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!::GetFileInformationByHandle(look.get(), &info))
        return cannotWrite(path, ::GetLastError());
    exists = true;
    old = info.dwFileAttributes;
    target = path;
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        target = finalPath(look.get());
        if (target.empty())
            return cannotWrite(path, ::GetLastError());
    }
    return {};
}

/// A temporary file beside the target, removed when it goes unless kept.
class Temporary {
public:
    ~Temporary()
    {
        m_file.reset();
        if (!m_path.empty())
            ::DeleteFileW(m_path.c_str());
    }
    Handle& file() { return m_file; }
    const std::filesystem::path& path() const { return m_path; }
    void keep() { m_path.clear(); }

    /// Makes a new hidden file named after `target` in its folder, without the target's ending (the
    /// server loads every *.scp of a folder) and starting with a dot as on the other systems.
    DWORD create(const std::filesystem::path& target)
    {
        const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : L".";
        const std::wstring name = target.filename().native().substr(0, 200);
        for (int attempt = 0; attempt < 100; ++attempt) {
            LARGE_INTEGER now = {};
            ::QueryPerformanceCounter(&now);
            const std::string suffix = shared::temporarySuffix(static_cast<unsigned long long>(::GetCurrentProcessId()),
                                                               static_cast<unsigned long long>(now.QuadPart));
            const std::filesystem::path candidate = folder / (L"." + name + std::wstring(suffix.begin(), suffix.end()));
            HANDLE file = ::CreateFileW(candidate.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_HIDDEN, nullptr);
            if (file != INVALID_HANDLE_VALUE) {
                m_file.reset(file);
                m_path = candidate;
                return 0;
            }
            const DWORD error = ::GetLastError();
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
                return error;
        }
        return ERROR_FILE_EXISTS;
    }

private:
    Handle m_file;
    std::filesystem::path m_path;
};

} // namespace

std::filesystem::path pathFromUtf8(std::string_view utf8)
{
    // The C++ library here would read narrow text in the old code page.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

void useBinaryStandardStreams()
{
    // A program without a console has no descriptor here, and the C library stops a program that
    // passes it one that is not.
    for (std::FILE* stream : { stdin, stdout })
        if (const int fd = ::_fileno(stream); fd >= 0)
            ::_setmode(fd, _O_BINARY);
}

bool isTerminal(std::FILE* stream)
{
    const int fd = ::_fileno(stream);
    return fd >= 0 && ::_isatty(fd);
}

std::string displayPath(const std::filesystem::path& path)
{
    const std::wstring& units = path.native();
    std::string shown;
    shown.reserve(units.size());
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t unit = units[i];
        // A control character would break the message's line (or steer a terminal), C1 ones too.
        if (unit < 0x20 || (unit >= 0x7F && unit <= 0x9F)) {
            shown += "\\x";
            shown += kHex[unit >> 4];
            shown += kHex[unit & 15];
        } else if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00
                   && units[i + 1] <= 0xDFFF) {
            appendUtf8(shown, 0x10000 + ((unit - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            // Half of a pair: a name Windows allows that no UTF-8 can say.
            shown += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                shown += kHex[(unit >> shift) & 15];
        } else {
            appendUtf8(shown, unit);
        }
    }
    return shown;
}

Outcome readStandardInput(int fd, TextBuffer& out)
{
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE)
        return fail(Problem::Failed, 0, message(Msg::StdinUnreadable));
    // A character device is read only when it is the console: NUL or a serial port has no end
    // worth waiting for.
    DWORD mode = 0;
    if (::GetFileType(handle) == FILE_TYPE_CHAR && !::GetConsoleMode(handle, &mode))
        return fail(Problem::NotRegular, 0, message(Msg::StdinDevice));
    if (!readDescriptor(fd, out))
        return fail(Problem::Failed, 0, message(Msg::StdinUnreadable));
    return {};
}

Outcome readRegularFile(const std::filesystem::path& path, TextBuffer& out)
{
    Handle file;
    if (Outcome o = openRegular(path, file); !o)
        return o;
    // Room for the line breaks to double the text, as readFileDescriptor gives.
    const std::size_t size = sizeOf(file.get());
    if (!out.reserve(out.size() + 2 * size + 2))
        throw std::bad_alloc();
    constexpr std::size_t kLeast = std::size_t { 1 } << 16;
    for (;;) {
        if (out.size() == out.capacity() && !out.reserve(2 * out.capacity() + kLeast))
            throw std::bad_alloc();
        const std::size_t at = out.size();
        DWORD got = 0;
        const DWORD room = static_cast<DWORD>(std::min<std::size_t>(out.capacity() - at, 1u << 30));
        if (!::ReadFile(file.get(), out.data() + at, room, &got, nullptr))
            return cannotRead(path, ::GetLastError());
        if (got == 0)
            return {};
        out.resize(at + got);
    }
}

Outcome shared::readRegularStart(const std::filesystem::path& path, std::size_t size, std::string& out)
{
    Handle file;
    if (Outcome o = openRegular(path, file); !o)
        return o;
    // Room for what the file holds up front (only a first guess: it may grow or shrink while it is
    // read): growing piece by piece copies and touches the bytes several times over.
    std::string data;
    data.reserve(std::min(size, sizeOf(file.get())));
    if (!readUpTo(file.get(), size, data))
        return cannotRead(path, ::GetLastError());
    out = std::move(data);
    return {};
}

Kind kindOf(const std::filesystem::path& path)
{
    Handle look(openToLook(path));
    if (!look.valid()) {
        // A link that points nowhere is something: writing there would make the file it names.
        const bool missing
            = isMissing(::GetLastError()) && ::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES;
        return missing ? Kind::Nothing : Kind::Unknown;
    }
    return kindOfHandle(look.get());
}

namespace {

/// replaceFile up to its first write: the file it replaces, refused unless it is a writable regular
/// file or nothing yet, and the temporary file beside it.
Outcome beginReplacement(const std::filesystem::path& path, std::filesystem::path& target, DWORD& old, bool& exists,
                         Temporary& temporary)
{
    if (Outcome o = resolveTarget(path, target, old, exists); !o)
        return o;
    // ReplaceFileW refuses a name relative to the current folder ("kniha.scp"): the full path, the
    // temporary file beside it.
    std::error_code absoluteError;
    if (std::filesystem::path full = std::filesystem::absolute(target, absoluteError); !absoluteError)
        target = std::move(full);
    if (exists && (old & FILE_ATTRIBUTE_READONLY))
        return fail(Problem::Permission, ERROR_ACCESS_DENIED, about(Msg::FileReadOnly, path));
    if (const DWORD error = temporary.create(target))
        return cannotWrite(path, error);
    return {};
}

} // namespace

Outcome checkReplaceable(const std::filesystem::path& path)
{
    std::filesystem::path target;
    DWORD old = 0;
    bool exists = false;
    Temporary temporary;
    return beginReplacement(path, target, old, exists, temporary);
}

Outcome replaceFile(const std::filesystem::path& path, const Producer& produce)
{
    std::filesystem::path target;
    DWORD old = 0;
    bool exists = false;
    Temporary temporary;
    if (Outcome o = beginReplacement(path, target, old, exists, temporary); !o)
        return o;
    const HANDLE file = temporary.file().get();
    DWORD error = 0;
    bool written = true;
    produce([&](std::string_view piece) {
        written = written && writeAll(file, piece, error);
        return written;
    });
    if (!written)
        return cannotWrite(path, error);
    // A disk may report that it is full only when the data goes to it.
    if (!::FlushFileBuffers(file))
        return cannotWrite(path, ::GetLastError());
    // Hidden only while it is written: the finished file gets the old one's attributes (or none).
    const DWORD kept
        = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    FILE_BASIC_INFO basic = {};
    basic.FileAttributes = exists && (old & kept) ? old & kept : FILE_ATTRIBUTE_NORMAL;
    if (!::SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic))
        return cannotWrite(path, ::GetLastError());
    temporary.file().reset();
    // ReplaceFileW keeps what belongs to the old file beyond its bytes (its permissions, its creation
    // time); a file that is not there (any more) is simply renamed into place.
    bool replaced = exists
        && ::ReplaceFileW(target.c_str(), temporary.path().c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                          nullptr);
    if (!replaced) {
        const DWORD why = exists ? ::GetLastError() : ERROR_FILE_NOT_FOUND;
        if (why != ERROR_FILE_NOT_FOUND)
            return cannotWrite(path, why);
        if (!::MoveFileExW(temporary.path().c_str(), target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return cannotWrite(path, ::GetLastError());
    }
    temporary.keep();
    return {};
}

std::filesystem::path lockPathOf(const std::filesystem::path& file)
{
    Handle look(openToLook(file));
    std::filesystem::path lock = look.valid() ? finalPath(look.get()) : std::filesystem::path();
    if (lock.empty())
        lock = file;
    lock += L".lock";
    return lock;
}

void FileLock::unlock()
{
    if (m_handle < 0)
        return;
    ::CloseHandle(reinterpret_cast<HANDLE>(static_cast<intptr_t>(m_handle))); // the lock goes with it
    m_handle = -1;
    // Removed only when nobody else has it open: a waiter keeps it, and removes it when its turn ends.
    // Opened alone meanwhile, a newcomer is told "sharing violation" and tries again.
    HANDLE last = ::CreateFileW(m_path.c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (last != INVALID_HANDLE_VALUE)
        ::CloseHandle(last);
}

Outcome FileLock::lock(const std::filesystem::path& file, std::chrono::milliseconds wait)
{
    unlock();
    m_path = lockPathOf(file);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // No one may remove a lock file that is open: the lock is always the file at the path.
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT;
    const auto busy = [&] { return fail(Problem::Busy, ERROR_LOCK_VIOLATION, about(Msg::FileBusy, file, m_path)); };
    for (;;) {
        Handle lockFile(
            ::CreateFileW(m_path.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_ALWAYS, flags, nullptr));
        // A lock file of another user may still be read, and that is enough to lock it.
        if (!lockFile.valid() && isDenied(::GetLastError()))
            lockFile.reset(::CreateFileW(m_path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, flags, nullptr));
        if (!lockFile.valid()) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_SHARING_VIOLATION) {
                // The holder before is just removing it.
                if (std::chrono::steady_clock::now() >= deadline)
                    return busy();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            if (isDenied(error))
                return fail(Problem::Permission, error, about(Msg::LockPermission, m_path, file));
            return fail(Problem::Failed, error, about(Msg::LockUnopenable, m_path, file));
        }
        BY_HANDLE_FILE_INFORMATION held = {};
        if (kindOfHandle(lockFile.get()) != Kind::Regular || !::GetFileInformationByHandle(lockFile.get(), &held)
            || (held.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            return fail(Problem::Failed, 0, about(Msg::LockNotRegular, m_path, file));
        // One byte far beyond any content: the lock stops no one from reading the file.
        OVERLAPPED at = {};
        at.OffsetHigh = 0x7FFFFFFF;
        if (::LockFileEx(lockFile.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
            m_handle = static_cast<long long>(reinterpret_cast<intptr_t>(lockFile.release()));
            return {};
        }
        const DWORD error = ::GetLastError();
        if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING)
            return fail(Problem::Failed, error, about(Msg::LockUnavailable, m_path, file));
        lockFile.reset();
        if (std::chrono::steady_clock::now() >= deadline)
            return busy();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace qm::files
