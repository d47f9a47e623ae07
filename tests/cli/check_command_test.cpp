/*
 * Runs the command line program through run() and checks its exit status and both output streams
 * when a script holds something the server would misread. Commands that build a script from text
 * are expected to refuse a fatal finding with status 2 and write nothing, or to mend it under
 * --fix. Commands that read script files report one with status 3. A missing file gives 1, and
 * warnings alone leave the status at 0. Tests that need files write them into their own temporary
 * folder, and one test reads generated scripts back with readAsServer() to compare them with the
 * input text. Messages are matched in Czech unless a run asks for English.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "cli_support.h"
#include "server/server_reader.h"

namespace qm {
namespace {

// Creates missing parent folders first, so a test can name a nested path directly. The file is
// opened without text mode, so CR, LF and NUL reach the disk unchanged, and it is closed on
// return, before the command under test reads it. A failed ASSERT_TRUE leaves only this helper;
// the calling test goes on.
void writeFile(const QString& path, const std::string& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Each bracketed word is expected to land on a script line of its own at width 40. That is where
// the server would take it for a section header.
const std::string kRisky = "Ahoj [poznamka] a\n\n[eof] konec a dalsi text\n";

TEST(CliServerCheck, FatalFindingWritesNothing)
{
    QTemporaryDir dir;
    const QString target = QDir(dir.path()).filePath("books.scp");
    writeFile(target, "[BOOK old]\r\n[eof]\r\n");
    const QString output = QDir(dir.path()).filePath("out.scp");
    // The four destinations are standard output, a plain output file, an existing script to extend
    // and a new script. The refusal must come before any of them is touched.
    for (const std::vector<std::string>& where : { std::vector<std::string> {},
                                                   { "--output", output.toStdString() },
                                                   { "--add-to", target.toStdString() },
                                                   { "--new", QDir(dir.path()).filePath("new.scp").toStdString() } }) {
        std::vector<std::string> args = { "book", "--width", "40" };
        args.insert(args.end(), where.begin(), where.end());
        const CliRun r = run(args, kRisky);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_TRUE(r.out.empty());
        EXPECT_NE(r.err.find(":8: chyba: "), std::string::npos) << r.err;  // the "[poznamka]" line
        EXPECT_NE(r.err.find(":11: chyba: "), std::string::npos) << r.err; // the "[eof]" line
    }
    // Checked after the loop, so one comparison covers all four runs: the existing script keeps
    // its exact bytes and neither new file has appeared.
    EXPECT_EQ(readFile(target), "[BOOK old]\r\n[eof]\r\n");
    EXPECT_FALSE(QFile::exists(output));
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath("new.scp")));

    const CliRun scroll = run({ "scroll" }, "text\n  [x] lost\n");
    EXPECT_EQ(scroll.status, 2);
    EXPECT_NE(scroll.err.find("-:4: chyba: "), std::string::npos) << scroll.err;
}

TEST(CliServerCheck, FixMakesTheScriptSafeAndKeepsTheRest)
{
    const CliRun fixed = run({ "book", "--width", "40", "--fix" }, kRisky);
    ASSERT_EQ(fixed.status, 0) << fixed.err;
    // A mended text leaves nothing to report, so even the warnings stream must be empty.
    EXPECT_TRUE(fixed.err.empty()) << fixed.err;
    EXPECT_NE(fixed.out.find("\r\n(poznamka)\r\n"), std::string::npos);
    EXPECT_NE(fixed.out.find("\r\n(eof)\r\n"), std::string::npos);
    // The same text with round brackets from the start gives the same script.
    std::string round = kRisky;
    // Swapping brackets by hand and getting identical output shows that --fix changes nothing else
    // and does not move the line breaks.
    for (char& c : round)
        c = c == '[' ? '(' : c == ']' ? ')' : c;
    EXPECT_EQ(run({ "book", "--width", "40" }, round).out, fixed.out);

    // The run of 5000 letters is longer than the 4098-byte line that another test here expects the
    // reading commands to reject, so --fix has to cope with an overlong line as well as with the
    // brackets.
    const CliRun scroll = run({ "scroll", "--fix" }, "text\n  [x] lost\n" + std::string(5000, 'w'));
    ASSERT_EQ(scroll.status, 0) << scroll.err;
    EXPECT_NE(scroll.out.find("\r\n  (x) lost\r\n"), std::string::npos);
    // For check, "-" is an ordinary file name and not standard input, so it ends with the status
    // for a missing file.
    EXPECT_EQ(run({ "check", "-" }).status, 1); // no such file
}

TEST(CliServerCheck, WarningsDoNotBlock)
{
    // The input has ten lines, so with eight to a page the first page takes the run of 20 letters
    // and b to h. Single letters cannot wrap, so the ninth line the client gets must come from the
    // long run.
    const CliRun r
        = run({ "book", "--lines", "8", "--author", "Anon " }, std::string(20, 'a') + "\nb\nc\nd\ne\nf\ng\nh\ni\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.out.empty());
    // The author's trailing blank is kept in quotes, where the server does not trim it.
    EXPECT_EQ(r.err.find("-:4: "), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("\r\nAUTHOR=\"Anon \"\r\n"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("-:6: varování: "), std::string::npos) << r.err; // page 1 arrives with 9 lines

    // A fault on every page of a long book: ten of them and a count of the rest.
    std::string pages;
    // 320 lines at eight a page make 40 pages. Ten findings are printed and one line counts the
    // other 30, which gives the 11 line ends expected below.
    for (int line = 0; line < 8 * 40; ++line)
        pages += "radek\n";
    const CliRun many = run({ "book", "--lines", "8" }, pages);
    EXPECT_EQ(many.status, 0);
    EXPECT_EQ(std::count(many.err.begin(), many.err.end(), '\n'), 11) << many.err;
    EXPECT_NE(many.err.find("opakuje ještě 30×"), std::string::npos) << many.err;
}

TEST(CliServerCheck, CheckFilesAndFolders)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    // Each file plays one part: ok.scp has no findings, BAD.SCP loses a section placed after its
    // "[eof]", and warn.scp has only a trailing 0xA0 byte. BAD.SCP also needs the folder walk to
    // go down two levels and to match the extension in any case. notes.txt would be fatal if it
    // were read, so its absence from the output proves that the walk filters by extension.
    writeFile(root + "/ok.scp", "[BOOK a]\r\nTITLE=\"x\"\r\n\r\n[BOOK a 1]\r\ntext\r\n[eof]\r\n");
    writeFile(root + "/sub/deeper/BAD.SCP", "[BOOK b 1]\nline\n[eof]\n[BOOK c 1]\n");
    writeFile(root + "/sub/notes.txt", "[eof]\n[x]\n");
    writeFile(root + "/warn.scp", "[BOOK w]\nAUTHOR=a\xA0\n");

    CliRun r = run({ "check", (root + "/ok.scp").toStdString() });
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.empty());

    // One fatal finding decides the status for the whole folder, yet the warning from the other
    // file is still printed.
    r = run({ "check", root.toStdString() });
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.out.find("/sub/deeper/BAD.SCP:3: chyba: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("/warn.scp:2: varování: "), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("notes.txt"), std::string::npos);

    // A missing file gives status 1 although the other file has only a warning, which alone would
    // give 0. Below, check with no path at all is a usage error, status 2.
    r = run({ "check", (root + "/warn.scp").toStdString(), (root + "/missing.scp").toStdString() });
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(r.err.empty());
    EXPECT_EQ(run({ "check" }).status, 2);
}

// A finding says how to mend what the command read: a script made from a text has --fix (and the
// window its "Fix" button), a file checked as it is has neither, so it is told what to take out.
TEST(CliServerCheck, AFindingOffersOnlyWhatTheCommandHas)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("odd.scp");
    using namespace std::string_literals;
    writeFile(path, "[BOOK a]\nTITLE=\"x\"\n\n[BOOK a 1]\nbell\x07here\nnul\0here\n"s);
    const CliRun check = run({ "check", path.toStdString() }, "", Language::English);
    EXPECT_EQ(check.status, 3);
    EXPECT_NE(check.out.find(":6: error: The line holds a NUL byte: the server skips the whole file and every "
                             "script file loaded after it. Fix: remove the byte from the file."),
              std::string::npos)
        << check.out;
    EXPECT_NE(check.out.find(":5: warning: The line holds the control character 0x07, which the client leaves out. "
                             "Fix: remove it from the file."),
              std::string::npos)
        << check.out;
    EXPECT_EQ(check.out.find("--fix"), std::string::npos) << check.out;

    // The same two bytes coming from a text: now the advice must name --fix, because this command
    // has that option.
    const CliRun book = run({ "book" }, "bell\x07here and nul\0here\n"s, Language::English);
    EXPECT_EQ(book.status, 2);
    EXPECT_NE(book.err.find("(the --fix option, the \"Fix\" button)"), std::string::npos) << book.err;
}

// Book and scroll text never becomes server script: a text line the server would read as a header,
// whatever it names, is refused on both targets; --fix gives it round brackets.
TEST(CliServerCheck, TextLinesNeverBecomeSections)
{
    QTemporaryDir dir;
    // The list mixes types with no relation to books, the script's own name qm_inj1, forms of
    // "[eof]", and headers behind blanks or a tab. A check that knew only some types, or looked
    // only at the first column, would let some of them through.
    const std::vector<std::string> headers = {
        "[FUNCTION qm_pwn]", "[ITEMDEF i_x]", "[EVENTS e]",     "[DEFNAME d]",      "[TYPEDEF t]",    "[SPEECH s]",
        "[SCROLL s]",        "[TEMPLATE t]",  "[CHARDEF c]",    "[DIALOG d]",       "[PLEVEL 1]",     "[SPELL 1]",
        "[RESOURCES]",       "[SPHERE]",      "[BOOK qm_inj1]", "[BOOK qm_inj1 2]", "[BOOK other 1]", "[WORLDITEM w]",
        "[COMMENT c]",       "[EOF x]",       "[eof]",          "  [eof]",          "\t[FUNCTION f]"
    };
    for (const char* target : { "sphere-055", "sphere-x" }) {
        for (const std::string& header : headers) {
            // The line after the header would become the body of the injected section if the
            // header were accepted.
            const std::string text = "Uvod knihy.\n" + header + "\nSYSMESSAGE pwned\nPosledni radek.\n";
            const std::string file = QDir(dir.path()).filePath("inj.scp").toStdString();
            for (const bool book : { true, false }) {
                auto argsFor = [&](bool fix) {
                    // The first five entries have fixed positions: command, --target, its value,
                    // --new, its value. The erase further down relies on this, so add new options
                    // after them.
                    std::vector<std::string> args = { book ? "book" : "scroll", "--target", target, "--new", file };
                    if (book)
                        args.insert(args.end(), { "--lines", "8", "--script", "qm_inj1", "--title", "I1" });
                    if (fix)
                        args.push_back("--fix");
                    return args;
                };
                const CliRun refused = run(argsFor(false), text);
                EXPECT_EQ(refused.status, 2) << target << " " << header << "\n" << refused.err;
                EXPECT_NE(refused.err.find("chyba"), std::string::npos) << refused.err;
                // The path is shared by every round. It stays a valid test only because the --fix
                // runs below drop --new and print to standard output, so no round leaves the file
                // behind.
                EXPECT_FALSE(QFile::exists(QString::fromStdString(file))) << target << " " << header;

                std::vector<std::string> args = argsFor(true);
                args.erase(args.begin() + 3, args.begin() + 5); // to standard output
                const CliRun fixed = run(args, text);
                ASSERT_EQ(fixed.status, 0) << target << " " << header << "\n" << fixed.err;
                // Each header has one pair of brackets, so replacing the first of each is enough:
                // "\t[FUNCTION f]" becomes "\t(FUNCTION f)". Leading blanks stay, so the search
                // also proves that the indentation survives.
                std::string safe = header;
                safe[safe.find('[')] = '(';
                safe[safe.find(']')] = ')';
                EXPECT_NE(fixed.out.find(safe), std::string::npos) << fixed.out;
                // Some headers equal ones the book could have itself. The four text lines fit on
                // one page of eight, so the script has no "[BOOK qm_inj1 2]" of its own, and its
                // own "[BOOK qm_inj1]" must open the output with no LF before it.
                EXPECT_EQ(fixed.out.find("\n" + header), std::string::npos) << fixed.out;
            }
        }
    }
}

TEST(CliServerCheck, NulIsFatalAndOtherControlBytesAreWarnings)
{
    for (const char* target : { "sphere-055", "sphere-x" }) {
        // The length is passed because a constructor taking only the pointer would stop at the
        // NUL. The 12 bytes are "Ahoj", the NUL, a blank, "svete" and LF; the next text has 0x01
        // as well, so 13.
        const CliRun nul = run({ "book", "--target", target }, std::string("Ahoj\0 svete\n", 12));
        EXPECT_EQ(nul.status, 2) << nul.err;
        EXPECT_NE(nul.err.find("NUL"), std::string::npos) << nul.err;
        const CliRun fixed = run({ "book", "--target", target, "--fix" }, std::string("Ahoj\0 svete\x01\n", 13));
        ASSERT_EQ(fixed.status, 0) << fixed.err;
        EXPECT_EQ(fixed.out.find('\0'), std::string::npos);
        EXPECT_EQ(fixed.out.find('\x01'), std::string::npos);
        EXPECT_NE(fixed.out.find("Ahoj svete"), std::string::npos) << fixed.out;
        // Without --fix a bell is only warned about, and the script is still written.
        const CliRun control = run({ "scroll", "--target", target }, "Ahoj\x07 svete\n");
        EXPECT_EQ(control.status, 0) << control.err;
        EXPECT_NE(control.err.find("varování"), std::string::npos) << control.err;
    }
}

/// The words of `text`: runs of bytes that are not blanks for the server.
std::vector<std::string> wordsOf(std::string_view text)
{
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        // A plain char may be signed, so the cast keeps bytes from 0x80 up from being passed as
        // negative values.
        if (isServerBlank(static_cast<unsigned char>(c))) {
            // Skipping empty words makes a run of blanks count as one gap: " a  b" gives "a" and
            // "b". The clear() is needed because a moved-from string has no defined content.
            if (!word.empty())
                words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    // A last word with no blank after it has not been stored by the loop.
    if (!word.empty())
        words.push_back(word);
    return words;
}

// Random texts of brackets, blanks and control bytes, through book and scroll on both targets: a
// script is refused, or the server reads in it exactly the script's own sections and every word of the
// text on its pages; with --fix it is never refused.
TEST(CliServerCheck, RandomHostileTextsAreRefusedOrReadExactlyAsWritten)
{
    // Several tokens copy the sections the generated script has itself, for --script qm and for
    // the first scroll, so an accepted one would show up as a duplicate or misplaced name. The
    // token with a NUL needs its length given.
    const std::vector<std::string> tokens = { "slovo",
                                              "kniha",
                                              "a",
                                              "[x]",
                                              "[FUNCTION f]",
                                              "[eof]",
                                              "[BOOK qm 2]",
                                              "[BOOK qm]",
                                              "]",
                                              "[",
                                              "x\x01y",
                                              "\x0B[z]",
                                              std::string("n\0l", 3),
                                              "[ITEMDEF i_qm]",
                                              "[SCROLL SCROLL_0001]",
                                              "\x1F" };
    // The single blank is listed twice to be drawn more often. Gaps with a line end put the next
    // token at the start of a line, some with indentation before it.
    const std::vector<std::string> gaps = { " ", " ", "\n", "  ", "\t", "\n  ", "\n\n", "\n\t" };
    // The fixed seed lets a failing round be repeated by running the test again.
    std::mt19937 rng(23);
    int refused = 0, written = 0;
    for (int round = 0; round < 120; ++round) {
        std::string text = "Zacatek";
        for (int k = 0, n = 1 + static_cast<int>(rng() % 40); k < n; ++k)
            text += gaps[rng() % gaps.size()] + tokens[rng() % tokens.size()];
        const bool book = round % 2 == 0;
        // The remainders run through the four pairs of command and target, 30 rounds each: 0 is a
        // book for sphere-055, 1 a scroll for it, 2 and 3 the same for sphere-x.
        const char* target = round % 4 < 2 ? "sphere-055" : "sphere-x";
        for (const bool fix : { false, true }) {
            std::vector<std::string> args = { book ? "book" : "scroll", "--target", target };
            if (book)
                args.insert(args.end(), { "--script", "qm", "--lines", "4", "--width", "60" });
            if (fix)
                args.push_back("--fix");
            const CliRun r = run(args, text);
            // Only a run without --fix may be refused. With --fix, status 2 falls through to the
            // assertion below and fails the test.
            if (r.status == 2 && !fix) {
                ++refused;
                EXPECT_NE(r.err.find("chyba"), std::string::npos) << r.err;
                continue;
            }
            ASSERT_EQ(r.status, 0) << text << "\n" << r.err;
            ++written;
            const ServerReading reading = readAsServer(r.out);
            EXPECT_EQ(reading.skip, FileSkip::None);
            EXPECT_TRUE(reading.dropped.empty()) << text;
            EXPECT_FALSE(reading.eof) << text;
            std::vector<std::string> names, expected;
            std::string shown;
            for (const ServerSection& section : reading.sections) {
                // The name is recorded before the skips below, so header and item sections count
                // in the order check though their lines are not page text. A page is told from the
                // book's header by the blank in its argument: "qm 1" against "qm".
                names.emplace_back(section.name);
                if (section.type() == "BOOK" && section.argument().find(' ') == std::string_view::npos)
                    continue; // the book's header
                if (section.type() == "ITEMDEF")
                    continue;
                for (const ServerLine& line : section.lines)
                    shown += std::string(withoutCr(line.bytes)) + "\n";
            }
            if (book) {
                expected.push_back("BOOK qm");
                // The number of pages comes from the names read: five names are a header, three
                // pages and an item. So this checks numbering and order, not the page count.
                // Writing page + 2 on the left avoids an unsigned wrap when fewer than two names
                // were read.
                for (std::size_t page = 1; page + 2 <= names.size(); ++page)
                    expected.push_back("BOOK qm " + std::to_string(page));
                expected.push_back("ITEMDEF i_qm");
            } else {
                expected = { "SCROLL SCROLL_0001", "ITEMDEF i_pergamen_0001" };
            }
            EXPECT_EQ(names, expected) << text;
            // Today's client's wrap splits a word wider than a line: there the letters must match.
            const bool splits = book && std::string_view(target) == "sphere-x";
            // Joining the words without blanks hides where a word was split: "slo" and "vo" give
            // the same letters as "slovo".
            const auto letters = [](std::string_view t) {
                std::string all;
                for (const std::string& word : wordsOf(t))
                    all += word;
                return all;
            };
            if (!fix) {
                if (splits)
                    EXPECT_EQ(letters(shown), letters(text)) << text << "\n" << r.out;
                else
                    EXPECT_EQ(wordsOf(shown), wordsOf(text)) << text << "\n" << r.out;
            } else {
                std::string safe = text;
                // Control bytes are removed from the expectation too, so "x\x01y" counts as one
                // word "xy" and a lone 0x1F as none. Only counts are compared afterwards, because
                // --fix changes brackets but not their number.
                std::erase_if(safe,
                              [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n'; });
                if (splits)
                    EXPECT_EQ(letters(shown).size(), letters(safe).size()) << text << "\n" << r.out;
                else
                    EXPECT_EQ(wordsOf(shown).size(), wordsOf(safe).size()) << text << "\n" << r.out;
            }
        }
    }
    // These guard against a test that proves nothing. The 120 runs with --fix are all written, so
    // more than 120 means that some text also passed without it; more than 20 refusals means the
    // hostile tokens really took effect.
    EXPECT_GT(refused, 20);
    EXPECT_GT(written, 120);
}

TEST(CliServerCheck, FilesStayWithinWhatTheServerLoads)
{
    QTemporaryDir dir;
    const QString big = QDir(dir.path()).filePath("big.scp");
    // A script file of comment lines just under the limit: one more book pushes it past 5,000,000 bytes.
    std::string bytes;
    // Every line is 100 bytes, so the loop stops at 4,997,000 and leaves 3000 bytes free. The 600
    // words of six bytes each need 3600 before any header is added.
    while (bytes.size() < kServerFileLimit - 3000)
        bytes += "// " + std::string(95, 'c') + "\r\n";
    writeFile(big, bytes);
    std::string text;
    for (int k = 0; k < 600; ++k)
        text += "slovo ";
    const CliRun refused = run({ "book", "--add-to", big.toStdString() }, text);
    EXPECT_EQ(refused.status, 2) << refused.err;
    EXPECT_NE(refused.err.find("nového souboru"), std::string::npos) << refused.err;
    EXPECT_EQ(readFile(big), bytes);
    // The same file still takes a short book, so the refusal above depended on the size of the
    // addition. This run changes the file and must stay after the byte comparison.
    EXPECT_EQ(run({ "book", "--add-to", big.toStdString() }, "kratka kniha").status, 0);

    CliRun check = run({ "check", big.toStdString() });
    EXPECT_EQ(check.status, 0) << check.out;
    // The letters and the CR LF add up to one byte more than the limit.
    writeFile(big, std::string(kServerFileLimit + 1 - 2, 'x') + "\r\n");
    check = run({ "check", big.toStdString() });
    EXPECT_EQ(check.status, 3);
    EXPECT_NE(check.out.find(":1: chyba: "), std::string::npos) << check.out;
}

// Script files the way the server's stock script pack writes them: comments, blank lines, every kind of
// section, books by hand, "[eof]" with blank lines and a second "[eof]" below. Nothing there is lost.
TEST(CliServerCheck, StockStyleScriptsHaveNoFatalFinding)
{
    QTemporaryDir dir;
    std::mt19937 rng(3);
    // "{n}" is replaced by a number so that names differ. "Hello [GM]" has brackets inside a line,
    // which must not be taken for a header.
    const std::vector<std::string> sections = {
        "[ITEMDEF i_sword_{n}]\nDEFNAME=i_sword_{n}\nTYPE=t_weapon_sword\t// a blade\nTDATA1=5\nON=@Create\n  "
        "COLOR=0481\n\n",
        "[CHARDEF c_man_{n}]\nNAME=#NAMES_HUMANMALE\nDESC=a man\n\nON=@Create\n\tITEMNEWBIE=i_shirt_plain\n\n",
        "[FUNCTION f_{n}]\nIF (<SRC.ISGM>)\n  SYSMESSAGE Hello [GM]\nENDIF\nRETURN 1\n\n",
        "[DEFNAME names_{n}]\nname_1 \"Alfred\"\nname_2 \"Bob\"\n\n",
        "[TYPEDEF t_thing_{n}]\nON=@DClick\n  SRC.SYSMESSAGE It works.\n\n",
        "[BOOK book_{n}]\nPAGES=2\nTITLE=\"The {n} Tale \"\nAUTHOR=Lord British\n\n[BOOK book_{n} 1]\nOnce "
        "upon a time\n  there lived a king\n\n   (indented verse)\n\n[BOOK book_{n} 2]\nThe end.\n\n",
        "[SPEECH spk_{n}]\nON=*hello*\n  SAY Hi!\n\n",
        "// -----------------------------------------------------------\n// A comment block\n//\n\n",
        "[EVENTS e_{n}]\nON=@Hit\nRETURN 0\n\n[TEMPLATE tm_{n}]\nITEM=i_gold,10\n\n",
    };
    for (int file = 0; file < 12; ++file) {
        std::string text = "//****************************\n// file " + std::to_string(file) + "\n\n";
        for (int k = 0; k < 30; ++k) {
            std::string s = sections[rng() % sections.size()];
            // With 30 sections to a file, file * 100 + k never repeats across files: the last file
            // uses 1100 to 1129.
            const std::string n = std::to_string(file * 100 + k);
            for (std::size_t at; (at = s.find("{n}")) != std::string::npos;)
                s.replace(at, 3, n);
            text += s;
        }
        // Three endings against two kinds of line end repeat every six files, so twelve files
        // cover each pair twice.
        text += file % 3 == 0 ? "[eof]\n\n[eof]\n" : file % 3 == 1 ? "[EOF]\n" : "[eof]\n// the end\n\n";
        std::string ends = text;
        if (file % 2) { // CR LF files too
            ends.clear();
            for (const char c : text)
                ends += c == '\n' ? std::string("\r\n") : std::string(1, c);
        }
        writeFile(QDir(dir.path()).filePath(QString("scripts/sphere_%1.scp").arg(file)), ends);
    }
    const CliRun r = run({ "check", dir.path().toStdString() + "/scripts" });
    // Status 0 still allows warnings, so the next check looks for the word that marks a fatal
    // finding.
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("chyba"), std::string::npos) << r.out;
}

TEST(CliServerCheck, RepeatedFindingsAreCountedAndTheStatusStays)
{
    struct Case {
        const char* name;
        std::string text;
        int status;
        std::size_t printed; // lines on standard output
        const char* counted; // the count of the findings left out
    };
    std::string pages;
    for (int page = 1; page <= 30; ++page) // nine lines a page: a warning each
        pages += "[BOOK b " + std::to_string(page) + "]\n1\n2\n3\n4\n5\n6\n7\n8\n9\n";
    std::string brackets;
    for (int line = 0; line < 1000; ++line)
        brackets += "[notreal\n";
    // Ten findings of a kind are printed, then one line with the count of the rest: 1000 give 11
    // lines and "990×". In the third case the single fatal finding comes after 30 warnings and
    // still gets its own line, 10 + 1 + 1 = 12, and sets status 3. "[notreal" with its LF is nine
    // bytes, so 90 bytes are exactly ten lines and no count follows.
    const std::vector<Case> cases = {
        { "aThousandFatal", brackets, 3, 11, "990×" },
        { "warningsOnly", pages, 0, 11, "20×" },
        { "oneFatalAfterManyWarnings", pages + "[notreal\n", 3, 12, "20×" },
        { "tenOfAKindPrintNoCount", brackets.substr(0, 10 * 9), 3, 10, nullptr },
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const QString file = dir.path() + "/" + c.name + ".scp";
        writeFile(file, c.text);
        const CliRun r = run({ "check", file.toStdString() });
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(static_cast<std::size_t>(std::count(r.out.begin(), r.out.end(), '\n')), c.printed) << c.name << r.out;
        // The null pointer marks the case without a count line and must not reach find().
        if (c.counted) {
            EXPECT_NE(r.out.find(c.counted), std::string::npos) << c.name << r.out;
        }
    }
}

// list, extract and preview read a file as the server does: nothing of a file it skips whole, and no
// book that lone CRs have run into one line.
TEST(CliServerCheck, ListExtractAndPreviewReadAsTheServer)
{
    QTemporaryDir dir;
    // The book is complete and has six lines, so a line appended to it is number 7, as the message
    // for the long line expects.
    const std::string book = "[BOOK a]\r\nPAGES=1\r\nTITLE=\"A\"\r\n\r\n[BOOK a 1]\r\ntext\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason; ///< in the message; empty where the server reads the file
    };
    std::string large = book;
    // The loop runs while the size is at the limit or below, so it ends past it.
    while (large.size() <= kServerFileLimit)
        large += "// " + std::string(95, 'c') + "\r\n";
    const std::vector<Case> cases = {
        { "NUL", book + std::string("x\0y\r\n", 5), "NUL" },
        { "long line", book + std::string(kServerLineLimit + 2, 'w') + "\r\n", "řádek 7 má 4098 bajtů" },
        { "too large", large, "5000000" },
    };
    for (const Case& c : cases) {
        const QString path = QDir(dir.path()).filePath("f.scp");
        writeFile(path, c.bytes);
        for (const std::vector<std::string>& args : { std::vector<std::string> { "list", path.toStdString() },
                                                      { "extract", path.toStdString(), "a" },
                                                      { "preview", path.toStdString(), "a" } }) {
            const CliRun r = run(args);
            EXPECT_EQ(r.status, 3) << c.name << " " << args[0];
            // The book stands intact before the bad bytes, yet none of it may be shown, since the
            // server would load nothing from the file.
            EXPECT_TRUE(r.out.empty()) << c.name << " " << args[0];
            EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.name << " " << args[0] << ": " << r.err;
        }
    }
    // Lines end at LF only: with lone CRs the whole book is its header's one line.
    std::string crOnly = book;
    std::erase(crOnly, '\n');
    const QString path = QDir(dir.path()).filePath("cr.scp");
    writeFile(path, crOnly);
    const CliRun listed = run({ "list", path.toStdString() });
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(listed.out, "book\ta\t0\t\t\n");
    EXPECT_EQ(run({ "preview", path.toStdString(), "a" }).out.find("text"), std::string::npos);
    writeFile(path, book);
    EXPECT_EQ(run({ "list", path.toStdString() }).out, "book\ta\t1\tA\t\n");
}

} // namespace
} // namespace qm
