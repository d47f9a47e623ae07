// The compiler: the linear wrap against the literal rule, in place against copying, pagination in
// pieces against the whole string, and line break normalisation in place against copying.
#include <string>

#include "compile/book.h"
#include "compile/wrap.h"
#include "fuzz_support.h"
#include "literal_wrap.h"
#include "text/line_breaks.h"
#include "text/text_width.h"

namespace {

using qm::fuzz::check;

} // namespace

// Shape, width and page lines come off the front of the input in that order, four bytes in all,
// and the rest is the text. Bytes yields zero once it runs out, so an input under four bytes tests
// the empty text with lines at -1 and no pagination.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qm::fuzz::Bytes in(data, size);
    const std::uint8_t shape = in.take();
    const std::int32_t width = in.take16();
    // Runs from -1 to 10: a byte of 0 gives -1, 13 gives 0 and 23 gives 10. Values below 1 skip
    // the pagination further down.
    const std::int32_t lines = in.take() % 12 - 1;
    const std::string_view text = in.rest();

    // Static, so the measurers are built on the first run and shared by later ones. With wide, a
    // single 60000 pixel glyph exceeds any width a signed 16-bit value can ask for (32767 at
    // most).
    static const qm::TextWidthMeasurer sansSerif;
    static const qm::TextWidthMeasurer uniform(qm::uniformWidths(5, 40));
    static const qm::TextWidthMeasurer wide(qm::uniformWidths(60000, 1));
    const qm::TextWidthMeasurer& measurer = shape % 3 == 0 ? sansSerif : shape % 3 == 1 ? uniform : wide;

    const std::string wrapped = qm::wrapText(text, width, measurer);
    check(wrapped.size() == text.size(), "the wrap changes only spaces into CRs");
    std::string inPlace(text);
    qm::wrapTextInPlace(inPlace, width, measurer);
    check(inPlace == wrapped, "wrap in place equals wrap of a copy");
    if (text.size() <= 600)
        check(wrapped == qm::literalWrap(text, width, measurer), "linear wrap equals the literal rule");

    check(
        qm::NormalizeLineBreaks(text) ==
            [&] {
                std::string s(text);
                qm::NormalizeLineBreaksInPlace(s);
                return s;
            }(),
        "line breaks normalised in place equal the copy");

    if (lines >= 1) {
        const qm::PageSettings page { lines, "b_fuzz", "Titul", "Autor" };
        const std::string item = qm::zahlavi(qm::ItemFields {});
        for (qm::LineEnds ends : { qm::LineEnds::Cr, qm::LineEnds::CrLf }) {
            const std::string whole = qm::strankovani(wrapped, page, item, nullptr, ends);
            std::string pieces;
            // With a callback the result arrives as views, each copied as it comes; joined in
            // order they must equal the string returned above.
            qm::strankovani(wrapped, page, item, nullptr, ends, [&](std::string_view p) { pieces.append(p); });
            check(pieces == whole, "pagination in pieces equals the whole string");
            if (ends == qm::LineEnds::CrLf)
                check(whole == qm::NormalizeLineBreaks(qm::strankovani(wrapped, page, item, nullptr, qm::LineEnds::Cr)),
                      "CR LF pagination equals normalised CR pagination");
        }
    }
    return 0;
}
