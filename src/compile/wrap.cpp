#include "wrap.h"

#include <algorithm>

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

    void call()
    {
        ++m_pending;
        if (m_pending == m_untilMove)
            flush();
    }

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
    const GlyphWidths& widths = measurer.widths();
    std::string out(source);
    const std::size_t n = out.size();
    ProgressBatch batch(progress);

    int frozenMax = 0;          // widest line that can no longer change
    std::size_t lineStart = 0;  // current line
    LinePen pen;
    bool spaceSeen = false;
    std::size_t lastSpace = 0;  // 0-based index, valid when spaceSeen
    bool lastSpaceOnLine = false;  // the most recent unbroken space lies on the current line
    bool candidate = false;     // the most recent unbroken space lies on a finished line ...
    std::size_t candStart = 0, candEnd = 0; // ... spanning [candStart, candEnd)
    int candWidth = 0;

    // Iteration 0 measures the empty text: one space wide, and with no space it never breaks.
    batch.call();

    const int oneSpace = widths.advance[' '];
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c == '\r' || c == '\n') {
            const int width = pen.x;
            if (lastSpaceOnLine) {
                if (candidate)
                    frozenMax = std::max(frozenMax, candWidth);
                candidate = true;
                candStart = lineStart;
                candEnd = i;
                candWidth = width;
                lastSpaceOnLine = false;
            } else {
                frozenMax = std::max(frozenMax, width);
            }
            lineStart = i + 1;
            pen = LinePen {};
        } else {
            if (c == ' ') {
                if (candidate) {
                    frozenMax = std::max(frozenMax, candWidth);
                    candidate = false;
                }
                spaceSeen = true;
                lastSpace = i;
                lastSpaceOnLine = true;
            }
            pen.feed(c, widths);
        }

        int widest = std::max({ frozenMax, pen.x, candidate ? candWidth : 0 });
        if (i == 0 && c == '&')
            widest = oneSpace; // the text "&" measures as one space

        if (widest > lineWidth && spaceSeen && out[lastSpace] == ' ') {
            out[lastSpace] = '\r';
            if (lastSpaceOnLine) {
                frozenMax = std::max(frozenMax, widthOf(out, lineStart, lastSpace, widths));
                lineStart = lastSpace + 1;
                pen = LinePen {};
                for (std::size_t k = lineStart; k <= i; ++k)
                    pen.feed(static_cast<unsigned char>(out[k]), widths);
                lastSpaceOnLine = false;
            } else if (candidate) {
                frozenMax = std::max({ frozenMax, widthOf(out, candStart, lastSpace, widths),
                                       widthOf(out, lastSpace + 1, candEnd, widths) });
                candidate = false;
            }
        }
        batch.call();
    }
    return out;
}

} // namespace qm
