#include "wrap.h"

#include <algorithm>
#include <array>
#include <climits>
#include <memory>
#include <span>

#include "text/encoding.h"
#include "text/line_pen.h"
#include "text/utf8.h"

namespace qm {

// The rule compares the widest line of the whole wrapped text with the line width after every
// appended byte, and breaks at the most recent space even when it lies on an earlier line. Only two
// lines can still change: the current one, and the finished line that holds the most recent space
// while no later space exists. Every other line's width is final and kept as one maximum, so each
// step costs O(1) apart from re-measuring a line once when it is split.
std::string wrapText(std::string_view source, std::int32_t lineWidth, const TextWidthMeasurer& measurer,
                     ProgressCounter* progress)
{
    std::string out(source);
    wrapTextInPlace(out, lineWidth, measurer, progress);
    return out;
}

std::uint64_t wrapTextInPlace(std::string& text, std::int32_t lineWidth, const TextWidthMeasurer& measurer,
                              ProgressCounter* progress)
{
    return wrapTextInPlace(std::span<char>(text), lineWidth, measurer, progress);
}

namespace {

/// Width of [p, q), a piece of one line.
std::int64_t pieceWidth(const char* p, const char* q, const GlyphWidths& widths)
{
    LinePen pen;
    for (; p < q; ++p)
        pen.feed(static_cast<unsigned char>(*p), widths);
    return pen.x;
}

/// The wrap's state between bytes. The loop keeps the fields it touches on every byte in locals (see
/// wrapTextInPlace) and hands them back here between chunks and around a break on the candidate.
struct WrapState {
    const GlyphWidths& widths;
    char* text;
    std::int32_t lineWidth;

    std::int64_t frozenMax = 0; // widest line that can no longer change
    std::size_t lineStart = 0;  // start of the current line
    LinePen pen {};
    bool breakable = false; // the most recent space is still a space ...
    std::size_t lastSpace = 0;
    bool spaceOnLine = false;    // ... and lies on the current line
    std::int64_t penAtSpace = 0; // the pen just before that space
    bool tabAfterSpace = false;
    bool candidate = false; // ... or on the finished line [candStart, candEnd); once a
                            // later space is seen the line is only folded in lazily
    std::size_t candStart = 0, candEnd = 0;
    std::int64_t candWidth = 0;
    std::int64_t limit = 0; // a pen beyond this makes the whole text too wide
    std::uint64_t crs = 0;  // CRs in the wrapped text so far

    void updateLimit(std::int64_t restMax)
    {
        // Once a finished line is too wide, every breakable space breaks at once.
        limit = restMax > lineWidth ? std::int64_t { INT32_MIN } - 1 : lineWidth;
    }

    /// A break at the most recent space when it lies on the candidate line (the current one has
    /// none): both parts of that line are final now.
    void breakOnCandidate()
    {
        text[lastSpace] = '\r';
        ++crs;
        breakable = false;
        frozenMax = std::max({ frozenMax, pieceWidth(text + candStart, text + lastSpace, widths),
                               pieceWidth(text + lastSpace + 1, text + candEnd, widths) });
        candidate = false;
        updateLimit(frozenMax);
    }
};

} // namespace

std::uint64_t wrapTextInPlace(std::span<char> out, std::int32_t lineWidth, const TextWidthMeasurer& measurer,
                              ProgressCounter* progress)
{
    const GlyphWidths& widths = measurer.widths();
    const std::size_t n = out.size();
    WrapState st { widths, out.data(), lineWidth };
    st.updateLimit(0);

    // One load per byte gives its advance (low 16 bits) and its kind (above): bytes the pen treats
    // specially are at LineEnd or beyond; everything else just advances it.
    enum : std::uint32_t { Plain, Space, LineEnd, Other };
    std::array<std::uint32_t, 256> entry {};
    for (int c = 0; c < 256; ++c)
        entry[c] = widths.advance[c];
    entry['\r'] |= LineEnd << 16;
    entry['\n'] |= LineEnd << 16;
    entry[' '] |= Space << 16;
    entry['&'] |= Other << 16;
    entry['\t'] |= Other << 16;
    const unsigned char* const text = reinterpret_cast<const unsigned char*>(out.data());
    // The next tab stop of a pen short of kTabTable pixels, looked up rather than divided for.
    constexpr std::int64_t kTabTable = 1024;
    std::array<std::int32_t, kTabTable> tabStop;
    for (std::int32_t at = 0; at < kTabTable; ++at)
        tabStop[static_cast<std::size_t>(at)] = (at / widths.tabStep + 1) * widths.tabStep;

    // Iteration 0 measures the empty text: with no space seen it never breaks.
    if (progress)
        progress->advanceVisibly(1);

    // In chunks that end where the progress gauge would next move.
    std::size_t i = 0;
    while (i < n) {
        const std::uint64_t untilMove = progress ? progress->callsUntilGaugeMoves() : UINT64_MAX;
        const std::size_t chunkEnd = i + static_cast<std::size_t>(std::min<std::uint64_t>(n - i, untilMove));
        const std::size_t chunkStart = i;

        // What every byte touches lives in locals, so that it stays in registers. A pending "&"
        // prefix is kept as the position of that "&" rather than a flag reset on every byte.
        constexpr std::size_t none = SIZE_MAX;
        std::int64_t x = st.pen.x;
        std::size_t prefixAt = st.pen.prefix && i > 0 ? i - 1 : none;
        std::size_t lastSpace = st.lastSpace;
        std::int64_t penAtSpace = st.penAtSpace;
        // The three flags in one word: a space sets them all to one value, without a branch.
        constexpr std::uint64_t Breakable = 1, SpaceOnLine = 2, TabAfterSpace = 4, AfterSpace = Breakable | SpaceOnLine;
        std::uint64_t flags = (st.breakable ? Breakable : 0) | (st.spaceOnLine ? SpaceOnLine : 0)
            | (st.tabAfterSpace ? TabAfterSpace : 0);
        std::int64_t limit = st.limit;
        // How far the pen may go before a break: the limit while a space can be broken at, else
        // anywhere. One comparison a byte then finds every break.
        constexpr std::int64_t anywhere = INT64_MAX;
        std::int64_t reach = flags & Breakable ? limit : anywhere;

        for (; i < chunkEnd; ++i) {
            const std::uint32_t e = entry[text[i]];
            if (e < LineEnd << 16) [[likely]] {
                // Spaces come at random between letters: a branch on them would be mispredicted at
                // every word, so a space is taken with selects (conditional moves) instead.
                const bool space = e >= Space << 16;
                lastSpace = space ? i : lastSpace;
                penAtSpace = space ? x : penAtSpace;
                flags = space ? std::uint64_t { AfterSpace } : flags;
                reach = space ? limit : reach;
                x += e & 0xFFFF;
            } else if (text[i] == '\t') {
                // A tab moves the pen to the next stop (after an "&" prefix too, which it ends).
                flags |= TabAfterSpace;
                x = x < kTabTable ? tabStop[static_cast<std::size_t>(x)] : (x / widths.tabStep + 1) * widths.tabStep;
            } else if ((e >> 16) == LineEnd) {
                // The line ends: a line with a space stays open to a break as the candidate, any
                // other is final.
                const unsigned char c = text[i];
                st.crs += c == '\r';
                if (flags & SpaceOnLine) {
                    if (st.candidate)
                        st.frozenMax = std::max(st.frozenMax, st.candWidth);
                    st.candidate = true;
                    st.candStart = st.lineStart;
                    st.candEnd = i;
                    st.candWidth = x;
                    flags &= ~std::uint64_t { SpaceOnLine };
                } else {
                    st.frozenMax = std::max(st.frozenMax, x);
                }
                st.updateLimit(std::max(st.frozenMax, st.candidate ? st.candWidth : 0));
                st.lineStart = i + 1;
                x = 0;
                prefixAt = none;
                // The LF of a CR LF pair ends an empty line: only the line start moves, and the
                // pen, at zero, can break nothing that the CR did not.
                if (c == '\r' && i + 1 < chunkEnd && text[i + 1] == '\n')
                    st.lineStart = ++i + 1;
                limit = st.limit;
                reach = flags & Breakable ? limit : anywhere;
            } else if (i > 0 && prefixAt == i - 1) {
                // "&&" draws one "&".
                x += widths.advance['&'];
                prefixAt = none;
            } else {
                prefixAt = i; // an "&" prefix: not drawn, the next byte is taken literally
            }
            if (x > reach) [[unlikely]] {
                if (flags & SpaceOnLine) {
                    // The usual break: at a space of this line. An earlier line left open to a break
                    // no longer can be; the part left of the space is final; the pen keeps what it
                    // moved after the space, or, with a tab since (whose stop depends on where the
                    // line starts), measures it again.
                    if (st.candidate) {
                        st.frozenMax = std::max(st.frozenMax, st.candWidth);
                        st.candidate = false;
                    }
                    out[lastSpace] = '\r';
                    ++st.crs;
                    st.frozenMax = std::max(st.frozenMax, penAtSpace);
                    st.lineStart = lastSpace + 1;
                    if (flags & TabAfterSpace) {
                        LinePen pen;
                        for (std::size_t k = lastSpace + 1; k <= i; ++k)
                            pen.feed(text[k], widths);
                        x = pen.x;
                    } else {
                        x -= penAtSpace + widths.advance[' '];
                    }
                    st.updateLimit(st.frozenMax);
                } else {
                    st.lastSpace = lastSpace;
                    st.breakOnCandidate();
                }
                flags &= TabAfterSpace;
                limit = st.limit;
                reach = anywhere;
            }
        }
        // Back into the state, for the next chunk.
        st.pen.x = x;
        st.pen.prefix = i > 0 && prefixAt == i - 1;
        st.lastSpace = lastSpace;
        st.penAtSpace = penAtSpace;
        st.breakable = (flags & Breakable) != 0;
        st.spaceOnLine = (flags & SpaceOnLine) != 0;
        st.tabAfterSpace = (flags & TabAfterSpace) != 0;
        if (progress)
            progress->advance(i - chunkStart); // moves the gauge at most once, at the chunk's end
    }
    return st.crs;
}

namespace {

// In the measuring text: control bytes other than tab, CR and LF draw as the font's default glyph.
constexpr char kDefaultWidthByte = '\x01';

bool specialToWrap(unsigned char byte)
{
    return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n' || byte == '&';
}

} // namespace

std::size_t codePointCount(std::string_view utf8)
{
    std::size_t count = 0;
    forEachCodePoint(utf8, [&](char32_t, std::size_t) { ++count; });
    return count;
}

namespace {
/// measuringText into `out`, which has room for one byte per byte of the text; the bytes written.
std::size_t writeMeasuringText(std::string_view utf8, char* out)
{
    // Through a pointer: a push_back per letter costs more than the letter's lookup.
    char* next = out;
    forEachCodePoint(utf8, [&](char32_t ch, std::size_t) {
        if (ch < 0x80) {
            *next++ = static_cast<char>(ch);
            return;
        }
        const auto fit = ch == kMalformedCodePoint ? std::nullopt : unicodeToCp1250(ch);
        *next++ = fit && !specialToWrap(*fit) ? static_cast<char>(*fit) : kDefaultWidthByte;
    });
    return static_cast<std::size_t>(next - out);
}
} // namespace

std::string measuringText(std::string_view utf8)
{
    std::string out(utf8.size(), '\0');
    out.resize(writeMeasuringText(utf8, out.data()));
    return out;
}

std::uint64_t wrapUtf8InPlace(std::span<char> utf8, std::int32_t lineWidth, const TextWidthMeasurer& measurer,
                              ProgressCounter* progress)
{
    const std::string_view text(utf8.data(), utf8.size());
    // Left unfilled: a letter of more than one byte leaves the end of it untouched, and pages
    // never touched cost no memory. (Not make_unique_for_overwrite: libc++ 14, the page's, lacks it.)
    const std::unique_ptr<char[]> buffer(new char[text.size()]);
    const std::span<char> measured(buffer.get(), writeMeasuringText(text, buffer.get()));
    const std::uint64_t crs = wrapTextInPlace(measured, lineWidth, measurer, progress);
    // The wrap only turns spaces into CRs, and a space of the measuring text is a space of the text.
    std::size_t index = 0;
    forEachCodePoint(text, [&](char32_t ch, std::size_t offset) {
        if (ch == ' ' && measured[index] == '\r')
            utf8[offset] = '\r';
        ++index;
    });
    return crs; // a CR of the measuring text is a CR of the text
}

} // namespace qm
