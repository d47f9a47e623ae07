#include "wrap.h"

#include <algorithm>
#include <array>
#include <climits>

#include "line_pen.h"

namespace qm {

namespace {

int widthOf(std::string_view text, std::size_t begin, std::size_t end, const GlyphWidths& widths)
{
    LinePen pen;
    for (std::size_t i = begin; i < end; ++i)
        pen.feed(static_cast<unsigned char>(text[i]), widths);
    return pen.x;
}

/// Hands the wrap's progress calls to the counter in bulk, one batch per move of the gauge.
class ProgressBatch {
public:
    explicit ProgressBatch(ProgressCounter* counter)
        : m_counter(counter)
        , m_untilMove(counter ? counter->callsUntilGaugeMoves() : UINT64_MAX)
    {
    }

    void call() { add(1); }

    void add(std::uint64_t calls)
    {
        m_pending += calls;
        if (m_pending >= m_untilMove)
            flush();
    }

    /// Calls left before the gauge moves.
    std::uint64_t untilMove() const { return m_untilMove - m_pending; }

    void flush()
    {
        if (!m_counter || m_pending == 0)
            return;
        m_counter->advance(m_pending);
        m_pending = 0;
        m_untilMove = m_counter->callsUntilGaugeMoves();
    }

    ~ProgressBatch() { flush(); }

private:
    ProgressCounter* m_counter;
    std::uint64_t m_untilMove;
    std::uint64_t m_pending = 0;
};

} // namespace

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

void wrapTextInPlace(std::string& out, std::int32_t lineWidth, const TextWidthMeasurer& measurer,
                     ProgressCounter* progress)
{
    const GlyphWidths& widths = measurer.widths();
    char* const text = out.data();
    const std::size_t n = out.size();
    ProgressBatch batch(progress);

    // Bytes the pen treats specially; everything else just advances it.
    enum : unsigned char { Plain, Space, LineEnd, Other };
    std::array<unsigned char, 256> kind {};
    kind['\r'] = kind['\n'] = LineEnd;
    kind[' '] = Space;
    kind['&'] = kind['\t'] = Other;

    int frozenMax = 0;              // widest line that can no longer change
    std::size_t lineStart = 0;      // current line
    LinePen pen;
    bool breakable = false;         // the most recent space is still a space
    std::size_t lastSpace = 0;
    bool spaceOnLine = false;       // ... and lies on the current line
    int penAtSpace = 0;             // the pen just before that space
    bool tabAfterSpace = false;
    bool candidate = false;         // ... or on the finished line [candStart, candEnd)
    std::size_t candStart = 0, candEnd = 0;
    int candWidth = 0;
    // The widest line apart from the current one; when it already exceeds the width, any
    // breakable space breaks at once.
    int restMax = 0;
    auto threshold = [&] { return restMax > lineWidth ? INT32_MIN : lineWidth; };
    std::int64_t limit = threshold();

    // Iteration 0 measures the empty text: with no space seen it never breaks.
    batch.call();

    auto endLine = [&](std::size_t i) {
        if (spaceOnLine) {
            if (candidate)
                frozenMax = std::max(frozenMax, candWidth);
            candidate = true;
            candStart = lineStart;
            candEnd = i;
            candWidth = pen.x;
            spaceOnLine = false;
        } else {
            frozenMax = std::max(frozenMax, pen.x);
        }
        restMax = std::max(frozenMax, candidate ? candWidth : 0);
        limit = threshold();
        lineStart = i + 1;
        pen = LinePen {};
    };
    auto breakAtLastSpace = [&](std::size_t i) {
        text[lastSpace] = '\r';
        breakable = false;
        if (spaceOnLine) {
            // The left part is the pen as it stood at the space; without a tab since, the right part
            // is what the pen moved after the space.
            frozenMax = std::max(frozenMax, penAtSpace);
            lineStart = lastSpace + 1;
            if (tabAfterSpace) {
                pen = LinePen {};
                for (std::size_t k = lineStart; k <= i; ++k)
                    pen.feed(static_cast<unsigned char>(text[k]), widths);
            } else {
                pen.x -= penAtSpace + widths.advance[' '];
            }
            spaceOnLine = false;
        } else {
            frozenMax = std::max(
                { frozenMax, widthOf(out, candStart, lastSpace, widths), widthOf(out, lastSpace + 1, candEnd, widths) });
            candidate = false;
        }
        restMax = frozenMax;
        limit = threshold();
    };

    // The loop runs in chunks that end where the progress gauge would next move, so the per-byte
    // work is only the pen, the space bookkeeping and one comparison.
    std::size_t i = 0;
    while (i < n) {
        const std::size_t chunkEnd = i + static_cast<std::size_t>(std::min<std::uint64_t>(n - i, batch.untilMove()));
        const std::size_t chunkStart = i;
        for (; i < chunkEnd; ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (kind[c] <= Space) [[likely]] {
                const bool space = kind[c] == Space;
                penAtSpace = space ? pen.x : penAtSpace;
                tabAfterSpace = space ? false : tabAfterSpace;
                pen.x += widths.advance[c];
                pen.prefix = false; // a prefix only changes how a following "&" draws
                if (space && candidate) [[unlikely]] {
                    frozenMax = std::max(frozenMax, candWidth);
                    candidate = false;
                }
                lastSpace = space ? i : lastSpace;
                spaceOnLine |= space;
                breakable |= space;
            } else if (kind[c] == LineEnd) {
                endLine(i);
            } else {
                tabAfterSpace |= c == '\t';
                pen.feed(c, widths);
            }
            if (pen.x > limit && breakable) [[unlikely]]
                breakAtLastSpace(i);
        }
        batch.add(i - chunkStart);
    }
}

} // namespace qm
