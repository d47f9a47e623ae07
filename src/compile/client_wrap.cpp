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
    const std::string_view text(utf8.data(), utf8.size());
    const int spaceAdvance = font.advance(u' ');
    // ASCII letters measured from a table: most of every text.
    std::array<std::int16_t, 128> ascii {};
    for (char32_t c = 0; c < 128; ++c)
        ascii[c] = static_cast<std::int16_t>(advanceOf(c, font));

    constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::int64_t width = 0;        // of the line so far
    bool wordOnLine = false;       // a character other than a space stands on the line
    std::size_t breakAt = none;    // the line's last space after a word: where it breaks
    std::int64_t widthAtBreak = 0; // the line's width up to that space

    if (progress)
        progress->advanceVisibly(1);
    std::size_t reported = 0;
    std::uint64_t untilMove = progress ? progress->callsUntilGaugeMoves() : UINT64_MAX;

    forEachCodePoint(text, [&](char32_t ch, std::size_t at) {
        if (progress && at - reported >= untilMove) {
            progress->advance(at - reported);
            reported = at;
            untilMove = progress->callsUntilGaugeMoves();
        }
        if (ch == '\r' || ch == '\n') {
            wrap.crs += ch == '\r';
            width = 0;
            wordOnLine = false;
            breakAt = none;
            return;
        }
        const int advance = ch < 128 ? ascii[ch] : advanceOf(ch, font);
        if (ch == ' ') {
            // A space past the width ends the line, even one of blanks only (one the client would
            // re-wrap as well).
            if (width + advance > lineWidth && width > 0) {
                utf8[at] = '\r';
                ++wrap.crs;
                width = 0;
                wordOnLine = false;
                breakAt = none;
                return;
            }
            if (wordOnLine) {
                breakAt = at;
                widthAtBreak = width;
            }
            width += advance;
            return;
        }
        if (width + advance > lineWidth) {
            if (breakAt != none) {
                utf8[breakAt] = '\r';
                ++wrap.crs;
                width -= widthAtBreak + spaceAdvance;
                breakAt = none;
            }
            // Still too wide (a word with no space to break at): split it here, unless nothing is left
            // on the line to split from.
            if (width + advance > lineWidth && width > 0) {
                wrap.splits.push_back(at);
                ++wrap.crs;
                width = 0;
            }
        }
        width += advance;
        wordOnLine = true;
    });
    if (progress)
        progress->advance(text.size() - reported);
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
