#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <system_error>
#include <unordered_set>
#include <utility>
#include <vector>

#include "server/library.h"
#include "text/ascii.h"

// Names of a numbered pattern ("Kniha_NNN"): the next free one, and the renames that close the gaps.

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

std::vector<std::pair<std::string, std::string>> renumberPlan(const std::vector<std::string>& names,
                                                              std::string_view patternText)
{
    std::vector<std::pair<std::string, std::string>> plan;
    const std::optional<NamePattern> pattern = parsePattern(patternText);
    if (!pattern)
        return plan;
    std::vector<std::pair<std::uint64_t, std::string>> series;
    std::unordered_set<std::string> seen; // a name of several copies is renamed once
    for (const std::string& name : names) {
        if (const auto number = numberIn(name, *pattern); number && seen.insert(asciiUpper(name)).second)
            series.emplace_back(*number, name);
    }
    std::stable_sort(series.begin(), series.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Numbers only go down, except where one number is spelled twice ("Kniha_2", "Kniha_002") and the
    // second spelling moves up: those go first, highest first, so that each new name is free when taken.
    std::vector<std::pair<std::string, std::string>> up;
    std::uint64_t next = 0;
    for (const auto& [number, name] : series) {
        std::string digits = std::to_string(++next);
        if (digits.size() < pattern->width)
            digits.insert(0, pattern->width - digits.size(), '0');
        std::string renamed = pattern->prefix + digits + pattern->suffix;
        if (renamed == name)
            continue;
        (next > number ? up : plan).emplace_back(name, std::move(renamed));
    }
    plan.insert(plan.begin(), up.rbegin(), up.rend());
    return plan;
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
