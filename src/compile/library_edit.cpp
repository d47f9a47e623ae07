/*
 * Finds the copies of books and scrolls in a script's bytes and produces new bytes with one copy
 * renamed, retitled, removed or joined by another block. The lookups and the edits that take a
 * line number go through findCopies, which reads the whole text again, so a line number or
 * EntryCopy taken before an edit no longer fits the result. The edits collect ByteEdit records at
 * offsets of the original bytes, and applyEdits makes them in one pass. Names and key texts are
 * written as given; entryNameProblem and keyTextProblem are the checks to run first.
 */
#include "library_edit.h"

#include <algorithm>
#include <unordered_map>

#include "server/script_sections.h"
#include "server/server_reader.h"
#include "text/encoding.h"
#include "text/messages.h"

namespace qm {

namespace {

using Kind = LibraryEntry::Kind;

// The size test comes first because substr would quietly shorten the prefix range for a shorter
// text.
bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && sameResourceName(text.substr(0, prefix.size()), prefix);
}

// `part` must be a view into the same buffer as `bytes`; the offset is a plain pointer difference,
// meaningless for a copied string.
std::size_t offsetIn(std::string_view bytes, std::string_view part)
{
    return static_cast<std::size_t>(part.data() - bytes.data());
}

/// The value of "KEY=value" when the key (blanks trimmed) is `key`, any case.
std::optional<std::string_view> valueOf(std::string_view line, std::string_view key)
{
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || !sameResourceName(trimServerBlanks(line.substr(0, eq)), key))
        return std::nullopt;
    // Only the key is trimmed. The value keeps its blanks and any later '=', so "MORE1 = a=b"
    // gives " a=b" and callers trim it themselves.
    return line.substr(eq + 1);
}

/// The scroll a line of an item's trigger opens: "SRC.SCROLL name" or "src.scroll(name)".
std::optional<std::string_view> scrollCallOf(std::string_view line)
{
    line = trimServerBlanks(withoutCr(line));
    // "SRC.SCROLL" is 10 bytes long. A line of just that names no scroll, and refusing it here
    // keeps rest.front() below from reading an empty view.
    if (!startsWithNoCase(line, "SRC.SCROLL") || line.size() == 10)
        return std::nullopt;
    std::string_view rest = line.substr(10);
    if (rest.front() == '(') {
        const std::size_t close = rest.find(')');
        if (close == std::string_view::npos)
            return std::nullopt;
        // For "SRC.SCROLL(SCROLL_0001)" `rest` is "(SCROLL_0001)" and `close` is 12, so the 11
        // bytes between the brackets are taken.
        return trimServerBlanks(rest.substr(1, close - 1));
    }
    // Without a blank here the word is a longer one that merely begins the same way, such as
    // "SRC.SCROLLX".
    if (!isServerBlank(static_cast<unsigned char>(rest.front())))
        return std::nullopt;
    rest = trimServerBlanks(rest);
    const auto end
        = std::find_if(rest.begin(), rest.end(), [](char c) { return isServerBlank(static_cast<unsigned char>(c)); });
    // Only the first word counts as the name; what follows it on the line is ignored.
    return rest.substr(0, static_cast<std::size_t>(end - rest.begin()));
}

/// A scroll name's number: "SCROLL_0001" -> "0001"; nothing for another name.
std::optional<std::string_view> scrollNumberOf(std::string_view name)
{
    if (!startsWithNoCase(name, "SCROLL_") || name.size() == 7)
        return std::nullopt;
    // What follows the 7 bytes of "SCROLL_" is not checked to be digits: "SCROLL_abc" gives "abc".
    return name.substr(7);
}

/// The name of the item the maker writes for a copy: "i_" + a book's name, "i_pergamen_" + a scroll's number.
std::string madeItemName(Kind kind, std::string_view name)
{
    if (kind == Kind::Book)
        return "i_" + std::string(name);
    if (const auto number = scrollNumberOf(name))
        return "i_pergamen_" + std::string(*number);
    // Empty means that no item name can be made, as for a scroll not named "SCROLL_" plus
    // something; callers test for it.
    return {};
}

/// Whether the item definition `item` carries the copy `name`.
bool carries(const ServerSection& item, Kind kind, std::string_view name)
{
    // The item's own name is tried first, then its lines. The empty test keeps a scroll without a
    // number from being compared with an item that has no name.
    if (const std::string made = madeItemName(kind, name);
        !made.empty() && sameResourceName(resourceNameOf(item), made))
        return true;
    for (const ServerLine& line : item.lines) {
        if (kind == Kind::Book) {
            if (const auto more1 = valueOf(withoutCr(line.bytes), "MORE1");
                more1 && sameResourceName(trimServerBlanks(*more1), name))
                return true;
        } else if (const auto called = scrollCallOf(line.bytes); called && sameResourceName(*called, name)) {
            return true;
        }
    }
    return false;
}

// `copies` and `sectionsOf` run in parallel: index c means the same copy in both. The reading is
// kept with them because the indices point into its sections, which renamedEntry and retitledBook
// go back to.
struct FoundCopies {
    ServerReading reading;
    std::vector<EntryCopy> copies;
    std::vector<std::vector<std::size_t>> sectionsOf; ///< per copy, indices into reading.sections
};

/// Groups the sections as the library does: a book's header starts a copy, a page goes to the last copy
/// of its name (or starts one when there is none yet); each scroll section is a copy.
FoundCopies findCopies(std::string_view bytes)
{
    FoundCopies found { readAsServer(bytes), {}, {} };
    const std::vector<ServerSection>& sections = found.reading.sections;
    // Resource key of a book name to the index in found.copies of its latest copy, the one that
    // the next page of that name joins.
    std::unordered_map<std::string, std::size_t> lastBook;
    for (std::size_t s = 0; s < sections.size(); ++s) {
        const ServerSection& section = sections[s];
        if (const std::optional<BookSection> part = bookSectionOf(section)) {
            // A book section without a readable page number belongs to no copy and is left out.
            if (!part->page)
                continue;
            const std::string key = resourceKeyOf(part->book);
            auto last = lastBook.find(key);
            // Page 0 is the header. For header, page 1, header, page 2 of one name the result is
            // two copies, each with a header and one page. A page with no copy above it starts one
            // that has no header, which retitledBook refuses.
            if (*part->page == 0 || last == lastBook.end()) {
                found.copies.push_back(EntryCopy { Kind::Book, part->book, section.header.number, {}, {}, {} });
                found.sectionsOf.emplace_back();
                // Overwrites the entry of an earlier copy of the name, so that pages further down
                // go to the new one.
                last = lastBook.insert_or_assign(key, found.copies.size() - 1).first;
            }
            found.copies[last->second].sections.push_back(ByteRange { section.begin, section.end });
            found.sectionsOf[last->second].push_back(s);
        } else if (section.type() == "SCROLL" && !resourceNameOf(section).empty()) {
            found.copies.push_back(EntryCopy { Kind::Scroll,
                                               resourceNameOf(section),
                                               section.header.number,
                                               { ByteRange { section.begin, section.end } },
                                               {},
                                               {} });
            found.sectionsOf.push_back({ s });
        }
    }
    // Counts copies by kind and name. The "B" or "S" in front keeps a book and a scroll of the
    // same name from being counted together.
    std::unordered_map<std::string, std::size_t> copiesOfName;
    for (const EntryCopy& copy : found.copies)
        ++copiesOfName[(copy.kind == Kind::Book ? "B" : "S") + resourceKeyOf(copy.name)];
    for (std::size_t c = 0; c < found.copies.size(); ++c) {
        EntryCopy& copy = found.copies[c];
        // The section right after the copy's last one is the first candidate, so copies of the
        // same name can each have their own item.
        const std::size_t next = found.sectionsOf[c].back() + 1;
        std::optional<std::size_t> item;
        if (next < sections.size() && sections[next].type() == "ITEMDEF"
            && carries(sections[next], copy.kind, copy.name))
            item = next;
        // With several copies of the name, an item elsewhere in the file could belong to any of
        // them, so the wider search is made only for a single copy.
        if (!item && copiesOfName[(copy.kind == Kind::Book ? "B" : "S") + resourceKeyOf(copy.name)] == 1) {
            // There is no break on purpose of the rule: a later match replaces an earlier one, so
            // the last item wins.
            for (std::size_t s = 0; s < sections.size(); ++s) {
                if (sections[s].type() == "ITEMDEF" && carries(sections[s], copy.kind, copy.name))
                    item = s;
            }
        }
        if (item) {
            copy.item = ByteRange { sections[*item].begin, sections[*item].end };
            copy.itemName = resourceNameOf(sections[*item]);
        }
    }
    return found;
}

// The kind must match as well as the line, so asking for a scroll at a book's header line finds
// nothing.
std::optional<std::size_t> copyIndexAt(const FoundCopies& found, Kind kind, std::size_t line)
{
    for (std::size_t c = 0; c < found.copies.size(); ++c) {
        if (found.copies[c].kind == kind && found.copies[c].line == line)
            return c;
    }
    return std::nullopt;
}

/// `bytes` with the edits made; they do not overlap and may come in any order.
struct ByteEdit {
    // Offsets count in the bytes before any edit. A length of 0 inserts, and empty `bytes` delete.
    std::size_t offset = 0;
    std::size_t length = 0;
    std::string bytes;
};

// Copies the untouched stretch before each edit, then the edit's bytes, and skips the replaced
// ones. In "abcdef" an edit at 1 of length 2 with "X" gives "a", "X", then the rest from 3:
// "aXdef". Overlapping edits would make edit.offset - at wrap round. Two edits at one offset have
// no fixed order, since std::sort is not stable.
std::string applyEdits(std::string_view bytes, std::vector<ByteEdit> edits)
{
    std::sort(edits.begin(), edits.end(), [](const ByteEdit& a, const ByteEdit& b) { return a.offset < b.offset; });
    std::string out;
    out.reserve(bytes.size() + 256);
    std::size_t at = 0;
    for (const ByteEdit& edit : edits) {
        out.append(bytes.substr(at, edit.offset - at));
        out += edit.bytes;
        at = edit.offset + edit.length;
    }
    out.append(bytes.substr(at));
    return out;
}

// `with` is copied into the edit and may be a temporary; `part` must lie inside `bytes`, as
// offsetIn requires.
ByteEdit replacing(std::string_view bytes, std::string_view part, std::string_view with)
{
    return ByteEdit { offsetIn(bytes, part), part.size(), std::string(with) };
}

/// The line end the file uses: CR LF when its first LF has a CR before it, else LF.
std::string_view lineEndOf(std::string_view bytes)
{
    const std::size_t lf = bytes.find('\n');
    // The first LF decides for a file of mixed line ends. Text without an LF counts as LF, and the
    // lf > 0 test protects the look at the byte before it.
    return lf != std::string_view::npos && lf > 0 && bytes[lf - 1] == '\r' ? "\r\n" : "\n";
}

/// `block` with every line end (LF, with or without a CR before it) made `end`; a last line gets one too.
std::string withEnds(std::string_view block, std::string_view end)
{
    std::string out;
    out.reserve(block.size() + block.size() / 16 + 2);
    std::size_t at = 0;
    // "a\r\nb" with LF becomes "a\nb\n". A block that already ends in LF gets no extra empty line,
    // because `at` then equals its size and the loop stops; an empty block stays empty.
    while (at < block.size()) {
        const std::size_t lf = block.find('\n', at);
        std::string_view line = block.substr(at, lf == std::string_view::npos ? std::string_view::npos : lf - at);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        out += line;
        out += end;
        if (lf == std::string_view::npos)
            break;
        at = lf + 1;
    }
    return out;
}

/// A TITLE= or AUTHOR= value as written: in quotes where it was quoted, or where the server would
/// otherwise trim its blank ends or take its own quotes off.
std::string keyValueText(std::string_view text, std::string_view oldRaw, bool alwaysQuoted)
{
    const std::string_view old = trimServerBlanks(withoutCr(oldRaw));
    // A single quote character is both front and back, so the size test keeps it from passing as a
    // pair.
    const bool wasQuoted = old.size() >= 2 && old.front() == '"' && old.back() == '"';
    // For an unquoted AUTHOR=, the text " Jan" is written as "\" Jan\"", while "Jan" stays bare.
    const bool needs = !text.empty()
        && (isServerBlank(static_cast<unsigned char>(text.front()))
            || isServerBlank(static_cast<unsigned char>(text.back()))
            || (text.size() >= 2 && text.front() == '"' && text.back() == '"'));
    if (alwaysQuoted || wasQuoted || needs)
        return "\"" + std::string(text) + "\"";
    return std::string(text);
}

} // namespace

// The names in the result are views into `bytes`, which must outlive it.
std::vector<EntryCopy> entryCopies(std::string_view bytes)
{
    return findCopies(bytes).copies;
}

std::optional<EntryCopy> entryCopyAt(std::string_view bytes, Kind kind, std::size_t line)
{
    FoundCopies found = findCopies(bytes);
    if (const auto c = copyIndexAt(found, kind, line))
        return found.copies[*c];
    return std::nullopt;
}

std::string entryNameProblem(std::string_view name)
{
    // Tested on its own because all_of below is true for an empty name.
    if (name.empty())
        return message(Msg::MendNameEmpty);
    if (name.size() > kLongestEntryName)
        return message(Msg::MendNameTooLong, { std::to_string(name.size()), std::to_string(kLongestEntryName) });
    // The ranges are spelled out because isalnum depends on the locale and could let other letters
    // through.
    const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
    if (!plain)
        return message(Msg::MendNameBytes, { printableBytes(name) });
    return {};
}

std::string keyTextProblem(std::string_view text)
{
    // The cast matters where char is signed: bytes from 0x80 up would be negative, and accented
    // letters would be refused as control bytes. A tab is refused too.
    if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
        return message(Msg::MendTextControl);
    // "AUTHOR=" and a pair of quotes, with CR LF, must fit into a line the server reads whole.
    constexpr std::size_t kLongest = kServerLineLimit - 16;
    // "AUTHOR=" takes 7 bytes, the quotes 2 and CR LF 2, so 11 of the 16 bytes held back are used.
    // An empty text passes.
    if (text.size() > kLongest)
        return message(Msg::MendTextTooLong, { std::to_string(text.size()), std::to_string(kLongest) });
    return {};
}

std::string renamedItemName(Kind kind, std::string_view itemName, std::string_view oldName, std::string_view newName)
{
    const std::string made = madeItemName(kind, oldName);
    // An item whose name was not made from the old one keeps it. Otherwise "SCROLL_0001" renamed
    // to "SCROLL_12" turns "i_pergamen_0001" into "i_pergamen_12"; a new scroll name without
    // "SCROLL_" gives empty, which also leaves the item's name alone.
    if (made.empty() || !sameResourceName(itemName, made))
        return {};
    return madeItemName(kind, newName);
}

std::optional<std::string> renamedEntry(std::string_view bytes, Kind kind, std::size_t line, std::string_view newName)
{
    const FoundCopies found = findCopies(bytes);
    const auto c = copyIndexAt(found, kind, line);
    if (!c)
        return std::nullopt;
    const EntryCopy& copy = found.copies[*c];
    std::vector<ByteEdit> edits;
    // Each section of the copy repeats the name in its header, so the pages must change along with
    // the first section or they would no longer belong to it.
    for (const std::size_t s : found.sectionsOf[*c])
        edits.push_back(replacing(bytes, resourceNameOf(found.reading.sections[s]), newName));
    if (copy.item) {
        // EntryCopy holds only the item's byte range, so its section is looked up again by where
        // it begins. The range was taken from this same reading, so the search finds it and `item`
        // can be dereferenced.
        const auto item = std::find_if(found.reading.sections.begin(), found.reading.sections.end(),
                                       [&](const ServerSection& s) { return s.begin == copy.item->begin; });
        if (const std::string itemName = renamedItemName(kind, copy.itemName, copy.name, newName); !itemName.empty())
            edits.push_back(replacing(bytes, copy.itemName, itemName));
        for (const ServerLine& l : item->lines) {
            std::optional<std::string_view> named;
            if (kind == Kind::Book) {
                if (const auto more1 = valueOf(withoutCr(l.bytes), "MORE1"))
                    named = trimServerBlanks(*more1);
            } else {
                named = scrollCallOf(l.bytes);
            }
            // References to other names stay. These edits lie in the item's body and the name edit
            // in its header, so they do not overlap.
            if (named && sameResourceName(*named, copy.name))
                edits.push_back(replacing(bytes, *named, newName));
        }
    }
    return applyEdits(bytes, std::move(edits));
}

std::optional<std::string> retitledBook(std::string_view bytes, std::size_t line,
                                        const std::optional<std::string>& title,
                                        const std::optional<std::string>& author)
{
    const FoundCopies found = findCopies(bytes);
    const auto c = copyIndexAt(found, Kind::Book, line);
    if (!c)
        return std::nullopt;
    const ServerSection& header = found.reading.sections[found.sectionsOf[*c].front()];
    // A copy that starts with a page has no header to hold the keys.
    if (const auto part = bookSectionOf(header); !part || part->page != 0)
        return std::nullopt;
    // The server keeps the last TITLE= and AUTHOR= of the header section.
    std::optional<std::string_view> rawTitle, rawAuthor;
    for (const ServerLine& l : header.lines) {
        // The loop runs to the end so that a later line of the same key replaces the earlier
        // value.
        const auto [key, value] = bookKeyOf(l.bytes);
        if (key == BookKey::Title)
            rawTitle = value;
        else if (key == BookKey::Author)
            rawAuthor = value;
    }
    const std::string_view end = lineEndOf(bytes);
    // The 1 is for the LF. When the header ends the file without one, the sum is bytes.size() + 1,
    // which the test further down recognises.
    const std::size_t belowHeader = header.header.offset + header.header.bytes.size() + 1;
    std::vector<ByteEdit> edits;
    std::string added; // keys the header lacks, as new lines below it
    auto set = [&](const std::optional<std::string>& text, const std::optional<std::string_view>& raw,
                   std::string_view key, bool alwaysQuoted) {
        // No value leaves the key as it is, while an empty one is written: a title becomes
        // TITLE="".
        if (!text)
            return;
        if (raw) {
            // The CR stays out of the replaced range, so the line keeps its own line end.
            const std::string_view value = withoutCr(*raw);
            edits.push_back(replacing(bytes, value, keyValueText(*text, value, alwaysQuoted)));
        } else {
            added += std::string(key) + "=" + keyValueText(*text, {}, alwaysQuoted) + std::string(end);
        }
    };
    set(title, rawTitle, "TITLE", true);
    set(author, rawAuthor, "AUTHOR", false);
    // Both missing keys go in as one edit, since two insertions at the same offset could come out
    // in either order.
    if (!added.empty()) {
        // A header on the file's last line without a line end gets one before the new lines.
        if (belowHeader > bytes.size())
            edits.push_back(ByteEdit { bytes.size(), 0, std::string(end) + added });
        else
            edits.push_back(ByteEdit { belowHeader, 0, added });
    }
    return applyEdits(bytes, std::move(edits));
}

std::optional<std::string> withoutEntry(std::string_view bytes, Kind kind, std::size_t line, bool withItem)
{
    const FoundCopies found = findCopies(bytes);
    const auto c = copyIndexAt(found, kind, line);
    if (!c)
        return std::nullopt;
    std::vector<ByteEdit> edits;
    const EntryCopy& copy = found.copies[*c];
    // Each section is cut out separately, so anything standing between the copy's pages stays in
    // the file.
    for (const ByteRange& range : copy.sections)
        edits.push_back(ByteEdit { range.begin, range.end - range.begin, {} });
    // Guards against cutting one range twice, which applyEdits cannot handle.
    const bool itemOwn = std::none_of(copy.sections.begin(), copy.sections.end(),
                                      [&](const ByteRange& r) { return copy.item && r.begin == copy.item->begin; });
    if (withItem && copy.item && itemOwn)
        edits.push_back(ByteEdit { copy.item->begin, copy.item->end - copy.item->begin, {} });
    return applyEdits(bytes, std::move(edits));
}

std::string entryBytes(std::string_view bytes, const EntryCopy& copy, bool withItem)
{
    std::vector<ByteRange> ranges = copy.sections;
    if (withItem && copy.item)
        ranges.push_back(*copy.item);
    // The item may stand above the copy's sections; sorting keeps the order they have in the file.
    // `copy` must come from these same bytes.
    std::sort(ranges.begin(), ranges.end(), [](const ByteRange& a, const ByteRange& b) { return a.begin < b.begin; });
    std::string out;
    for (const ByteRange& range : ranges)
        out.append(bytes.substr(range.begin, range.end - range.begin));
    return out;
}

namespace {

/// Where withBlockAdded puts a block: above the end-of-file line, else at the end.
std::size_t blockPlace(std::string_view target)
{
    const ServerReading reading = readAsServer(target);
    return reading.eof ? reading.eof->offset : target.size();
}

} // namespace

std::string withBlockAdded(std::string_view target, std::string_view block)
{
    // A file holding just the UTF-8 mark counts as empty, and the mark stays in front. There is no
    // line end to follow yet, so the block's own is used.
    if (target.empty() || target == "\xEF\xBB\xBF") {
        const std::string_view end = lineEndOf(block);
        return std::string(target) + withEnds(block, end) + "[eof]" + std::string(end);
    }
    const std::string_view end = lineEndOf(target);
    const std::size_t at = blockPlace(target);
    std::string added = withEnds(block, end);
    // A file whose last line has no line end gets one, so that the block's header starts a line.
    if (at == target.size() && target.back() != '\n')
        added.insert(0, end);
    return applyEdits(target, { ByteEdit { at, 0, std::move(added) } });
}

bool holdsBlock(std::string_view target, std::string_view block)
{
    // Uses the same line ends as withBlockAdded, since a block carried over from a CR LF file into
    // an LF one would otherwise not be found. An empty block counts as held.
    const std::string_view end = target.empty() ? lineEndOf(block) : lineEndOf(target);
    return target.find(withEnds(block, end)) != std::string_view::npos;
}

} // namespace qm
