#include "server/library.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <exception>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "server/script_sections.h"
#include "server/server_check.h"
#include "server/server_reader.h"
#include "text/encoding.h"
#include "text/fold.h"
#include "text/messages.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

std::string upperAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && upperAscii(text.substr(0, prefix.size())) == upperAscii(prefix);
}

bool endsWithScp(std::string_view name)
{
    return name.size() > 4 && upperAscii(name.substr(name.size() - 4)) == ".SCP";
}

/// The whole file, or nullopt when it cannot be read.
std::optional<std::string> readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes;
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (in.bad())
        return std::nullopt;
    return bytes;
}

bool isRegularFile(const fs::path& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error);
}

/// The script files directly in `folder` as the server lists them: names ending in ".scp" in any
/// case, none starting with ".", in the byte order of the name.
std::vector<fs::path> scriptFilesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.' || !endsWithScp(name))
            continue;
        std::error_code typeError;
        if (it->is_regular_file(typeError))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    std::vector<fs::path> files;
    for (const std::string& name : names)
        files.push_back(folder / name);
    return files;
}

/// Every *.scp below `root`, hidden folders left out, in the byte order of the path below root.
std::vector<fs::path> scriptFilesBelow(const fs::path& root)
{
    std::vector<std::pair<std::string, fs::path>> found;
    std::error_code error;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error), end;
    for (; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        if (!name.empty() && name[0] == '.') {
            if (it->is_directory(typeError))
                it.disable_recursion_pending();
            continue;
        }
        if (endsWithScp(name) && it->is_regular_file(typeError))
            found.emplace_back(it->path().lexically_relative(root).generic_string(), it->path());
    }
    std::sort(found.begin(), found.end());
    std::vector<fs::path> files;
    for (auto& [key, path] : found)
        files.push_back(std::move(path));
    return files;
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
        if (equals != std::string_view::npos && upperAscii(trimServerBlanks(key.substr(0, equals))) == "SCPFILES")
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
        if (upperAscii(section.name) != "RESOURCES")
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
    LoadOrder(fs::path root, std::optional<fs::path> scpFiles)
        : m_root(std::move(root))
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
        std::error_code error;
        if (!fs::is_directory(found, error) && m_scpFiles)
            found = *m_scpFiles / folder;
        for (const fs::path& file : scriptFilesIn(found))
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
        if (!m_titles.insert(upperAscii(title)).second) {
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
    /// The file as the server finds it: the path as written, then below ScpFiles=, then its name alone
    /// below ScpFiles= (OpenResourceFind).
    fs::path locate(const fs::path& path) const
    {
        const fs::path direct = path.is_absolute() ? path : m_root / path;
        if (isRegularFile(direct))
            return direct;
        if (!m_scpFiles)
            return {};
        if (const fs::path below = *m_scpFiles / path.relative_path(); isRegularFile(below))
            return below;
        if (const fs::path named = *m_scpFiles / path.filename(); isRegularFile(named))
            return named;
        return {};
    }

    fs::path m_root;
    std::optional<fs::path> m_scpFiles;
    std::set<std::string> m_titles;
    std::set<fs::path> m_seen;
    std::vector<fs::path> m_files;
    std::vector<fs::path> m_duplicates;
};

struct FileInOrder {
    fs::path path;
    LibraryFile::State state = LibraryFile::State::Loaded;
    std::string reason;
};

/// How the client shows a file's bytes: books in UTF-8 when every book line beyond ASCII is
/// UTF-8 (today's client; scrolls then in Windows-1252), else everything in Windows-1250, as the
/// older client on a Czech Windows showed it.
enum class Decoding { Utf8, Cp1250 };

Decoding decodingOf(const ServerReading& reading, std::string_view bytes)
{
    // Most files are UTF-8 throughout or not at all: one pass over the file settles the first kind.
    const bool wholeFileUtf8 = isValidUtf8(bytes);
    bool beyondAscii = false;
    for (const ServerSection& section : reading.sections) {
        if (section.type() != "BOOK")
            continue;
        for (const ServerLine& line : section.lines) {
            const bool high = std::any_of(line.bytes.begin(), line.bytes.end(),
                                          [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
            if (!high)
                continue;
            if (!wholeFileUtf8 && !isValidUtf8(line.bytes))
                return Decoding::Cp1250;
            beyondAscii = true;
        }
    }
    return beyondAscii ? Decoding::Utf8 : Decoding::Cp1250;
}

/// Appends text bytes as the client shows them: without the CR the server leaves on a line and
/// without the control bytes the client drops.
void appendShown(std::string& out, std::string_view bytes, Decoding decoding, bool book)
{
    bytes = withoutCr(bytes);
    std::string kept;
    const bool clean
        = std::none_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    if (!clean) {
        for (const char c : bytes) {
            if (static_cast<unsigned char>(c) >= 0x20)
                kept.push_back(c);
        }
        bytes = kept;
    }
    if (decoding == Decoding::Cp1250)
        out += cp1250ToUtf8(bytes);
    else if (!book)
        out += cp1252ToUtf8(bytes);
    else
        out += bytes; // decodingOf found every line of the file's books well-formed
}

std::string shown(std::string_view bytes, Decoding decoding, bool book)
{
    std::string out;
    appendShown(out, bytes, decoding, book);
    return out;
}

/// A resource name in UTF-8: every byte of it counts for the server, so none is dropped.
std::string nameText(std::string_view bytes, Decoding decoding)
{
    if (decoding == Decoding::Cp1250)
        return cp1250ToUtf8(bytes);
    return isValidUtf8(bytes) ? std::string(bytes) : replaceMalformedUtf8(bytes);
}

/// The books and scrolls of one file, each copy of a name on its own, in file order.
struct FileEntries {
    std::vector<LibraryEntry> entries;
    std::string skipReason; ///< why the server skips this file and all after it; empty when it loads it
    std::string fold;       ///< the entries' search folds, one after another
    std::vector<std::size_t> foldStarts;
};

FileEntries readEntries(const fs::path& path, std::string_view bytes)
{
    FileEntries result;
    const ServerReading reading = readAsServer(bytes);
    if (reading.skip != FileSkip::None)
        result.skipReason = fileSkipReason(bytes);
    const Decoding decoding = decodingOf(reading, bytes);

    struct Page {
        std::size_t number;
        const ServerSection* section;
    };
    struct Copy {
        std::size_t entry;
        std::vector<Page> pages;
    };
    std::vector<Copy> copies;
    std::unordered_map<std::string, std::size_t> lastBook; // upper-case name -> copy
    std::vector<std::size_t> ownerOf(reading.sections.size(), static_cast<std::size_t>(-1));
    std::vector<ServerBook> headers; // a ServerBook per copy, for its TITLE= and AUTHOR=

    for (std::size_t s = 0; s < reading.sections.size(); ++s) {
        const ServerSection& section = reading.sections[s];
        if (const std::optional<BookSection> part = bookSectionOf(section)) {
            if (!part->page)
                continue;
            const std::string key = upperAscii(part->book);
            auto found = lastBook.find(key);
            // A header starts a new copy; a page belongs to the last copy of its book in the file.
            if (*part->page == 0 || found == lastBook.end()) {
                LibraryEntry entry;
                entry.kind = LibraryEntry::Kind::Book;
                entry.name = nameText(part->book, decoding);
                entry.file = path;
                entry.line = section.header.number;
                result.entries.push_back(std::move(entry));
                copies.push_back(Copy { result.entries.size() - 1, {} });
                headers.emplace_back();
                found = lastBook.insert_or_assign(key, copies.size() - 1).first;
            }
            const std::size_t copy = found->second;
            ownerOf[s] = copies[copy].entry;
            if (*part->page == 0) {
                for (const ServerLine& line : section.lines)
                    takeBookHeaderLine(headers[copy], line);
            } else {
                copies[copy].pages.push_back(Page { *part->page, &section });
            }
        } else if (section.type() == "SCROLL" && !resourceNameOf(section).empty()) {
            LibraryEntry entry;
            entry.kind = LibraryEntry::Kind::Scroll;
            entry.name = nameText(resourceNameOf(section), decoding);
            entry.file = path;
            entry.line = section.header.number;
            for (std::size_t i = 0; i < section.lines.size(); ++i) {
                if (i)
                    entry.text += '\n';
                appendShown(entry.text, section.lines[i].bytes, decoding, false);
            }
            ownerOf[s] = result.entries.size();
            result.entries.push_back(std::move(entry));
        }
    }
    for (std::size_t c = 0; c < copies.size(); ++c) {
        LibraryEntry& entry = result.entries[copies[c].entry];
        entry.title = shown(headers[c].title, decoding, true);
        entry.author = shown(headers[c].author, decoding, true);
        // A page defined again replaces the earlier one, as on the server.
        std::vector<Page>& pages = copies[c].pages;
        std::stable_sort(pages.begin(), pages.end(), [](const Page& a, const Page& b) { return a.number < b.number; });
        std::vector<Page> kept;
        for (const Page& page : pages) {
            if (!kept.empty() && kept.back().number == page.number)
                kept.back() = page;
            else
                kept.push_back(page);
        }
        entry.pages = kept.empty() ? 0 : kept.back().number;
        bool first = true;
        for (const Page& page : kept) {
            for (const ServerLine& line : page.section->lines) {
                if (!first)
                    entry.text += '\n';
                first = false;
                appendShown(entry.text, line.bytes, decoding, true);
            }
        }
    }

    // The check's findings go to the entry whose section holds their line.
    CheckOptions check;
    check.bookUtf8 = decoding == Decoding::Utf8;
    check.findingsPerRule = 20;
    // A shard of today's server is read by today's client, which lays every book out again.
    if (std::any_of(reading.sections.begin(), reading.sections.end(),
                    [](const ServerSection& section) { return section.type() == "BOOK"; }))
        check.clientFont = ClientFont::builtIn();
    std::vector<Finding> findings = checkScript(bytes, check);
    for (Finding& finding : findings) {
        const auto after = std::upper_bound(
            reading.sections.begin(), reading.sections.end(), finding.line,
            [](std::size_t line, const ServerSection& section) { return line < section.header.number; });
        if (after == reading.sections.begin())
            continue;
        const std::size_t owner = ownerOf[static_cast<std::size_t>(after - reading.sections.begin()) - 1];
        if (owner == static_cast<std::size_t>(-1))
            continue;
        result.entries[owner].findings.push_back(
            LibraryFinding { finding.line, finding.kind == FindingKind::Fatal, std::move(finding.message),
                             finding.rule == Rule::ClientJoin || finding.rule == Rule::ClientPages
                                 || finding.rule == Rule::ClientLost || finding.rule == Rule::ClientEncoding });
    }
    return result;
}

std::string entryKey(const LibraryEntry& entry)
{
    return (entry.kind == LibraryEntry::Kind::Book ? "B" : "S") + upperAscii(entry.name);
}

void appendSearchFold(std::string& out, const LibraryEntry& entry)
{
    for (const std::string* field : { &entry.title, &entry.author, &entry.name, &entry.text }) {
        appendFoldedForSearch(out, *field);
        out += '\n';
    }
}

/// One file read whole, its entries and their search folds.
FileEntries readOne(const fs::path& path, bool searchable)
{
    FileEntries read;
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    if (const std::optional<Finding> tooLarge = error ? std::nullopt : fileSizeFinding(size)) {
        read.skipReason = tooLarge->message;
    } else if (auto bytes = readFile(path)) {
        read = readEntries(path, *bytes);
    } else {
        read.skipReason = message(Msg::LibraryUnreadable);
    }
    for (const LibraryEntry& entry : read.entries) {
        if (!searchable)
            break;
        read.foldStarts.push_back(read.fold.size());
        appendSearchFold(read.fold, entry);
    }
    return read;
}

/// The threads that read files: one a core, none where there are no threads (the page's module,
/// which then reads each file as it is taken).
std::size_t readerThreads()
{
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return 0;
#else
    return std::max(1u, std::thread::hardware_concurrency());
#endif
}

/// Reads files on every core while the caller takes them in order: what a file holds does not
/// depend on the others, only what the server makes of it does.
class FileReaders {
public:
    FileReaders(const std::vector<FileInOrder>& files, bool searchable)
        : m_files(files)
        , m_searchable(searchable)
        , m_slots(files.size())
        , m_ready(files.size(), false)
    {
        for (std::size_t t = 0; t < std::min(readerThreads(), files.size()); ++t)
            m_threads.emplace_back([this] { work(); });
    }
    ~FileReaders()
    {
        m_stop = true;
        for (std::thread& thread : m_threads)
            thread.join();
    }
    FileReaders(const FileReaders&) = delete;
    FileReaders& operator=(const FileReaders&) = delete;

    /// File i's reading, once it is there (rethrowing what a reader ran into).
    FileEntries take(std::size_t i)
    {
        if (m_threads.empty())
            return readOne(m_files[i].path, m_searchable);
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [&] { return m_ready[i] || m_failure; });
        if (m_failure)
            std::rethrow_exception(m_failure);
        return std::move(m_slots[i]);
    }

private:
    void work()
    {
        for (std::size_t i; !m_stop && (i = m_next++) < m_files.size();) {
            try {
                FileEntries read = readOne(m_files[i].path, m_searchable);
                const std::lock_guard lock(m_mutex);
                m_slots[i] = std::move(read);
                m_ready[i] = true;
            } catch (...) {
                const std::lock_guard lock(m_mutex);
                m_failure = std::current_exception();
                m_stop = true;
            }
            m_done.notify_all();
        }
    }

    const std::vector<FileInOrder>& m_files;
    const bool m_searchable;
    std::vector<FileEntries> m_slots;
    std::vector<bool> m_ready;
    std::exception_ptr m_failure;
    std::atomic<std::size_t> m_next { 0 };
    std::atomic<bool> m_stop { false };
    std::mutex m_mutex;
    std::condition_variable m_done;
    std::vector<std::thread> m_threads;
};

/// The files of a folder in the order the server loads them (or, without sphere.ini, the order
/// assumed), the ones it never loads after them.
std::vector<FileInOrder> filesInOrder(const fs::path& root, bool& orderAssumed)
{
    std::vector<FileInOrder> files;
    const fs::path ini = root / "sphere.ini";
    orderAssumed = !isRegularFile(ini);
    if (orderAssumed) {
        LoadOrder order(root, std::nullopt);
        for (const fs::path& file : scriptFilesBelow(root))
            order.addFile(file);
        for (const fs::path& file : order.files())
            files.push_back(FileInOrder { file, LibraryFile::State::Loaded, {} });
        for (const fs::path& file : order.duplicates())
            files.push_back(FileInOrder { file, LibraryFile::State::DuplicateName, message(Msg::LibrarySameName) });
        return files;
    }
    std::optional<fs::path> scpFiles;
    if (const auto ini_bytes = readFile(ini)) {
        if (const auto value = scpFilesOf(*ini_bytes); value && !value->empty())
            scpFiles = root / configPath(*value);
    }
    LoadOrder order(root, scpFiles);
    fs::path tables = root / "spheretables.scp";
    if (!isRegularFile(tables) && scpFiles)
        tables = *scpFiles / "spheretables.scp";
    order.see(tables);
    if (const auto tableBytes = readFile(tables)) {
        for (const std::string& entry : resourceEntries(*tableBytes))
            order.addEntry(entry);
    }
    if (scpFiles)
        order.addFolder(*scpFiles);
    for (const fs::path& file : order.files())
        files.push_back(FileInOrder { file, LibraryFile::State::Loaded, {} });
    for (const fs::path& file : order.duplicates())
        files.push_back(FileInOrder { file, LibraryFile::State::DuplicateName, message(Msg::LibrarySameName) });
    // The server's own files (its tables, saves, accounts) are no scripts of the library.
    for (const fs::path& file : scriptFilesBelow(root)) {
        if (!order.seen(file) && !startsWithNoCase(file.filename().string(), "sphere"))
            files.push_back(FileInOrder { file, LibraryFile::State::NotListed, message(Msg::LibraryNotListed) });
    }
    return files;
}

/// The folder as an absolute path without "." or a trailing separator. The load order joins the root
/// to the paths the configuration names and compares the paths it lists, which only agree when every
/// one of them starts from the same full path. A ".." after a link is left to the system to resolve.
fs::path absoluteRoot(const fs::path& given)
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

} // namespace

std::optional<Library> readLibrary(const fs::path& given, const LibraryReadOptions& options)
{
    Library library;
    const fs::path root = absoluteRoot(given);
    library.root = root;
    std::vector<FileInOrder> files = filesInOrder(root, library.orderAssumed);
    if (options.progress && !options.progress(0, files.size()))
        return std::nullopt;

    FileReaders readers(files, options.searchable);
    std::string stoppedBy;                        // the file that stopped the loading
    std::map<std::string, std::size_t> shownCopy; // kind + upper-case name -> entry
    for (std::size_t i = 0; i < files.size(); ++i) {
        FileInOrder& file = files[i];
        if (file.state == LibraryFile::State::Loaded && !stoppedBy.empty()) {
            file.state = LibraryFile::State::AfterStop;
            file.reason = message(Msg::LibraryStopped, { stoppedBy });
        }
        FileEntries read = readers.take(i);
        if (file.state == LibraryFile::State::Loaded && !read.skipReason.empty()) {
            file.state = LibraryFile::State::Skipped;
            file.reason = read.skipReason;
            stoppedBy = file.path.lexically_relative(root).generic_string();
        }
        const bool loaded = file.state == LibraryFile::State::Loaded;
        for (const std::size_t start : read.foldStarts)
            library.searchStarts.push_back(library.searchText.size() + start);
        library.searchText += read.fold;
        for (LibraryEntry& entry : read.entries) {
            entry.loaded = loaded;
            if (loaded) {
                const auto [it, added] = shownCopy.try_emplace(entryKey(entry), library.entries.size());
                if (!added) {
                    library.entries[it->second].hiddenBy = std::make_pair(entry.file, entry.line);
                    it->second = library.entries.size();
                }
            }
            library.entries.push_back(std::move(entry));
        }
        if (options.progress && !options.progress(i + 1, files.size()))
            return std::nullopt;
    }
    std::map<fs::path, std::size_t> entriesIn;
    for (const LibraryEntry& entry : library.entries)
        ++entriesIn[entry.file];
    for (FileInOrder& file : files) {
        const auto held = entriesIn.find(file.path);
        library.files.push_back(LibraryFile { std::move(file.path), file.state, std::move(file.reason),
                                              held == entriesIn.end() ? 0 : held->second });
    }

    if (options.searchable)
        library.searchStarts.push_back(library.searchText.size());
    return library;
}

bool unloadedFileMatters(const LibraryFile& file)
{
    return file.state != LibraryFile::State::Loaded && (file.entries > 0 || file.state == LibraryFile::State::Skipped);
}

bool entryMatches(const LibraryEntry& entry, std::string_view query)
{
    const std::string folded = foldedForSearch(query);
    if (folded.empty())
        return true;
    for (const std::string* field : { &entry.title, &entry.author, &entry.name, &entry.text }) {
        if (foldedForSearch(*field).find(folded) != std::string::npos)
            return true;
    }
    return false;
}

namespace {

/// Where `needle` first occurs in `haystack`, or null. glibc's memmem is several times faster than
/// a generic search on a library's hundred megabytes.
const char* findBytes(std::string_view haystack, std::string_view needle)
{
#if defined(__GLIBC__)
    return static_cast<const char*>(memmem(haystack.data(), haystack.size(), needle.data(), needle.size()));
#else
    const std::size_t at = haystack.find(needle);
    return at == std::string_view::npos ? nullptr : haystack.data() + at;
#endif
}

} // namespace

std::vector<std::size_t> findEntries(const Library& library, std::string_view query)
{
    std::vector<std::size_t> found;
    const std::string folded = foldedForSearch(query);
    if (folded.empty() || folded.find('\n') != std::string::npos || library.searchStarts.empty()) {
        for (std::size_t i = 0; i < library.entries.size(); ++i) {
            if (folded.empty() || entryMatches(library.entries[i], query))
                found.push_back(i);
        }
        return found;
    }
    // One pass over the whole fold; after a hit the search goes on at the next entry.
    const std::string& text = library.searchText;
    std::size_t at = 0;
    while (at < text.size()) {
        const char* hit = findBytes(std::string_view(text).substr(at), folded);
        if (!hit)
            break;
        const std::size_t offset = static_cast<std::size_t>(hit - text.data());
        const auto next = std::upper_bound(library.searchStarts.begin(), library.searchStarts.end(), offset);
        found.push_back(static_cast<std::size_t>(next - library.searchStarts.begin()) - 1);
        at = *next;
    }
    return found;
}

namespace {

constexpr std::uint64_t kLargestNumber = 1'000'000'000'000'000'000;

struct NamePattern {
    std::string prefix, suffix;
    std::size_t width = 0;
};

std::optional<NamePattern> parsePattern(std::string_view pattern)
{
    const std::size_t open = pattern.find('{');
    const std::size_t close = open == std::string_view::npos ? open : pattern.find('}', open);
    if (close != std::string_view::npos) {
        const std::string_view run = pattern.substr(open + 1, close - open - 1);
        if (!run.empty() && run.find_first_not_of('N') == std::string_view::npos)
            return NamePattern { std::string(pattern.substr(0, open)), std::string(pattern.substr(close + 1)),
                                 run.size() };
    }
    const std::size_t last = pattern.rfind('N');
    if (last == std::string_view::npos)
        return std::nullopt;
    std::size_t first = last;
    while (first > 0 && pattern[first - 1] == 'N')
        --first;
    return NamePattern { std::string(pattern.substr(0, first)), std::string(pattern.substr(last + 1)),
                         last - first + 1 };
}

/// The number a name has in the pattern's run, or nothing when it does not fit the pattern.
std::optional<std::uint64_t> numberIn(std::string_view name, const NamePattern& pattern)
{
    if (name.size() <= pattern.prefix.size() + pattern.suffix.size()
        || upperAscii(name.substr(0, pattern.prefix.size())) != upperAscii(pattern.prefix)
        || upperAscii(name.substr(name.size() - pattern.suffix.size())) != upperAscii(pattern.suffix))
        return std::nullopt;
    const std::string_view digits
        = name.substr(pattern.prefix.size(), name.size() - pattern.prefix.size() - pattern.suffix.size());
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return number;
}

} // namespace

std::string nextFreeName(const std::vector<std::string>& names, std::string_view patternText)
{
    const std::optional<NamePattern> pattern = parsePattern(patternText);
    if (!pattern)
        return {};
    std::uint64_t highest = 0;
    for (const std::string& name : names) {
        // A number too large to go one higher is no name this program made.
        if (const auto number = numberIn(name, *pattern); number && *number < kLargestNumber)
            highest = std::max(highest, *number);
    }
    std::string number = std::to_string(highest + 1);
    if (number.size() < pattern->width)
        number.insert(0, pattern->width - number.size(), '0');
    return pattern->prefix + number + pattern->suffix;
}

std::string nextFreeName(const Library& library, std::string_view pattern)
{
    std::vector<std::string> names;
    names.reserve(library.entries.size());
    for (const LibraryEntry& entry : library.entries)
        names.push_back(entry.name);
    return nextFreeName(names, pattern);
}

} // namespace qm
