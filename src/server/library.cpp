#include "server/library.h"

#include <map>
#include <utility>

#include "server/library_parts.h"
#include "server/work_pool.h"
#include "text/messages.h"

// The whole reading: the files in load order, read on every core, then what the server makes of them
// in that order (which copy of a name it shows, where the loading stops).

namespace qm {

namespace fs = std::filesystem;
using namespace library_parts;

std::optional<Library> readLibrary(const FolderSource& source, const fs::path& given, const LibraryReadOptions& options)
{
    Library library;
    const fs::path root = source.root(given);
    library.root = root;
    std::vector<FileInOrder> files = filesInOrder(source, root, library.orderAssumed);
    if (options.progress && !options.progress(0, files.size()))
        return std::nullopt;

    // What a file holds does not depend on the others, only what the server makes of it does.
    std::vector<FileEntries> reads(files.size());
    WorkPool readers(files.size(),
                     [&](std::size_t i) { reads[i] = readFileEntries(source, files[i].path, options.searchable); });
    std::string stoppedBy;                        // the file that stopped the loading
    std::map<std::string, std::size_t> shownCopy; // kind + upper-case name -> entry
    for (std::size_t i = 0; i < files.size(); ++i) {
        FileInOrder& file = files[i];
        if (file.state == LibraryFile::State::Loaded && !stoppedBy.empty()) {
            file.state = LibraryFile::State::AfterStop;
            file.reason = message(Msg::LibraryStopped, { stoppedBy });
        }
        readers.wait(i);
        FileEntries read = std::move(reads[i]);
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

std::optional<Library> readLibrary(const fs::path& root, const LibraryReadOptions& options)
{
    return readLibrary(DiskFolder(), root, options);
}

bool unloadedFileMatters(const LibraryFile& file)
{
    return file.state != LibraryFile::State::Loaded && (file.entries > 0 || file.state == LibraryFile::State::Skipped);
}

} // namespace qm
