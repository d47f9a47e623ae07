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

template <class F> void forEachCodePoint(std::string_view utf8, F&& f)
{
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char lead = p[i];
        if (lead < 0x80) {
            f(char32_t { lead }, i);
            ++i;
            continue;
        }
        std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2
            : lead >= 0xE0 && lead <= 0xEF                ? 3
            : lead >= 0xF0 && lead <= 0xF4                ? 4
                                                          : 0;
        char32_t ch = length == 2 ? lead & 0x1Fu : length == 3 ? lead & 0x0Fu : lead & 0x07u;
        for (std::size_t k = 1; k < length; ++k) {
            if (i + k >= n || (p[i + k] & 0xC0) != 0x80) {
                length = 0;
                break;
            }
            ch = (ch << 6) | (p[i + k] & 0x3Fu);
        }
        const bool wellFormed = length != 0 && !(length == 3 && (ch < 0x800 || (ch >= 0xD800 && ch <= 0xDFFF)))
            && !(length == 4 && (ch < 0x10000 || ch > 0x10FFFF));
        if (!wellFormed) {
            f(kMalformedCodePoint, i);
            ++i;
            continue;
        }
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
