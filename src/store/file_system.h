#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// The program's own way to the files it reads and replaces, in plain C++: what every system shares
// in file_system.cpp, and one source per system beside it (file_system_posix.cpp,
// file_system_windows.cpp). Paths are the system's own
// (bytes on POSIX, so a name that is not UTF-8 reaches the file it names; UTF-16 on Windows, made
// from UTF-8 by pathFromUtf8). Every byte written is checked by this code itself.

namespace qm {
class TextBuffer;
}

namespace qm::files {

/// What went wrong, for the caller to choose its reaction; the message says it to the user.
enum class Problem {
    None,
    Missing,     ///< nothing stands at the path (or a folder on the way is missing)
    IsFolder,    ///< a folder where a file is expected
    NotRegular,  ///< a pipe, a device or a socket
    Permission,  ///< the system refuses access (a read-only file or folder, a lock file of another user)
    DiskFull,    ///< no space left on the disk (or the user's quota is used up)
    SymlinkLoop, ///< symbolic links that point at each other
    Busy,        ///< another program holds the lock
    Failed,      ///< any other failure of the system
};

/// The outcome of a file operation: success, or a problem with a message (in the language of messages, UTF-8)
/// that names the file, and the system's error number where there is one.
struct Outcome {
    Problem problem = Problem::None;
    int systemError = 0;
    std::string message;

    bool ok() const { return problem == Problem::None; }
    explicit operator bool() const { return ok(); }
};

/// The path a program argument or other UTF-8 text names. On POSIX its bytes as they are; on Windows
/// read as UTF-8 (the C++ library there does not read a std::string's bytes as UTF-8).
std::filesystem::path pathFromUtf8(std::string_view utf8);

/// Makes standard input and output carry bytes as they are. On Windows the C library would turn each
/// LF written into CR LF (a script's CR LF into CR CR LF) and stop reading at the first Ctrl+Z; the
/// error stream keeps the system's line ends for messages. Nothing to do on POSIX.
void useBinaryStandardStreams();

/// True when `stream` goes to a terminal (a console on Windows), not to a file or a pipe.
bool isTerminal(std::FILE* stream);

/// A path to show to the user: its bytes as they are where they are UTF-8, every other byte as \xHH
/// (a name in Windows-1250 stays readable and tells which bytes it holds).
std::string displayPath(const std::filesystem::path& path);

/// True for a name Windows keeps for a device (CON, NUL, COM1, LPT0…), with any extension and in any
/// case: a file of that name cannot be made there, and opening one reaches the device.
bool isWindowsDeviceName(std::string_view name);
/// A std::string would become a path in the system's code page on Windows, garbling a UTF-8 name:
/// pass pathFromUtf8(text).
std::string displayPath(const std::string&) = delete;
std::string displayPath(const char*) = delete;

/// Reads the whole regular file at `path`. A folder, a pipe, a device or a socket is refused without
/// waiting on it. `out` is written only on success.
Outcome readRegularFile(const std::filesystem::path& path, std::string& out);

/// readRegularFile into a text buffer (after what it holds), with room beyond the file for its line
/// breaks to double it. std::bad_alloc when no memory is left.
Outcome readRegularFile(const std::filesystem::path& path, TextBuffer& out);

/// Reads the whole standard input (descriptor `fd`, nothing read from it yet) into `out`. A file, a
/// pipe or a terminal is read; a folder or another device (a disk, /dev/zero, NUL), which has no end
/// worth waiting for, is refused without reading. std::bad_alloc when no memory is left.
Outcome readStandardInput(int fd, TextBuffer& out);

/// Reads up to `size` bytes from the start of the regular file at `path` into `out`.
Outcome readFileStart(const std::filesystem::path& path, std::size_t size, std::string& out);

/// What stands at `path`, following symbolic links; Unknown for a link that leads nowhere (or in a loop).
enum class Kind { Nothing, Regular, Folder, Special, Unknown };
Kind kindOf(const std::filesystem::path& path);

/// Takes one piece of a file's bytes; false once writing failed (the rest is then not wanted).
using PieceWriter = std::function<bool(std::string_view piece)>;
using Producer = std::function<void(const PieceWriter&)>;

/// Replaces the file at `path` by the bytes `produce` hands out: they go to a new file in the same
/// folder, every write and the flush to disk checked, which is then renamed over the old one. A
/// symbolic link keeps pointing where it did: the file it points to is replaced. The new file keeps
/// the old one's permissions and, where the system allows, its owner and group. On any failure the
/// old file stays as it was and no temporary file remains. A folder, a pipe, a device, a read-only
/// file or a loop of links at `path` is refused.
Outcome replaceFile(const std::filesystem::path& path, const Producer& produce);
Outcome replaceFile(const std::filesystem::path& path, std::string_view bytes);

/// What replaceFile(path, …) would refuse before a byte is written, found without changing anything:
/// a folder, a device, a read-only file, a folder that is missing or where no file can be made (a
/// temporary file is made there and removed again). For a command that works long before it writes.
Outcome checkReplaceable(const std::filesystem::path& path);

/// The lock beside a file (`FILE.lock`), held by a system lock that goes with the process holding it:
/// a program that dies leaves nothing that blocks. The lock file's content means nothing, so an empty
/// or foreign one never blocks either. Released (and its file removed) when the object goes.
class FileLock {
public:
    FileLock() = default;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    ~FileLock();

    /// Takes the lock of `file`, waiting up to `wait` for another holder: Busy when it stays taken,
    /// Permission when the lock file may not be opened or made.
    Outcome lock(const std::filesystem::path& file, std::chrono::milliseconds wait);
    void unlock();
    bool locked() const { return m_handle >= 0; }
    const std::filesystem::path& lockPath() const { return m_path; }

private:
    long long m_handle = -1;
    std::filesystem::path m_path;
};

/// The path a file's lock lives at: the file's real path (links resolved, so that writers through
/// different links meet at one lock) + ".lock".
std::filesystem::path lockPathOf(const std::filesystem::path& file);

namespace testing {
/// Test seam for the system calls that write: after `bytes` more bytes have been written, every write
/// fails with `error` (as a disk that fills up midway does); a negative `bytes` restores real writes.
/// `error` is an errno value on every system (on Windows, ENOSPC becomes ERROR_DISK_FULL).
void failWritesAfter(long long bytes, int error);
} // namespace testing

} // namespace qm::files
