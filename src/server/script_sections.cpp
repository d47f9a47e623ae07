#include "script_sections.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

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
    std::string key(name);
    for (char& c : key)
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return key;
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

std::vector<ScriptEntry> scriptEntries(std::string_view text)
{
    // One pass over the server's lines that keeps none of them (booksOf and scrollsOf would need the
    // whole reading): a listing costs little more than the file. Entries come in the order they are
    // first met, which is file order.
    std::vector<ServerBook> books;                       // header values; pages are counted apart
    std::vector<std::vector<std::uint32_t>> pageNumbers; // of books[i], as met (up to 100,000 each)
    std::vector<ScriptEntry> scrolls;
    std::vector<std::pair<ScriptEntry::Kind, std::size_t>> order; // kind, position in books or scrolls
    std::unordered_map<std::string, std::size_t> bookAt;          // resource key → position in books
    std::unordered_set<std::string> scrollNames;                  // resource keys
    constexpr std::size_t kNoHeader = static_cast<std::size_t>(-1);
    std::size_t header = kNoHeader; // the book whose header section is open
    forEachClassifiedLine(text, [&](const ServerLine& line, LineRole role) {
        switch (role) {
        case LineRole::Eof:
            return false;
        case LineRole::Header: {
            header = kNoHeader;
            ServerSection section;
            section.name = sectionNameOf(line.bytes);
            if (const std::optional<BookSection> part = bookSectionOf(section)) {
                const auto [at, added] = bookAt.try_emplace(resourceKeyOf(part->book), books.size());
                if (added) {
                    books.emplace_back().name = part->book;
                    pageNumbers.emplace_back();
                    order.emplace_back(ScriptEntry::Kind::Book, at->second);
                }
                if (part->page == 0)
                    header = at->second;
                else if (part->page)
                    pageNumbers[at->second].push_back(static_cast<std::uint32_t>(*part->page));
            } else if (section.type() == "SCROLL") {
                const std::string_view name = resourceNameOf(section);
                if (!name.empty() && scrollNames.insert(resourceKeyOf(name)).second) {
                    order.emplace_back(ScriptEntry::Kind::Scroll, scrolls.size());
                    ScriptEntry& entry = scrolls.emplace_back();
                    entry.kind = ScriptEntry::Kind::Scroll;
                    entry.name = name;
                }
            }
            break;
        }
        case LineRole::Body:
            if (header != kNoHeader)
                takeBookHeaderLine(books[header], line);
            break;
        case LineRole::Dropped:
        case LineRole::Outside:
            header = kNoHeader;
            break;
        }
        return true;
    });
    std::vector<ScriptEntry> entries;
    entries.reserve(order.size());
    for (const auto& [kind, at] : order) {
        if (kind == ScriptEntry::Kind::Scroll) {
            entries.push_back(std::move(scrolls[at]));
            continue;
        }
        ServerBook& book = books[at];
        std::vector<std::uint32_t>& numbers = pageNumbers[at];
        std::sort(numbers.begin(), numbers.end());
        ScriptEntry& entry = entries.emplace_back();
        entry.name = std::move(book.name);
        entry.title = std::move(book.title);
        entry.author = std::move(book.author);
        entry.pages = static_cast<std::size_t>(std::unique(numbers.begin(), numbers.end()) - numbers.begin());
        book = ServerBook();
        numbers = {};
    }
    return entries;
}

} // namespace qm
