#include <algorithm>
#include <optional>
#include <set>
#include <utility>

#include "server/library_parts.h"
#include "text/ascii.h"
#include "text/messages.h"

// Which script files the server loads, in which order, and which it never loads: sphere.ini's
// ScpFiles=, the [RESOURCES] of spheretables.scp, then the ScpFiles= folder.

namespace qm::library_parts {

namespace fs = std::filesystem;

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && equalsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

/// A key line of a server configuration file: the text before a "//" comment, trimmed.
std::string_view keyLine(std::string_view line)
{
    if (const std::size_t comment = line.find("//"); comment != std::string_view::npos)
        line = line.substr(0, comment);
    return trimServerBlanks(line);
}

/// A path as the configuration writes it, with Windows separators turned round.
fs::path configPath(std::string_view text)
{
    std::string path(text);
    std::replace(path.begin(), path.end(), '\\', '/');
    return fs::path(path);
}

/// The ScpFiles= folder of sphere.ini, or nothing.
std::optional<std::string> scpFilesOf(std::string_view ini)
{
    std::optional<std::string> value;
    forEachServerLine(ini, [&](const ServerLine& line) {
        const std::string_view key = keyLine(withoutCr(line.bytes));
        const std::size_t equals = key.find('=');
        if (equals != std::string_view::npos
            && equalsIgnoringAsciiCase(trimServerBlanks(key.substr(0, equals)), "SCPFILES"))
            value = std::string(trimServerBlanks(key.substr(equals + 1)));
        return true;
    });
    return value;
}

/// The entries of the [RESOURCES] sections of spheretables.scp, in order: the path of each line
/// (the first word, as the server takes a key).
std::vector<std::string> resourceEntries(std::string_view tables)
{
    std::vector<std::string> entries;
    const ServerReading reading = readAsServer(tables);
    for (const ServerSection& section : reading.sections) {
        if (!equalsIgnoringAsciiCase(section.name, "RESOURCES"))
            continue;
        for (const ServerLine& line : section.lines) {
            const std::string_view key = keyLine(line.bytes);
            std::size_t end = 0;
            while (end < key.size() && key[end] != '=' && !isServerBlank(static_cast<unsigned char>(key[end])))
                ++end;
            if (end > 0)
                entries.emplace_back(key.substr(0, end));
        }
    }
    return entries;
}

/// The files in the server's load order, taken as the server takes them (AddResourceFile and
/// AddResourceDir in its sources).
class LoadOrder {
public:
    LoadOrder(const FolderSource& source, fs::path root, std::optional<fs::path> scpFiles)
        : m_source(source)
        , m_root(std::move(root))
        , m_scpFiles(std::move(scpFiles))
    {
    }

    void addEntry(std::string_view entry)
    {
        const std::size_t slash = entry.find_last_of("/\\");
        const std::string_view title = slash == std::string_view::npos ? entry : entry.substr(slash + 1);
        if (title.empty())
            addFolder(configPath(entry));
        else
            addFile(configPath(entry));
    }

    void addFolder(const fs::path& folder)
    {
        fs::path found = m_root / folder;
        if (m_source.kindOf(found) != FolderItemKind::Folder && m_scpFiles)
            found = *m_scpFiles / folder;
        for (const fs::path& file : scriptFilesIn(m_source, found))
            addFile(file);
    }

    void addFile(fs::path path)
    {
        std::string title = path.filename().string();
        if (title.empty())
            return;
        // A name without an extension is a script file all the same.
        if (title.find('.') == std::string::npos) {
            title += ".scp";
            path += ".scp";
        }
        if (startsWithNoCase(title, "spheretables"))
            return;
        const fs::path found = locate(path);
        if (found.empty())
            return;
        if (!m_titles.insert(asciiUpper(title)).second) {
            if (m_seen.insert(found.lexically_normal()).second)
                m_duplicates.push_back(found);
            return;
        }
        m_seen.insert(found.lexically_normal());
        m_files.push_back(found);
    }

    /// Marks a file as seen without loading it (the tables themselves).
    void see(const fs::path& path) { m_seen.insert(path.lexically_normal()); }

    const std::vector<fs::path>& files() const { return m_files; }
    const std::vector<fs::path>& duplicates() const { return m_duplicates; }
    bool seen(const fs::path& path) const { return m_seen.count(path.lexically_normal()) != 0; }

private:
    bool isFile(const fs::path& path) const { return m_source.kindOf(path) == FolderItemKind::File; }

    /// The file as the server finds it: the path as written, then below ScpFiles=, then its name alone
    /// below ScpFiles= (OpenResourceFind).
    fs::path locate(const fs::path& path) const
    {
        const fs::path direct = path.is_absolute() ? path : m_root / path;
        if (isFile(direct))
            return direct;
        if (!m_scpFiles)
            return {};
        if (const fs::path below = *m_scpFiles / path.relative_path(); isFile(below))
            return below;
        if (const fs::path named = *m_scpFiles / path.filename(); isFile(named))
            return named;
        return {};
    }

    const FolderSource& m_source;
    fs::path m_root;
    std::optional<fs::path> m_scpFiles;
    std::set<std::string> m_titles;
    std::set<fs::path> m_seen;
    std::vector<fs::path> m_files;
    std::vector<fs::path> m_duplicates;
};

void take(const LoadOrder& order, std::vector<FileInOrder>& files)
{
    for (const fs::path& file : order.files())
        files.push_back(FileInOrder { file, LibraryFile::State::Loaded, {} });
    for (const fs::path& file : order.duplicates())
        files.push_back(FileInOrder { file, LibraryFile::State::DuplicateName, message(Msg::LibrarySameName) });
}

} // namespace

std::vector<FileInOrder> filesInOrder(const FolderSource& source, const fs::path& root, bool& orderAssumed)
{
    std::vector<FileInOrder> files;
    const fs::path ini = root / "sphere.ini";
    orderAssumed = source.kindOf(ini) != FolderItemKind::File;
    if (orderAssumed) {
        LoadOrder order(source, root, std::nullopt);
        for (const fs::path& file : scriptFilesBelow(source, root))
            order.addFile(file);
        take(order, files);
        return files;
    }
    std::optional<fs::path> scpFiles;
    if (const FileBytes iniBytes = source.read(ini, kAnySize); iniBytes.state == FileBytes::State::Read) {
        if (const auto value = scpFilesOf(iniBytes.bytes); value && !value->empty())
            scpFiles = root / configPath(*value);
    }
    LoadOrder order(source, root, scpFiles);
    fs::path tables = root / "spheretables.scp";
    if (source.kindOf(tables) != FolderItemKind::File && scpFiles)
        tables = *scpFiles / "spheretables.scp";
    order.see(tables);
    if (const FileBytes tableBytes = source.read(tables, kAnySize); tableBytes.state == FileBytes::State::Read) {
        for (const std::string& entry : resourceEntries(tableBytes.bytes))
            order.addEntry(entry);
    }
    if (scpFiles)
        order.addFolder(*scpFiles);
    take(order, files);
    // The server's own files (its tables, saves, accounts) are no scripts of the library.
    for (const fs::path& file : scriptFilesBelow(source, root)) {
        if (!order.seen(file) && !startsWithNoCase(file.filename().string(), "sphere"))
            files.push_back(FileInOrder { file, LibraryFile::State::NotListed, message(Msg::LibraryNotListed) });
    }
    return files;
}

} // namespace qm::library_parts
