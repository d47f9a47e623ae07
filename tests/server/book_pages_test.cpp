/*
 * Builds small server scripts in memory and checks how books and scrolls are read back from them.
 * Most tests ask bookPagesOf or scrollSheetOf for one name and compare the lines, script line
 * numbers and marks of the result with written-down values. The later suites set two readings of
 * one text against each other: listed names against lookups, stored pages against the page count,
 * and a book read alone against the same book in a whole reading. A result is asserted to exist
 * before it is dereferenced, because a failed lookup gives an empty optional or a null page.
 */
#include <gtest/gtest.h>

#include "compile/book.h"
#include "compile/load_book.h"
#include "compile/wrap.h"
#include "server/book_pages.h"
#include "server/script_sections.h"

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

struct CutCase {
    const char* name;
    std::string script;
    std::vector<std::string> page2; ///< the lines the player gets on page 2
    // Empty when page 2 ends in the normal way, at a real section header or at an [eof] with only
    // blank lines below it. The two numbers that follow are then not compared.
    std::optional<std::string> cutLine;
    // Counted from 1 over the whole script, not from the header of the page.
    std::size_t cutScriptLine = 0;
    std::size_t lostLines = 0;
};

class PageCutTest : public ::testing::TestWithParam<CutCase> { };

// The book is asked for as "KNIHA" while the scripts define "kniha", so each case also relies on
// names matching without regard to case.
TEST_P(PageCutTest, PageTwoAsTheServerSendsIt)
{
    const CutCase& c = GetParam();
    const auto pages = bookPagesOf(c.script, "KNIHA");
    ASSERT_TRUE(pages);
    ASSERT_GE(pages->pageCount(), 2u);
    // `pages` is indexed by stored page, not by page number. Index 1 is page 2 here only because
    // every case also defines page 1.
    const PreviewPage& page = pages->pages[1];
    EXPECT_EQ(bytesOf(page.lines), c.page2);
    // Must stop the test on a mismatch, since the block below dereferences `page.cut` on the
    // strength of `c.cutLine` alone.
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

INSTANTIATE_TEST_SUITE_P(
    Cuts, PageCutTest,
    ::testing::Values(
        CutCase { "whole", book(kPage1 + "[BOOK kniha 2]\r\na\r\nb\r\n\r\n" + kPage3), { "a", "b", "" }, std::nullopt },
        CutCase { "bracketAtLineStart",
                  book(kPage1 + "[BOOK kniha 2]\r\na\r\n[poznamka] b\r\nc\r\n\r\n" + kPage3),
                  { "a" },
                  "[poznamka] b",
                  11,
                  3 },
        CutCase { "bracketAfterBlanks",
                  book(kPage1 + "[BOOK kniha 2]\r\na\r\n\t [x\r\nc\r\n\r\n" + kPage3),
                  { "a" },
                  "\t [x",
                  11,
                  3 },
        CutCase { "cutOnTheFirstLine", book(kPage1 + "[BOOK kniha 2]\r\n [x\r\n" + kPage3), {}, " [x", 10, 1 },
        CutCase { "eofWithTextBelow",
                  book(kPage1 + "[BOOK kniha 2]\r\na\r\n[eof]\r\nb\r\n" + kPage3),
                  { "a" },
                  "[eof]",
                  11,
                  7 },
        CutCase { "eofAtTheEnd", kPage1 + "[BOOK kniha 2]\r\na\r\n[EOF]\r\n\r\n", { "a" }, std::nullopt },
        CutCase { "itemdefAfterTheLastPage",
                  kPage1 + "[BOOK kniha 2]\r\na\r\n[ITEMDEF i_x]\r\n",
                  { "a" },
                  std::nullopt }),
    [](const auto& info) { return std::string(info.param.name); });

// Page 3 stands before page 1 in the script and page 2 is absent, so pages have to be ordered by
// number and the gap reported as a missing page, not closed up.
TEST(BookPages, HeaderValuesAndPagesAsTheServerKeepsThem)
{
    const std::string script = book("[BOOK kniha 3]\r\nc\r\n[book KNIHA 1]\r\na\r\n");
    const auto pages = bookPagesOf(script, "kniha");
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->title, "N\xE1zev");
    EXPECT_EQ(pages->author, "Autor");
    ASSERT_EQ(pages->pageCount(), 3u);
    EXPECT_FALSE(pages->page(1)->missing);
    EXPECT_TRUE(pages->page(2)->missing);
    EXPECT_EQ(bytesOf(pages->page(3)->lines), std::vector<std::string> { "c" });
    EXPECT_EQ(pages->page(3)->lines[0].scriptLine, 7u);
    // A page past the last gives null, whereas the absent page 2 gives an object marked missing.
    // Callers have to tell the two apart.
    EXPECT_EQ(pages->page(4), nullptr);

    // A name must match in full: "knih" is only the beginning of "kniha" and finds nothing.
    EXPECT_FALSE(bookPagesOf(script, "knih"));
    EXPECT_FALSE(bookPagesOf("", "kniha"));
    // "S_1" repeats "s_1" in another case, so it is listed once, in the spelling that came first.
    // The item section adds no name.
    EXPECT_EQ(previewNamesOf(script + "[SCROLL s_1]\r\nx\r\n[SCROLL S_1]\r\n"),
              (std::vector<std::string> { "kniha", "s_1" }));
}

TEST(BookPages, MarksWhatTheClientShowsDifferently)
{
    // Ten lines in all: three for the width marks, then enough to run past the eighth line of the
    // page.
    std::string page = "[BOOK kniha 1]\r\n";
    for (const char* line : { "abcde", "abcdef", "a\tb", "4", "5", "6", "7", "8", "9", "" })
        page += std::string(line) + "\r\n";
    PreviewOptions options;
    options.lineWidth = 30;
    // Every character is 6 px wide and tab stops lie 16 px apart, so widths can be worked out by
    // hand. "abcde" takes 30 px, exactly the limit, and still fits, while "abcdef" takes 36 px and
    // is too wide. In "a\tb" the tab moves from 6 to 16, and "b" ends at 22.
    options.measurer = TextWidthMeasurer(uniformWidths(6, 16));
    const auto pages = bookPagesOf(book(page), "kniha", options);
    ASSERT_TRUE(pages);
    const std::vector<PreviewLine>& lines = pages->pages[0].lines;
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0].width, 30);
    EXPECT_FALSE(lines[0].tooWide);
    EXPECT_TRUE(lines[1].tooWide);
    EXPECT_EQ(lines[2].width, 16 + 6); // the tab goes to the stop the wrap uses
    // Without a setting of its own the client page holds 8 lines, so indexes 8 and 9 lie beyond
    // it, even though the last of them is blank.
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].beyondPage, i >= 8) << i;

    // A width of 0 switches the width marks off, and a page of 10 lines has room for all ten, so
    // no mark may remain.
    options.lineWidth = 0;
    options.clientPageLines = 10;
    const auto unmarked = bookPagesOf(book(page), "kniha", options);
    for (const PreviewLine& line : unmarked->pages[0].lines)
        EXPECT_FALSE(line.tooWide || line.beyondPage);
}

// The first spread has no page on its left and page 1 on its right, and spread n then holds pages
// 2n and 2n + 1. A 0 in the pair means that side is empty. Five pages fill three spreads, and four
// pages need three as well, the last one with page 4 alone on the left. A book without pages still
// has one spread.
TEST(BookPages, SpreadsFollowTheClient)
{
    BookPages pages;
    EXPECT_EQ(pages.spreadCount(), 1u);
    EXPECT_EQ(pages.pagesOfSpread(0), std::make_pair(std::size_t { 0 }, std::size_t { 0 }));
    pages.lastPage = 5;
    EXPECT_EQ(pages.spreadCount(), 3u);
    EXPECT_EQ(pages.pagesOfSpread(0), std::make_pair(std::size_t { 0 }, std::size_t { 1 }));
    EXPECT_EQ(pages.pagesOfSpread(2), std::make_pair(std::size_t { 4 }, std::size_t { 5 }));
    pages.lastPage = 4;
    EXPECT_EQ(pages.spreadCount(), 3u);
    EXPECT_EQ(pages.pagesOfSpread(2), std::make_pair(std::size_t { 4 }, std::size_t { 0 }));
    // Going from a page to its spread and back must lead to a pair that contains the page, so the
    // two functions have to change together.
    for (std::size_t page = 1; page <= 4; ++page) {
        const auto [left, right] = pages.pagesOfSpread(BookPages::spreadOfPage(page));
        EXPECT_TRUE(left == page || right == page) << page;
    }
    EXPECT_EQ(pageHeading(3, 10), "Strana 3/10");
}

TEST(BookPages, AFormattedBookReadsBackLineForLine)
{
    std::string source;
    // The literal is split after \xF8 because a hex escape takes in every hex digit that follows,
    // and the "ece" of the next piece would become part of it.
    for (int i = 0; i < 60; ++i)
        source += "Slovo za slovem p\xF8"
                  "ece jen dojde na konec str\xE1nky. ";
    source.pop_back();
    const std::string wrapped = wrapText(source, 110, TextWidthMeasurer());
    const std::string script
        = strankovani(wrapped, PageSettings { 5, "b_test", "T", "A" }, zahlavi(ItemFields()), nullptr, LineEnds::CrLf);
    PreviewOptions options;
    options.lineWidth = 110;
    const auto pages = bookPagesOf(script, "b_test", options);
    ASSERT_TRUE(pages);

    std::vector<std::string> expected;
    std::size_t at = 0;
    // Wrapped lines are separated by a lone CR. The test is `<=` so that text ending in a CR still
    // yields its last, empty line. When no CR is left, `min` turns npos into the text's size, and
    // `at` then passes the end and stops the loop.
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
        // Leaves out the final line of the page, which is the blank one before the next section
        // and not part of the text. Without this the joined pages would hold one extra line per
        // page.
        for (std::size_t i = 0; i + 1 < page.lines.size(); ++i)
            got.push_back(page.lines[i].bytes);
    }
    EXPECT_EQ(got, expected);
    // Rounds up with 5 lines to a page: 10 lines give 14 / 5 = 2 pages, and 11 lines give 15 / 5 =
    // 3.
    EXPECT_EQ(pages->pageCount(), (expected.size() + 4) / 5);
}

// The name is spelled three ways, twice in the script and once in the request, and all must mean
// one scroll. Its second definition replaces the first, so "stary" must not appear.
TEST(ScrollSheet, OneSheetOfTheLaterDefinition)
{
    const std::string script = "[SCROLL SCROLL_0001]\r\nstary\r\n\r\n[SCROLL scroll_0001]\r\n\r\nText\r\n"
                               "dlouhy radek a jeste delsi radek\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n\r\n"
                               "[ITEMDEF i_pergamen_0001]\r\n";
    PreviewOptions options;
    options.lineWidth = 100;
    const auto sheet = scrollSheetOf(script, "Scroll_0001", options);
    ASSERT_TRUE(sheet);
    // A blank line, "Text", the long line, seven digits and the closing blank line make 11. That
    // is more than a book page holds, which gives the check on `beyondPage` something to catch.
    ASSERT_EQ(sheet->lines.size(), 11u);
    EXPECT_EQ(sheet->lines[1].bytes, "Text");
    EXPECT_TRUE(sheet->lines[2].tooWide);
    for (const PreviewLine& line : sheet->lines)
        EXPECT_FALSE(line.beyondPage) << "a scroll has no pages";
    EXPECT_FALSE(scrollSheetOf(script, "SCROLL_0002"));
}

// ---- every name list shows is the name extract and preview find ------------------------------

struct NameCase {
    const char* name;
    std::string script;
    std::vector<std::string> listed; ///< list's names, in file order
    std::string sheetFirstLine;      ///< of the first scroll's sheet as preview shows it, when a scroll is listed
};

class ListedNames : public ::testing::TestWithParam<NameCase> { };

// Takes the names from scriptEntries and looks each one up with the loading and the preview
// functions, so a name cut differently by one of them fails here.
TEST_P(ListedNames, AreFoundByExtractAndPreview)
{
    const NameCase& c = GetParam();
    const std::vector<ScriptEntry> entries = scriptEntries(c.script);
    std::vector<std::string> listed;
    for (const ScriptEntry& entry : entries) {
        listed.emplace_back(entry.name);
        if (entry.kind == ScriptEntry::Kind::Book) {
            EXPECT_TRUE(loadBook(c.script, entry.name)) << entry.name;
            EXPECT_TRUE(bookPagesOf(c.script, entry.name)) << entry.name;
            continue;
        }
        EXPECT_TRUE(loadScroll(c.script, entry.name)) << entry.name;
        const auto sheet = scrollSheetOf(c.script, entry.name);
        ASSERT_TRUE(sheet) << entry.name;
        // Compared by the resource name rule and not byte for byte, because the list can keep the
        // first spelling while the sheet comes from a later definition, as with "s_3" and "S_3".
        EXPECT_TRUE(sameResourceName(sheet->name, entry.name)) << sheet->name;
        ASSERT_FALSE(sheet->lines.empty());
        // One expected line serves for every scroll in the script, so a case may list at most one
        // scroll.
        EXPECT_EQ(sheet->lines.front().bytes, c.sheetFirstLine);
    }
    EXPECT_EQ(listed, c.listed);
    EXPECT_EQ(previewNamesOf(c.script), c.listed);
}

// A name ends at the first blank or tab, and further words in a scroll header are ignored. A
// section without a name is not listed, and a book that has only numbered pages still is.
INSTANTIATE_TEST_SUITE_P(
    Names, ListedNames,
    ::testing::Values(
        NameCase { "scrollWithWordsAfterItsName", "[SCROLL scroll_7 extra]\r\ntext\r\n", { "scroll_7" }, "text" },
        NameCase { "scrollNameAfterATab", "[SCROLL\ts_2\tx]\r\nsheet\r\n", { "s_2" }, "sheet" },
        NameCase { "scrollTwiceTheLaterWins", "[SCROLL s_3]\r\nold\r\n[scroll S_3 b]\r\nnew\r\n", { "s_3" }, "new" },
        NameCase { "bookOfPagesOnly", "[BOOK b_1 2]\r\nx\r\n[SCROLL s_1 x y]\r\ny\r\n", { "b_1", "s_1" }, "y" },
        NameCase { "scrollWithoutAName", "[SCROLL]\r\nx\r\n[BOOK b]\r\n", { "b" }, "" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PreviewNames, TheFirstOnesBooksBeforeScrolls)
{
    // The scroll "b" is found as the book of that name further down; "S_1" is "s_1" again.
    const std::string script
        = "[SCROLL s_1]\nx\n[BOOK a]\n[SCROLL b]\n[book A 2]\n[SCROLL s_2]\n[BOOK b 1]\n[BOOK c]\n[SCROLL S_1]\n";
    struct Case {
        std::size_t most;
        std::vector<std::string> names;
    };
    // The limit is filled from the books first, so with 1 the result is "a" although the scroll
    // "s_1" opens the script. Scrolls get the room that is left, and the largest size_t value
    // stands for no limit.
    for (const Case& c : std::vector<Case> { { 1, { "a" } },
                                             { 3, { "a", "b", "c" } },
                                             { 4, { "a", "b", "c", "s_1" } },
                                             { static_cast<std::size_t>(-1), { "a", "b", "c", "s_1", "s_2" } } })
        EXPECT_EQ(previewNamesOf(script, c.most), c.names) << c.most;
}

// ---- pages are kept sparse: a page number costs nothing for the pages before it -------------

struct SparseCase {
    const char* name;
    std::string script;
    std::size_t books;
    std::size_t storedPages; ///< of every book, as booksOf and preview keep them
    std::size_t pageCount;   ///< of every book, missing pages included
    // Checked for the last book in the script only, since that is the one previewed.
    std::vector<std::string> lastPageLines;
};

class SparsePages : public ::testing::TestWithParam<SparseCase> { };

// Requires the stored count to follow the sections present, while the page count follows the
// highest number. One section numbered 100000 is one stored page in a book of 100000 pages.
TEST_P(SparsePages, StoreOnlyThePagesTheFileHas)
{
    const SparseCase& c = GetParam();
    const ServerReading reading = readAsServer(c.script);
    const std::vector<ServerBook> books = booksOf(reading);
    ASSERT_EQ(books.size(), c.books);
    const std::vector<ScriptEntry> entries = scriptEntries(c.script);
    ASSERT_EQ(entries.size(), c.books);
    for (std::size_t i = 0; i < books.size(); ++i) {
        EXPECT_EQ(books[i].pages.size(), c.storedPages) << books[i].name;
        EXPECT_EQ(books[i].pageCount(), c.pageCount) << books[i].name;
        EXPECT_EQ(entries[i].pages, c.storedPages) << books[i].name;
    }
    const auto preview = bookPagesOf(c.script, books.back().name);
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->pages.size(), c.storedPages);
    EXPECT_EQ(preview->pageCount(), c.pageCount);
    EXPECT_EQ(preview->spreadCount(), 1 + c.pageCount / 2);
    // Each number below the last must give a page object even where nothing is stored, and a
    // missing one must have no lines. The assertion ends the test at the first wrong page instead
    // of reporting up to 100000 of them.
    for (std::size_t number = 1; number < c.pageCount; ++number) {
        const PreviewPage* page = preview->page(number);
        ASSERT_NE(page, nullptr);
        if (page->missing) {
            ASSERT_TRUE(page->lines.empty()) << number;
        }
    }
    // A book with no pages has no last page to look up. For it only the check after this block
    // applies, that page 1 is null.
    if (c.pageCount) {
        ASSERT_NE(preview->page(c.pageCount), nullptr);
        EXPECT_EQ(bytesOf(preview->page(c.pageCount)->lines), c.lastPageLines);
    }
    EXPECT_EQ(preview->page(c.pageCount + 1), nullptr);
}

// With `numbered`, the first '#' of each copy becomes its index from 0, so "[BOOK b# 100000]"
// gives b0, b1 and so on. The piece must then contain a '#', or `replace` throws
// std::out_of_range.
std::string repeated(const std::string& piece, int times, bool numbered = false)
{
    std::string text;
    for (int i = 0; i < times; ++i) {
        std::string each = piece;
        if (numbered)
            each.replace(each.find('#'), 1, std::to_string(i));
        text += each;
    }
    return text;
}

// Page 100000 is still read but 100001 is not, which leaves that book with no pages at all. A page
// defined 501 times is stored once, with the text of its last definition.
INSTANTIATE_TEST_SUITE_P(
    Shapes, SparsePages,
    ::testing::Values(
        SparseCase { "lonePageFarAway", "[BOOK b 100000]\r\nx\r\n", 1, 1, 100000, { "x" } },
        SparseCase { "thousandBooksFarAway", repeated("[BOOK b# 100000]\n", 1000, true), 1000, 1, 100000, {} },
        SparseCase { "oneFarPageDefinedOften",
                     repeated("[BOOK b 99999]\nold\n", 500) + "[BOOK b 99999]\nnew\n",
                     1,
                     1,
                     99999,
                     { "new" } },
        SparseCase { "beyondThePagesTheServerReads", "[BOOK b 100001]\nx\n[BOOK b]\nTITLE=t\n", 1, 0, 0, {} },
        SparseCase { "aGapIsAMissingPage", "[BOOK b 3]\nc\n[BOOK b 1]\na\n", 1, 2, 3, { "c" } },
        SparseCase { "pagesInOrder", "[BOOK b 1]\na\n[BOOK b 2]\nb\n", 1, 2, 2, { "b" } }),
    [](const auto& info) { return std::string(info.param.name); });

// ---- one book read alone is the book of the whole reading ----------------------------------

struct AloneCase {
    const char* name;
    std::string script;
    std::string book; ///< the name asked for
};

class BookReadAlone : public ::testing::TestWithParam<AloneCase> { };

/// The lines of the section whose header stands at `offset` in `reading`.
std::vector<std::string_view> linesAt(const ServerReading& reading, std::size_t offset)
{
    std::vector<std::string_view> lines;
    for (const ServerSection& section : reading.sections) {
        if (section.header.offset == offset) {
            for (const ServerLine& line : section.lines)
                lines.push_back(line.bytes);
        }
    }
    // An offset that matches no header gives the same empty list as a section without lines. The
    // views borrow their bytes, so the reading and its script must outlive them.
    return lines;
}

// The cases carry no expected values: the book picked out of the whole reading is the reference,
// and readBook must match it in values, page order, offsets and lines.
TEST_P(BookReadAlone, IsTheBookOfTheWholeReading)
{
    const AloneCase& c = GetParam();
    const ServerReading reading = readAsServer(c.script);
    const std::vector<ServerBook> books = booksOf(reading);
    const ServerBook* whole = findBook(books, c.book);
    const std::optional<ServerBook> alone = readBook(c.script, c.book);
    // Both ways must agree on whether the book exists. If neither finds it, as in noSuchBook, the
    // test ends below with nothing more to compare.
    ASSERT_EQ(alone.has_value(), whole != nullptr);
    if (!whole)
        return;
    EXPECT_EQ(alone->name, whole->name);
    EXPECT_EQ(alone->begin, whole->begin);
    EXPECT_EQ(alone->title, whole->title);
    EXPECT_EQ(alone->author, whole->author);
    EXPECT_EQ(alone->rawTitle, whole->rawTitle);
    EXPECT_EQ(alone->rawAuthor, whole->rawAuthor);
    EXPECT_EQ(alone->pagesValue, whole->pagesValue);
    ASSERT_EQ(alone->pages.size(), whole->pages.size());
    for (std::size_t i = 0; i < whole->pages.size(); ++i) {
        const ServerPage& page = alone->pages[i];
        EXPECT_EQ(page.number, whole->pages[i].number);
        EXPECT_EQ(page.section().offset, whole->pages[i].section().offset) << page.number;
        EXPECT_EQ(page.section().line, whole->pages[i].section().line) << page.number;
        std::vector<std::string_view> lines;
        // Starts at the header's own line, so the first body line must be numbered one higher and
        // each later line one more, with no gap.
        std::size_t number = page.section().line;
        forEachBodyLine(c.script, page.section(), [&](const ServerLine& line) {
            EXPECT_EQ(line.number, ++number);
            lines.push_back(line.bytes);
        });
        EXPECT_EQ(lines, linesAt(reading, page.section().offset)) << page.number;
    }
    // The text and the pages made from the book alone, against the same made from the whole reading.
    std::vector<std::string_view> text;
    // Joins the lines in the order of the stored pages, not of the script, because the preview is
    // walked in page order too.
    for (const ServerPage& page : whole->pages) {
        const std::vector<std::string_view> lines = linesAt(reading, page.section().offset);
        text.insert(text.end(), lines.begin(), lines.end());
    }
    const auto preview = bookPagesOf(c.script, c.book);
    ASSERT_TRUE(preview);
    std::vector<std::string> shown;
    for (const PreviewPage& page : preview->pages) {
        for (const PreviewLine& line : page.lines)
            shown.push_back(line.bytes);
    }
    ASSERT_EQ(shown.size(), text.size());
    // The preview's lines carry no CR, so it is taken off the raw line before the two are
    // compared.
    for (std::size_t i = 0; i < text.size(); ++i)
        EXPECT_EQ(shown[i], withoutCr(text[i]));
}

// The NUL is added as a separate one-character string, since a literal turned into a std::string
// would end at it. The indented headers do not open a section but cut the page above them.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, BookReadAlone,
    ::testing::Values(
        AloneCase { "headerValuesAndPages", book("[BOOK kniha 1]\r\na\r\n\r\n[BOOK kniha 2]\r\nb\r\n"), "KNIHA" },
        AloneCase { "pagesRedefinedTheLaterWins",
                    "[BOOK b 2]\nold two\n[BOOK b 1]\nold one\n[BOOK c 1]\nother\n[book B 2]\nnew two\n[BOOK b]\n"
                    "TITLE=first\n[BOOK b]\nTITLE=second\nAUTHOR=a\n",
                    "b" },
        AloneCase { "aCopyHiddenBehindALostLine",
                    "[BOOK b 1]\nshown\n  [BOOK b 1]\nhidden\n[BOOK b 2]\ntwo\n  [BOOK b 3]\nfound while scanning\n",
                    "b" },
        AloneCase { "nothingBelowTheEnd", "\xEF\xBB\xBF[BOOK b 1]\r\na\r\n[eof]\r\n[BOOK b 1]\r\nlater\r\n", "b" },
        AloneCase { "aNulLineEndsTheReading", "[BOOK b 1]\na\nb" + std::string(1, '\0') + "c\n[BOOK b 2]\nd\n", "b" },
        AloneCase { "crOnlyLinesAreOneLine", "[BOOK b 1]\ra\r[BOOK b 2]\rb\r\n[BOOK b 2]\n\r\n\rx\n\n", "b" },
        AloneCase { "emptyLinesAndLfCrPairs", "[BOOK b 1]\n\r\n\r\n\r[BOOK b 1]\n\n\n", "b" },
        AloneCase { "manyDuplicatePages", repeated("[BOOK b 3]\nx\n[BOOK b 1]\ny\n[BOOK b 2]\n", 300), "b" },
        AloneCase { "noSuchBook", "[BOOK a 1]\nx\n[ITEMDEF i_b]\n", "b" }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace qm
