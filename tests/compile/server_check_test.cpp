/*
 * Checks how a script is read the way the server reads it, what the checker finds in it, and how
 * makeTextSafe changes a text so that a book keeps no fatal finding. The reader tests pin what the
 * rules rest on: lines are cut at LF, a "[" at the start opens a section, and reading stops at
 * [eof]. ServerChecker takes a script through feed() in pieces, gives its findings in finish(),
 * and must agree with checkScript on the whole. Random scripts set both against referenceCheck.
 * The last tests hold the safe forms against a line-by-line scan and against the checker itself.
 */
#include <gtest/gtest.h>

#include <random>

#include "check_reference.h"
#include "compile/book.h"
#include "compile/safe_forms.h"
#include "compile/server_check.h"
#include "compile/server_reader.h"
#include "compile/text_width.h"
#include "compile/wrap.h"

namespace qm {
namespace {

// ---- the reader ----

TEST(ServerReader, SectionsLinesAndTheEndOfTheFile)
{
    // The first line stands before any header and so belongs to no section. Once the indented
    // "[note]" has ended the page, "skipped" is neither among its lines nor among the dropped
    // ones. Some lines end with a lone LF: LF alone cuts them, and a CR before it is content.
    const std::string text = "; comment\r\n[BOOK a]\r\nTITLE=\"x\"\r\n\r\n[BOOK a 1]\r\nline one\r\n  [note]\r\n"
                             "skipped\r\n[ITEMDEF i_a]\nID=i_book\n[eOf] trailing\n[BOOK lost]\n";
    const ServerReading r = readAsServer(text);
    ASSERT_EQ(r.sections.size(), 3u);
    EXPECT_EQ(r.sections[0].name, "BOOK a");
    EXPECT_EQ(r.sections[0].header.number, 2u);
    ASSERT_EQ(r.sections[0].lines.size(), 2u);
    EXPECT_EQ(r.sections[0].lines[0].bytes, "TITLE=\"x\"\r"); // the CR stays part of the line
    EXPECT_EQ(r.sections[0].lines[1].bytes, "\r");            // the blank line before the next header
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
    // The last section stops at the first byte of the [eof] line. [BOOK lost] below it is never
    // read, which is why there are three sections and not four.
    EXPECT_EQ(r.sections[2].end, r.eof->offset);
}

TEST(ServerReader, EndOfFileSpellings)
{
    // The word counts in any case, with blanks around it and without its closing bracket.
    for (const char* line : { "[eof]", "[EOF] text", "[eof", "[Eof]\r", "[ eof ]" })
        EXPECT_TRUE(readAsServer(std::string("[A]\n") + line + "\n[B]\n").eof) << line;
    // The "[" must be the first byte of the line and eof the whole first word, so a blank before
    // it, a longer word or eof as an argument does not end the file.
    for (const char* line : { " [eof]", "[eofx]", "[BOOK eof]", "eof" })
        EXPECT_FALSE(readAsServer(std::string("[A]\n") + line + "\n[B]\n").eof) << line;
}

TEST(ServerReader, BooksTitlesAndPages)
{
    // Page 2 stands before page 1 in the text but comes second in pages, so the order is by
    // number. The mark before the first header is passed over. Quotes and the blanks inside them
    // are taken off the title, and 0xA0 counts as a blank at the end of the author.
    const std::string text
        = "\xEF\xBB\xBF[BOOK Kniha]\r\nPAGES=2    \r\nTITLE=\"  Nazev \"\r\nAUTHOR= Autor \xA0\r\n\r\n"
          "[book KNIHA 2]\r\nb\r\n[BOOK Kniha 1]\r\na\r\n[SCROLL s_1]\r\ntext\r\n";
    const ServerReading r = readAsServer(text);
    const std::vector<ServerBook> books = booksOf(r);
    ASSERT_EQ(books.size(), 1u); // names match without regard to case
    EXPECT_EQ(books[0].title, "Nazev");
    EXPECT_EQ(books[0].author, "Autor");
    EXPECT_EQ(books[0].pagesValue, "2");
    ASSERT_EQ(books[0].pages.size(), 2u);
    EXPECT_EQ(withoutCr(books[0].pages[0].section->lines[0].bytes), "a");
    EXPECT_EQ(withoutCr(books[0].pages[1].section->lines[0].bytes), "b");
    ASSERT_EQ(scrollsOf(r).size(), 1u);
    EXPECT_EQ(scrollsOf(r)[0]->argument(), "s_1");
}

TEST(ServerReader, PiecesSplitLikeTheWhole)
{
    const std::string text = "[A]\r\nabc\n\ndef\r\n[B]\nlast";
    // Each position is tried, both ends included, where one of the pieces is empty; one cut falls
    // between a CR and its LF. Line numbers and offsets must run on from one feed to the next.
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        ServerLineSplitter splitter;
        std::vector<std::string> lines;
        auto keep = [&](const ServerLine& l) {
            lines.push_back(std::to_string(l.number) + "@" + std::to_string(l.offset) + " " + std::string(l.bytes));
        };
        splitter.feed(std::string_view(text).substr(0, cut), keep);
        splitter.feed(std::string_view(text).substr(cut), keep);
        // Hands over "last", which no LF ends.
        splitter.finish(keep);
        EXPECT_EQ(lines,
                  (std::vector<std::string> { "1@0 [A]\r", "2@5 abc", "3@9 ", "4@10 def\r", "5@15 [B]", "6@19 last" }))
            << cut;
    }
}

// ---- the check: one fixture per rule ----

std::vector<Rule> rulesOf(const std::vector<Finding>& findings)
{
    std::vector<Rule> rules;
    for (const Finding& f : findings)
        rules.push_back(f.rule);
    return rules;
}

// No rule may fire on this text: a "[" in mid-line is plain text, and the blanks after PAGES=2 are
// no finding, though a blank after an author is.
const std::string kCleanBook
    = "[BOOK b]\r\nPAGES=2    \r\nTITLE=\"Demo\"\r\nAUTHOR=Anon\r\n\r\n[BOOK b 1]\r\n"
      "Line 1 [x]\r\nLine 2\r\n\r\n[BOOK b 2]\r\nLine 3\r\n\r\n[ITEMDEF i_b]\r\nID=i_book_lg\r\n";

TEST(ServerCheck, OneFixturePerRule)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<Rule> rules;
        std::size_t line; // of the first finding
    };
    // The case at the limit takes one byte off with substr(1), so that with its CR the line has
    // exactly kServerLineLimit bytes and passes.
    const std::string longLine(kServerLineLimit, 'w'); // with its CR one byte too many
    // A bracket that opens the line is a BracketLine, one after blanks a DroppedLine, and an
    // indented line that names a section type an IndentedHeader. The page of nine lines has eight
    // of text and the blank one before the next header, which counts too; its finding carries the
    // line of the page's header. In the title the last byte of "\xC5\xA0" is 0xA0, a blank to the
    // server, so trimming would cut the letter in two.
    const std::vector<Case> cases = {
        { "clean book", kCleanBook, {}, 0 },
        { "clean scroll",
          "[SCROLL SCROLL_0001]\r\n\r\nHi [there]\r\n\r\n\r\n\r\n[ITEMDEF i_pergamen_0001]\r\n",
          {},
          0 },
        { "new file ending in eof", kCleanBook + "\r\n[eof]\r\n", {}, 0 },
        { "bracket at line start", "[BOOK b 1]\r\nfirst\r\n[poznamka] dale\r\nlost\r\n", { Rule::BracketLine }, 3 },
        { "bracket after blanks", "[BOOK b 1]\r\nfirst\r\n\t\xA0[x\r\n", { Rule::DroppedLine }, 3 },
        { "eof inside a page", "[BOOK b 1]\r\n[EOF] konec\r\n\r\n[BOOK older]\r\n", { Rule::EofLine }, 2 },
        { "eof without bracket", "[BOOK b 1]\r\n[eof\r\nmore\r\n", { Rule::EofLine }, 2 },
        { "line too long", "[BOOK b 1]\r\n" + longLine + "\r\n", { Rule::LongLine }, 2 },
        { "line at the limit", "[BOOK b 1]\r\n" + longLine.substr(1) + "\r\n", {}, 0 },
        { "nine lines a page",
          "[BOOK b 1]\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n\r\n[BOOK b 2]\r\nx\r\n",
          { Rule::PageLines },
          1 },
        { "title ends in a blank byte",
          "[BOOK b]\r\nTITLE=\"Kr\xC3\xA1l \xC5\xA0\"\r\nAUTHOR=Anon\r\n",
          { Rule::TrimmedValue },
          2 },
        { "author ends in a blank byte", "[BOOK b]\r\nTITLE=\"x\"\r\nAUTHOR=Anon \r\n", { Rule::TrimmedValue }, 3 },
        { "indented header", "[SCROLL s]\r\ntext\r\n [ITEMDEF i_s]\r\n", { Rule::IndentedHeader }, 3 },
    };
    for (const Case& c : cases) {
        const std::vector<Finding> findings = checkScript(c.text);
        EXPECT_EQ(rulesOf(findings), c.rules) << c.name;
        if (!findings.empty()) {
            EXPECT_EQ(findings[0].line, c.line) << c.name;
            EXPECT_FALSE(findings[0].message.empty());
        }
    }
    EXPECT_EQ(checkScript("[BOOK b 1]\r\n[x]\r\n")[0].kind, FindingKind::Fatal);
    EXPECT_EQ(checkScript("[BOOK b]\r\nAUTHOR=a \r\n")[0].kind, FindingKind::Warning);
}

TEST(ServerCheck, ScrollOverThePacketLimitIsFatal)
{
    // About 49,000 bytes in all: 700 lines of 70 bytes, each far below the line limit, so the
    // packet rule is the only one to fire.
    std::string text = "[SCROLL big]\r\n";
    for (int line = 0; line < 700; ++line)
        text += "Tohle je dlouhy radek textu svitku, ktery se opakuje pořád dokola.\r\n";
    const std::vector<Finding> findings = checkScript(text);
    ASSERT_EQ(rulesOf(findings), std::vector<Rule> { Rule::ScrollPacket });
    EXPECT_EQ(findings[0].line, 1u);
    // Three of these make 12,006 bytes, which still fit a packet, and 4000 bytes a line are few
    // enough to keep LongLine out of the result.
    const std::string worstLine = std::string(4000, '\xFE') + "\r\n"; // bytes of the longest code
    EXPECT_TRUE(checkScript("[SCROLL small]\r\n" + worstLine + worstLine + worstLine).empty());
}

TEST(ServerCheck, PiecesFindWhatTheWholeFinds)
{
    // Three findings are planted: "[x]" taken for a section, a line of 5000 bytes, and an [eof]
    // with text below it.
    const std::string text = kCleanBook + "[BOOK c 1]\r\n[x]\r\n" + std::string(5000, 'a') + "\r\n[eof]\r\nmore\r\n";
    const std::vector<Finding> whole = checkScript(text);
    ASSERT_EQ(whole.size(), 3u);
    // Steps of one byte split every header and break, and even 4096 is less than the long line's
    // 5000 bytes, so that line is spread over several pieces at each step.
    for (std::size_t step : { 1u, 7u, 4096u }) {
        ServerChecker checker;
        for (std::size_t at = 0; at < text.size(); at += step)
            checker.feed(std::string_view(text).substr(at, step));
        const std::vector<Finding> pieces = checker.finish();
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
    // Pages 1 and 2 keep their own findings, while pages 3 to 5 share a third one that gives their
    // number and stands at the first of them. The two bracket lines just fill their limit, so no
    // such finding follows them.
    ASSERT_EQ(rulesOf(findings),
              (std::vector<Rule> { Rule::PageLines, Rule::PageLines, Rule::PageLines, Rule::BracketLine,
                                   Rule::BracketLine }));
    EXPECT_EQ(findings[2].line, 21u); // the third page, the first one left out
    EXPECT_NE(findings[2].message.find("ještě 3×"), std::string::npos) << findings[2].message;
    EXPECT_EQ(findings[2].kind, FindingKind::Warning);
    options.findingsPerRule = 1;
    const std::vector<Finding> fewer = checkScript(text, options);
    // One finding kept and one that counts the rest, for each of the two rules.
    ASSERT_EQ(fewer.size(), 4u);
    EXPECT_EQ(fewer[3].rule, Rule::BracketLine);
    EXPECT_EQ(fewer[3].kind, FindingKind::Fatal); // a counted fatal finding still stops a save
    // The default options leave nothing out here: five pages and two bracket lines.
    EXPECT_EQ(checkScript(text).size(), 7u);
}

// ---- the check against its plainest form ----

/// A random script: paginated books (random settings and line ends, text lines that begin with
/// "[", blanks or "[eof]", lines beyond the server's limit, lone CRs and LFs), scrolls and loose
/// lines, sometimes after a UTF-8 mark.
std::string randomScript(std::mt19937& rng)
{
    // Gives 0 to n - 1, each as likely; n must be above zero, or n - 1 would wrap round. Used as a
    // condition, pick(n) is false once in n times.
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    // "\240" is the byte 0xA0 written in octal, because a hex escape would take the "a" after it
    // for another digit.
    const std::vector<std::string> nasty
        = { "slovo", "[x]", " [y", "\t[BOOK z 3]", "[eof]", "[BOOK q 1]", "\240a", "\r", "\n", "\r\n", "\n\r", "a\rb",
            "", "TITLE=", "Šíp ", "[SCROLL s]", "]", "  ",
            // like the next page's header of book "k", and not quite
            "[BOOK k 9]", "[BOOK k ]", "[BOOK k  7", "[BOOK k \xA0]", "[BOOK k\t3] x", "[BOOK k]", "[BOOK k [eof]",
            "[BOOKk 2]", "[ BOOK k 4]", "[BOOK K 5]", "[BOOK kniha]" };
    // Section types in odd case, near misses such as [BOOKS x] and an unknown type stand side by
    // side. The last two lie on both sides of the limit: with its CR, one has exactly
    // kServerLineLimit bytes and the other one more.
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
            // Up to 399 chunks, two in three a run of at most 29 equal letters, the rest from
            // nasty. Three in four are followed by a CR, so many of the nasty ones land at the
            // start of a line.
            for (std::size_t k = 0, n = pick(400); k < n; ++k) {
                text += pick(3) ? std::string(pick(30), "abc"[pick(3)]) : nasty[pick(nasty.size())];
                text += pick(4) ? "\r" : " ";
                // The "L" at the end keeps a line of blanks from ending in one. With it and the CR
                // the line has kServerLineLimit - 1 to kServerLineLimit + 3 bytes.
                if (pick(50) == 0) // a line around the server's limit, its CR counted
                    text += "\r" + std::string(kServerLineLimit - 3 + pick(5), " L"[pick(2)]) + "L\r";
            }
            // Four times in five the book is called "k", so that the "[BOOK k" pieces in its text
            // resemble its own page headers. Pages have one to ten lines, and the test draws the
            // checker's limit from the same range, so pages fall on both sides of it.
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

// Line, kind, rule and message all go in, so equal strings mean that the findings agree in these
// and in their order.
std::string describe(const std::vector<Finding>& findings)
{
    std::string out;
    for (const Finding& f : findings)
        out += std::to_string(f.line) + " " + std::to_string(static_cast<int>(f.kind)) + " "
            + std::to_string(static_cast<int>(f.rule)) + " " + f.message + "\n";
    return out;
}

TEST(ServerCheck, RandomScriptsInRandomPiecesFindWhatTheLiteralReadingFinds)
{
    std::mt19937 rng(17);
    for (int round = 0; round < 400; ++round) {
        const std::string script = randomScript(rng);
        CheckOptions options;
        options.clientPageLines = std::uniform_int_distribution<std::size_t>(1, 10)(rng);
        options.bookUtf8 = rng() % 2;
        // Two rounds in three keep every finding, as -1 becomes the largest size_t; the others
        // keep one to three a rule, which brings the counting finding into play.
        options.findingsPerRule = rng() % 3 ? static_cast<std::size_t>(-1) : 1 + rng() % 3;
        const std::string expected = describe(referenceCheck(script, options));

        ServerChecker checker(options);
        // A power of two from 1 to 8192, so that some rounds cut inside nearly each line and
        // others feed the script in a few large pieces.
        const std::size_t largest = std::size_t { 1 } << (rng() % 14);
        for (std::size_t at = 0; at < script.size();) {
            // About a quarter of the feeds are empty and must change nothing; at stays where it is
            // then, and the next draw goes on from there.
            const std::size_t size = std::min(script.size() - at, rng() % 4 == 0 ? 0 : 1 + rng() % largest);
            checker.feed(std::string_view(script).substr(at, size));
            at += size;
        }
        // The seed is fixed, so the round number leads back to the same script on the next run.
        ASSERT_EQ(describe(checker.finish()), expected) << "round " << round;
        ASSERT_EQ(describe(checkScript(script, options)), expected) << "round " << round;
    }
}

// ---- safe forms ----

TEST(SafeForms, NeedIsFoundWhereverTheLineFalls)
{
    // The quick scan reads sixteen bytes at a time: lines at the limit, over it, and "[" after
    // blanks or mid-line, at every offset, against a line-by-line reading.
    std::mt19937 rng(5);
    const std::vector<std::string> pieces = { "a", " ", "\t", "\xA0", "[", "]", "\r", "\n", "\r\n", "slovo " };
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int count = static_cast<int>(rng() % 60);
        for (int k = 0; k < count; ++k)
            text += pieces[rng() % pieces.size()];
        // Brings a line close to the limit, with 4093 to 4096 letters before whatever the
        // neighbouring pieces add.
        if (round % 10 == 0)
            text.insert(rng() % (text.size() + 1), std::string(4093 + rng() % 4, 'w'));
        bool expected = false;
        std::size_t start = 0;
        while (start <= text.size()) {
            // Each CR and each LF ends a line here, so a CR LF leaves an empty line between its
            // two bytes, which needs no safe form.
            const std::size_t stop = std::min(text.find_first_of("\r\n", start), text.size());
            const std::string_view line(text.data() + start, stop - start);
            const std::size_t lead = line.find_first_not_of(std::string_view("\t\n\v\f\r \xA0", 7));
            // The line is measured without its end, and the one byte taken off the limit is the CR
            // that the server counts. A line of blanks alone has no lead and needs nothing.
            expected = expected || line.size() > kServerLineLimit - 1
                || (lead != std::string_view::npos && line[lead] == '[');
            start = stop + 1;
        }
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
    // Changes are given as brackets, then breaks. In "ab " with 4094 letters the space itself
    // becomes the CR, so the text keeps its 4097 bytes. In the last case the cut after 4094
    // letters puts "[q]" at a line start, so the bracket has to be judged after the cut: one
    // bracket and one break. The "]" after "text" closes nothing and stays.
    const std::vector<Case> cases = {
        { "nothing to do", "a [b]\r\nc", "a [b]\r\nc", {} },
        { "leading bracket", "[pozn.] text ]\r\n  [eof\r[x", "(pozn.) text ]\r\n  (eof\r(x", { 3, 0 } },
        { "long word cut", std::string(5000, 'x'), std::string(4094, 'x') + "\r" + std::string(906, 'x'), { 0, 1 } },
        { "long paragraph broken at its last space", "ab " + w4094, "ab\r" + w4094, { 0, 1 } },
        { "cut piece starting with a bracket", w4094 + "[q]", w4094 + "\r(q)", { 1, 1 } },
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        const SafeFormChanges changes = makeTextSafe(text, "\r", false);
        EXPECT_EQ(text, c.fixed) << c.name;
        EXPECT_EQ(changes.brackets, c.changes.brackets) << c.name;
        EXPECT_EQ(changes.breaks, c.changes.breaks) << c.name;
    }
    // UTF-8: never cut inside a character.
    std::string czech;
    while (czech.size() < 5000)
        czech += "\xC5\x99"; // ř
    makeTextSafe(czech, "\n", true);
    const std::size_t cut = czech.find('\n');
    ASSERT_NE(cut, std::string::npos);
    // Each letter has two bytes, so a break at an odd place would lie inside one.
    EXPECT_EQ(cut % 2, 0u);
    EXPECT_LE(cut + 1, kServerLineLimit);
}

TEST(SafeForms, FixedBookHasNoFatalFindingAndKeepsTheRest)
{
    // A generated book holding every kind at once: bracket words the wrap puts at line starts, an
    // "[eof" word, a blank-then-bracket line and a word too long for the server.
    std::mt19937 rng(11);
    // The last word is two literals because the "e" of "ert" would otherwise be read as part of
    // the hex escape.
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
    // Every 97th word, from the first on, ends its paragraph, and the next one begins with a tab
    // and a bracket, which gives DroppedLine its lines.
    for (int i = 0; i < 3000; ++i) {
        source += words[std::uniform_int_distribution<std::size_t>(0, words.size() - 1)(rng)];
        source += i % 97 == 0 ? "\r\n\t[odsazeno]\r\n" : " ";
    }
    source += "end";
    std::string wrapped = source;
    // The wrap decides where lines start, and by that which of the bracket words in mid-paragraph
    // come to lead a line.
    wrapTextInPlace(wrapped, 110, TextWidthMeasurer());
    const PageSettings settings { 8, "b", "T", "A" };
    const std::string before = strankovani(wrapped, settings, "", nullptr, LineEnds::CrLf);
    const std::vector<Rule> found = rulesOf(checkScript(before));
    // Proves that the four kinds are there beforehand; otherwise finding nothing fatal after
    // makeTextSafe would mean little.
    for (const Rule rule : { Rule::BracketLine, Rule::EofLine, Rule::DroppedLine, Rule::LongLine })
        EXPECT_NE(std::find(found.begin(), found.end(), rule), found.end()) << static_cast<int>(rule);

    // makeTextSafe works on the string itself, so the comparison at the end needs this copy.
    const std::string wrappedBefore = wrapped;
    ASSERT_TRUE(makeTextSafe(wrapped, "\r", false).any());
    const std::string after = strankovani(wrapped, settings, "", nullptr, LineEnds::CrLf);
    // Only fatal findings are ruled out; warnings may remain.
    EXPECT_FALSE(hasFatal(checkScript(after)));
    // Otherwise unchanged: only brackets became round ones, and breaks were added.
    std::string a = wrappedBefore, b = wrapped;
    // A cut adds a break or turns a space into one, so breaks and spaces are dropped from both
    // texts, and round and square brackets are folded into one form. What is left must be equal
    // byte for byte, so no letter was lost, added or moved.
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
