/*
 * Builds small server scripts as strings, reads them back through bookPagesOf and scrollSheetOf,
 * and compares the preview with what a player would get, line by line. The parameterised cases
 * look at page 2 and at where a line with a bracket ends it, with the number of that line and the
 * count of lines lost. Other tests take the header values, the width and page marks and the
 * pairing of pages into spreads. The round trip runs wrapText and strankovani first and expects
 * the preview to give back the wrapped lines unchanged.
 */
#include <gtest/gtest.h>

#include "compile/book.h"
#include "compile/book_pages.h"
#include "compile/wrap.h"

namespace qm {
namespace {

    std::vector<std::string> bytesOf(const std::vector<PreviewLine>& lines)
    {
        std::vector<std::string> out;
        for (const PreviewLine& line : lines)
            out.push_back(line.bytes);
        return out;
    }

    std::string book(const std::string& pages)
    {
        return "[BOOK kniha]\r\nPAGES=3\r\nTITLE=\"N\xE1zev\"\r\nAUTHOR= Autor \r\n\r\n" + pages
            + "[ITEMDEF i_kniha]\r\nID=i_book_lg\r\n";
    }

    struct CutCase
    {
        const char* name;
        std::string script;
        std::vector<std::string> page2; ///< the lines the player gets on page 2
        // Empty when nothing may be cut; the two fields below are then not compared.
        std::optional<std::string> cutLine;
        std::size_t cutScriptLine = 0;
        std::size_t lostLines = 0;
    };

    class PageCutTest : public ::testing::TestWithParam<CutCase>
    {
    };

    TEST_P(PageCutTest, PageTwoAsTheServerSendsIt)
    {
        const CutCase& c = GetParam();
        // Asks in capitals for a book the script spells in small letters, so the cases also need
        // names to match in any case.
        const auto pages = bookPagesOf(c.script, "KNIHA");
        ASSERT_TRUE(pages);
        ASSERT_GE(pages->pageCount(), 2u);
        const PreviewPage& page = pages->pages[1];
        EXPECT_EQ(bytesOf(page.lines), c.page2);
        // Has to stop the test on a mismatch, because the lines below dereference page.cut
        // whenever cutLine holds a value.
        ASSERT_EQ(page.cut.has_value(), c.cutLine.has_value());
        if (c.cutLine) {
            EXPECT_EQ(page.cut->bytes, *c.cutLine);
            EXPECT_EQ(page.cut->scriptLine, c.cutScriptLine);
            EXPECT_EQ(page.cut->lostLines, c.lostLines);
        }
        EXPECT_FALSE(pages->pages[0].cut) << "page 1 ends at the header of page 2";
    }

    // Page 2's header is line 9 of every script, its first line 10.
    const std::string kPage1 = "[BOOK kniha 1]\r\nprvni\r\n\r\n";
    const std::string kPage3 = "[BOOK kniha 3]\r\ntreti\r\n\r\n";

    INSTANTIATE_TEST_SUITE_P(Cuts, PageCutTest,
        ::testing::Values(CutCase { "whole", book(kPage1 + "[BOOK kniha 2]\r\na\r\nb\r\n\r\n" + kPage3),
                              { "a", "b", "" }, std::nullopt },
            CutCase { "bracketAtLineStart", book(kPage1 + "[BOOK kniha 2]\r\na\r\n[poznamka] b\r\nc\r\n\r\n" + kPage3),
                { "a" }, "[poznamka] b", 11, 3 },
            CutCase { "bracketAfterBlanks", book(kPage1 + "[BOOK kniha 2]\r\na\r\n\t [x\r\nc\r\n\r\n" + kPage3),
                { "a" }, "\t [x", 11, 3 },
            CutCase { "cutOnTheFirstLine", book(kPage1 + "[BOOK kniha 2]\r\n [x\r\n" + kPage3), {}, " [x", 10, 1 },
            CutCase { "eofWithTextBelow", book(kPage1 + "[BOOK kniha 2]\r\na\r\n[eof]\r\nb\r\n" + kPage3), { "a" },
                "[eof]", 11, 7 },
            CutCase { "eofAtTheEnd", kPage1 + "[BOOK kniha 2]\r\na\r\n[EOF]\r\n\r\n", { "a" }, std::nullopt },
            CutCase { "itemdefAfterTheLastPage", kPage1 + "[BOOK kniha 2]\r\na\r\n[ITEMDEF i_x]\r\n", { "a" },
                std::nullopt }),
        [](const auto& info) { return std::string(info.param.name); });

    TEST(BookPages, HeaderValuesAndPagesAsTheServerKeepsThem)
    {
        // Page 3 stands before page 1 and page 2 is left out, so pages must be placed by their
        // number and the gap marked as missing.
        const std::string script = book("[BOOK kniha 3]\r\nc\r\n[book KNIHA 1]\r\na\r\n");
        const auto pages = bookPagesOf(script, "kniha");
        ASSERT_TRUE(pages);
        EXPECT_EQ(pages->title, "N\xE1zev");
        EXPECT_EQ(pages->author, "Autor");
        ASSERT_EQ(pages->pageCount(), 3u);
        EXPECT_FALSE(pages->pages[0].missing);
        EXPECT_TRUE(pages->pages[1].missing);
        EXPECT_EQ(bytesOf(pages->pages[2].lines), std::vector<std::string> { "c" });
        // Five header lines and the section line come first, hence 7.
        EXPECT_EQ(pages->pages[2].lines[0].scriptLine, 7u);

        EXPECT_FALSE(bookPagesOf(script, "knih"));
        EXPECT_FALSE(bookPagesOf("", "kniha"));
        // The page sections of a book add no names, and of two spellings of one scroll the first
        // is kept.
        EXPECT_EQ(previewNamesOf(script + "[SCROLL s_1]\r\nx\r\n[SCROLL S_1]\r\n"),
            (std::vector<std::string> { "kniha", "s_1" }));
    }

    TEST(BookPages, MarksWhatTheClientShowsDifferently)
    {
        // Ten lines, the empty last one included, against the eight a client page takes by
        // default.
        std::string page = "[BOOK kniha 1]\r\n";
        for (const char* line : { "abcde", "abcdef", "a\tb", "4", "5", "6", "7", "8", "9", "" })
            page += std::string(line) + "\r\n";
        PreviewOptions options;
        options.lineWidth = 30;
        options.measurer = TextWidthMeasurer(uniformWidths(6, 16));
        const auto pages = bookPagesOf(book(page), "kniha", options);
        ASSERT_TRUE(pages);
        const std::vector<PreviewLine>& lines = pages->pages[0].lines;
        ASSERT_EQ(lines.size(), 10u);
        // Five letters of 6 px fill the 30 px exactly, which still fits; a sixth makes 36.
        EXPECT_EQ(lines[0].width, 30);
        EXPECT_FALSE(lines[0].tooWide);
        EXPECT_TRUE(lines[1].tooWide);
        EXPECT_EQ(lines[2].width, 16 + 6); // the tab goes to the stop the wrap uses
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].beyondPage, i >= 8) << i;

        // A width of 0 turns the width marks off and ten lines now fit the page, so the same text
        // carries no mark.
        options.lineWidth = 0;
        options.clientPageLines = 10;
        const auto unmarked = bookPagesOf(book(page), "kniha", options);
        for (const PreviewLine& line : unmarked->pages[0].lines)
            EXPECT_FALSE(line.tooWide || line.beyondPage);
    }

    TEST(BookPages, SpreadsFollowTheClient)
    {
        // Page 1 stands alone on the right of spread 0, then pages go in pairs; 0 stands for a
        // side without a page. That makes pages / 2 + 1 spreads: five pages fill (0,1), (2,3),
        // (4,5), and four still need a third spread, with page 4 on its left.
        BookPages pages;
        EXPECT_EQ(pages.spreadCount(), 1u);
        EXPECT_EQ(pages.pagesOfSpread(0), std::make_pair(std::size_t { 0 }, std::size_t { 0 }));
        pages.pages.resize(5);
        EXPECT_EQ(pages.spreadCount(), 3u);
        EXPECT_EQ(pages.pagesOfSpread(0), std::make_pair(std::size_t { 0 }, std::size_t { 1 }));
        EXPECT_EQ(pages.pagesOfSpread(2), std::make_pair(std::size_t { 4 }, std::size_t { 5 }));
        pages.pages.resize(4);
        EXPECT_EQ(pages.spreadCount(), 3u);
        EXPECT_EQ(pages.pagesOfSpread(2), std::make_pair(std::size_t { 4 }, std::size_t { 0 }));
        for (std::size_t page = 1; page <= 4; ++page) {
            const auto [left, right] = pages.pagesOfSpread(BookPages::spreadOfPage(page));
            EXPECT_TRUE(left == page || right == page) << page;
        }
        EXPECT_EQ(pageHeading(3, 10), "Strana 3/10");
    }

    TEST(BookPages, AFormattedBookReadsBackLineForLine)
    {
        std::string source;
        // The literal is split because a hex escape takes in all hex digits that follow: \xF8 with
        // "ece" right behind it would be read as one long number.
        for (int i = 0; i < 60; ++i)
            source += "Slovo za slovem p\xF8"
                      "ece jen dojde na konec str\xE1nky. ";
        source.pop_back();
        const std::string wrapped = wrapText(source, 110, TextWidthMeasurer());
        const std::string script = strankovani(
            wrapped, PageSettings { 5, "b_test", "T", "A" }, zahlavi(ItemFields()), nullptr, LineEnds::CrLf);
        PreviewOptions options;
        options.lineWidth = 110;
        const auto pages = bookPagesOf(script, "b_test", options);
        ASSERT_TRUE(pages);

        std::vector<std::string> expected;
        std::size_t at = 0;
        // The test is <= so that the piece after the last CR is taken too, even an empty one.
        // Where no CR is left, find gives npos and min brings it down to the size.
        while (at <= wrapped.size()) {
            const std::size_t cr = std::min(wrapped.find('\r', at), wrapped.size());
            expected.push_back(wrapped.substr(at, cr - at));
            at = cr + 1;
        }
        std::vector<std::string> got;
        for (const PreviewPage& page : pages->pages) {
            EXPECT_FALSE(page.cut);
            // Five lines of text, then the blank line before the next section.
            ASSERT_GE(page.lines.size(), 2u);
            for (const PreviewLine& line : page.lines) {
                EXPECT_FALSE(line.tooWide) << line.bytes;
                EXPECT_FALSE(line.beyondPage);
            }
            // The last page has such a blank line as well, since the item block starts with two
            // line ends.
            for (std::size_t i = 0; i + 1 < page.lines.size(); ++i)
                got.push_back(page.lines[i].bytes);
        }
        EXPECT_EQ(got, expected);
        // Rounds up: 11 lines at 5 a page need (11 + 4) / 5 = 3 pages.
        EXPECT_EQ(pages->pageCount(), (expected.size() + 4) / 5);
    }

    TEST(ScrollSheet, OneSheetOfTheLaterDefinition)
    {
        // The two names differ in case alone, and the later section wins. Its sheet has 11 lines:
        // a blank, Text, the long line, 1 to 7 and the closing blank.
        const std::string script = "[SCROLL SCROLL_0001]\r\nstary\r\n\r\n[SCROLL scroll_0001]\r\n\r\nText\r\n"
                                   "dlouhy radek a jeste delsi radek\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n\r\n"
                                   "[ITEMDEF i_pergamen_0001]\r\n";
        PreviewOptions options;
        options.lineWidth = 100;
        const auto sheet = scrollSheetOf(script, "Scroll_0001", options);
        ASSERT_TRUE(sheet);
        ASSERT_EQ(sheet->lines.size(), 11u);
        EXPECT_EQ(sheet->lines[1].bytes, "Text");
        EXPECT_TRUE(sheet->lines[2].tooWide);
        for (const PreviewLine& line : sheet->lines)
            EXPECT_FALSE(line.beyondPage) << "a scroll has no pages";
        EXPECT_FALSE(scrollSheetOf(script, "SCROLL_0002"));
    }

} // namespace
} // namespace qm
