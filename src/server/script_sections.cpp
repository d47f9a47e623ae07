#include "script_sections.h"

#include <algorithm>
#include <unordered_set>

#include "text/ascii.h"

namespace qm {

namespace {

constexpr std::string_view kResourceTypes[] = { "BOOK", "ITEMDEF", "SCROLL" };

bool isResourceType(std::string_view type)
{
    return std::find(std::begin(kResourceTypes), std::end(kResourceTypes), type) != std::end(kResourceTypes);
}

std::string_view firstWordOf(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && !isServerBlank(static_cast<unsigned char>(text[i])))
        ++i;
    return text.substr(0, i);
}

} // namespace

std::string_view resourceNameOf(const ServerSection& section)
{
    return firstWordOf(section.argument());
}

std::string resourceKeyOf(std::string_view name)
{
    return asciiUpper(name);
}

std::vector<ResourceKey> resourcesDefinedBy(std::string_view script)
{
    const ServerReading reading = readAsServer(script);
    std::vector<ResourceKey> keys;
    std::unordered_set<std::string> known; // type, a tab, the upper-case name
    for (const ServerSection& section : reading.sections) {
        std::string type = section.type();
        const std::string_view name = resourceNameOf(section);
        if (!isResourceType(type) || name.empty())
            continue;
        if (known.insert(type + '\t' + resourceKeyOf(name)).second)
            keys.push_back(ResourceKey { std::move(type), std::string(name) });
    }
    return keys;
}

std::vector<const ServerSection*> sectionsDefining(const ServerReading& reading, const std::vector<ResourceKey>& keys)
{
    // A name is one word, so a tab never stands in one and type + tab + name is unambiguous.
    std::unordered_set<std::string> wanted;
    for (const ResourceKey& key : keys)
        wanted.insert(key.type + '\t' + resourceKeyOf(key.name));
    std::vector<const ServerSection*> found;
    for (const ServerSection& section : reading.sections) {
        if (wanted.contains(section.type() + '\t' + resourceKeyOf(resourceNameOf(section))))
            found.push_back(&section);
    }
    return found;
}

std::string withoutSections(std::string_view text, const std::vector<const ServerSection*>& sections)
{
    std::vector<const ServerSection*> ordered(sections);
    std::sort(ordered.begin(), ordered.end(),
              [](const ServerSection* a, const ServerSection* b) { return a->begin < b->begin; });
    std::string kept;
    kept.reserve(text.size());
    std::size_t at = 0;
    for (const ServerSection* section : ordered) {
        if (section->begin > at)
            kept.append(text.substr(at, section->begin - at));
        at = std::max(at, section->end);
    }
    if (at < text.size())
        kept.append(text.substr(at));
    return kept;
}

std::vector<std::string> duplicateNames(const std::vector<const ServerSection*>& duplicates)
{
    std::vector<std::string> names;
    auto collect = [&](bool items) {
        for (const ServerSection* section : duplicates) {
            if ((section->type() == "ITEMDEF") != items)
                continue;
            const std::string_view name = resourceNameOf(*section);
            if (std::none_of(names.begin(), names.end(),
                             [&](const std::string& n) { return sameResourceName(n, name); }))
                names.emplace_back(name);
        }
    };
    collect(false);
    if (names.empty())
        collect(true);
    return names;
}

namespace {

/// What a BOOK or SCROLL header names, as a listing keys it.
struct ListedHeader {
    ScriptEntry::Kind kind = ScriptEntry::Kind::Book;
    std::string_view name; ///< as the header spells it
    /// Books: 0 for the header section, N for page N, nullopt for a page word that is no page.
    std::optional<std::size_t> page;
};

std::optional<ListedHeader> listedHeaderOf(std::string_view headerLine)
{
    ServerSection section;
    section.name = sectionNameOf(headerLine);
    if (const std::optional<BookSection> part = bookSectionOf(section))
        return ListedHeader { ScriptEntry::Kind::Book, part->book, part->page };
    const std::string_view type = firstWordOf(section.name);
    const std::string_view name = resourceNameOf(section);
    if (name.empty() || !sameResourceName(type, "SCROLL"))
        return std::nullopt;
    return ListedHeader { ScriptEntry::Kind::Scroll, name, std::nullopt };
}

std::uint32_t hashOf(const ListedHeader& header)
{
    return resourceNameHash(header.name,
                            header.kind == ScriptEntry::Kind::Book ? 2166136261u : 2166136261u ^ 0x9E3779B9u);
}

/// Orders the names of two headers of one hash: kind, then the name as the server compares it.
int compareNames(const ListedHeader& a, const ListedHeader& b)
{
    if (a.kind != b.kind)
        return a.kind < b.kind ? -1 : 1;
    const auto upper = [](char c) { return static_cast<unsigned char>(asciiUpper(c)); };
    const std::size_t common = std::min(a.name.size(), b.name.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (upper(a.name[i]) != upper(b.name[i]))
            return upper(a.name[i]) < upper(b.name[i]) ? -1 : 1;
    }
    return a.name.size() == b.name.size() ? 0 : a.name.size() < b.name.size() ? -1 : 1;
}

/// Lines whose first non-blank byte is "[": no more headers than these can the server find.
std::size_t bracketLines(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t at = text.find('['); at != std::string_view::npos; at = text.find('[', at + 1)) {
        std::size_t start = at;
        while (start > 0 && text[start - 1] != '\n' && isServerBlank(static_cast<unsigned char>(text[start - 1])))
            --start;
        count += start == 0 || text[start - 1] == '\n';
    }
    return count;
}

/// forEachScriptEntry with offsets of the width the text needs. The file is read three times and
/// nothing of it is copied: once to note every named header (its name's hash and its offset), then,
/// the notes sorted by name, once more to list each name where it first appears, reading what it
/// shows from the headers of that name, which lie side by side in the notes.
template <typename Offset> void listEntries(std::string_view text, const std::function<void(const ScriptEntry&)>& each)
{
    struct Note {
        std::uint32_t hash;
        Offset offset; ///< of the header line
    };
    const std::size_t mark = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    std::vector<Note> notes;
    notes.reserve(bracketLines(text.substr(mark))); // a growing table would be held twice for a moment
    const auto headerAt = [&](const Note& note) { return *listedHeaderOf(lineAt(text, note.offset)); };
    forEachClassifiedLine(text, [&](const ServerLine& line, LineRole role) {
        if (role == LineRole::Header) {
            if (const std::optional<ListedHeader> header = listedHeaderOf(line.bytes))
                notes.push_back(Note { hashOf(*header), static_cast<Offset>(line.offset) });
        }
        return true;
    });
    // By hash, then offset; only where two names share a hash are the names read to part them.
    std::sort(notes.begin(), notes.end(),
              [](const Note& a, const Note& b) { return a.hash != b.hash ? a.hash < b.hash : a.offset < b.offset; });
    const auto byName = [&](const Note& a, const Note& b) {
        if (a.hash != b.hash)
            return a.hash < b.hash;
        const int names = compareNames(headerAt(a), headerAt(b));
        return names != 0 ? names < 0 : a.offset < b.offset;
    };
    for (auto run = notes.begin(); run != notes.end();) {
        const auto end = std::find_if(run, notes.end(), [&](const Note& n) { return n.hash != run->hash; });
        if (end - run > 1) {
            const ListedHeader first = headerAt(*run);
            if (std::any_of(run + 1, end, [&](const Note& n) { return compareNames(headerAt(n), first) != 0; }))
                std::sort(run, end, byName);
        }
        run = end;
    }

    std::vector<bool> seenPage(100001);   // page numbers of the book being listed
    std::vector<std::uint32_t> seenPages; // the same, to clear them after it
    forEachClassifiedLine(text, [&](const ServerLine& line, LineRole role) {
        if (role != LineRole::Header)
            return true;
        const std::optional<ListedHeader> header = listedHeaderOf(line.bytes);
        if (!header)
            return true;
        const std::uint32_t hash = hashOf(*header);
        auto group = std::lower_bound(notes.begin(), notes.end(), hash,
                                      [](const Note& n, std::uint32_t h) { return n.hash < h; });
        if (group == notes.end())
            return true; // cannot be: both readings meet the same headers
        // The first note of the hash is this header's when the name first appears here; else another
        // header of the name came earlier, or another name shares the hash and sorts first.
        if (group->offset != line.offset) {
            if (compareNames(headerAt(*group), *header) == 0)
                return true;
            group = std::lower_bound(group, notes.end(), *header, [&](const Note& n, const ListedHeader& h) {
                return n.hash == hash && compareNames(headerAt(n), h) < 0;
            });
            if (group->offset != line.offset)
                return true;
        }
        ScriptEntry entry;
        entry.kind = header->kind;
        entry.name = header->name;
        for (auto note = group; entry.kind == ScriptEntry::Kind::Book && note != notes.end() && note->hash == hash;
             ++note) {
            const ListedHeader same = note == group ? *header : headerAt(*note);
            if (compareNames(same, *header) != 0)
                break;
            if (!same.page)
                continue;
            if (*same.page > 0) {
                if (!seenPage[*same.page]) {
                    seenPage[*same.page] = true;
                    seenPages.push_back(static_cast<std::uint32_t>(*same.page));
                }
                continue;
            }
            // Every header section of the book sets what it has, the later ones last.
            forEachBodyLine(text, SectionPlace { static_cast<std::size_t>(note->offset), 1 },
                            [&](const ServerLine& body) {
                                const auto [key, value] = bookKeyOf(body.bytes);
                                if (key == BookKey::Title)
                                    entry.title = keyText(value);
                                else if (key == BookKey::Author)
                                    entry.author = keyText(value);
                            });
        }
        entry.pages = seenPages.size();
        for (const std::uint32_t page : seenPages)
            seenPage[page] = false;
        seenPages.clear();
        each(entry);
        return true;
    });
}

} // namespace

void forEachScriptEntry(std::string_view text, const std::function<void(const ScriptEntry&)>& each)
{
    if (text.size() <= UINT32_MAX)
        listEntries<std::uint32_t>(text, each);
    else
        listEntries<std::uint64_t>(text, each);
}

std::vector<ScriptEntry> scriptEntries(std::string_view text)
{
    std::vector<ScriptEntry> entries;
    forEachScriptEntry(text, [&](const ScriptEntry& entry) { entries.push_back(entry); });
    return entries;
}

} // namespace qm
