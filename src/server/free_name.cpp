#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <system_error>

#include "server/library.h"
#include "text/ascii.h"

// The next free name of a numbered pattern ("Kniha_NNN").

namespace qm {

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
        || !equalsIgnoringAsciiCase(name.substr(0, pattern.prefix.size()), pattern.prefix)
        || !equalsIgnoringAsciiCase(name.substr(name.size() - pattern.suffix.size()), pattern.suffix))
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
