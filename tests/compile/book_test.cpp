/*
 * Checks the scripts that zahlavi, strankovani and scrollScript build against text spelled out
 * byte for byte. Small worked examples fix the layout, the padding of the page count and the
 * result of odd settings. Two further tests hold the output modes together: a CR LF script must
 * equal the CR script converted afterwards, and pieces handed to a sink must join up to the whole.
 * The random test compares whole and piecewise output with literalPages, a plain second pagination
 * written here, and difference reports the first place where they part.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

#include "compile/book.h"

namespace qm {
namespace {

const std::string kSep(63, '/');

ItemFields demoItem()
{
    ItemFields fields;
    fields.itemdefLine = itemdefLineFor("b_demo");
    fields.more1 = "b_demo";
    return fields;
}

PageSettings demoSettings(std::int32_t linesPerPage)
{
    return PageSettings { linesPerPage, "b_demo", "Demo", "Anon" };
}

// Starts with two CRs: the first ends the last line of text, the second leaves a blank line before
// the item section. Pagination adds no line end of its own before the block.
const std::string kDemoBlock = "\r\r[ITEMDEF i_b_demo]\rID=i_book_lg\r\rCATEGORY=Knihy\rSUBSECTION=Numenor Knihy\r"
                               "DESCRIPTION=Kralove Numeronu (orig)\r\rON=@Create\rMORE1=b_demo\r\r"
    + kSep + "\r" + kSep + "\r";

TEST(ItemBlock, DefaultsAndOptionalLines)
{
    EXPECT_EQ(zahlavi(demoItem()), kDemoBlock);

    ItemFields fields = demoItem();
    fields.userDclick = true;
    fields.rowLines = { "abc=xyz", "" }; // a ticked row with empty key and value gives an empty line
    const std::string block = zahlavi(fields);
    EXPECT_NE(block.find("MORE1=b_demo\r\rON=@userDCLICK\rabc=xyz\r\r" + kSep), std::string::npos) << block;

    // An empty category, description or more1 still writes its key, with nothing after the equals
    // sign.
    ItemFields empty;
    empty.itemdefLine = itemdefLineFor("");
    empty.category = empty.description = empty.more1 = "";
    const std::string emptyBlock = zahlavi(empty);
    EXPECT_NE(emptyBlock.find("\r[ITEMDEF i_]\r"), std::string::npos);
    EXPECT_NE(emptyBlock.find("\rCATEGORY=\r"), std::string::npos);
    EXPECT_NE(emptyBlock.find("\rDESCRIPTION=\r\r"), std::string::npos);
    EXPECT_NE(emptyBlock.find("\rMORE1=\r\r"), std::string::npos);
}

TEST(Pagination, WorkedExample)
{
    // Four CRs at two lines a page give 4 / 2 + 1 = 3 pages. The CR that fills a page gives way to
    // the next section line, while an LF after it is kept, which is why page 2 starts with one.
    const std::string wrapped = "Line 1\rLine 2\r\nLine 3\rLine 4\rLine 5";
    ProgressCounter progress;
    const std::string script = strankovani(wrapped, demoSettings(2), kDemoBlock, &progress);
    EXPECT_EQ(script,
              "[BOOK b_demo]\rPAGES=3    \rTITLE=\"Demo\"\rAUTHOR=Anon\r\r"
              "[BOOK b_demo 1]\rLine 1\rLine 2"
              "\r\r[BOOK b_demo 2]\r\nLine 3\rLine 4"
              "\r\r[BOOK b_demo 3]\rLine 5"
                  + kDemoBlock);
    EXPECT_EQ(progress.count(), wrapped.size()); // one progress call per character (step 0)

    // One CR does not fill two lines, so there is 1 / 2 + 1 = 1 page, and its count is padded to
    // six characters instead of five.
    EXPECT_EQ(strankovani("Line 1\rLine 2", demoSettings(2), kDemoBlock),
              "[BOOK b_demo]\rPAGES=1     \rTITLE=\"Demo\"\rAUTHOR=Anon\r\r[BOOK b_demo 1]\rLine 1\rLine 2"
                  + kDemoBlock);
}

// Returns the count together with its padding blanks; the 6 steps over "PAGES=".
std::string pagesField(const std::string& script)
{
    const auto at = script.find("PAGES=") + 6;
    return script.substr(at, script.find('\r', at) - at);
}

TEST(Pagination, PageCountField)
{
    // The count is crs / linesPerPage + 1. A single page is padded to six characters and other
    // counts to five; 100000 is longer than that and must widen the line, not be cut.
    struct Case {
        std::size_t crs;
        std::int32_t linesPerPage;
        const char* field;
    };
    for (const Case& c : { Case { 0, 5, "1     " }, Case { 2, 2, "2    " }, Case { 9, 1, "10   " },
                           Case { 99, 1, "100  " }, Case { 99999, 1, "100000" } }) { // no digit lost
        const std::string script = strankovani(std::string(c.crs, '\r'), demoSettings(c.linesPerPage), "");
        EXPECT_EQ(pagesField(script), c.field) << c.crs << " CRs";
    }
}

TEST(Pagination, EmptyLastPageAndCutRules)
{
    // Exactly linesPerPage x 2 CRs ending with a CR: two closed pages and an empty third one.
    EXPECT_EQ(strankovani("a\rb\rc\rd\r", demoSettings(2), "<item>"),
              "[BOOK b_demo]\rPAGES=3    \rTITLE=\"Demo\"\rAUTHOR=Anon\r\r[BOOK b_demo 1]\ra\rb"
              "\r\r[BOOK b_demo 2]\rc\rd\r\r[BOOK b_demo 3]\r<item>");
    // A lone LF is not a line end for the pages.
    EXPECT_EQ(pagesField(strankovani("a\nb\nc", demoSettings(1), "")), "1     ");
    // Fewer than one line per page: every character closes a page and is dropped.
    const std::string none = strankovani("ab", demoSettings(0), "");
    // Two characters and no room for a line make 2 + 1 = 3 pages, with neither letter in the
    // output.
    EXPECT_EQ(pagesField(none), "3    ");
    EXPECT_NE(none.find("[BOOK b_demo 1]\r\r\r[BOOK b_demo 2]\r\r\r[BOOK b_demo 3]\r"), std::string::npos);
}

TEST(Pagination, LongNamesKeepTheWholeHeader)
{
    // Fields of 100 characters would show a cut at any shorter fixed length.
    const std::string name(100, 'n'), title(100, 't'), author(100, 'a');
    const std::string script = strankovani("x", PageSettings { 5, name, title, author }, "");
    EXPECT_EQ(script,
              "[BOOK " + name + "]\rPAGES=1     \rTITLE=\"" + title + "\"\rAUTHOR=" + author + "\r\r[BOOK " + name
                  + " 1]\rx");
}

TEST(Pagination, CrLfOutputEqualsNormalisedCrOutput)
{
    // The fixed seed lets a failing round come back on the next run with the same standard
    // library.
    std::mt19937 rng(5);
    // CR stands twice to make it likelier, so that CR CR, CR LF and LF CR turn up often.
    const char pieces[] = { 'a', 'b', ' ', '\r', '\n', '\r' };
    const std::string block = "\r\rblock\r";
    for (int round = 0; round < 2000; ++round) {
        std::string wrapped;
        const int length = std::uniform_int_distribution<int>(0, 40)(rng);
        for (int k = 0; k < length; ++k)
            wrapped += pieces[std::uniform_int_distribution<int>(0, 5)(rng)];
        // The range takes in -1 and 0, where every character closes a page. The line ends inside
        // the name and the author must be converted too, next to those the header adds.
        const PageSettings settings { std::uniform_int_distribution<int>(-1, 4)(rng), "n\r", "t", "a\n" };
        std::string expected;
        LineEndWriter(expected, LineEnds::CrLf).append(strankovani(wrapped, settings, block));
        ASSERT_EQ(strankovani(wrapped, settings, block, nullptr, LineEnds::CrLf), expected)
            << "[" << wrapped << "] lines " << settings.linesPerPage;
    }
}

TEST(Pagination, PiecewiseOutputEqualsWholeScript)
{
    std::string wrapped;
    for (int line = 0; line < 20000; ++line) {
        // Every third line ends in CR LF, so some pages begin with a left-over LF.
        wrapped += "line " + std::to_string(line) + (line % 3 ? "\r" : "\r\n");
        if (line == 10000)
            wrapped += std::string(600000, 'x') + "\r\n"; // a line longer than any piece
    }
    // PAGES= stands at the top, so the total must be known before the first piece goes out; the
    // count of CRs is passed in along with the sink.
    const auto crs = static_cast<std::uint64_t>(std::ranges::count(wrapped, '\r'));
    for (const LineEnds ends : { LineEnds::Cr, LineEnds::CrLf }) {
        const PageSettings settings = demoSettings(8);
        std::string joined;
        int pieces = 0;
        strankovani(
            wrapped, settings, kDemoBlock, nullptr, ends,
            [&](std::string_view piece) {
                joined.append(piece);
                ++pieces;
            },
            crs);
        // Guards the test itself: a single piece would prove nothing about the joins.
        EXPECT_GT(pieces, 3);
        EXPECT_EQ(joined, strankovani(wrapped, settings, kDemoBlock, nullptr, ends));
    }
}

/// Pagination read literally, one character at a time: every linesPerPage-th CR (every character
/// when fewer than one line fits a page) becomes the next page's section line; other line ends are
/// then written as `ends` asks.
std::string literalPages(std::string_view wrapped, const PageSettings& settings, std::string_view block, LineEnds ends)
{
    // With at least one line a page this is CRs / lines + 1, so five CRs at 2 give 3. The test for
    // less than one comes first and keeps a 0 out of the division.
    const std::uint64_t pages = settings.linesPerPage < 1
        ? wrapped.size() + 1
        : static_cast<std::uint64_t>(std::ranges::count(wrapped, '\r')) / settings.linesPerPage + 1;
    std::string count = std::to_string(pages);
    // The max keeps a count that is longer than the field whole, since resize would cut it.
    count.resize(std::max<std::size_t>(count.size(), pages == 1 ? 6 : 5), ' ');
    const std::string& name = settings.scriptName;
    std::string out = "[BOOK " + name + "]\rPAGES=" + count + "\rTITLE=\"" + settings.bookTitle
        + "\"\rAUTHOR=" + settings.author + "\r\r[BOOK " + name + " 1]\r";
    std::uint64_t page = 1;
    std::int32_t lines = 0;
    for (const char c : wrapped) {
        // Below one line a page the first half decides alone and the character is dropped,
        // whatever it is. Otherwise the line count goes up at a CR, not at a lone LF, and the CR
        // that fills the page is replaced by the section line.
        if (settings.linesPerPage < 1 || (c == '\r' && ++lines >= settings.linesPerPage)) {
            out += (settings.blankLineBetweenPages ? "\r\r[BOOK " : "\r[BOOK ") + name + " " + std::to_string(++page)
                + "]\r";
            lines = 0;
        } else {
            out += c;
        }
    }
    out += block;
    // Converted in one go after the block is added, so that a CR and an LF from different parts,
    // such as the end of a section line and a text starting with "\n", reach the writer side by
    // side.
    std::string written;
    LineEndWriter(written, ends).append(out);
    return written;
}

/// Where two scripts part, with a little of each: what a failure shows of texts too long to print.
std::string difference(std::string_view actual, std::string_view expected)
{
    if (actual == expected)
        return "";
    // When one text is the beginning of the other, mismatch stops at the end of the shorter, so
    // both substr calls start within their texts. A difference at 100 shows characters 80 to 119.
    const std::size_t at = static_cast<std::size_t>(std::ranges::mismatch(actual, expected).in1 - actual.begin());
    const std::size_t from = at < 20 ? 0 : at - 20;
    return "at " + std::to_string(at) + ": [" + std::string(actual.substr(from, 40)) + "] expected ["
        + std::string(expected.substr(from, 40)) + "]";
}

TEST(Pagination, RandomTextsAndSettingsPageAsTheLiteralRule)
{
    // Runs of letters of every length put line ends at every place of a sixteen-byte block; a few
    // texts are long enough to be handed out in several pieces, and the name sometimes longer
    // than a piece.
    std::mt19937 rng(23);
    // Gives 0 to n - 1; n must be at least 1, as 0 - 1 wraps round in an unsigned type.
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    // The blank and the 9 are no line ends: they part two runs of letters without ending a line.
    const std::vector<std::string> ends = { "\r", "\n", "\r\n", "\n\r", "\r\r", " ", "9" };
    for (int round = 0; round < 1500; ++round) {
        // Fifteen of the 1500 rounds ask for 260000 characters or more, the others for fewer than
        // 300.
        const std::size_t length = round % 100 == 0 ? 260000 + pick(200000) : pick(300);
        std::string wrapped;
        while (wrapped.size() < length) {
            // Three runs in four have fewer than 20 letters, the rest fewer than 70. A run may be
            // empty, which puts two separators next to each other.
            wrapped.append(pick(4) ? pick(20) : pick(70), "abc"[pick(3)]);
            wrapped += ends[pick(ends.size())];
        }
        std::string name = pick(4) ? "Kniha_" + std::to_string(round) : pick(2) ? "n\r\nx" : "";
        // Lines a page go from -2 to 11; the cast comes before the subtraction, which would wrap
        // in size_t.
        PageSettings settings { static_cast<std::int32_t>(pick(14)) - 2, name, "T\n", "A" };
        if (round == 725) { // a short text: every page repeats the name
            settings.scriptName.assign(300000, 'N');
            settings.linesPerPage = 1 + static_cast<std::int32_t>(pick(3));
        }
        if (round % 100 == 50) { // pages numbered past 9, 99 and 999
            // Even at two lines a page 2500 CRs give 1251 pages.
            wrapped.assign(2500 + pick(20), '\r');
            settings.linesPerPage = 1 + static_cast<std::int32_t>(pick(2));
        }
        settings.blankLineBetweenPages = pick(2);
        const LineEnds lineEnds = std::array { LineEnds::Cr, LineEnds::CrLf, LineEnds::Lf }[pick(3)];
        const std::string block = pick(2) ? "\r\n[ITEMDEF i_x]\rID=i_book\r" : "\nz";
        const std::string expected = literalPages(wrapped, settings, block, lineEnds);

        ProgressCounter progress;
        ASSERT_EQ(difference(strankovani(wrapped, settings, block, &progress, lineEnds), expected), "")
            << "round " << round;
        EXPECT_EQ(progress.count(), wrapped.size());
        std::string joined;
        strankovani(
            wrapped, settings, block, nullptr, lineEnds, [&](std::string_view piece) { joined.append(piece); },
            static_cast<std::uint64_t>(std::ranges::count(wrapped, '\r')));
        ASSERT_EQ(difference(joined, expected), "") << "round " << round;
    }
}

TEST(SettingsGate, NotSetCases)
{
    struct Case {
        std::int32_t lines, width;
        bool notSet;
    };
    // Equal pairs do not share one answer: 1 / 1 and 5 / 5 count as set, 4 / 4 and 6 / 6 do not. A
    // plain lower limit for each value could not give this table.
    for (const Case& c :
         { Case { 5, 110, false }, Case { 5, 0, true }, Case { 0, 0, true }, Case { 4, 4, true }, Case { 4, 5, false },
           Case { 0, 1, true }, Case { -4, 0, true }, Case { 1, 1, false }, Case { 5, 5, false }, Case { 6, 6, true } })
        EXPECT_EQ(settingsNotSet(c.lines, c.width), c.notSet) << c.lines << " / " << c.width;
    EXPECT_TRUE(textTooShort("\r\n"));
    EXPECT_FALSE(textTooShort("abc"));
}

TEST(Scroll, EmptyTextScriptWithServerReadableSections)
{
    ScrollFields fields;
    // Six CRs in a row: the header's own, one for a blank line, then the empty text and four more.
    // The second script below shows the text standing between them.
    const std::string expected = "[SCROLL SCROLL_0001]\r\r\r\r\r\r[ITEMDEF i_pergamen_0001]\rid=i_scroll_blank\r"
                                 "type=t_normal\r\rCATEGORY=Knihy\rSUBSECTION=Gondorske svitky\r"
                                 "DESCRIPTION=nic..\r\ron=@userdclick\rsrc.scroll(scroll_0001)\r"
        + kSep + "\r" + kSep + "\r";
    EXPECT_EQ(scrollScript(fields), expected);

    fields.number = "";
    fields.text = "Hi\r\nthere";
    fields.rowLines = { "color=", "k=v" };
    const std::string script = scrollScript(fields);
    // rfind from position 0 can match nowhere but at the start, so this tests the prefix. The CR
    // LF inside the text comes through unchanged.
    EXPECT_EQ(script.rfind("[SCROLL SCROLL_]\r\rHi\r\nthere\r\r\r\r[ITEMDEF i_pergamen_]\r", 0), 0u) << script;
    EXPECT_NE(script.find("src.scroll(scroll_)\rcolor=\rk=v\r" + kSep), std::string::npos);
}

} // namespace
} // namespace qm
