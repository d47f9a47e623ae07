/*
 * Tests reading books and scrolls back out of a finished script. Most tests run in a circle:
 * fields and text are formatted into a script, loadBook or loadScroll reads it, and the result is
 * compared with the fields or formatted again and compared with the script. The hard part is the
 * wrap, which turns spaces into line breaks that look like the author's own; joinBookLines tells
 * them apart by measuring, so it needs the width the text was wrapped at. Random texts check the
 * circle for both page layouts, beside tables of single cases.
 */
#include <gtest/gtest.h>

#include <random>

#include "compile/book.h"
#include "compile/load_book.h"
#include "compile/target.h"
#include "compile/wrap.h"
#include "server/script_sections.h"

namespace qm {
namespace {

struct BookSetup {
    std::int32_t lineWidth = 110;
    PageSettings page { 5, "Kniha_A", "Titul", "Autor" };
    ItemFields item;
};

/// "formátuj" with CR LF line ends, as the script view and the command line hold the script; for
/// Sphere X, its page layout and item block with LF line ends, as its files hold it.
std::string format(const std::string& source, const BookSetup& setup, Target target = Target::Sphere055)
{
    // The wrap comes first because pages are cut by counting finished lines; the target changes
    // the layout and the item block, but not the wrap.
    const std::string wrapped = wrapText(source, setup.lineWidth, TextWidthMeasurer());
    if (target == Target::Sphere055)
        return strankovani(wrapped, setup.page, zahlavi(setup.item), nullptr, LineEnds::CrLf);
    return strankovani(wrapped, pageSettingsFor(target, setup.page), bookItemBlock(setup.item, target), nullptr,
                       scriptLineEnds(target));
}

/// A script as a text view holds it: every CR, LF and CR LF becomes CR LF.
std::string crLf(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A CR takes a following LF with it, so a pair is not doubled: "a\rb\r\nc\n" becomes
        // "a\r\nb\r\nc\r\n". Text that already has CR LF passes through unchanged, which lets both
        // sides of a comparison go through here.
        if (text[i] == '\r' || text[i] == '\n') {
            out += "\r\n";
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Sets the three places that name the book together, so its item can be found by its own name as
// well as by MORE1. "Kniha_A" gives the line "[ITEMDEF i_Kniha_A]".
BookSetup setupFor(const std::string& name)
{
    BookSetup setup;
    setup.page.scriptName = name;
    setup.item.itemdefLine = itemdefLineFor(name);
    setup.item.more1 = name;
    return setup;
}

/// One byte per UTF-8 character (its lead byte), as a UTF-8 book is measured.
std::string leadBytes(std::string_view utf8)
{
    std::string out;
    for (char c : utf8) {
        // Continuation bytes have the form 10xxxxxx and are dropped. Two letters of two bytes each
        // are then measured as 20 px instead of 40.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            out += c;
    }
    return out;
}

// A break is the author's when the first word of the next line would still have fitted, since the
// wrap had no reason to break there. "ab" and "cd" need 2 + 1 + 2 = 5 characters, exactly 50 px,
// so the break stays; "jeden" and "dva" need 9, so it becomes a space. In "ab" / "c defgh" only
// "c" counts: 4 characters fit and the break stays.
TEST(JoinBookLines, WrapBreaksBecomeSpacesTheAuthorsStay)
{
    struct Case {
        const char* name;
        std::vector<std::string_view> lines;
        std::string text;
        // Null measures the bytes as they stand; a UTF-8 case passes leadBytes so that a letter
        // counts once.
        MeasuringText measuring = nullptr;
    };
    // Every byte 10 px, lines 50 px: five characters.
    const std::vector<Case> cases = {
        { "nothing", {}, "" },
        { "one line", { "a" }, "a" },
        { "the next word would not fit", { "jeden", "dva", "tri" }, "jeden dva tri" },
        { "the next word would have fitted", { "ab", "cd", "e" }, "ab\r\ncd\r\ne" },
        { "exactly full is still a fit", { "ab", "cd" }, "ab\r\ncd" },
        { "only the first word counts", { "ab", "c defgh" }, "ab\r\nc defgh" },
        { "a word too long for any line", { "a", "bcdefgh" }, "a bcdefgh" },
        { "an indented line is the author's", { "abcd", "  ef" }, "abcd\r\n  ef" },
        { "a blank that did not fit", { "abcde", " f" }, "abcde  f" },
        { "paragraphs", { "a", "", "b" }, "a\r\n\r\nb" },
        { "empty lines stay", { "a", "", "", "b" }, "a\r\n\r\n\r\nb" },
        { "an empty first line", { "", "abcdefgh" }, "\r\nabcdefgh" },
        { "an empty last line", { "a", "" }, "a\r\n" },
        { "a line's own blanks stay", { "a  ", "bcd" }, "a   bcd" },
        { "a tab goes to its stop", { "\tx", "y" }, "\tx y" },
        { "UTF-8 measured by characters",
          { "\xC5\xBE\xC5\xBE", "\xC5\xBE" },
          "\xC5\xBE\xC5\xBE\r\n\xC5\xBE",
          &leadBytes },
        { "UTF-8 that would not fit",
          { "\xC5\xBE\xC5\xBE\xC5\xBE", "\xC5\xBE\xC5\xBE" },
          "\xC5\xBE\xC5\xBE\xC5\xBE \xC5\xBE\xC5\xBE",
          &leadBytes },
        // "a b c" wrapped as "a b" / "c" when the next line's long word did not fit: the wrap broke
        // at the last space, although "c" fits beside "a b".
        { "a long word breaks the last space before it", { "a b", "c", "", "defghij" }, "a b c\r\n\r\ndefghij" },
        { "not when a wrap break lies between", { "a b", "c", "defgh", "ijklmno" }, "a b\r\nc defgh ijklmno" },
    };
    for (const Case& c : cases) {
        BookTextOptions options;
        options.lineWidth = 50;
        // The tab case depends on the tab reaching 40 px: "\tx" then fills the 50 px and "y" has
        // to be joined. Counted as one 10 px letter, the tab would leave room for "y" and the
        // break would be kept.
        options.measurer = TextWidthMeasurer(uniformWidths(10, 40));
        options.measuring = c.measuring;
        EXPECT_EQ(joinBookLines(c.lines, options), c.text) << c.name;
    }
}

TEST(LoadBook, GivesBackTextSettingsAndItemFields)
{
    BookSetup setup = setupFor("Kniha_A");
    // The source has at least three lines, counting the empty one, so it spreads over more than
    // one page and has to be joined across the page sections.
    setup.page.linesPerPage = 2;
    // The values are awkward on purpose: blanks at both ends and quotes inside the title, an empty
    // subsection, and a description with a second "=" that must not end the value.
    setup.page.bookTitle = " O \"vlku\" ";
    setup.page.author = "Jan z Lesa";
    setup.item.idLine = "ID=i_book_sm";
    setup.item.category = "Kategorie";
    setup.item.subsection = "";
    setup.item.description = "Popis s = rovnitkem";
    // MORE1 names another book, so this item can be tied to Kniha_A only by its own name,
    // i_Kniha_A. The next test is the reverse.
    setup.item.more1 = "jina_kniha";
    setup.item.userDclick = true;
    setup.item.rowLines = { "ATTR=04", "VALUE=12" };
    const std::string source = "Prvni odstavec.\r\n\r\nDruhy odstavec.";
    const std::string script = "// nahore\r\n" + format(source, setup);

    // The name is matched without regard to case, but the loaded book carries the spelling of the
    // script.
    const std::optional<LoadedBook> book = loadBook(script, "KNIHA_a");
    ASSERT_TRUE(book);
    EXPECT_EQ(book->name, "Kniha_A");
    EXPECT_EQ(book->title, " O \"vlku\" ");
    EXPECT_EQ(book->author, "Jan z Lesa");
    EXPECT_EQ(book->text, source);
    EXPECT_EQ(book->linesPerPage, 2);
    ASSERT_TRUE(book->item);
    EXPECT_EQ(book->item->itemdefLine, "[ITEMDEF i_Kniha_A]");
    EXPECT_EQ(book->item->idLine, "ID=i_book_sm");
    EXPECT_EQ(book->item->category, "Kategorie");
    EXPECT_EQ(book->item->subsection, "");
    EXPECT_EQ(book->item->description, "Popis s = rovnitkem");
    EXPECT_EQ(book->item->more1, "jina_kniha");
    EXPECT_TRUE(book->item->userDclick);
    EXPECT_EQ(book->item->rowLines, setup.item.rowLines);
    EXPECT_EQ(zahlavi(*book->item), zahlavi(setup.item));

    EXPECT_FALSE(loadBook(script, "Kniha_B"));
    // The name of the item is not the name of a book.
    EXPECT_FALSE(loadBook(script, "i_Kniha_A"));
}

TEST(LoadBook, TheItemNamedByMore1WhenTheNamesDiffer)
{
    BookSetup setup = setupFor("Kniha_A");
    // MORE1 still holds "Kniha_A" from setupFor and is the only link left between the book and
    // this item.
    setup.item.itemdefLine = "[ITEMDEF i_jiny_predmet]";
    setup.item.category = "Z MORE1";
    const std::optional<LoadedBook> book = loadBook(format("Text knihy.", setup), "Kniha_A");
    ASSERT_TRUE(book && book->item);
    EXPECT_EQ(book->item->category, "Z MORE1");
}

TEST(LoadScroll, GivesBackTextNumberAndItemFields)
{
    struct Case {
        const char* name;
        std::string text;
    };
    // Breaks and empty lines at the end are part of the text and must not be taken for the gap
    // before the item block, nor may an empty text fail to load.
    const std::vector<Case> cases = {
        { "one line", "Svitek." },
        { "lines and empty lines", "Prvni\r\n\r\n  druha s mezerami\r\n\t" },
        { "ending with a break", "Konec s radkem\r\n" },
        { "ending with empty lines", "x\r\n\r\n\r\n" },
        { "empty", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollFields fields;
        fields.number = "0042";
        fields.text = c.text;
        fields.category = "Svitky";
        // One of the rows is itself an id line. Whatever field it is read into, the script built
        // again at the end has to match.
        fields.rowLines = { "ATTR=04", "TYPE=t_scroll", "id=i_jiny" };
        const std::string script = crLf(scrollScript(fields));
        const std::optional<LoadedScroll> scroll = loadScroll(script, "scroll_0042");
        ASSERT_TRUE(scroll);
        EXPECT_EQ(scroll->name, "SCROLL_0042");
        EXPECT_EQ(scroll->number, "0042");
        EXPECT_EQ(scroll->text, c.text);
        ASSERT_TRUE(scroll->item);
        EXPECT_EQ(crLf(scrollScript(*scroll->item)), script);
    }
}

// Today's item blocks open with "ON=@DClick" (and a scroll with "SRC.SCROLL scroll_N", its trigger
// ended by "RETURN 1"): read back as the same fields, not as property rows, they make the same block.
TEST(LoadItem, SphereXBlocksGiveTheirFieldsBack)
{
    for (const bool simple : { true, false }) {
        ScrollFields fields;
        fields.number = "0007";
        fields.text = "Svitek";
        fields.simpleScroll = simple;
        fields.rowLines = { "ATTR=04" };
        // Both scripts go through crLf before they are compared, so the check covers their content
        // and not the LF line ends of this target.
        const std::string script = crLf(scrollScriptFor(fields, Target::SphereX));
        const std::optional<LoadedScroll> scroll = loadScroll(script, "SCROLL_0007");
        ASSERT_TRUE(scroll && scroll->item);
        EXPECT_EQ(scroll->item->simpleScroll, simple);
        EXPECT_EQ(scroll->item->rowLines, fields.rowLines);
        EXPECT_EQ(crLf(scrollScriptFor(*scroll->item, Target::SphereX)), script);
    }
    BookSetup setup = setupFor("Kniha_X");
    setup.item.userDclick = true;
    setup.item.rowLines = { "ATTR=04" };
    BookTextOptions options;
    // The reader has to be told the layout: pages of this target have no empty line after them
    // that would need to be dropped.
    options.blankLineBetweenPages = false;
    const std::optional<LoadedBook> book = loadBook(format("Text knihy.", setup, Target::SphereX), "Kniha_X", options);
    ASSERT_TRUE(book && book->item);
    EXPECT_TRUE(book->item->userDclick);
    EXPECT_EQ(book->item->rowLines, setup.item.rowLines);
}

TEST(ScriptEntries, BooksAndScrollsInFileOrderEachOnce)
{
    BookSetup a = setupFor("Kniha_A");
    a.page.linesPerPage = 1;
    BookSetup b = setupFor("Kniha_B");
    b.page.bookTitle = "Druha";
    b.page.author = "";
    ScrollFields s;
    s.number = "7";
    // The second copy of Kniha_A has 2 pages and the first 3. The entry keeps the place of the
    // first copy, and the repeated scroll adds no entry.
    const std::string text = format("jedna\r\ndva\r\ntri", a) + crLf(scrollScript(s)) + format("text", b)
        + format("stara\r\nkopie", a) + crLf(scrollScript(s));
    const std::vector<ScriptEntry> entries = scriptEntries(text);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].kind, ScriptEntry::Kind::Book);
    EXPECT_EQ(entries[0].name, "Kniha_A");
    EXPECT_EQ(entries[0].pages, 3u); // the later copy's two pages, and page 3 of the first
    EXPECT_EQ(entries[0].title, "Titul");
    EXPECT_EQ(entries[1].kind, ScriptEntry::Kind::Scroll);
    EXPECT_EQ(entries[1].name, "SCROLL_7");
    EXPECT_EQ(entries[2].name, "Kniha_B");
    EXPECT_EQ(entries[2].pages, 1u);
    EXPECT_EQ(entries[2].title, "Druha");
    EXPECT_EQ(entries[2].author, "");
}

// ---- the property: formatting the text read back gives the same script ------------------------

/// A random text of paragraphs separated by empty lines: words of diacritics (Windows-1250), tabs
/// and words too long for a line, mostly one blank between words; some breaks, indented lines and
/// runs of blanks of an author who writes verse.
std::string randomText(std::mt19937& random)
{
    // There are no square brackets among the letters, so no random line can look like a section
    // header. The tab at the end makes tabs turn up inside words.
    static const std::string letters = "abcdefghijklmnopqrstuvwxyzABCZ0123456789.,;:!?-'\"()&"
                                       "\xE1\xE8\xEF\xE9\xEC\xED\xF2\xF3\xF8\x9A\x9D\xFA\xF9\xFD\x9E" // áčďéěíňóřšťúůýž
                                       "\xC1\xC8\xCF\xC9\xCC\xCD\xD2\xD3\xD8\x8A\x8D\xDA\xD9\xDD\x8E\t";
    // Gives 0 to n - 1, so n has to be at least 1 and `below(n) == 0` holds once in n draws.
    auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    std::string text;
    const int paragraphs = 1 + below(6);
    for (int p = 0; p < paragraphs; ++p) {
        if (p > 0)
            text += below(4) == 0 ? "\r\n\r\n\r\n" : "\r\n\r\n";
        const int words = 1 + below(40);
        const bool verse = below(3) == 0;
        for (int w = 0; w < words; ++w) {
            // In verse about one gap in four is a line break, and one in five of those has a blank
            // before it. Other gaps are one space, or two in one case out of twelve.
            if (w > 0)
                text += verse && below(4) == 0 ? (below(5) ? "\r\n" : " \r\n") : below(12) == 0 ? "  " : " ";
            if (verse && below(8) == 0)
                text.append(1 + below(4), ' ');
            // One word in ten has 25 to 54 letters, so that words wider than a narrow line occur
            // and the wrap breaks at a space further back.
            const int length = below(10) == 0 ? 25 + below(30) : 1 + below(9);
            for (int i = 0; i < length; ++i)
                text += letters[static_cast<std::size_t>(below(static_cast<int>(letters.size())))];
        }
    }
    if (below(5) == 0)
        text += "\r\n";
    return text;
}

TEST(LoadBook, FormattingTheTextReadBackGivesTheSameScript)
{
    std::mt19937 random(20261216);
    for (int round = 0; round < 600; ++round) {
        // Both page layouts: an empty line after each page section, or none (and LF line ends).
        const Target target = round % 2 == 0 ? Target::Sphere055 : Target::SphereX;
        const bool blankBetween = target == Target::Sphere055;
        BookSetup setup = setupFor("Kniha_" + std::to_string(round));
        setup.lineWidth = std::uniform_int_distribution<int>(40, 220)(random);
        setup.page.linesPerPage = std::uniform_int_distribution<int>(1, 9)(random);
        setup.page.bookTitle = "N\xE1zev \xE8. " + std::to_string(round);
        setup.item.rowLines = { "ATTR=0" + std::to_string(round % 7) };
        const std::string source = randomText(random);
        const std::string script = format(source, setup, target);

        BookTextOptions options;
        // The width is not read from the script, so it has to be passed in. With another one, the
        // test of whether the next word would have fitted gives other answers and wrap breaks are
        // mistaken for the author's.
        options.lineWidth = setup.lineWidth;
        options.blankLineBetweenPages = blankBetween;
        const std::optional<LoadedBook> book = loadBook(script, setup.page.scriptName, options);
        ASSERT_TRUE(book && book->item) << round;
        // Filled from the loaded book alone, apart from the width, so a field lost in reading
        // shows up as a different script.
        BookSetup again;
        again.lineWidth = setup.lineWidth;
        again.page = PageSettings { book->linesPerPage, book->name, book->title, book->author };
        again.item = *book->item;
        // Compares scripts, not texts, because the text may differ. An author's break before a
        // word that would not have fitted looks just like a wrap break and comes back as a space;
        // the wrap then breaks there again and the script is the same.
        ASSERT_EQ(format(book->text, again, target), script) << "round " << round << "\n" << source;
    }
}

TEST(LoadBook, APoemComesBackAsWritten)
{
    // Short lines, an indented one and a stanza break, over two pages of the default layout.
    const std::string poem = "Na horach snih,\r\n  v udoli dest,\r\n\r\nkdo jde, ten jde\r\na nese zvest.";
    BookSetup setup = setupFor("Basen");
    // At three lines a page the empty line between the stanzas is the last on page one, right
    // before the empty line the layout adds after a page. Only one of the two is the poem's, so
    // dropping both, or neither, would change the text.
    setup.page.linesPerPage = 3;
    const std::optional<LoadedBook> book = loadBook(format(poem, setup), "Basen");
    ASSERT_TRUE(book);
    EXPECT_EQ(book->text, poem);
}

TEST(LoadScroll, FormattingTheTextReadBackGivesTheSameScript)
{
    std::mt19937 random(1216);
    for (int round = 0; round < 200; ++round) {
        ScrollFields fields;
        fields.number = std::to_string(round);
        fields.text = randomText(random);
        // A scroll needs no width here: its text is not wrapped, and the breaks have to come back
        // just as they were written.
        const std::string script = crLf(scrollScript(fields));
        const std::optional<LoadedScroll> scroll = loadScroll(script, "SCROLL_" + fields.number);
        ASSERT_TRUE(scroll && scroll->item) << round;
        ASSERT_EQ(crLf(scrollScript(*scroll->item)), script) << round;
    }
}

} // namespace
} // namespace qm
