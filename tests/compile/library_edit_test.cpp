/*
 * Tests edits of a script library file held as one string: finding the copies of an entry,
 * renaming, retitling and removing one, and adding a block. The sample file is put together from
 * named pieces, so an expected result is the same pieces with one swapped or left out, which also
 * proves that the bytes around the edit stay as they were. An edit picks its copy by kind and
 * 1-based line, because two copies may share a name. The last test covers which names and key
 * texts are refused before they could reach a file.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compile/library_edit.h"
#include "text/language.h"

namespace qm {
namespace {

using namespace std::string_literals;
using Kind = LibraryEntry::Kind;

// A file as the maker writes it for the older target: CR LF, a UTF-8 mark, a comment, a book with its
// item, an older copy of the same book above it (hidden by the lower one), a scroll, the end line and
// a comment after it.
const std::string kMark = "\xEF\xBB\xBF";
const std::string kOld = "[BOOK Kniha_1]\r\nTITLE=\"Stara\"\r\n\r\n[BOOK Kniha_1 1]\r\nstary text\r\n\r\n"
                         "[ITEMDEF i_Kniha_1]\r\nID=i_book_lg\r\nON=@Create\r\nMORE1=Kniha_1\r\n\r\n";
// Holds what a careless edit would tidy up: blanks after PAGES=2, a bracket in the middle of a
// text line, an author without quotes, and a MORE1 with blanks around it and its value in lower
// case, which still has to tie the item to the book.
const std::string kBook = "[BOOK Kniha_1]\r\nPAGES=2    \r\nTITLE=\"Kun\"\r\nAUTHOR=Ja\r\n\r\n[BOOK Kniha_1 1]\r\n"
                          "radek [x]\r\n\r\n[BOOK Kniha_1 2]\r\ndruhy\r\n\r\n"
                          "[ITEMDEF i_Kniha_1]\r\nID=i_book_lg\r\nON=@Create\r\n  MORE1 = kniha_1 \r\n\r\n";
const std::string kScroll = "[SCROLL SCROLL_0001]\r\n\r\ntext svitku\r\n\r\n\r\n[ITEMDEF i_pergamen_0001]\r\n"
                            "id=i_scroll_blank\r\non=@userdclick\r\nsrc.scroll(scroll_0001)\r\n\r\n";
const std::string kFile = kMark + "// knihy\r\n\r\n" + kOld + kBook + kScroll + "[eof]\r\n// konec\r\n";

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    // Moves on past the inserted text, because `to` may contain `from`: the case that adds an
    // author replaces the header line with itself plus a new line, and searching from the same
    // place would never end. For the same reason `from` must not be empty.
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

// Counts the LFs before the first match, so a CR LF is one line. `part` has to occur in `text`.
std::size_t lineOf(const std::string& text, const std::string& part)
{
    const std::size_t at = text.find(part);
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

const std::size_t kOldLine = lineOf(kFile, "[BOOK Kniha_1]");
// The PAGES line is part of the search because the old copy has the same header and would be found
// first.
const std::size_t kBookLine = lineOf(kFile, "[BOOK Kniha_1]\r\nPAGES");
const std::size_t kScrollLine = lineOf(kFile, "[SCROLL");

TEST(EntryCopies, GroupsPagesAndFindsTheItemThatCarriesEachCopy)
{
    const std::vector<EntryCopy> copies = entryCopies(kFile);
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(copies[0].line, kOldLine);
    EXPECT_EQ(copies[1].line, kBookLine);
    EXPECT_EQ(copies[2].kind, Kind::Scroll);
    EXPECT_EQ(entryBytes(kFile, copies[0], true), kOld);
    EXPECT_EQ(entryBytes(kFile, copies[1], true), kBook);
    EXPECT_EQ(entryBytes(kFile, copies[2], true), kScroll);
    // Without its item a copy ends right before the ITEMDEF line and keeps the empty line after
    // its last page.
    EXPECT_EQ(entryBytes(kFile, copies[1], false), kBook.substr(0, kBook.find("[ITEMDEF")));

    // A single copy whose item stands elsewhere in the file still finds it; a second copy does not
    // take another copy's item.
    const std::string apart = "[ITEMDEF i_x]\nMORE1=Kniha_9\n\n[FUNCTION f]\nreturn 1\n\n[BOOK Kniha_9]\nTITLE=a\n";
    const std::vector<EntryCopy> single = entryCopies(apart);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].itemName, "i_x");
    // The item follows the first copy only after a FUNCTION section and stands directly above the
    // second. With two copies of b it could belong to either, so neither gets it.
    const std::string two = "[BOOK b]\n\n[BOOK b 1]\nx\n[FUNCTION f]\n\n[ITEMDEF i_b]\nMORE1=b\n[BOOK b]\n\n";
    for (const EntryCopy& copy : entryCopies(two))
        EXPECT_FALSE(copy.item) << copy.line;
}

struct EditCase {
    const char* name;
    std::function<std::optional<std::string>(const std::string&)> edit;
    std::string expected;
};

TEST(LibraryEdit, EachEditChangesOnlyTheBytesItMust)
{
    // The first replacement reaches the sections and the item's name, the second the lower-case
    // MORE1 value. That value takes the spelling of the new name, while the blanks around it stay.
    const std::string renamedBook
        = replaced(replaced(replaced(kBook, "Kniha_1", "Kniha_7"), "kniha_1", "Kniha_7"), "i_Kniha_1", "i_Kniha_7");
    const std::string renamedScroll
        = replaced(replaced(kScroll, "SCROLL_0001", "SCROLL_0042"), "scroll_0001", "SCROLL_0042");
    // The retitle cases also fix the quoting: a value keeps the quotes it had, a bare author gets
    // them when the new one starts with a blank, and an added author without such a blank goes in
    // bare.
    const std::vector<EditCase> cases = {
        { "rename the shown copy: the hidden one above stays as it was",
          [](const std::string& f) { return renamedEntry(f, Kind::Book, kBookLine, "Kniha_7"); },
          kMark + "// knihy\r\n\r\n" + kOld + renamedBook + kScroll + "[eof]\r\n// konec\r\n" },
        { "rename the hidden copy", [](const std::string& f) { return renamedEntry(f, Kind::Book, kOldLine, "Jina"); },
          kMark + "// knihy\r\n\r\n" + replaced(kOld, "Kniha_1", "Jina") + kBook + kScroll + "[eof]\r\n// konec\r\n" },
        { "rename a scroll: its section, its item's name and its call",
          [](const std::string& f) { return renamedEntry(f, Kind::Scroll, kScrollLine, "SCROLL_0042"); },
          kMark + "// knihy\r\n\r\n" + kOld + kBook + replaced(renamedScroll, "i_pergamen_0001", "i_pergamen_0042")
              + "[eof]\r\n// konec\r\n" },
        { "a scroll renamed out of the numbered form keeps its item's name",
          [](const std::string& f) { return renamedEntry(f, Kind::Scroll, kScrollLine, "Listina"); },
          kMark + "// knihy\r\n\r\n" + kOld + kBook
              + replaced(replaced(kScroll, "SCROLL_0001", "Listina"), "scroll_0001", "Listina")
              + "[eof]\r\n// konec\r\n" },
        { "retitle and re-author in place, quotes as they were",
          [](const std::string& f) { return retitledBook(f, kBookLine, "Novy \"titul\""s, " Ty"s); },
          kMark + "// knihy\r\n\r\n" + kOld
              + replaced(replaced(kBook, "TITLE=\"Kun\"", "TITLE=\"Novy \"titul\"\""), "AUTHOR=Ja", "AUTHOR=\" Ty\"")
              + kScroll + "[eof]\r\n// konec\r\n" },
        { "an author the header lacks goes on a new line below it, in the file's line ends",
          [](const std::string& f) { return retitledBook(f, kOldLine, std::nullopt, "Nekdo"s); },
          kMark + "// knihy\r\n\r\n" + replaced(kOld, "[BOOK Kniha_1]\r\n", "[BOOK Kniha_1]\r\nAUTHOR=Nekdo\r\n")
              + kBook + kScroll + "[eof]\r\n// konec\r\n" },
        { "remove the hidden copy with its item",
          [](const std::string& f) { return withoutEntry(f, Kind::Book, kOldLine, true); },
          kMark + "// knihy\r\n\r\n" + kBook + kScroll + "[eof]\r\n// konec\r\n" },
        { "remove a copy and leave its item",
          [](const std::string& f) { return withoutEntry(f, Kind::Book, kOldLine, false); },
          kMark + "// knihy\r\n\r\n" + kOld.substr(kOld.find("[ITEMDEF")) + kBook + kScroll + "[eof]\r\n// konec\r\n" },
        { "no copy at that line", [](const std::string& f) { return withoutEntry(f, Kind::Book, 2, true); }, "" },
        { "a scroll is no book", [](const std::string& f) { return renamedEntry(f, Kind::Book, kScrollLine, "x"); },
          "" },
    };
    for (const EditCase& c : cases) {
        const std::optional<std::string> edited = c.edit(kFile);
        // An edit that finds no matching copy returns nothing, which value_or turns into the empty
        // text the last two cases expect.
        EXPECT_EQ(edited.value_or(""), c.expected) << c.name;
    }
}

TEST(LibraryEdit, RetitleOfALfFileWithoutLastLineEndAddsALfLine)
{
    // Without a line end to copy the added line uses LF, and the header gets the one it lacked. A
    // missing title goes in with quotes.
    EXPECT_EQ(retitledBook("[BOOK b]", 1, "T"s, std::nullopt), "[BOOK b]\nTITLE=\"T\"\n");
    EXPECT_EQ(retitledBook("x\n[BOOK b 1]\ny\n", 2, "T"s, std::nullopt), std::nullopt) << "a book without a header";
}

TEST(LibraryEdit, ABlockTakesTheTargetsLineEndsAndGoesAboveItsEnd)
{
    // The lone CR in "x\ry" is a break inside a page, not a line end of the file, so it has to
    // survive the change from CR LF to LF.
    const std::string block = "[BOOK b]\r\nTITLE=t\r\n\r\n[BOOK b 1]\r\nx\ry\r\n";
    struct Case {
        const char* name;
        std::string target, expected;
    };
    const std::vector<Case> cases = {
        { "LF file with an end line and text after it", "[FUNCTION f]\nreturn\n\n[EOF]\n// x\n",
          "[FUNCTION f]\nreturn\n\n[BOOK b]\nTITLE=t\n\n[BOOK b 1]\nx\ry\n[EOF]\n// x\n" },
        { "CR LF file without an end line or last line end", "\xEF\xBB\xBF[FUNCTION f]\r\nreturn",
          "\xEF\xBB\xBF[FUNCTION f]\r\nreturn\r\n" + block },
        { "new file", "", block + "[eof]\r\n" },
    };
    for (const Case& c : cases) {
        const std::string added = withBlockAdded(c.target, block);
        EXPECT_EQ(added, c.expected) << c.name;
        // In the LF case the block was stored with other line ends than it is asked for with, so
        // the comparison has to disregard that difference.
        EXPECT_TRUE(holdsBlock(added, block)) << c.name;
        EXPECT_FALSE(holdsBlock(c.target, block)) << c.name;
        // The block reads back as the copy it was.
        const std::vector<EntryCopy> copies = entryCopies(added);
        ASSERT_EQ(copies.size(), 1u) << c.name;
        EXPECT_EQ(copies[0].name, "b");
    }
}

TEST(LibraryEdit, HostileNamesAndTextsAreRefusedWithAMessage)
{
    // The message language outlives the test, so it is put back on the last line. The checks
    // between are ones that carry on after a failure; one that returned early would leave English
    // set for later tests.
    const Language language = messageLanguage();
    setMessageLanguage(Language::English);
    // The s suffix keeps the zero byte in "a\0b"; as a plain literal it would end there and become
    // the valid name "a".
    const std::vector<std::pair<std::string, bool>> names = {
        { "Kniha_001_kestrin", true },
        { "", false },
        { "a b", false },
        { "a]", false },
        { "../x", false },
        { "a\rb", false },
        { "a\0b"s, false },
        { "Kůň", false },
        { std::string(200, 'a'), true },
        { std::string(4000, 'a'), false },
    };
    for (const auto& [name, fine] : names)
        EXPECT_EQ(entryNameProblem(name).empty(), fine) << name.substr(0, 20);
    EXPECT_NE(entryNameProblem(std::string(4000, 'a')).find("4000"), std::string::npos);

    // Key texts allow more than names: blanks, quotes, brackets and letters outside ASCII pass,
    // while a line break or a zero byte does not, since the rest would land on a line of its own.
    const std::vector<std::pair<std::string, bool>> texts = {
        { "Kůň \"a\" [BOOK x]", true },   { "a\r\n[FUNCTION f]", false },    { "a\nb", false }, { "a\0b"s, false },
        { std::string(4000, 'x'), true }, { std::string(4090, 'x'), false },
    };
    for (const auto& [text, fine] : texts)
        EXPECT_EQ(keyTextProblem(text).empty(), fine) << text.substr(0, 20);
    setMessageLanguage(language);
}

} // namespace
} // namespace qm
