#include "text/fold.h"

#include <algorithm>
#include <array>

#include "text/fold_data.h"
#include "text/utf8.h"

namespace qm {

namespace {

// The first 0x800 code points (all two-byte UTF-8) by index: the Latin and Cyrillic letters a
// library holds come this way without a search.
constexpr char32_t kDenseEnd = 0x800;

const std::array<char32_t, kDenseEnd>& denseFolds()
{
    static const std::array<char32_t, kDenseEnd> table = [] {
        std::array<char32_t, kDenseEnd> t {};
        for (char32_t c = 0; c < kDenseEnd; ++c)
            t[c] = c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
        for (const auto& pair : detail::foldPairs) {
            if (pair.codePoint < kDenseEnd)
                t[pair.codePoint] = pair.folded;
        }
        return t;
    }();
    return table;
}

} // namespace

char32_t foldForSearch(char32_t ch)
{
    if (ch < kDenseEnd)
        return denseFolds()[ch];
    const auto& pairs = detail::foldPairs;
    const auto it = std::lower_bound(pairs.begin(), pairs.end(), ch,
                                     [](const detail::FoldPair& pair, char32_t c) { return pair.codePoint < c; });
    return it != pairs.end() && it->codePoint == ch ? it->folded : ch;
}

void appendFoldedForSearch(std::string& out, std::string_view utf8)
{
    out.reserve(out.size() + utf8.size());
    forEachCodePoint(utf8, [&](char32_t ch, std::size_t at) {
        if (ch < 0x80) {
            out.push_back(static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + ('a' - 'A') : ch));
            return;
        }
        if (ch == kMalformedCodePoint) {
            out.push_back(utf8[at]);
            return;
        }
        appendUtf8(out, foldForSearch(ch));
    });
}

} // namespace qm
