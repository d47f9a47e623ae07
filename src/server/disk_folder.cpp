#include "server/folder_source.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace qm {

namespace fs = std::filesystem;

namespace {

FolderItemKind kindOfStatus(const fs::file_status& status)
{
    switch (status.type()) {
    case fs::file_type::regular:
        return FolderItemKind::File;
    case fs::file_type::directory:
        return FolderItemKind::Folder;
    case fs::file_type::none:
    case fs::file_type::not_found:
        return FolderItemKind::Nothing;
    default:
        return FolderItemKind::Other;
    }
}

} // namespace

/// Without "." or a trailing separator: the load order joins the root to the paths the configuration
/// names and compares the paths it lists, which only agree when every one of them starts from the
/// same full path. A ".." after a link is left to the system to resolve.
fs::path DiskFolder::root(const fs::path& given) const
{
    std::error_code error;
    fs::path root = fs::absolute(given, error);
    if (error)
        return given;
    const bool climbs = std::any_of(root.begin(), root.end(), [](const fs::path& part) { return part == ".."; });
    if (climbs) {
        if (fs::path real = fs::weakly_canonical(root, error); !error)
            root = std::move(real);
    }
    root = root.lexically_normal();
    if (!root.has_filename() && root.has_relative_path())
        root = root.parent_path();
    return root;
}

FolderListing DiskFolder::list(const fs::path& folder, std::vector<FolderItem>& items) const
{
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error)
        return error == std::errc::permission_denied ? FolderListing::Denied : FolderListing::Failed;
    for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        FolderItem item;
        item.name = it->path().filename();
        item.kind = kindOfStatus(it->status(typeError));
        item.link = it->is_symlink(typeError);
        items.push_back(std::move(item));
    }
    return error ? FolderListing::Failed : FolderListing::Listed;
}

FolderItemKind DiskFolder::kindOf(const fs::path& path) const
{
    std::error_code error;
    return kindOfStatus(fs::status(path, error));
}

FileBytes DiskFolder::read(const fs::path& file, std::uint64_t limit) const
{
    FileBytes read;
    std::error_code error;
    // A size the system cannot tell is no reason not to try reading.
    if (const std::uintmax_t size = fs::file_size(file, error); !error && size > limit) {
        read.state = FileBytes::State::TooLarge;
        read.size = size;
        return read;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return read;
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        read.bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (in.bad()) {
        read.bytes.clear();
        return read;
    }
    read.state = FileBytes::State::Read;
    return read;
}

} // namespace qm
