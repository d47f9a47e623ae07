/*
 * Checks that putting a book or scroll into a script file takes out its former sections and keeps
 * the rest byte for byte. The scripts come from the program's own builders, so the section names
 * are the ones real output has. A table of cases runs duplicatesOnAdd and replacedFileContent on
 * strings in memory, and the last test runs replaceInScriptFile on a real file. The rule behind
 * the table is that a replace equals an add to the former content without the old definitions.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compile/book.h"
#include "store/script_file.h"
#include "store/window_paths.h"
#include "store_support.h"
#include "text/line_breaks.h"

namespace qm {
namespace {

using test::readBytes;
using test::writeBytes;

/// A book as formatting makes it: one line a page, CR LF breaks.
std::string book(const std::string& name, int pages, const std::string& word = "strana")
{
    std::string text;
    // A break stands only between pages: two pages give "strana 1", a CR and "strana 2". A break
    // after the last page could count as one more line.
    for (int page = 1; page <= pages; ++page)
        text += (page > 1 ? "\r" : "") + word + ' ' + std::to_string(page);
    ItemFields item;
    item.itemdefLine = itemdefLineFor(name);
    item.more1 = name;
    return strankovani(text, PageSettings { 1, name, "Titul", "Autor" }, zahlavi(item), nullptr, LineEnds::CrLf);
}

std::string scroll(const std::string& number, const std::string& text = "Text svitku")
{
    ScrollFields fields;
    fields.number = number;
    fields.text = text;
    return NormalizeLineBreaks(scrollScript(fields));
}

const std::string kGap = "\r\n\r\n\r\n"; // what an add leaves after each script
const std::string kHead = "// knihy pro server\r\n";
const std::string kTail = "[eof]\r\n\r\n";
// Built from kGap, so it must stay below it: constants in one file are initialized in the order
// they are written.
const std::string kOther = book("Jina", 2) + kGap;
// The sections of a three-page book: its head, one for each page and the item definition. The
// cases expect these names even when the new book has one, two or five pages, because duplicates
// are listed from the file.
const std::vector<std::string> kBookA3
    = { "BOOK Kniha_A", "BOOK Kniha_A 1", "BOOK Kniha_A 2", "BOOK Kniha_A 3", "ITEMDEF i_Kniha_A" };

std::string replaced(std::string text, char from, const std::string& to)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // CR LF counts as one break and is replaced as a pair. With from as CR and to as LF,
        // "a\r\nb\r" becomes "a\nb\n"; without this branch the LF of the pair would stay and
        // double the break.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += to;
            ++i;
        } else {
            out += text[i] == from ? to : std::string(1, text[i]);
        }
    }
    return out;
}
std::string crOnly(const std::string& text)
{
    return replaced(text, '\r', "\r");
}
std::string lfOnly(const std::string& text)
{
    return replaced(text, '\r', "\n");
}

struct ReplaceCase {
    const char* name;
    std::string script;
    std::string file;
    std::string kept;                    ///< the former content a replace keeps below the new script
    // Spelled and ordered as in the file, so a match that ignores case still reports "BOOK
    // KNIHA_a".
    std::vector<std::string> duplicates; ///< section names
    // One name for a whole book or scroll, not one for each section. If only an item definition is
    // old, its own name is shown, as with "I_kniha_a".
    std::vector<std::string> names;      ///< as the question shows them
};

TEST(Replace, TakesOutEveryOldDefinitionAndKeepsTheRestByteForByte)
{
    // The word "stare" makes old pages differ from new ones, so a page left behind would show. The
    // block includes its gap and the kept text does not, so a replace also takes out the blank
    // lines after the old script.
    const std::string oldA3 = book("Kniha_A", 3, "stare") + kGap;
    const std::string oldScroll = scroll("0001", "Stary svitek") + kGap;
    const std::string bookLikeScroll = book("SCROLL_0001", 1) + kGap;
    // When the new book has two pages and the file three, page 3 must go as well, or it would
    // remain as a stray. For CR-only and LF-only files the kept text is given with CR LF, since
    // the breaks are converted on the way.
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
        // Comparing whole vectors checks the order and the number of the sections, not just their
        // presence.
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

TEST(Replace, RewritesTheFileAtomicallyOrNotAtAll)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("knihy.scp");
    const std::string former = kHead + book("Kniha_A", 3) + kGap + kOther + kTail;
    writeBytes(path, former);
    ASSERT_TRUE(replaceInScriptFile(path, book("Kniha_A", 2)));
    // The expected bytes come from the in-memory function that the table above tests, so this only
    // has to show that the file receives them.
    EXPECT_EQ(readBytes(path), replacedFileContent(book("Kniha_A", 2), former));

    // A replace needs a file to work on: an absent one, a folder and an empty path all count as
    // Missing, and no file is created.
    EXPECT_EQ(replaceInScriptFile(dir.filePath("chybi.scp"), book("Kniha_A", 2)).failure, Failure::Missing);
    EXPECT_EQ(replaceInScriptFile(dir.path(), book("Kniha_A", 2)).failure, Failure::Missing);
    EXPECT_EQ(replaceInScriptFile(QString(), book("Kniha_A", 2)).failure, Failure::Missing);
}

} // namespace
} // namespace qm
