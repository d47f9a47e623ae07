#include <algorithm>
#include <utility>

#include "server/library_parts.h"
#include "text/ascii.h"

// The folder walks of the load order, through the library's FolderSource.

namespace qm::library_parts {

namespace fs = std::filesystem;

namespace {

/// Walks `folder` depth first, each folder in the order the source lists it, as the system's
/// recursive folder iterator does; false when a listing failed, which ends the whole walk.
bool walk(const FolderSource& source, const fs::path& root, const fs::path& folder,
          std::vector<std::pair<std::string, fs::path>>& found)
{
    std::vector<FolderItem> items;
    const FolderListing listing = source.list(folder, items);
    if (listing == FolderListing::Denied)
        return true;
    for (const FolderItem& item : items) {
        const std::string name = item.name.string();
        if (!name.empty() && name[0] == '.')
            continue;
        const fs::path path = folder / item.name;
        if (endsWithScp(name) && item.kind == FolderItemKind::File)
            found.emplace_back(path.lexically_relative(root).generic_string(), path);
        if (item.kind == FolderItemKind::Folder && !item.link && !walk(source, root, path, found))
            return false;
    }
    return listing == FolderListing::Listed;
}

} // namespace

bool endsWithScp(std::string_view name)
{
    return name.size() > 4 && equalsIgnoringAsciiCase(name.substr(name.size() - 4), ".scp");
}

std::vector<fs::path> scriptFilesIn(const FolderSource& source, const fs::path& folder)
{
    std::vector<FolderItem> items;
    source.list(folder, items);
    std::vector<std::string> names;
    for (const FolderItem& item : items) {
        const std::string name = item.name.string();
        if (name.empty() || name[0] == '.' || !endsWithScp(name))
            continue;
        if (item.kind == FolderItemKind::File)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    std::vector<fs::path> files;
    for (const std::string& name : names)
        files.push_back(folder / name);
    return files;
}

std::vector<fs::path> scriptFilesBelow(const FolderSource& source, const fs::path& root)
{
    std::vector<std::pair<std::string, fs::path>> found;
    walk(source, root, root, found);
    std::sort(found.begin(), found.end());
    std::vector<fs::path> files;
    for (auto& [key, path] : found)
        files.push_back(std::move(path));
    return files;
}

} // namespace qm::library_parts
