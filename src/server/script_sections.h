#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server_reader.h"

// Books and scrolls already in a script file: which sections a new script would redefine, taking
// them out, and listing what a file holds. Sections are
// found by the server reader, so they are what the server sees.

namespace qm {

/// A resource a script defines, as the server names it: the section type and the first word of
/// the section's argument ("BOOK" + "Kniha_1" for "[BOOK Kniha_1 2]"; "ITEMDEF" + "i_Kniha_1").
struct ResourceKey {
    std::string type;
    std::string name;
};

/// The resource name of a section: the first word of its argument.
std::string_view resourceNameOf(const ServerSection& section);

/// A resource name as the server compares it (ASCII letters in upper case): a key for a set or a map.
std::string resourceKeyOf(std::string_view name);

/// The books, item definitions and scrolls `script` defines, each once, in the order they appear.
/// A book counts once for its header and all its pages.
std::vector<ResourceKey> resourcesDefinedBy(std::string_view script);

/// The sections of `reading` that define one of `keys` (a book's header and every page of it, any
/// number), in file order. Names match as the server matches them, without regard to case.
std::vector<const ServerSection*> sectionsDefining(const ServerReading& reading, const std::vector<ResourceKey>& keys);

/// `text` without the byte ranges of `sections`; every other byte stays, in order.
std::string withoutSections(std::string_view text, const std::vector<const ServerSection*>& sections);

/// The names a duplicate question shows: the books and scrolls among `duplicates`, or the item
/// definitions when no book or scroll is among them, as the file spells them, each once.
std::vector<std::string> duplicateNames(const std::vector<const ServerSection*>& duplicates);

/// One book or scroll of a file, as the server would use it. Its texts are views into the file's bytes.
struct ScriptEntry {
    enum class Kind { Book, Scroll };
    Kind kind = Kind::Book;
    std::string_view name;   ///< the book's name, or the scroll section's name ("SCROLL_0001")
    std::size_t pages = 0;   ///< page sections of a book
    std::string_view title;  ///< books only
    std::string_view author; ///< books only
};

/// Calls `each` for every book and scroll of `text`, in the order they first appear. A name defined
/// twice is listed once, with what the server keeps (the later definition). Beside the text it keeps
/// eight bytes for each section header, so even a file of tiny books costs less than itself.
void forEachScriptEntry(std::string_view text, const std::function<void(const ScriptEntry&)>& each);

/// The entries of forEachScriptEntry, in its order.
std::vector<ScriptEntry> scriptEntries(std::string_view text);
/// The entries are views into the text: a temporary one would leave them dangling.
std::vector<ScriptEntry> scriptEntries(std::string&& text) = delete;

} // namespace qm
