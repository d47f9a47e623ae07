#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

// Where the library finds a shard's files. The command line and the window read them from the disk
// (DiskFolder); a page in a browser hands over the files the user picked. The library itself opens
// nothing, so each of them reads a shard the same way.

namespace qm {

/// What stands at a path, a symbolic link followed.
enum class FolderItemKind { Nothing, File, Folder, Other };

/// One name directly in a folder.
struct FolderItem {
    std::filesystem::path name; ///< without the folder
    FolderItemKind kind = FolderItemKind::Nothing;
    bool link = false; ///< a symbolic link; the server's folder walk does not go into a folder behind one
};

/// How listing a folder went.
enum class FolderListing {
    Listed,
    Denied, ///< the folder may not be read (a walk passes over it)
    Failed, ///< anything else (a walk ends there)
};

/// A file's bytes, or why there are none.
struct FileBytes {
    enum class State { Read, TooLarge, Unreadable } state = State::Unreadable;
    std::string bytes;      ///< the whole file, when Read
    std::uint64_t size = 0; ///< its size, when TooLarge
};

inline constexpr std::uint64_t kAnySize = std::numeric_limits<std::uint64_t>::max();

class FolderSource {
public:
    virtual ~FolderSource() = default;

    /// The folder `given` names (relative to the current folder, with "." or "..", through a link),
    /// as the absolute path every path the library lists starts with.
    virtual std::filesystem::path root(const std::filesystem::path& given) const = 0;
    /// Appends the names directly in `folder` to `items`, in the order the system gives them; on a
    /// failure, those listed before it.
    virtual FolderListing list(const std::filesystem::path& folder, std::vector<FolderItem>& items) const = 0;
    virtual FolderItemKind kindOf(const std::filesystem::path& path) const = 0;
    /// The whole file, left unread when it is larger than `limit` bytes. Called from several threads
    /// at once.
    virtual FileBytes read(const std::filesystem::path& file, std::uint64_t limit) const = 0;
};

/// The files on this computer's disks, as std::filesystem reaches them.
class DiskFolder final : public FolderSource {
public:
    std::filesystem::path root(const std::filesystem::path& given) const override;
    FolderListing list(const std::filesystem::path& folder, std::vector<FolderItem>& items) const override;
    FolderItemKind kindOf(const std::filesystem::path& path) const override;
    FileBytes read(const std::filesystem::path& file, std::uint64_t limit) const override;
};

} // namespace qm
