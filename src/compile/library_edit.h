#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/library.h"

// Mending the books and scrolls of one script file: renaming, retitling, taking a copy out, putting it
// into another file. Each edit works on the file's bytes as they are and gives the file's new bytes;
// sections are where the server reader finds them, and every byte an edit does not need to touch stays
// (line ends, the UTF-8 mark, comments, other sections). No file is read or written here.

namespace qm {

/// Bytes [begin, end) of a file.
struct ByteRange {
    std::size_t begin = 0;
    std::size_t end = 0;
};

/// One copy of a book or scroll in a file, as the library lists it: a book's header and the pages the
/// server gives it (a page belongs to the last header of its name above it), or a scroll's section,
/// and the item definition that carries it.
struct EntryCopy {
    LibraryEntry::Kind kind = LibraryEntry::Kind::Book;
    std::string_view name;           ///< as the file spells it (a view into its bytes)
    std::size_t line = 0;            ///< its first section's header line, 1-based (LibraryEntry::line)
    std::vector<ByteRange> sections; ///< in file order
    /// The item definition that carries it: the one right below it ("[ITEMDEF i_name]", or one whose
    /// MORE1= names the book, whose scroll call names the scroll); when the file holds this one copy of
    /// the name, any such item of the file (the last).
    std::optional<ByteRange> item;
    std::string_view itemName;
};

/// Every book and scroll copy of a file, in the order of their first sections.
std::vector<EntryCopy> entryCopies(std::string_view bytes);

/// The copy of `kind` whose first section's header is at `line`, or nothing.
std::optional<EntryCopy> entryCopyAt(std::string_view bytes, LibraryEntry::Kind kind, std::size_t line);

/// Why a new book or scroll name is refused (in the language of messages), or empty. A script name is
/// ASCII letters, digits and '_' (the server takes the first word of a header as the name, and the
/// item's name is made of it), 1 to kLongestEntryName bytes.
std::string entryNameProblem(std::string_view name);
inline constexpr std::size_t kLongestEntryName = 200;

/// Why a title or author (in the file's bytes) is refused, or empty: a control byte would end the line
/// and what follows would be read as script; a line the server cuts would lose text.
std::string keyTextProblem(std::string_view text);

/// The file with the copy at `line` renamed to `newName`: every section of the copy, and its item's
/// reference (MORE1=, the scroll call) and the item's own name where it is made of the old one
/// ("i_Kniha_1", "i_pergamen_0001"). Nothing when there is no such copy.
std::optional<std::string> renamedEntry(std::string_view bytes, LibraryEntry::Kind kind, std::size_t line,
                                        std::string_view newName);

/// The name a copy's item gets when the copy is renamed from `oldName` to `newName`: "i_" + name for a
/// book, "i_pergamen_" + number for a scroll named "SCROLL_" + number; empty when the item keeps its own.
std::string renamedItemName(LibraryEntry::Kind kind, std::string_view itemName, std::string_view oldName,
                            std::string_view newName);

/// The file with the book at `line` given a new TITLE= and/or AUTHOR= value (in the file's bytes),
/// written in place of the line the server reads (or as a new line below the header). Nothing when
/// there is no such book or it has no header section.
std::optional<std::string> retitledBook(std::string_view bytes, std::size_t line,
                                        const std::optional<std::string>& title,
                                        const std::optional<std::string>& author);

/// The file without the copy at `line`: its sections, and its item when `withItem`. Nothing when there
/// is no such copy.
std::optional<std::string> withoutEntry(std::string_view bytes, LibraryEntry::Kind kind, std::size_t line,
                                        bool withItem);

/// The bytes of the copy's sections (and of its item when `withItem`), one after another, as they stand:
/// what a move carries to another file.
std::string entryBytes(std::string_view bytes, const EntryCopy& copy, bool withItem);

/// The file `target` with `block` added below its last section (above its end-of-file line), the
/// block's line ends made the file's own. An empty target becomes the block and an "[eof]" line.
std::string withBlockAdded(std::string_view target, std::string_view block);

/// True when `target` already holds `block` as withBlockAdded puts it there.
bool holdsBlock(std::string_view target, std::string_view block);
} // namespace qm
