#include <algorithm>
#include <cstring>

#include "server/library_parts.h"
#include "text/fold.h"

// Finding entries as the user types: regardless of case and diacritics, in the fold prepared while
// reading, or entry by entry.

namespace qm {

void library_parts::appendSearchFold(std::string& out, const LibraryEntry& entry)
{
    for (const std::string* field : { &entry.title, &entry.author, &entry.name, &entry.text }) {
        appendFoldedForSearch(out, *field);
        out += '\n';
    }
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

} // namespace qm
