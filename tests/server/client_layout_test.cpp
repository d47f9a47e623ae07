#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/client_check.h"
#include "server/client_layout.h"
#include "server/server_check.h"

namespace qm {
namespace {

// Widths in the client's font: "!" 3 px, "%" 10 px, a space 8 px.
std::string wide(int px)
{
    std::string line(static_cast<std::size_t>(px / 3), '!');
    if (px % 3 == 1) // 3k + 1 = 3(k - 3) + 10
        line.replace(0, 3, "%");
    else if (px % 3 == 2) // 3k + 2 = 3(k - 6) + 20
        line.replace(0, 6, "%%");
    return line;
}

const ClientFont& font()
{
    return *ClientFont::builtIn();
}

TEST(ClientLayout, MeasuresAsTheClient)
{
    for (const int px : { 147, 148, 156, 157 })
        EXPECT_EQ(clientLineWidth(clientLineText(wide(px)), font()), px);
    // Below U+0020 dropped (the CR of a CR LF file too), a byte that is not UTF-8 takes no room.
    EXPECT_EQ(clientLineText("a\tb\r"), u"ab");
    EXPECT_EQ(clientLineText(std::string("ab\0cd", 5)), u"ab"); // a NUL ends the client's string
    EXPECT_EQ(clientLineWidth(clientLineText("Kapitola prvn\xED"), font()),
              clientLineWidth(clientLineText("Kapitola prvn"), font()));
    EXPECT_EQ(visibleText(clientLineText("Kapitola prvn\xED  "), font()), "Kapitola prvn");
}

struct LayoutCase {
    const char* name;
    std::vector<std::vector<std::string>> pages;
    std::size_t joins;
    std::vector<std::size_t> changedPages;
    std::size_t overflowLines;
    std::size_t lostLines;
};

class ClientLayoutCases : public ::testing::TestWithParam<LayoutCase> { };

TEST_P(ClientLayoutCases, FindsWhatThePlayerSees)
{
    const LayoutCase& c = GetParam();
    const ClientBook book = layOutBook(c.pages, font());
    std::string laid;
    for (const auto& page : book.pages) {
        for (const std::string& line : page)
            laid += line + "|";
        laid += "\n";
    }
    SCOPED_TRACE(laid);
    EXPECT_EQ(book.joins.size(), c.joins);
    EXPECT_EQ(book.changedPages, c.changedPages);
    EXPECT_EQ(book.overflowLines, c.overflowLines);
    EXPECT_EQ(book.lostLines, c.lostLines);
}

std::vector<std::string> lines(std::size_t n, const std::string& line)
{
    return std::vector<std::string>(n, line);
}

INSTANTIATE_TEST_SUITE_P(
    Books, ClientLayoutCases,
    ::testing::Values(
        LayoutCase { "Fits", { { wide(147), "start" }, { "page two" } }, 0, {}, 0, 0 },
        // 148 px: joined to the next line ("!!!start"), the laid text rewrapped at 156 px.
        LayoutCase { "Joined", { { wide(148), "start" }, { "page two" } }, 1, { 1 }, 0, 0 },
        // Joined too, but the client's own break falls where the line ended: the page reads the same.
        LayoutCase { "JoinedAt156", { { wide(156), "start" }, { "page two" } }, 1, {}, 0, 0 },
        // 157 px: joined, and too wide for a laid line on its own as well.
        LayoutCase { "Over156", { { wide(157), "start" }, { "page two" } }, 1, { 1 }, 0, 0 },
        // A ninth line lands on the next page's first slot and is overwritten; on the last page it has no slot.
        LayoutCase { "NineLines", { lines(9, "line"), { "page two" } }, 0, {}, 1, 0 },
        LayoutCase { "NineBlankLast", { { "a" }, { "a", "", "", "", "", "", "", "", "" } }, 0, {}, 0, 0 },
        // A word wider than two laid lines, joined to the empty slot after it: split by the client into
        // three lines for those two slots, it pushes every later line one place on, the last past the end.
        LayoutCase { "LongWordPushesPastTheEnd", { { wide(400) }, lines(8, "x") }, 1, { 1, 2 }, 0, 1 },
        // Blank, so its break is kept; but 240 px of spaces still take two laid lines.
        LayoutCase { "BlankWideLineKeepsItsBreak", { { std::string(30, ' '), "b" } }, 0, { 1 }, 0, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClientLayout, JoinShowsTheGluedWords)
{
    const ClientBook book = layOutBook({ { "so it was the " + wide(140) + " end", "start of it" } }, font());
    ASSERT_EQ(book.joins.size(), 1u);
    EXPECT_EQ(book.joins[0].seen, "endstart");
    EXPECT_EQ(book.joins[0].line, 1u);
}

std::string bookScript(const std::vector<std::vector<std::string>>& pages, const std::string& eol = "\n")
{
    std::string script
        = "[BOOK b]" + eol + "PAGES=" + std::to_string(pages.size()) + eol + "TITLE=T" + eol + "AUTHOR=A" + eol;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        script += "[BOOK b " + std::to_string(p + 1) + "]" + eol;
        for (const std::string& line : pages[p])
            script += line + eol;
    }
    return script;
}

std::vector<Rule> rulesOf(const std::vector<Finding>& findings)
{
    std::vector<Rule> rules;
    for (const Finding& f : findings)
        rules.push_back(f.rule);
    return rules;
}

TEST(ClientCheck, FindingsOfHandWrittenBooks)
{
    EXPECT_TRUE(clientLayoutFindings(bookScript({ { wide(147), "x" } }), font()).empty());
    EXPECT_EQ(rulesOf(clientLayoutFindings(bookScript({ { wide(148), "x" } }), font())),
              (std::vector<Rule> { Rule::ClientJoin, Rule::ClientPages }));
    // Windows-1250 accents in a CR LF file: shown as nothing; the CRs themselves are harmless.
    EXPECT_EQ(rulesOf(clientLayoutFindings(bookScript({ { "Kapitola prvn\xED" } }, "\r\n"), font())),
              (std::vector<Rule> { Rule::ClientEncoding }));
    const std::vector<Finding> overflow = clientLayoutFindings(bookScript({ lines(9, "line"), { "x" } }), font());
    ASSERT_EQ(rulesOf(overflow), (std::vector<Rule> { Rule::ClientLost }));
    EXPECT_EQ(overflow[0].kind, FindingKind::Fatal);
    EXPECT_EQ(overflow[0].line, 14u); // the ninth line of page 1

    // A lone page numbered as high as the server reads: empty pages before it, nothing to say.
    EXPECT_TRUE(clientLayoutFindings("[BOOK b]\nTITLE=t\n[BOOK b 100000]\nx\n", font()).empty());

    // The check of today's server lays books out; the default target's only when asked.
    const std::string joined = bookScript({ { wide(148), "x" } });
    CheckOptions options;
    EXPECT_TRUE(checkScript(joined, options).empty());
    options.clientFont = ClientFont::builtIn();
    EXPECT_EQ(rulesOf(checkScript(joined, options)), (std::vector<Rule> { Rule::ClientJoin, Rule::ClientPages }));
}

} // namespace
} // namespace qm
