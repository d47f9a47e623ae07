#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 one code point at a time, for the plain layers and the window alike.

namespace qm {

/// What forEachCodePoint reports for a byte that does not begin a well-formed UTF-8 sequence.
inline constexpr char32_t kMalformedCodePoint = 0xFFFFFFFF;

/// Calls f(codePoint, byteOffset) for each code point of UTF-8 text in order; a malformed byte is
/// one kMalformedCodePoint.
template <class F> void forEachCodePoint(std::string_view utf8, F&& f);

/// The code point whose UTF-8 sequence starts at p[0] (n > 0 bytes from there), and its `length`:
/// kMalformedCodePoint and 1 for a byte that does not begin a well-formed sequence.
inline char32_t decodeCodePoint(const unsigned char* p, std::size_t n, std::size_t& length)
{
    const unsigned char lead = p[0];
    length = 1;
    if (lead < 0x80)
        return lead;
    std::size_t size = lead >= 0xC2 && lead <= 0xDF ? 2
        : lead >= 0xE0 && lead <= 0xEF              ? 3
        : lead >= 0xF0 && lead <= 0xF4              ? 4
                                                    : 0;
    char32_t ch = size == 2 ? lead & 0x1Fu : size == 3 ? lead & 0x0Fu : lead & 0x07u;
    for (std::size_t k = 1; k < size; ++k) {
        if (k >= n || (p[k] & 0xC0) != 0x80) {
            size = 0;
            break;
        }
        ch = (ch << 6) | (p[k] & 0x3Fu);
    }
    const bool wellFormed = size != 0 && !(size == 3 && (ch < 0x800 || (ch >= 0xD800 && ch <= 0xDFFF)))
        && !(size == 4 && (ch < 0x10000 || ch > 0x10FFFF));
    if (!wellFormed)
        return kMalformedCodePoint;
    length = size;
    return ch;
}

template <class F> void forEachCodePoint(std::string_view utf8, F&& f)
{
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        if (p[i] < 0x80) {
            f(char32_t { p[i] }, i);
            ++i;
            continue;
        }
        std::size_t length;
        const char32_t ch = decodeCodePoint(p + i, n - i, length);
        f(ch, i);
        i += length;
    }
}

/// Appends the UTF-8 form of `ch`.
inline void appendUtf8(std::string& out, char32_t ch)
{
    if (ch < 0x80) {
        out.push_back(static_cast<char>(ch));
    } else if (ch < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else if (ch < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    }
}

} // namespace qm
