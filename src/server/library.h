#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/folder_source.h"

// A shard's library: every book and scroll of a server's script files, read in the order the server
// loads them, with which copy of a name the server shows and which files it never loads.

namespace qm {

/// A finding of the server check inside a book or scroll.
struct LibraryFinding {
    std::size_t line = 0; ///< 1-based line of the file
    bool fatal = false;
    std::string message; ///< in the language of messages, UTF-8
    /// A finding of today's client's layout (client_check.h) rather than of the server's reading.
    bool client = false;
};

struct LibraryEntry {
    enum class Kind { Book, Scroll } kind = Kind::Book;
    std::string name;   ///< as the file spells it, UTF-8 (bytes that are not are replaced)
    std::string title;  ///< decoded to UTF-8 as the client shows it; empty for a scroll
    std::string author; ///< the same
    std::filesystem::path file;
    std::size_t line = 0;  ///< of the header ("[BOOK name]", or the first page when it has none), 1-based
    std::size_t pages = 0; ///< the last page's number (the client leafs through the missing ones too)
    std::string text;      ///< the pages' or the scroll's lines, UTF-8, joined with '\n'
    std::vector<LibraryFinding> findings;
    /// The later copy of the same name the server shows instead of this one (file and line).
    std::optional<std::pair<std::filesystem::path, std::size_t>> hiddenBy;
    /// False when the server never loads the entry's file (see Library::files for why).
    bool loaded = true;

    bool shown() const { return loaded && !hiddenBy; }
};

struct LibraryFile {
    std::filesystem::path path;
    enum class State {
        Loaded,        ///< the server loads it
        NotListed,     ///< a script file under the folder that neither [RESOURCES] nor ScpFiles= names
        DuplicateName, ///< a file of the same name was loaded before it, perhaps from another folder
        AfterStop,     ///< an earlier file stopped the loading (a NUL byte, an over-long line, its size)
        Skipped,       ///< the server skips this file itself, and every file after it
    } state
        = State::Loaded;
    std::string reason;      ///< why it is not loaded (in the language of messages); empty when it is
    std::size_t entries = 0; ///< the books and scrolls it holds (none known of a file too large to read)
};

/// A name as the server tells copies apart: its kind and its letters without regard to ASCII case.
std::string entryKey(const LibraryEntry& entry);

/// Whether a file the server never loads is worth a word: it holds a book or scroll, which the
/// players never get, or the server skips it itself, which stops the loading of every file after it.
/// Shards leave files out of their load order on purpose (the stock pack does); those are no fault.
bool unloadedFileMatters(const LibraryFile& file);

struct Library {
    std::filesystem::path root; ///< the folder read, as an absolute path (every path below starts with it)
    /// True for a plain folder (no sphere.ini): every *.scp below it, taken in the byte order of
    /// its path, as the order is not known.
    bool orderAssumed = false;
    std::vector<LibraryEntry> entries; ///< in load order, each file's in file order
    std::vector<LibraryFile> files;    ///< the loaded ones in load order, then the rest
    /// Every entry's search fold (title, author, name, text), one after another, for findEntries;
    /// empty, with searchStarts, when the reading was told it would not be searched.
    std::string searchText;
    std::vector<std::size_t> searchStarts; ///< entry i's fold is [searchStarts[i], searchStarts[i + 1])
};

struct LibraryReadOptions {
    /// Called after each file read; returning false cancels the reading.
    std::function<bool(std::size_t done, std::size_t total)> progress;
    /// Prepares the fold findEntries searches at once (a seventh of the reading's time); a reading
    /// that is not searched goes without it, and findEntries then folds each entry in turn.
    bool searchable = true;
};

/// Reads the library of a server folder (the one holding sphere.ini) or of a plain folder, given in
/// any form (relative to the current folder, with "." or "..", through a link); nullopt when
/// cancelled. A folder that cannot be read gives an empty library. Every file is reached through
/// `source`.
std::optional<Library> readLibrary(const FolderSource& source, const std::filesystem::path& root,
                                   const LibraryReadOptions& options = {});
/// The same on this computer's disks (DiskFolder).
std::optional<Library> readLibrary(const std::filesystem::path& root, const LibraryReadOptions& options = {});

/// True when `query` occurs in the entry's title, author, name or text, regardless of case and
/// diacritics ("kun" finds "Kůň"). An empty query matches every entry.
bool entryMatches(const LibraryEntry& entry, std::string_view query);

/// The indices of the entries that match `query` (as entryMatches), in order, found in the library's
/// prepared fold at once: the way to search a whole library as the user types.
std::vector<std::size_t> findEntries(const Library& library, std::string_view query);

/// The next free name of a numbered pattern: "Kniha_NNN" (the last run of capital N) or
/// "Kniha_{NNN}_x" (the run in braces) becomes the pattern with one more than the highest number any
/// book or scroll of the library has there (any case), zero-padded to the run's length; empty for a
/// pattern without a run.
std::string nextFreeName(const Library& library, std::string_view pattern);

/// The same for the names of one script's text (the books and scrolls of a file).
std::string nextFreeName(const std::vector<std::string>& names, std::string_view pattern);

/// The renames that close the gaps of a numbered series: the names among `names` that fit `pattern`
/// ("Kniha_{NNN}_kestrin", as nextFreeName reads it), in the order of their numbers, given the numbers
/// from 1 up. Only the names that change are listed. Renamed in this order, no new name is taken by a
/// name not yet renamed.
std::vector<std::pair<std::string, std::string>> renumberPlan(const std::vector<std::string>& names,
                                                              std::string_view pattern);

} // namespace qm
