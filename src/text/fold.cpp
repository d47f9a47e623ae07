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
    // Byte by byte where it can be: ASCII through a table, two-byte sequences through the dense
    // table, the rest decoded one sequence at a time. A library folds its whole text this way.
    static const std::array<char, 128> lowerAscii = [] {
        std::array<char, 128> t {};
        for (int c = 0; c < 128; ++c)
            t[c] = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
        return t;
    }();
    const auto& dense = denseFolds();
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const end = p + utf8.size();
    const std::size_t start = out.size();
    // A fold is never more than half as long again as its text (Ⱥ, two bytes, folds to three).
    out.resize(start + utf8.size() + utf8.size() / 2 + 4);
    char* o = out.data() + start;
    const auto put = [&](char32_t ch) {
        if (ch < 0x80) {
            *o++ = static_cast<char>(ch);
        } else if (ch < 0x800) {
            *o++ = static_cast<char>(0xC0 | (ch >> 6));
            *o++ = static_cast<char>(0x80 | (ch & 0x3F));
        } else if (ch < 0x10000) {
            *o++ = static_cast<char>(0xE0 | (ch >> 12));
            *o++ = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
            *o++ = static_cast<char>(0x80 | (ch & 0x3F));
        } else {
            *o++ = static_cast<char>(0xF0 | (ch >> 18));
            *o++ = static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
            *o++ = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
            *o++ = static_cast<char>(0x80 | (ch & 0x3F));
        }
    };
    while (p != end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            *o++ = lowerAscii[c];
            ++p;
        } else if (c >= 0xC2 && c <= 0xDF && end - p >= 2 && (p[1] & 0xC0) == 0x80) {
            put(dense[((c & 0x1Fu) << 6) | (p[1] & 0x3Fu)]);
            p += 2;
        } else {
            // One sequence the general way; a malformed byte stays as it is.
            std::size_t length = 1;
            forEachCodePoint(std::string_view(reinterpret_cast<const char*>(p), std::min<std::size_t>(4, end - p)),
                             [&](char32_t ch, std::size_t at) {
                                 if (at != 0)
                                     return;
                                 if (ch == kMalformedCodePoint) {
                                     *o++ = static_cast<char>(c);
                                     return;
                                 }
                                 length = ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4;
                                 put(foldForSearch(ch));
                             });
            p += length;
        }
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
}

} // namespace qm
