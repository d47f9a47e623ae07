/*
 * Pins the server reader, the script check and the safe-form rewrite to known results, on fixtures
 * with hand-counted line numbers and on random text from fixed seeds. The reader tests settle
 * which lines open a section, are dropped or end the file; the check tests build on the same rules
 * and compare findings by rule, line, kind and message. Findings have to agree between the plain
 * path, the default path over a whole text, and a ServerChecker that is fed pieces and then
 * finished. The last test joins the parts: it wraps and paginates a text, checks it, makes it
 * safe, and checks the new pages again.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "compile/book.h"
#include "compile/safe_forms.h"
#include "compile/wrap.h"
#include "server/server_check.h"
#include "server/server_reader.h"
#include "text/text_width.h"

namespace qm {
namespace {

// ---- the reader ----

TEST(ServerReader, SectionsLinesAndTheEndOfTheFile)
{
    const std::string text = "; comment\r\n[BOOK a]\r\nTITLE=\"x\"\r\n\r\n[BOOK a 1]\r\nline one\r\n  [note]\r\n"
                             "skipped\r\n[ITEMDEF i_a]\nID=i_book\n[eOf] trailing\n[BOOK lost]\n";
    const ServerReading r = readAsServer(text);
    // The comment line above the first header opens no section, and "[BOOK lost]" stands below the
    // end-of-file line, so three of the four book and item headers count.
    ASSERT_EQ(r.sections.size(), 3u);
    EXPECT_EQ(r.sections[0].name, "BOOK a");
    EXPECT_EQ(r.sections[0].header.number, 2u);
    ASSERT_EQ(r.sections[0].lines.size(), 2u);
    EXPECT_EQ(r.sections[0].lines[0].bytes, "TITLE=\"x\"\r"); // the CR stays part of the line
    EXPECT_EQ(r.sections[0].lines[1].bytes, "");              // its CR went with the LF before it
    EXPECT_EQ(r.sections[1].type(), "BOOK");
    EXPECT_EQ(r.sections[1].argument(), "a 1");
    ASSERT_EQ(r.sections[1].lines.size(), 1u); // ended by the indented "[" line, which is dropped
    ASSERT_EQ(r.dropped.size(), 1u);
    EXPECT_EQ(r.dropped[0].number, 7u);
    // The section's span runs on to the next header, over the dropped and skipped lines.
    EXPECT_EQ(text.substr(r.sections[1].begin, r.sections[1].end - r.sections[1].begin),
              "[BOOK a 1]\r\nline one\r\n  [note]\r\nskipped\r\n");
    EXPECT_EQ(r.sections[2].type(), "ITEMDEF");
    ASSERT_TRUE(r.eof);
    EXPECT_EQ(r.eof->number, 11u);
    // The last section stops where the "[eOf]" line starts, so that line belongs to no section's
    // span.
    EXPECT_EQ(r.sections[2].end, r.eof->offset);
}

TEST(ServerReader, EndOfFileSpellings)
{
    // The name between "[" and "]" (or the line's end) as it stands; a line that ends a section is read
    // as it is, one the server comes to while scanning for a section loses blanks and "//" at its end.
    for (const char* line : { "[eof]", "[EOF] text", "[eof", "[Eof]\r", "[eof] // end" })
        EXPECT_TRUE(readAsServer(std::string("[A]\n") + line + "\n[B]\n").eof) << line;
    // "[eof\r" fails here because without a "]" the name runs to the line's end and takes the CR
    // with it. " [eof]" only ends section A: it is dropped, and the scan goes on below it.
    for (const char* line : { " [eof]", "[eofx]", "[BOOK eof]", "eof", "[EOF x]", "[eof\r", "[ eof ]" })
        EXPECT_FALSE(readAsServer(std::string("[A]\n") + line + "\n[B]\n").eof) << line;
    // The same spellings count as the end when they come first in the file, since the server is
    // still scanning there: the trailing CR is a blank that gets trimmed, leading blanks (0xA0
    // among them) are passed over, and "// x" is cut off.
    for (const char* line : { "[eof\r", "  [eof]", "\xA0[eof // x" })
        EXPECT_TRUE(readAsServer(std::string(line) + "\n[B]\n").eof) << line;
}

TEST(ServerReader, IndentedHeaderEndsASectionButIsFoundWhileScanning)
{
    const ServerReading r = readAsServer("  [BOOK a 1]\nx\n  [BOOK a 2]\nlost\n\t[BOOK a 3]\ny\n");
    ASSERT_EQ(r.sections.size(), 2u);
    EXPECT_EQ(r.sections[0].name, "BOOK a 1"); // found at the start, where the server scans
    EXPECT_EQ(r.sections[1].name, "BOOK a 3"); // found while scanning after the lost line
    ASSERT_EQ(r.dropped.size(), 1u);
    EXPECT_EQ(r.dropped[0].number, 3u);
}

TEST(ServerReader, FilesTheServerSkips)
{
    EXPECT_EQ(readAsServer("[A]\nok\n").skip, FileSkip::None);
    // The explicit length is needed: built from a plain C string, the text would stop at the NUL.
    // Fourteen bytes reach just past "[B]", leaving out the last line end.
    const ServerReading nul = readAsServer(std::string("[A]\nok\nx\0y\n[B]\n", 14));
    EXPECT_EQ(nul.skip, FileSkip::NulByte);
    EXPECT_EQ(nul.skipLine.number, 3u);
    // Two bytes over the limit make the server skip the whole file, while one byte over, tested
    // next, only puts the line in tooLong and the file is still read.
    EXPECT_EQ(readAsServer("[A]\n" + std::string(kServerLineLimit + 2, 'w') + "\n").skip, FileSkip::LongLine);
    const ServerReading cut = readAsServer("[A]\n" + std::string(kServerLineLimit + 1, 'w') + "\n");
    EXPECT_EQ(cut.skip, FileSkip::None);
    EXPECT_EQ(cut.tooLong.size(), 1u);
}

TEST(ServerReader, BooksTitlesAndPages)
{
    // Page 2 stands before page 1 and spells the name in capitals, so the fixture tests both the
    // ordering of pages and the matching of names. The UTF-8 mark in front must not hide the first
    // header.
    const std::string text
        = "\xEF\xBB\xBF[BOOK Kniha]\r\nPAGES=2    \r\nTITLE=\"  Nazev \"\r\nAUTHOR= Autor \xA0\r\n\r\n"
          "[book KNIHA 2]\r\nb\r\n[BOOK Kniha 1]\r\na\r\n[SCROLL s_1]\r\ntext\r\n";
    const ServerReading r = readAsServer(text);
    const std::vector<ServerBook> books = booksOf(r);
    ASSERT_EQ(books.size(), 1u);           // names match without regard to case
    EXPECT_EQ(books[0].title, "  Nazev "); // quotes keep their blanks
    // Unquoted values lose blanks at both ends, and 0xA0 counts as a blank: "= Autor \xA0" gives
    // "Autor".
    EXPECT_EQ(books[0].author, "Autor");
    EXPECT_EQ(books[0].pagesValue, "2");
    ASSERT_EQ(books[0].pages.size(), 2u);
    // The pairs hold an index into pages, not a page number: index 0 must be page 1 with "a",
    // although the file has page 2 first.
    for (const auto& [number, first] : { std::pair { 0, "a" }, std::pair { 1, "b" } }) {
        std::vector<std::string_view> lines;
        // A page holds its place rather than its lines, so the body is read again from the same
        // text; pass a different string and the places point at the wrong bytes.
        forEachBodyLine(text, books[0].pages[number].section(), [&](const ServerLine& l) { lines.push_back(l.bytes); });
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(withoutCr(lines[0]), first);
    }
    ASSERT_EQ(scrollsOf(r).size(), 1u);
    EXPECT_EQ(scrollsOf(r)[0]->argument(), "s_1");
}

/// The lines of `text` fed to a splitter in two pieces cut at `cut`, as "NUMBER@OFFSET BYTES".
std::vector<std::string> splitInTwo(std::string_view text, std::size_t cut)
{
    // One splitter takes both pieces, as it must carry an unfinished line, its number and its
    // offset from one feed to the next. finish() comes last and hands out a line that had no line
    // end, such as "last" in the test below.
    ServerLineSplitter splitter;
    std::vector<std::string> lines;
    auto keep = [&](const ServerLine& l) {
        lines.push_back(std::to_string(l.number) + "@" + std::to_string(l.offset) + " " + std::string(l.bytes));
    };
    splitter.feed(text.substr(0, cut), keep);
    splitter.feed(text.substr(cut), keep);
    splitter.finish(keep);
    return lines;
}

TEST(ServerReader, PiecesSplitLikeTheWhole)
{
    const std::string text = "[A]\r\nabc\n\ndef\r\n[B]\nlast";
    for (std::size_t cut = 0; cut <= text.size(); ++cut)
        EXPECT_EQ(splitInTwo(text, cut),
                  (std::vector<std::string> { "1@0 [A]\r", "2@5 abc", "3@9 ", "4@10 def\r", "5@15 [B]", "6@19 last" }))
            << cut;
    // A CR right after an LF belongs to that line end; a lone CR stays in its line.
    const std::string lfcr = "[A]\n\rabc\n\r\n\rx\ry\n\r";
    for (std::size_t cut = 0; cut <= lfcr.size(); ++cut) {
        const std::vector<std::string> lines = splitInTwo(lfcr, cut);
        EXPECT_EQ(lines, (std::vector<std::string> { "1@0 [A]", "2@5 abc", "3@10 ", "4@12 x\ry" })) << cut;
        std::vector<std::string> whole;
        // The reading of a whole text has its own line loop, so it is held to the same numbers,
        // offsets and bytes as the splitter.
        forEachServerLine(lfcr, [&](const ServerLine& l) {
            whole.push_back(std::to_string(l.number) + "@" + std::to_string(l.offset) + " " + std::string(l.bytes));
            return true;
        });
        EXPECT_EQ(whole, lines);
    }
}

// ---- the check: one fixture per rule ----

std::vector<Rule> rulesOf(const std::vector<Finding>& findings)
{
    // Order and repeats are kept, so comparing two of these lists also compares how many findings
    // there are and in what sequence.
    std::vector<Rule> rules;
    for (const Finding& f : findings)
        rules.push_back(f.rule);
    return rules;
}

const std::string kCleanBook
    = "[BOOK b]\r\nPAGES=2    \r\nTITLE=\"Demo\"\r\nAUTHOR=Anon\r\n\r\n[BOOK b 1]\r\n"
      "Line 1 [x]\r\nLine 2\r\n\r\n[BOOK b 2]\r\nLine 3\r\n\r\n[ITEMDEF i_b]\r\nID=i_book_lg\r\n";

/// A file as the server's hostile tests were made: a book with `line` on page 2 (line 11), a second
/// book below it, all with `ends` as line ends.
std::string hostileBook(const std::string& line, const std::string& ends = "\r\n")
{
    std::string text = "[BOOK a]|PAGES=3|TITLE=\"A\"|AUTHOR=X||[BOOK a 1]|One||[BOOK a 2]|Two|" + line
        + "|Two more||[BOOK a 3]|Three||[ITEMDEF i_a]|ID=i_book||[BOOK c]|TITLE=\"C\"||[BOOK c 1]|Cee|";
    std::string out;
    for (const char c : text)
        out += c == '|' ? ends : std::string(1, c);
    return out;
}

// One finding a fixture must give. An empty claim matches any message, because searching for an
// empty string succeeds at position 0.
struct Expected {
    Rule rule;
    std::size_t line;
    const char* claim = ""; ///< what the message must say is lost
};

// One script with its findings in the order the check returns them; an empty list means the check
// must stay silent. utf8 is passed on as the bookUtf8 option.
struct HostileCase {
    const char* name;
    std::string text;
    std::vector<Expected> findings;
    bool utf8 = false;
};

TEST(ServerCheck, HostileFilesOneFixturePerRule)
{
    const std::string w4095(kServerLineLimit - 1, 'w'); // with its CR or one more byte: 4,095
    const std::string cleanTail = "[ITEMDEF i_z]\r\nID=i_book\r\n";
    const std::vector<HostileCase> cases = {
        { "clean book", kCleanBook, {} },
        { "clean scroll", "[SCROLL SCROLL_0001]\r\n\r\nHi [there]\r\n\r\n\r\n\r\n[ITEMDEF i_pergamen_0001]\r\n", {} },
        { "hostile fixture without a hostile line", hostileBook("Plain"), {} },
        { "new file ending in eof", kCleanBook + "\r\n[eof]\r\n", {} },
        { "eof, blank, eof: nothing is lost", kCleanBook + "[eof]\r\n\r\n[eof]\r\n// end\r\n", {} },
        { "eof with a section below", kCleanBook + "[eof]\r\n\r\n[BOOK older]\r\n", { { Rule::EofLine, 15 } } },
        { "EOF x is an unknown section", hostileBook("[EOF x]"), { { Rule::BracketLine, 11 } } },
        { "eof + CR ends the page as an unknown section", hostileBook("[eof"), { { Rule::BracketLine, 11 } } },
        { "eof in an LF file ends it", hostileBook("[eof", "\n"), { { Rule::EofLine, 11 } } },
        { "indented eof loses the rest of the page",
          hostileBook("  [eof]"),
          { { Rule::DroppedLine, 11, "stránku „BOOK a 2“" } } },
        { "A0 and eof", hostileBook("\xA0[eof]"), { { Rule::DroppedLine, 11, "ani řádky pod ním" } } },
        { "another book's page as text", hostileBook("[BOOK c 1]"), { { Rule::BracketLine, 11, "uprostřed knihy" } } },
        { "a function as text", hostileBook("[FUNCTION qm_pwn]"), { { Rule::BracketLine, 11, "jako skript" } } },
        { "an item as text", hostileBook("[itemdef i_x]"), { { Rule::BracketLine, 11 } } },
        { "NUL", hostileBook(std::string("Tw\0o", 4)), { { Rule::NulByte, 11, "celý soubor" } } },
        { "control byte", hostileBook("Tw\x01o"), { { Rule::ControlByte, 11 } } },
        { "CR-only line ends", hostileBook("Plain", "\r"), { { Rule::LoneCr, 1 } } },
        { "stray CR before text", hostileBook("Two\rmore"), { { Rule::LoneCr, 11, "slijí" } } },
        { "stray CR before a header", hostileBook("Two\r[BOOK a 3]"), { { Rule::LoneCr, 11, "hlavičku" } } },
        { "LF CR line ends lose nothing", hostileBook("Plain", "\n\r"), {} },
        { "4,095 bytes with CR LF", "[BOOK a 1]\r\n" + w4095 + "\r\n", {} },
        { "4,096 bytes with CR LF: only the CR goes", "[BOOK a 1]\r\n" + w4095 + "w\r\n", {} },
        { "4,097 bytes with CR LF", "[BOOK a 1]\r\n" + w4095 + "ww\r\n", { { Rule::LongLine, 2, "celý soubor" } } },
        { "4,095 bytes with LF", "[BOOK a 1]\n" + w4095 + "w\n", {} },
        { "4,096 bytes with LF", "[BOOK a 1]\n" + w4095 + "ww\n", { { Rule::CutLine, 2, "poslední znak" } } },
        { "4,097 bytes with LF", "[BOOK a 1]\n" + w4095 + "www\n", { { Rule::LongLine, 2 } } },
        { "indented book header",
          kCleanBook + "  [BOOK d]\r\nTITLE=\"D\"\r\n",
          { { Rule::IndentedHeader, 15, "sekci „BOOK d“ nenačte" } } },
        { "indented page header", hostileBook("  [BOOK a 3]"), { { Rule::IndentedHeader, 11, "BOOK a 3" } } },
        { "indented line at a page's end loses only itself",
          "[BOOK a 1]\r\ntext\r\n  [pozn]\r\n\r\n[BOOK a 2]\r\nx\r\n",
          { { Rule::LostLine, 3 } } },
        { "defined twice in one file",
          hostileBook("Plain") + hostileBook("Plain"),
          { { Rule::Duplicate, 1, "řádku 25" },
            { Rule::Duplicate, 17, "řádku 41" },
            { Rule::Duplicate, 20, "starší" } } },
        { "quoted title keeps its blanks", "[BOOK a]\r\nTITLE=\"Nazev  \"\r\nAUTHOR=\"  Kun  \"\r\n", {} },
        { "unquoted title ends in blanks the server trims, losing nothing", "[BOOK a]\r\nTITLE=Nazev \t\r\n", {} },
        { "unquoted title ends in a no-break space",
          "[BOOK a]\r\nTITLE=Nazev\xA0 \r\n",
          { { Rule::TrimmedValue, 2, "0xA0" } } },
        { "author ends in a UTF-8 a-grave",
          "[BOOK a]\r\nAUTHOR=N\xC3\xA0\r\n",
          { { Rule::TrimmedValue, 2, "à" } },
          true },
        { "quoted author ends in a UTF-8 a-grave", "[BOOK a]\r\nAUTHOR=\"N\xC3\xA0\"\r\n", {}, true },
        { "nine lines a page",
          "[BOOK b 1]\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n\r\n[BOOK b 2]\r\nx\r\n",
          { { Rule::PageLines, 1 } } },
    };
    for (const HostileCase& c : cases) {
        CheckOptions options;
        options.bookUtf8 = c.utf8;
        // Each fixture runs on the default path and on the plain one, against the same expected
        // list, so a shortcut in either cannot change a result unnoticed.
        for (const bool plain : { false, true }) {
            options.plainPath = plain;
            const std::vector<Finding> findings = checkScript(c.text, options);
            // The counts must match before the loop below may index both lists with one counter; a
            // mismatch ends the test here and prints the first message, if there is one.
            ASSERT_EQ(findings.size(), c.findings.size()) << c.name << (plain ? " (plain)" : "") << "\n"
                                                          << (findings.empty() ? "" : findings[0].message);
            for (std::size_t i = 0; i < findings.size(); ++i) {
                EXPECT_EQ(findings[i].rule, c.findings[i].rule) << c.name << ": " << findings[i].message;
                // The kind is compared with kindOf for the expected rule, so a finding cannot
                // carry a milder kind than its rule has. The two lists after the loop then fix
                // what kindOf itself answers.
                EXPECT_EQ(findings[i].kind, kindOf(c.findings[i].rule)) << c.name;
                EXPECT_EQ(findings[i].line, c.findings[i].line) << c.name << ": " << findings[i].message;
                EXPECT_NE(findings[i].message.find(c.findings[i].claim), std::string::npos)
                    << c.name << ": " << findings[i].message;
            }
        }
    }
    // Which findings stop a save, and which only warn.
    for (const Rule rule : { Rule::BracketLine, Rule::DroppedLine, Rule::EofLine, Rule::LongLine, Rule::IndentedHeader,
                             Rule::NulByte, Rule::LoneCr, Rule::FileTooLarge, Rule::ScrollPacket })
        EXPECT_EQ(kindOf(rule), FindingKind::Fatal) << static_cast<int>(rule);
    for (const Rule rule :
         { Rule::LostLine, Rule::CutLine, Rule::ControlByte, Rule::Duplicate, Rule::TrimmedValue, Rule::PageLines })
        EXPECT_EQ(kindOf(rule), FindingKind::Warning) << static_cast<int>(rule);
}

TEST(ServerCheck, FileSize)
{
    // The limit itself still passes; the first byte above it gives a fatal finding.
    EXPECT_FALSE(fileSizeFinding(kServerFileLimit));
    const auto large = fileSizeFinding(kServerFileLimit + 1);
    ASSERT_TRUE(large);
    EXPECT_EQ(large->kind, FindingKind::Fatal);
    EXPECT_NE(large->message.find("spadne"), std::string::npos);
}

TEST(ServerCheck, AScriptOfOneTextOpensOnlyItsOwnSections)
{
    // Any text line the server would take for a header is fatal in a script the compiler made,
    // whatever it names; the script's own headers are not.
    const OwnSections own { "qm", "", "[ITEMDEF i_qm]" };
    auto script = [](const std::string& line) {
        return "[BOOK qm]\nTITLE=\"T\"\n\n[BOOK qm 1]\nUvod\n" + line
            + "\nkonec\n[BOOK qm 2]\ndal\n[ITEMDEF i_qm]\nID=x\n";
    };
    CheckOptions options;
    options.own = own;
    // The control case: with a harmless text line, the script's four own headers must give no
    // finding, or the loop below would prove nothing.
    EXPECT_TRUE(checkScript(script("text"), options).empty());
    for (const char* line : { "[FUNCTION qm_pwn]", "[ITEMDEF i_x]", "[BOOK qm]", "[BOOK qm 2]", "[BOOK other 1]",
                              "[EOF x]", "[eof]", "  [eof]", "\t[x]", "[SPHERE]", "[COMMENT c]", "[ahoj" }) {
        // hasFatal is enough here: which rule fires differs from line to line, but a save has to
        // be stopped on both paths.
        for (const bool plain : { false, true }) {
            options.plainPath = plain;
            const std::vector<Finding> findings = checkScript(script(line), options);
            EXPECT_TRUE(hasFatal(findings)) << line;
        }
    }
    // The loop above leaves plainPath set to true, so it is put back before the options serve
    // again for the scroll.
    options.plainPath = false;
    // For a scroll the first field stays empty and the second holds its name; the third is again
    // the whole header line of the item.
    const OwnSections scroll { "", "SCROLL_0001", "[ITEMDEF i_pergamen_0001]" };
    options.own = scroll;
    EXPECT_TRUE(checkScript("[SCROLL SCROLL_0001]\nab\n[ITEMDEF i_pergamen_0001]\nid=x\n", options).empty());
    EXPECT_TRUE(hasFatal(checkScript("[SCROLL SCROLL_0001]\n[SPEECH s]\n[ITEMDEF i_pergamen_0001]\n", options)));
}

TEST(ServerCheck, ScrollOverThePacketLimitIsFatal)
{
    // Seven hundred lines of more than 60 bytes come to over 40,000 bytes of text, far past what a
    // packet can carry.
    std::string text = "[SCROLL big]\r\n";
    for (int line = 0; line < 700; ++line)
        text += "Tohle je dlouhy radek textu svitku, ktery se opakuje pořád dokola.\r\n";
    const std::vector<Finding> findings = checkScript(text);
    ASSERT_EQ(rulesOf(findings), std::vector<Rule> { Rule::ScrollPacket });
    // The packet is a matter of the whole scroll, so the finding points at its header and not at a
    // line of its text.
    EXPECT_EQ(findings[0].line, 1u);
    // Three such lines with one line-end byte each make 3 * 4,001 = 12,003 bytes. That is below
    // the 13,085 bytes that fit whatever the text is, so even the costliest bytes must pass.
    const std::string worstLine = std::string(4000, '\xFE') + "\r\n"; // bytes of the longest code
    EXPECT_TRUE(checkScript("[SCROLL small]\r\n" + worstLine + worstLine + worstLine).empty());
}

TEST(ServerCheck, PiecesFindWhatTheWholeFinds)
{
    // The appended lines begin at 15: "[x]" at 16 is taken for a section, the 5,000 bytes at 17
    // are over the line limit, and "[eof]" at 18 has lines below it. These are the three findings
    // expected.
    const std::string text
        = kCleanBook + "[BOOK c 1]\r\n[x]\r\n" + std::string(5000, 'a') + "\r\n[eof]\r\nmore\r\n[BOOK d]\r\n";
    const std::vector<Finding> whole = checkScript(text);
    ASSERT_EQ(whole.size(), 3u);
    // Steps of 1 part each CR from its LF, steps of 7 cut headers at shifting places, and steps of
    // 4,096 still split the 5,000-byte line over two pieces or more.
    for (std::size_t step : { 1u, 7u, 4096u }) {
        ServerChecker checker;
        for (std::size_t at = 0; at < text.size(); at += step)
            checker.feed(std::string_view(text).substr(at, step));
        const std::vector<Finding> pieces = checker.finish();
        // Equal rule lists also mean equal lengths, which the indexing below relies on.
        ASSERT_EQ(rulesOf(pieces), rulesOf(whole)) << step;
        for (std::size_t i = 0; i < whole.size(); ++i)
            EXPECT_EQ(pieces[i].line, whole[i].line);
    }
}

TEST(ServerCheck, FindingsBeyondTheLimitAreCounted)
{
    // Five pages of nine lines and two text lines taken for sections; two findings a rule are kept.
    std::string text;
    for (int page = 1; page <= 5; ++page)
        text += "[BOOK b " + std::to_string(page) + "]\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n\r\n";
    text += "[BOOK c 1]\r\n[x]\r\n[BOOK c 2]\r\n[y]\r\n";
    CheckOptions options;
    options.findingsPerRule = 2;
    const std::vector<Finding> findings = checkScript(text, options);
    // Five page findings under a limit of two give two in full and a third that counts the other
    // three. The bracket lines number exactly two, so they get no counting entry.
    ASSERT_EQ(rulesOf(findings),
              (std::vector<Rule> { Rule::PageLines, Rule::PageLines, Rule::PageLines, Rule::BracketLine,
                                   Rule::BracketLine }));
    EXPECT_EQ(findings[2].line, 21u); // the third page, the first one left out
    EXPECT_NE(findings[2].message.find("ještě 3×"), std::string::npos) << findings[2].message;
    EXPECT_EQ(findings[2].kind, FindingKind::Warning);
    options.findingsPerRule = 1;
    const std::vector<Finding> fewer = checkScript(text, options);
    // With a limit of one, each of the two rules gives one finding and one counting entry: 2 + 2 =
    // 4. Without a limit the text has 5 + 2 = 7.
    ASSERT_EQ(fewer.size(), 4u);
    EXPECT_EQ(fewer[3].rule, Rule::BracketLine);
    EXPECT_EQ(fewer[3].kind, FindingKind::Fatal); // a counted fatal finding still stops a save
    EXPECT_EQ(checkScript(text).size(), 7u);
}

// ---- the check's fast paths against its one general path ----

/// A random script: paginated books (random settings and line ends, text lines that begin with
/// "[", blanks or "[eof]", lines beyond the server's limit, lone CRs and LFs), scrolls and loose
/// lines, sometimes after a UTF-8 mark.
std::string randomScript(std::mt19937& rng)
{
    // The range includes n - 1, so n must be at least 1; with 0 the bound would wrap round to the
    // largest value. The standard leaves the distribution's algorithm to the library, so one seed
    // can give different scripts on different platforms.
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    // "\240" is the byte 0xA0 in octal: a hex escape would take the "a" after it as one more
    // digit. The string with a NUL is given its length for the same kind of reason, or it would
    // end at "n".
    const std::vector<std::string> nasty
        = { "slovo", "[x]", " [y", "\t[BOOK z 3]", "[eof]", "[BOOK q 1]", "\240a", "\r", "\n", "\r\n", "\n\r", "a\rb",
            "", "TITLE=", "Šíp ", "[SCROLL s]", "]", "  ",
            // like the next page's header of book "k", and not quite
            "[BOOK k 9]", "[BOOK k ]", "[BOOK k  7", "[BOOK k \xA0]", "[BOOK k\t3] x", "[BOOK k]", "[BOOK k [eof]",
            "[BOOKk 2]", "[ BOOK k 4]", "[BOOK K 5]", "[BOOK kniha]", "[FUNCTION f]", "x\x01y", std::string("n\0l", 3),
            "\x0B[z]", "[eof]\n\r" };
    // The quoted title ends in a UTF-8 letter whose last byte is 0xA0, the byte that is trimmed as
    // a blank from unquoted values. The two long lines, with their CR counted, lie exactly at the
    // line limit and one byte over it.
    const std::vector<std::string> loose = { "[BOOK b]\r\nTITLE=\"Kr\xC3\xA1l \xC5\xA0\"\r\nAUTHOR=Anon \r\n",
                                             "[ITEMDEF i_x]\nID=i_book\n",
                                             " [ITEMDEF i_y]\r\n",
                                             "[eof]\r\n",
                                             "[itemdef i_a]\r\n[RegionResource r]\n[Nosuchtype]\n",
                                             "[BOOKS x]\n[REGIONRESOURCEX y]\n\t[regionresource z]\n",
                                             "\xEF\xBB\xBF[BOOK m 1]\n",
                                             "\r\n\r\n",
                                             "; comment\n",
                                             std::string(kServerLineLimit - 1, 'w') + "\r\n",
                                             std::string(kServerLineLimit, 'w') + "\r\n" };
    // A UTF-8 mark, or the start of one that turns out to be text.
    const std::string starts[] = { "\xEF\xBB\xBF", "\xEF\xBB[x]\r\n", "\xEF[x]\r\n" };
    std::string script = pick(6) == 0 ? starts[pick(3)] : "";
    for (std::size_t part = 0, parts = 1 + pick(4); part < parts; ++part) {
        switch (pick(3)) {
        case 0: {
            std::string text;
            for (std::size_t k = 0, n = pick(400); k < n; ++k) {
                // Two times in three a run of 0 to 29 equal letters, otherwise one of the nasty
                // pieces. As the next line ends three pieces in four with a CR, many nasty pieces
                // land at the start of a line.
                text += pick(3) ? std::string(pick(30), "abc"[pick(3)]) : nasty[pick(nasty.size())];
                text += pick(4) ? "\r" : " ";
                // Without its CR the line is from two bytes below the limit to two above it: limit
                // - 3 + (0 to 4) + 1. The filling is blanks or letters, so long lines with a long
                // blank start come up too.
                if (pick(50) == 0) // a line around the server's limit, its CR counted
                    text += "\r" + std::string(kServerLineLimit - 3 + pick(5), " L"[pick(2)]) + "L\r";
            }
            // Four books in five are named "k", because the nasty lines that imitate a page header
            // use that name; with another name they would not resemble the book's own next header.
            PageSettings settings { static_cast<std::int32_t>(1 + pick(10)), pick(5) ? "k" : "Kniha_1", "T", "A" };
            settings.blankLineBetweenPages = pick(2);
            const LineEnds ends[] = { LineEnds::Cr, LineEnds::CrLf, LineEnds::Lf };
            script += strankovani(text, settings, zahlavi({}), nullptr, ends[pick(3)]);
            break;
        }
        case 1: {
            ScrollFields scroll;
            scroll.text = std::string(pick(3000), 's') + "\r\n" + nasty[pick(nasty.size())] + "\r\nend";
            script += scrollScript(scroll);
            break;
        }
        default:
            script += loose[pick(loose.size())];
        }
    }
    return script;
}

std::string describe(const std::vector<Finding>& findings)
{
    // Line, kind, rule and message all go into the text, so two equal strings mean equal findings
    // in equal order, and a failed comparison can be read directly.
    std::string out;
    for (const Finding& f : findings)
        out += std::to_string(f.line) + " " + std::to_string(static_cast<int>(f.kind)) + " "
            + std::to_string(static_cast<int>(f.rule)) + " " + f.message + "\n";
    return out;
}

TEST(ServerCheck, RandomScriptsInRandomPiecesFindWhatThePlainPathFinds)
{
    std::mt19937 rng(17);
    for (int round = 0; round < 400; ++round) {
        const std::string script = randomScript(rng);
        CheckOptions options;
        options.clientPageLines = std::uniform_int_distribution<std::size_t>(1, 10)(rng);
        options.bookUtf8 = rng() % 2;
        // One round in three limits the findings to between 1 and 3 a rule, so the counting
        // entries are compared as well.
        options.findingsPerRule = rng() % 3 ? static_cast<std::size_t>(-1) : 1 + rng() % 3;
        CheckOptions plain = options;
        plain.plainPath = true;
        // The plain path sets the expected result, and the default path is measured against it
        // twice: first in pieces, then on the whole script.
        const std::string expected = describe(checkScript(script, plain));

        ServerChecker checker(options);
        // The largest piece is a power of two from 1 to 8,192 bytes, picked anew each round, so
        // some rounds feed single bytes and others whole pages.
        const std::size_t largest = std::size_t { 1 } << (rng() % 14);
        for (std::size_t at = 0; at < script.size();) {
            // One draw in four feeds an empty piece, which must change nothing. The other draws
            // are at least 1 byte, so the loop still reaches the end, and the min keeps the last
            // piece inside the script.
            const std::size_t size = std::min(script.size() - at, rng() % 4 == 0 ? 0 : 1 + rng() % largest);
            checker.feed(std::string_view(script).substr(at, size));
            at += size;
        }
        const std::string got = describe(checker.finish());
        if (got != expected && std::getenv("QM_DUMP")) {
            std::FILE* f = std::fopen(std::getenv("QM_DUMP"), "wb");
            std::fwrite(script.data(), 1, script.size(), f);
            std::fclose(f);
            std::fprintf(stderr, "largest %zu\n", largest);
        }
        ASSERT_EQ(got, expected) << "round " << round;
        ASSERT_EQ(describe(checkScript(script, options)), expected) << "round " << round;
    }
}

// ---- safe forms ----

TEST(SafeForms, NeedIsFoundWhereverTheLineFalls)
{
    // The quick scan reads sixteen bytes at a time: lines at the limit, over it, and "[" after
    // blanks or mid-line, at every offset, against a line-by-line reading.
    std::mt19937 rng(5);
    // The NUL is built by count, since a "\0" literal would become an empty string and never put
    // the byte into the text.
    const std::vector<std::string> pieces
        = { "a", " ", "\t", "\xA0", "[", "]", "\r", "\n", "\r\n", "slovo ", "\x01", std::string(1, '\0') };
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int count = static_cast<int>(rng() % 60);
        for (int k = 0; k < count; ++k)
            text += pieces[rng() % pieces.size()];
        // One round in ten gets a run of 4,093 to 4,096 bytes, on both sides of the longest line
        // that needs no fix, at a random offset. Bytes beside it on the same line add to its
        // length.
        if (round % 10 == 0)
            text.insert(rng() % (text.size() + 1), std::string(4093 + rng() % 4, 'w'));
        if (round % 7 != 0) // mostly texts without control bytes, whose lines the scan must read
            std::erase_if(text, [](char c) { return c == '\x01' || c == '\0'; });
        bool expected = false;
        std::size_t start = 0;
        // "<=" lets a last, empty line be looked at too, and so an empty text. When no line end is
        // left, stop is size() and start moves one past it, which ends the loop. A CR LF gives an
        // empty line in between, which never changes the answer.
        while (start <= text.size()) {
            const std::size_t stop = std::min(text.find_first_of("\r\n", start), text.size());
            const std::string_view line(text.data() + start, stop - start);
            const std::size_t lead = line.find_first_not_of(std::string_view("\t\n\v\f\r \xA0", 7));
            // The allowed length is one byte under the server's limit, which leaves room for a CR
            // at the line's end. For a line like " \xA0[x", lead is 2 and the bracket there makes
            // the text need its safe form.
            expected = expected || line.size() > kServerLineLimit - 1
                || (lead != std::string_view::npos && line[lead] == '[');
            start = stop + 1;
        }
        expected = expected || std::any_of(text.begin(), text.end(), [](char c) { return c == '\x01' || c == '\0'; });
        EXPECT_EQ(needsSafeForm(text), expected) << round;
    }
}

TEST(SafeForms, Cases)
{
    struct Case {
        const char* name;
        std::string text, fixed;
        SafeFormChanges changes;
    };
    const std::string w4094(4094, 'w');
    // The counts stand in the order brackets, breaks, removed. Only the "]" that closes a replaced
    // "[" is changed, so the one after "text" stays. In "ab " plus 4,094 letters the break takes
    // the place of the space. In the cut piece "[q]" only comes to a line start through the new
    // break, so breaks have to be made before brackets are settled.
    const std::vector<Case> cases = {
        { "nothing to do", "a [b]\r\nc", "a [b]\r\nc", {} },
        { "leading bracket", "[pozn.] text ]\r\n  [eof\r[x", "(pozn.) text ]\r\n  (eof\r(x", { 3, 0 } },
        { "long word cut", std::string(5000, 'x'), std::string(4094, 'x') + "\r" + std::string(906, 'x'), { 0, 1 } },
        { "long paragraph broken at its last space", "ab " + w4094, "ab\r" + w4094, { 0, 1 } },
        { "cut piece starting with a bracket", w4094 + "[q]", w4094 + "\r(q)", { 1, 1 } },
        { "control bytes taken out", std::string("a\0b\x01\x1F\tc\r\n\x0B[d]", 13), "ab\tc\r\n(d)", { 1, 0, 4 } },
    };
    for (const Case& c : cases) {
        // The text is changed in place, so each case works on a copy and keeps its original.
        std::string text = c.text;
        const SafeFormChanges changes = makeTextSafe(text, "\r", false);
        EXPECT_EQ(text, c.fixed) << c.name;
        EXPECT_EQ(changes.brackets, c.changes.brackets) << c.name;
        EXPECT_EQ(changes.breaks, c.changes.breaks) << c.name;
        EXPECT_EQ(changes.removed, c.changes.removed) << c.name;
    }
    // UTF-8: never cut inside a character.
    std::string czech;
    while (czech.size() < 5000)
        czech += "\xC5\x99"; // ř
    makeTextSafe(czech, "\n", true);
    const std::size_t cut = czech.find('\n');
    ASSERT_NE(cut, std::string::npos);
    // Each letter here is two bytes, so an odd cut would leave half a letter on either side. The
    // check after it adds one byte for the CR a line may still get.
    EXPECT_EQ(cut % 2, 0u);
    EXPECT_LE(cut + 1, kServerLineLimit);
}

TEST(SafeForms, FixedBookHasNoFatalFindingAndKeepsTheRest)
{
    // A generated book holding every kind at once: bracket words the wrap puts at line starts, an
    // "[eof" word, a blank-then-bracket line and a word too long for the server.
    std::mt19937 rng(11);
    // The last word is written as two literals because "e" is a hex digit and would otherwise be
    // read as part of the escape.
    const std::vector<std::string> words = { "slovo",
                                             "[poznamka]",
                                             "[eof]",
                                             "dlouhe",
                                             "[",
                                             "a]",
                                             "\xE8"
                                             "ert" };
    // The long word comes first: below the first "[eof]" line the server reads nothing, so a check
    // finds nothing there either.
    std::string source = std::string(6000, 'W') + " ";
    // Every 97th word, the first included, is followed by a line of its own that starts with a tab
    // and a bracket, which gives the dropped lines looked for below.
    for (int i = 0; i < 3000; ++i) {
        source += words[std::uniform_int_distribution<std::size_t>(0, words.size() - 1)(rng)];
        source += i % 97 == 0 ? "\r\n\t[odsazeno]\r\n" : " ";
    }
    source += "end";
    std::string wrapped = source;
    wrapTextInPlace(wrapped, 110, TextWidthMeasurer());
    const PageSettings settings { 8, "b", "T", "A" };
    const std::string before = strankovani(wrapped, settings, "", nullptr, LineEnds::CrLf);
    const std::vector<Rule> found = rulesOf(checkScript(before));
    // The unfixed book must show these four fatal rules first; otherwise a clean result after the
    // fix could just mean that the source held nothing to fix.
    for (const Rule rule : { Rule::BracketLine, Rule::EofLine, Rule::DroppedLine, Rule::LongLine })
        EXPECT_NE(std::find(found.begin(), found.end(), rule), found.end()) << static_cast<int>(rule);

    const std::string wrappedBefore = wrapped;
    ASSERT_TRUE(makeTextSafe(wrapped, "\r", false).any());
    // The fix works on the wrapped text, not on the finished script, so the pages are laid out
    // again with the same settings: added breaks can move lines on to other pages.
    const std::string after = strankovani(wrapped, settings, "", nullptr, LineEnds::CrLf);
    EXPECT_FALSE(hasFatal(checkScript(after)));
    // Otherwise unchanged: only brackets became round ones, and breaks were added.
    std::string a = wrappedBefore, b = wrapped;
    // Blanks go along with the line ends because a break may replace a space, and both shapes of
    // bracket are folded into one. What is left must match byte for byte, so a lost, added or
    // moved letter still shows.
    for (std::string* s : { &a, &b }) {
        std::erase_if(*s, [](char c) { return c == '\r' || c == '\n' || c == ' '; });
        for (char& c : *s) {
            if (c == '(' || c == '[')
                c = '[';
            if (c == ')' || c == ']')
                c = ']';
        }
    }
    EXPECT_EQ(a, b);
}

} // namespace
} // namespace qm
