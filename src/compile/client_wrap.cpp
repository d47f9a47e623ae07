#include "client_wrap.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "text/utf8.h"

namespace qm {

namespace {

/// The pixels a code point takes on a line of the client: it measures UTF-16 code units, drops what
/// lies below U+0020 and reads a byte that is not UTF-8 as U+FFFD.
int advanceOf(char32_t ch, const ClientFont& font)
{
    if (ch == kMalformedCodePoint)
        return font.advance(u'\uFFFD');
    if (ch < 0x20 || ch == 0xFFFE || ch == 0xFFFF)
        return 0;
    if (ch >= 0x10000)
        return font.advance(static_cast<char16_t>(0xD800 + ((ch - 0x10000) >> 10)))
            + font.advance(static_cast<char16_t>(0xDC00 + ((ch - 0x10000) & 0x3FF)));
    return font.advance(static_cast<char16_t>(ch));
}

} // namespace

ClientWrap wrapForClientInPlace(std::span<char> utf8, std::int32_t lineWidth, const ClientFont& font,
                                ProgressCounter* progress)
{
    ClientWrap wrap;
    const int spaceAdvance = font.advance(u' ');
    // Letters of one and two bytes (ASCII and every accented Latin letter) measured from a table: most
    // of every text.
    std::array<std::int16_t, 0x800> low {};
    for (char32_t c = 0; c < low.size(); ++c)
        low[c] = static_cast<std::int16_t>(advanceOf(c, font));

    constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::int64_t width = 0;        // of the line so far
    bool wordOnLine = false;       // a character other than a space stands on the line
    std::size_t breakAt = none;    // the line's last space after a word: where it breaks
    std::int64_t widthAtBreak = 0; // the line's width up to that space

    const auto* const text = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    if (progress)
        progress->advanceVisibly(1);
    std::size_t i = 0;
    // In chunks that end where the progress gauge would next move.
    while (i < n) {
        const std::uint64_t untilMove = progress ? progress->callsUntilGaugeMoves() : UINT64_MAX;
        const std::size_t chunkStart = i;
        const std::size_t chunkEnd = i + static_cast<std::size_t>(std::min<std::uint64_t>(n - i, untilMove));
        while (i < chunkEnd) {
            const unsigned char byte = text[i];
            int advance;
            std::size_t length = 1;
            if (byte < 0x80) {
                if (byte == '\r' || byte == '\n') {
                    wrap.crs += byte == '\r';
                    width = 0;
                    wordOnLine = false;
                    breakAt = none;
                    ++i;
                    continue;
                }
                advance = low[byte];
                if (byte == ' ') {
                    // A space past the width ends the line, even one of blanks only (one the client
                    // would re-wrap as well).
                    if (width + advance > lineWidth && width > 0) {
                        utf8[i] = '\r';
                        ++wrap.crs;
                        width = 0;
                        wordOnLine = false;
                        breakAt = none;
                    } else {
                        if (wordOnLine) {
                            breakAt = i;
                            widthAtBreak = width;
                        }
                        width += advance;
                    }
                    ++i;
                    continue;
                }
            } else {
                if (byte >= 0xC2 && byte <= 0xDF && i + 1 < n && (text[i + 1] & 0xC0) == 0x80) {
                    // An accented Latin letter, the most of what is not ASCII, decoded here.
                    length = 2;
                    advance = low[((byte & 0x1Fu) << 6) | (text[i + 1] & 0x3Fu)];
                } else {
                    const char32_t ch = decodeCodePoint(text + i, n - i, length);
                    advance = ch < low.size() ? low[ch] : advanceOf(ch, font);
                }
            }
            if (width + advance > lineWidth) {
                if (breakAt != none) {
                    utf8[breakAt] = '\r';
                    ++wrap.crs;
                    width -= widthAtBreak + spaceAdvance;
                    breakAt = none;
                }
                // Still too wide (a word with no space to break at): split it here, unless nothing is
                // left on the line to split from.
                if (width + advance > lineWidth && width > 0) {
                    wrap.splits.push_back(i);
                    ++wrap.crs;
                    width = 0;
                }
            }
            width += advance;
            wordOnLine = true;
            i += length;
        }
        if (progress)
            progress->advance(i - chunkStart); // moves the gauge at most once, at the chunk's end
    }
    return wrap;
}

std::size_t insertBreaks(std::span<char> room, std::size_t size, std::span<const std::size_t> splits)
{
    // From the end, so that every byte moves once and only to where nothing is left to read.
    std::size_t end = size;
    std::size_t shift = splits.size();
    for (std::size_t k = splits.size(); k-- > 0;) {
        const std::size_t at = splits[k];
        std::memmove(room.data() + at + shift, room.data() + at, end - at);
        room[at + shift - 1] = '\r';
        --shift;
        end = at;
    }
    return size + splits.size();
}

std::int64_t clientTextWidth(std::string_view utf8, const ClientFont& font)
{
    std::int64_t width = 0;
    forEachCodePoint(utf8, [&](char32_t ch, std::size_t) { width += advanceOf(ch, font); });
    return width;
}

std::string wrapForClient(std::string_view utf8, std::int32_t lineWidth, const ClientFont& font)
{
    std::string out(utf8);
    const ClientWrap wrap = wrapForClientInPlace(out, lineWidth, font);
    const std::size_t size = out.size();
    out.resize(size + wrap.splits.size());
    insertBreaks(out, size, wrap.splits);
    return out;
}

} // namespace qm
