#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "server/folder_source.h"
#include "server/library.h"
#include "server/server_reader.h"
#include "text/encoding.h"

// What the library's sources share; callers include library.h. One source per idea: the folder walk
// (library_walk.cpp), the load order (load_order.cpp), how the client decodes a file
// (library_decoding.cpp), a file's entries (library_entries.cpp), search (library_search.cpp) and
// the whole reading (library.cpp).

namespace qm::library_parts {

// library_walk.cpp

/// True for a name longer than ".scp" that ends in it, in any case.
bool endsWithScp(std::string_view name);
/// The script files directly in `folder` as the server lists them: names ending in ".scp" in any
/// case, none starting with ".", in the byte order of the name.
std::vector<std::filesystem::path> scriptFilesIn(const FolderSource& source, const std::filesystem::path& folder);
/// Every *.scp below `root`, hidden folders and folders behind links left out, in the byte order of
/// the path below root.
std::vector<std::filesystem::path> scriptFilesBelow(const FolderSource& source, const std::filesystem::path& root);

// load_order.cpp

struct FileInOrder {
    std::filesystem::path path;
    LibraryFile::State state = LibraryFile::State::Loaded;
    std::string reason;
};

/// The files below `root` in the order the server loads them (or, without sphere.ini, the order
/// assumed), the ones it never loads after them.
std::vector<FileInOrder> filesInOrder(const FolderSource& source, const std::filesystem::path& root,
                                      bool& orderAssumed);

// library_decoding.cpp

/// Appends text bytes as the client shows them: without the CR the server leaves on a line and
/// without the control bytes the client drops.
void appendShown(std::string& out, std::string_view bytes, TextEncoding decoding, bool book);
std::string shown(std::string_view bytes, TextEncoding decoding, bool book);
/// A resource name in UTF-8: every byte of it counts for the server, so none is dropped.
std::string nameText(std::string_view bytes, TextEncoding decoding);

// library_entries.cpp

/// The books and scrolls of one file, each copy of a name on its own, in file order.
struct FileEntries {
    std::vector<LibraryEntry> entries;
    std::string skipReason; ///< why the server skips this file and all after it; empty when it loads it
    std::string fold;       ///< the entries' search folds, one after another
    std::vector<std::size_t> foldStarts;
};

/// One file read whole through `source`, its entries and, when `searchable`, their search folds.
FileEntries readFileEntries(const FolderSource& source, const std::filesystem::path& path, bool searchable);

// library_search.cpp

/// Appends an entry's search fold: its title, author, name and text, each folded and ended by '\n'.
void appendSearchFold(std::string& out, const LibraryEntry& entry);

} // namespace qm::library_parts
