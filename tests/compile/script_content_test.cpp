/*
 * Checks what a script file holds after a script is added to it, replaces older definitions in it,
 * or starts it anew. The replace tests look at the sections duplicatesOnAdd finds and expect
 * replacedFileContent to equal addedFileContent on a former content written out without them, so
 * they lean on the add tests further down. Those pin the layout: script on top, three breaks, then
 * the former lines, whose cutting is shown alone by formerContent. Larger fixtures come from the
 * script builders, and short literals serve where each break counts.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compile/book.h"
#include "compile/script_content.h"
#include "text/line_breaks.h"

namespace qm {
namespace {

using namespace std::string_literals;

/// A book as formatting makes it: one line a page, CR LF breaks.
std::string book(const std::string& name, int pages, const std::string& word = "strana")
{
    // Lone CRs separate the texts, and with one line a page each becomes a page of its own: two
    // pages are made from "strana 1\rstrana 2". Another word sets old pages apart from new ones.
    std::string text;
    for (int page = 1; page <= pages; ++page)
        text += (page > 1 ? "\r" : "") + word + ' ' + std::to_string(page);
    ItemFields item;
    item.itemdefLine = itemdefLineFor(name);
    item.more1 = name;
    return strankovani(text, PageSettings { 1, name, "Titul", "Autor" }, zahlavi(item), nullptr, LineEnds::CrLf);
}

// Number 0001 gives the sections [SCROLL SCROLL_0001] and [ITEMDEF i_pergamen_0001], which the
// replace cases name.
std::string scroll(const std::string& number, const std::string& text = "Text svitku")
{
    ScrollFields fields;
    fields.number = number;
    fields.text = text;
    return NormalizeLineBreaks(scrollScript(fields));
}

// A section runs on to the next header, so taking an old script out takes this gap with it, and
// the kept contents below show no trace of it.
const std::string kGap = "\r\n\r\n\r\n"; // what an add leaves after each script
const std::string kHead = "// knihy pro server\r\n";
const std::string kTail = "[eof]\r\n\r\n";
const std::string kOther = book("Jina", 2) + kGap;
// In file order: title section, pages, item definition. The same list is expected whether the new
// book has one page or five, since old pages go out by the book's name and not by their numbers.
const std::vector<std::string> kBookA3
    = { "BOOK Kniha_A", "BOOK Kniha_A 1", "BOOK Kniha_A 2", "BOOK Kniha_A 3", "ITEMDEF i_Kniha_A" };

// Takes CR LF as one break and skips both bytes; without that, turning breaks into a lone CR would
// leave each LF behind. A lone from byte is replaced as well, and other bytes are copied.
std::string replaced(std::string text, char from, const std::string& to)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += to;
            ++i;
        } else {
            out += text[i] == from ? to : std::string(1, text[i]);
        }
    }
    return out;
}
// Only the pairs change, "a\r\nb" to "a\rb", as a lone CR is replaced by itself.
std::string crOnly(const std::string& text)
{
    return replaced(text, '\r', "\r");
}
std::string lfOnly(const std::string& text)
{
    return replaced(text, '\r', "\n");
}

// duplicates has an entry for each section, names only one for what they define together: the five
// sections of Kniha_A give the single name Kniha_A.
struct ReplaceCase {
    const char* name;
    std::string script;
    std::string file;
    std::string kept;                    ///< the former content a replace keeps below the new script
    std::vector<std::string> duplicates; ///< section names
    std::vector<std::string> names;      ///< as the question shows them
};

TEST(Replace, TakesOutEveryOldDefinitionAndKeepsTheRestByteForByte)
{
    const std::string oldA3 = book("Kniha_A", 3, "stare") + kGap;
    const std::string oldScroll = scroll("0001", "Stary svitek") + kGap;
    const std::string bookLikeScroll = book("SCROLL_0001", 1) + kGap;
    // Matching goes by section type and name together, so a book called SCROLL_0001 and the scroll
    // of that name leave each other alone. Case is ignored, yet names are reported as the file
    // spells them. Content from the first [eof] on stays as it is, even a second copy of the book.
    // An old item definition is a duplicate even without its book.
    const std::vector<ReplaceCase> cases = {
        { "same book, the file has more pages",
          book("Kniha_A", 2),
          kHead + oldA3 + kOther + kTail,
          kHead + kOther + kTail,
          kBookA3,
          { "Kniha_A" } },
        { "same book, the file has fewer pages",
          book("Kniha_A", 5),
          kHead + kOther + oldA3 + kTail,
          kHead + kOther + kTail,
          kBookA3,
          { "Kniha_A" } },
        { "a scroll beside a book of its name",
          scroll("0001"),
          kHead + oldScroll + bookLikeScroll + kTail,
          kHead + bookLikeScroll + kTail,
          { "SCROLL SCROLL_0001", "ITEMDEF i_pergamen_0001" },
          { "SCROLL_0001" } },
        { "a book beside a scroll of its name",
          book("SCROLL_0001", 1),
          kHead + oldScroll + bookLikeScroll + kTail,
          kHead + oldScroll + kTail,
          { "BOOK SCROLL_0001", "BOOK SCROLL_0001 1", "ITEMDEF i_SCROLL_0001" },
          { "SCROLL_0001" } },
        { "names that differ only in case",
          book("Kniha_A", 2),
          kHead + book("KNIHA_a", 2) + kGap + kOther + kTail,
          kHead + kOther + kTail,
          { "BOOK KNIHA_a", "BOOK KNIHA_a 1", "BOOK KNIHA_a 2", "ITEMDEF i_KNIHA_a" },
          { "KNIHA_a" } },
        { "an [eof] in the middle: what follows it is never read",
          book("Kniha_A", 1),
          kHead + oldA3 + "[eof]\r\n" + oldA3 + kTail,
          kHead + "[eof]\r\n" + oldA3 + kTail,
          kBookA3,
          { "Kniha_A" } },
        { "CR-only file",
          book("Kniha_A", 1),
          crOnly(kHead + kOther + oldA3 + kTail),
          kHead + kOther + kTail,
          kBookA3,
          { "Kniha_A" } },
        { "LF-only file (its final LF gains a line, as in any add)",
          book("Kniha_A", 1),
          lfOnly(kHead + oldA3 + kOther + kTail),
          kHead + kOther + kTail + "\r\n",
          kBookA3,
          { "Kniha_A" } },
        { "UTF-8 mark",
          book("Kniha_A", 1),
          "\xEF\xBB\xBF" + oldA3 + kOther + kTail,
          "\xEF\xBB\xBF" + kOther + kTail,
          kBookA3,
          { "Kniha_A" } },
        { "only the item definition is old",
          book("Kniha_A", 1),
          kHead + "[ITEMDEF I_kniha_a]\r\nID=x\r\n" + kOther,
          kHead + kOther,
          { "ITEMDEF I_kniha_a" },
          { "I_kniha_a" } },
        { "nothing to replace",
          book("Kniha_B", 1),
          kHead + oldA3 + kOther + kTail,
          kHead + oldA3 + kOther + kTail,
          {},
          {} },
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Duplicates found = duplicatesOnAdd(c.script, c.file);
        std::vector<std::string> names;
        for (const DuplicateSection& section : found.sections)
            names.push_back(section.name);
        EXPECT_EQ(names, c.duplicates);
        EXPECT_EQ(found.names, c.names);
        EXPECT_EQ(replacedFileContent(c.script, c.file), addedFileContent(c.script, c.kept));
    }
}

TEST(Replace, NamesTheLinesOfTheOldSections)
{
    const std::string file = kHead + book("Kniha_A", 1) + kGap + kTail;
    const Duplicates found = duplicatesOnAdd(book("Kniha_A", 1), file);
    ASSERT_EQ(found.sections.size(), 3u);
    EXPECT_EQ(found.sections[0].line, 2u);  // [BOOK Kniha_A]
    EXPECT_EQ(found.sections[1].line, 7u);  // [BOOK Kniha_A 1]
    EXPECT_EQ(found.sections[2].line, 10u); // [ITEMDEF i_Kniha_A]
}

// A script as the script view holds it: CR LF breaks, ending with its own break.
const std::string kScript = "[BOOK b]\r\nradek\r\n";
const std::string kBreak = "\r\n";

// In lines, a "\r" closes each line, whether CR LF, a lone CR or the end of the file ended it in
// bytes.
struct FormerCase {
    const char* name;
    std::string bytes;
    std::string lines;
};

TEST(FormerContent, CutsAtCrOnlyAndKeepsEveryByte)
{
    // A lone LF is no break: "a\n" is one unfinished line and gets a CR, giving "a\n\r". An empty
    // file gives no line at all rather than an empty one. The s suffix keeps the last literals
    // whole past their NUL.
    const std::vector<FormerCase> cases = {
        { "empty file", "", "" },
        { "last line without a break", "a", "a\r" },
        { "CR LF is one break", "a\r\nb\r\n", "a\rb\r" },
        { "lone CR", "a\rb", "a\rb\r" },
        { "lone LF stays in the line", "a\nb", "a\nb\r" },
        { "ending with a lone LF", "a\n", "a\n\r" },
        { "empty lines", "\r\n\r\n", "\r\r" },
        { "LF CR", "a\n\rb", "a\n\rb\r" },
        { "NUL and 0x1A are text", "x\0y\x1Az\r\nw"s, "x\0y\x1Az\rw\r"s },
    };
    for (const FormerCase& c : cases)
        EXPECT_EQ(formerContent(c.bytes), c.lines) << c.name;
}

struct AddCase {
    const char* name;
    std::string former;
    std::string after; ///< what follows the script and its three breaks
};

TEST(AddedFileContent, PutsTheScriptOnTopAndTheFormerLinesBelow)
{
    const std::string gap = kBreak + kBreak + kBreak;
    // Former content that ends with CR LF keeps its end. The other cases with text are closed by
    // two breaks, so "x" and "x\n" both come out as "x\r\n\r\n".
    const std::vector<AddCase> cases = {
        { "empty file: four breaks", "", kBreak },
        { "CR LF file: its end stays", "a\r\nb\r\n", "a\r\nb\r\n" },
        { "lone CR and LF", "a\rb\nc", "a\r\nb\r\nc\r\n" + kBreak },
        { "last line without a break", "x", "x\r\n" + kBreak },
        { "lone LF at the end gains a line", "x\n", "x\r\n\r\n" },
        { "NUL and 0x1A kept with what follows", "a\0b\x1A\r\nc"s, "a\0b\x1A\r\nc\r\n"s + kBreak },
    };
    for (const AddCase& c : cases) {
        EXPECT_EQ(addedFileContent(kScript, c.former), kScript + gap + c.after) << c.name;
    }
}

TEST(AddedFileContent, KeepsAUtf8MarkAtTheVeryStart)
{
    // Left before [old], the mark would stand in mid-file as three stray bytes, so it moves ahead
    // of the script.
    EXPECT_EQ(addedFileContent(kScript, "\xEF\xBB\xBF[old]\r\n"), "\xEF\xBB\xBF" + kScript + "\r\n\r\n\r\n[old]\r\n");
}

// Every add once left one more empty line below [eof]: the end must not grow.
TEST(NewFileContent, BreaksAreNormalisedAndEachCancelledAttemptAddsTwo)
{
    // Two breaks, [eof] and its break follow the text, empty or not: the first break closes the
    // line of "b", the second makes the empty line.
    EXPECT_EQ(newFileContent("a\rb"), "a\r\nb\r\n\r\n[eof]\r\n");
    EXPECT_EQ(newFileContent(""), "\r\n\r\n[eof]\r\n");
    const std::string twiceCancelled = withNewFileBreaks(withNewFileBreaks(kScript));
    // Two breaks from each of the two attempts and two from newFileContent make the six before
    // [eof]; kScript's own break is not among them.
    EXPECT_EQ(newFileContent(twiceCancelled), kScript + "\r\n\r\n\r\n\r\n\r\n\r\n[eof]\r\n");
}

// An add for today's server leaves one style in the whole file: LF, the former lines too.
TEST(AddedFileContent, LfWritesLfOnly)
{
    // CR LF, CR and LF go in, and LF alone comes out. After "z" stand its own break and the three
    // of the gap. The final LF of the former content counts as its end here and gains no empty
    // line, unlike in an add with CR LF.
    EXPECT_EQ(addedFileContent("[BOOK new]\r\nz\r", "\xEF\xBB\xBF[BOOK old]\r\nx\ry\n", LineEnds::Lf),
              "\xEF\xBB\xBF[BOOK new]\nz\n\n\n\n[BOOK old]\nx\ny\n");
    EXPECT_EQ(newFileContent("[BOOK a]\nb", LineEnds::Lf), "[BOOK a]\nb\n\n[eof]\n");
    // The default stays CR LF.
    EXPECT_EQ(newFileContent("a\nb"), "a\r\nb\r\n\r\n[eof]\r\n");
}

} // namespace
} // namespace qm
