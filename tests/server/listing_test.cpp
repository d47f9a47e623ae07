#include <gtest/gtest.h>

#include <random>
#include <unordered_set>

#include "server/book_pages.h"
#include "server/script_sections.h"
#include "server/server_check.h"
#include "server/server_reader.h"

// The listing, the check's duplicates and the preview's reading keep places in the text instead of
// copies; each is held here against what the whole reading (readAsServer) or a copied one gives.

namespace qm {
namespace {

// k47199 and k1168204 share the listing's hash: the listing must part them by their names.
const char* const kNames[] = { "a", "A", "b", "kniha_1", "KNIHA_1", "k47199", "k1168204", "K47199" };

/// A script of books, scrolls and other sections in random order, many names defined again, with
/// the line ends and the odd lines the server reads in its own way.
std::string randomScript(std::mt19937& rng)
{
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    const char* const ends[] = { "\n", "\r\n", "\n\r" };
    const std::string end = ends[pick(3)];
    std::string text = pick(8) == 0 ? "\xEF\xBB\xBF" : "";
    for (std::size_t i = 0, n = pick(60); i < n; ++i) {
        const std::string name = kNames[pick(std::size(kNames))];
        switch (pick(9)) {
        case 0:
        case 1:
            text += "[BOOK " + name + "]" + end;
            if (pick(2))
                text += "TITLE=\"t" + std::to_string(i) + "\"" + end;
            if (pick(2))
                text += "AUTHOR= au" + std::to_string(i) + " " + end;
            break;
        case 2:
        case 3:
            text += "[book " + name + " " + std::to_string(1 + pick(4)) + "]" + end + "line" + end;
            break;
        case 4:
            text += "[BOOK " + name + " x]" + end; // no page of the book, but the book is named
            break;
        case 5:
            text += "[SCROLL " + name + (pick(2) ? " more" : "") + "]" + end + "sheet" + end;
            break;
        case 6:
            text += std::string(pick(2) ? "  [lost]" : "[ITEMDEF i_" + name + "]") + end + "ID=x" + end;
            break;
        case 7:
            // Lines the server reads its own way: a huge page number, a NUL, a line past its length.
            text += pick(3) == 0 ? "[BOOK " + name + " 100001]" + end
                : pick(2)        ? std::string("x\0y", 3) + end
                                 : std::string(4097, 'x') + end;
            break;
        default:
            text += pick(4) ? "[FUNCTION f]" + end : "[eof]" + end;
            break;
        }
    }
    if (!text.empty() && pick(2))
        text.pop_back(); // the last line without its line end
    return text;
}

/// The books and scrolls of the whole reading, as a listing shows them.
std::vector<std::string> listedFromTheWholeReading(std::string_view text)
{
    const ServerReading reading = readAsServer(text);
    const std::vector<ServerBook> books = booksOf(reading);
    std::vector<std::string> listed;
    std::unordered_set<std::string> seen;
    for (const ServerSection& section : reading.sections) {
        if (const std::optional<BookSection> part = bookSectionOf(section)) {
            if (seen.insert("B" + resourceKeyOf(part->book)).second) {
                const ServerBook& book = *findBook(books, part->book);
                listed.push_back("book " + book.name + " " + std::to_string(book.pages.size()) + " " + book.title + "|"
                                 + book.author);
            }
        } else if (section.type() == "SCROLL" && !resourceNameOf(section).empty()) {
            if (seen.insert("S" + resourceKeyOf(resourceNameOf(section))).second)
                listed.push_back("scroll " + std::string(resourceNameOf(section)));
        }
    }
    return listed;
}

std::vector<std::string> listed(std::string_view text)
{
    std::vector<std::string> out;
    for (const ScriptEntry& e : scriptEntries(text)) {
        out.push_back(e.kind == ScriptEntry::Kind::Scroll ? "scroll " + std::string(e.name)
                                                          : "book " + std::string(e.name) + " "
                              + std::to_string(e.pages) + " " + std::string(e.title) + "|" + std::string(e.author));
    }
    return out;
}

TEST(Listing, AgreesWithTheWholeReading)
{
    std::mt19937 rng(22);
    for (int round = 0; round < 400; ++round) {
        const std::string text = randomScript(rng);
        ASSERT_EQ(listed(text), listedFromTheWholeReading(text)) << text;
    }
}

TEST(Listing, NamesThatShareAHashStayApart)
{
    const std::string text = "[BOOK k47199]\nTITLE=a\n[BOOK k1168204 1]\nx\n[BOOK k47199 1]\n[BOOK k1168204]\n"
                             "AUTHOR=b\n[book K47199 2]\n[BOOK k47199]\nAUTHOR=c\n[SCROLL k1168204]\n";
    EXPECT_EQ(listed(text),
              (std::vector<std::string> { "book k47199 2 a|c", "book k1168204 1 |b", "scroll k1168204" }));
}

// ---- the check's duplicates: places in the whole text, or copies of the lines fed in pieces ----

std::vector<std::string> shown(const std::vector<Finding>& findings)
{
    std::vector<std::string> out;
    for (const Finding& f : findings)
        out.push_back(std::to_string(f.line) + ": " + f.message);
    return out;
}

TEST(CheckDuplicates, PiecesFindWhatTheWholeFinds)
{
    std::mt19937 rng(25);
    for (int round = 0; round < 200; ++round) {
        const std::string text = randomScript(rng);
        for (const std::size_t limit : { std::size_t(2), static_cast<std::size_t>(-1) }) {
            CheckOptions options;
            options.findingsPerRule = limit;
            const std::vector<std::string> whole = shown(checkScript(text, options));
            for (const std::size_t step : { 1u, 5u, 4096u }) {
                ServerChecker checker(options);
                for (std::size_t at = 0; at < text.size(); at += step)
                    checker.feed(std::string_view(text).substr(at, step));
                ASSERT_EQ(shown(checker.finish()), whole) << step << "\n" << text;
            }
        }
    }
}

TEST(CheckDuplicates, EveryEarlierCopyOnce)
{
    // A hundred names, each defined three times in mixed case, a line without a line end last.
    std::string text;
    for (int copy = 0; copy < 3; ++copy) {
        for (int i = 0; i < 100; ++i)
            text += (copy == 1 ? "[book KNIHA_" : "[BOOK kniha_") + std::to_string(i) + "]\n";
    }
    text += "[SCROLL s]\nx\n[scroll S]";
    const std::vector<Finding> findings = checkScript(text);
    ASSERT_EQ(findings.size(), 201u);
    for (std::size_t i = 0; i < 200; ++i) {
        EXPECT_EQ(findings[i].rule, Rule::Duplicate);
        EXPECT_EQ(findings[i].line, i + 1); // each earlier copy, at its own line
    }
    EXPECT_EQ(findings[200].line, 301u);
}

// ---- the preview: one reading finds the book or the scroll, and the sheet is read from there ----

TEST(PreviewSourceTest, TheBookElseTheScrollTheServerKeeps)
{
    const std::string text = "[SCROLL s]\r\nold\r\n[BOOK b]\r\nTITLE=t\r\n[BOOK b 2]\r\nx\r\n[SCROLL b]\r\ny\r\n"
                             "[scroll S extra]\r\nnew\r\n";
    const PreviewSource book = findPreviewSource(text, "B", "b");
    ASSERT_TRUE(book.book);
    EXPECT_EQ(book.book->title, "t");
    EXPECT_EQ(book.book->pageCount(), 2u);
    EXPECT_FALSE(book.scroll); // a book and a scroll of one name: the book, as readBook finds it first

    const PreviewSource scroll = findPreviewSource(text, "none", "s");
    EXPECT_FALSE(scroll.book);
    ASSERT_TRUE(scroll.scroll);
    const ScrollSheet sheet = scrollSheetAt(text, *scroll.scroll);
    EXPECT_EQ(sheet.name, "S");
    ASSERT_EQ(sheet.lines.size(), 1u);
    EXPECT_EQ(sheet.lines[0].bytes, "new");
    EXPECT_EQ(scrollSheetOf(text, "s")->lines[0].bytes, "new");

    EXPECT_FALSE(findPreviewSource(text, "x", "x").scroll);
    EXPECT_EQ(firstNameOf(text, "BOOK"), "b");
    EXPECT_EQ(firstNameOf(text, "SCROLL"), "s");
    EXPECT_FALSE(firstNameOf(text, "ITEMDEF"));
}

} // namespace
} // namespace qm
