/*
 * Checks through run() how the command line program reports problems in generated scripts and in
 * script files. A text with a fatal finding is refused with status 2 before any destination is
 * written, while --fix replaces its square brackets and lets it through. The check command returns
 * 3 for a fatal finding, 1 for a missing file and 0 when there are only warnings. Repeated
 * findings are cut to ten of a kind plus a line with the count. Each test that needs files keeps
 * them in its own temporary folder.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "cli_support.h"

namespace qm {
namespace {

// Makes the parent folders, then writes the bytes as they are, with no line end conversion. The
// assertion can end only this function, so a test continues even when its file could not be
// written.
void writeFile(const QString& path, const std::string& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

const std::string kRisky = "Ahoj [poznamka] a\n\n[eof] konec a dalsi text\n";

TEST(CliServerCheck, FatalFindingWritesNothing)
{
    QTemporaryDir dir;
    const QString target = QDir(dir.path()).filePath("books.scp");
    writeFile(target, "[BOOK old]\r\n[eof]\r\n");
    const QString output = QDir(dir.path()).filePath("out.scp");
    // An empty list means standard output. Each destination gets the same text, so the refusal
    // must not depend on where the script would go.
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
    // The file given to --add-to must still hold its old bytes, and the other two paths must not
    // exist after all the runs.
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
    EXPECT_TRUE(fixed.err.empty()) << fixed.err;
    EXPECT_NE(fixed.out.find("\r\n(poznamka)\r\n"), std::string::npos);
    EXPECT_NE(fixed.out.find("\r\n(eof)\r\n"), std::string::npos);
    // The same text with round brackets from the start gives the same script.
    std::string round = kRisky;
    // Both kinds of bracket take one byte, so the pages must break in the same places and the two
    // scripts must be equal.
    for (char& c : round)
        c = c == '[' ? '(' : c == ']' ? ')' : c;
    EXPECT_EQ(run({ "book", "--width", "40" }, round).out, fixed.out);

    const CliRun scroll = run({ "scroll", "--fix" }, "text\n  [x] lost\n" + std::string(5000, 'w'));
    ASSERT_EQ(scroll.status, 0) << scroll.err;
    EXPECT_NE(scroll.out.find("\r\n  (x) lost\r\n"), std::string::npos);
    EXPECT_EQ(run({ "check", "-" }).status, 1); // no such file
}

TEST(CliServerCheck, WarningsDoNotBlock)
{
    const CliRun r
        = run({ "book", "--lines", "8", "--author", "Anon " }, std::string(20, 'a') + "\nb\nc\nd\ne\nf\ng\nh\ni\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.out.empty());
    EXPECT_NE(r.err.find("-:4: varování: "), std::string::npos) << r.err; // the author's trailing blank
    EXPECT_NE(r.err.find("-:6: varování: "), std::string::npos) << r.err; // page 1 arrives with 9 lines

    // A fault on every page of a long book: ten of them and a count of the rest.
    std::string pages;
    // Eight lines fill a page, so these 320 lines give 40 pages: ten findings, then one line for
    // the remaining 30.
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
    writeFile(root + "/ok.scp", "[BOOK a]\r\nTITLE=\"x\"\r\n\r\n[BOOK a 1]\r\ntext\r\n[eof]\r\n");
    writeFile(root + "/sub/deeper/BAD.SCP", "[BOOK b 1]\nline\n[eof]\n[BOOK c 1]\n");
    writeFile(root + "/sub/notes.txt", "[eof]\n[x]\n");
    writeFile(root + "/warn.scp", "[BOOK w]\nAUTHOR=a \n");

    CliRun r = run({ "check", (root + "/ok.scp").toStdString() });
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.empty());

    r = run({ "check", root.toStdString() });
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.out.find("/sub/deeper/BAD.SCP:3: chyba: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("/warn.scp:2: varování: "), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("notes.txt"), std::string::npos);

    // The warning alone would give 0; the missing second file raises the status to 1.
    r = run({ "check", (root + "/warn.scp").toStdString(), (root + "/missing.scp").toStdString() });
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(r.err.empty());
    EXPECT_EQ(run({ "check" }).status, 2);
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
    // Each of the 30 pages has one warning, so 10 are printed and 20 are counted.
    for (int page = 1; page <= 30; ++page) // nine lines a page: a warning each
        pages += "[BOOK b " + std::to_string(page) + "]\n1\n2\n3\n4\n5\n6\n7\n8\n9\n";
    std::string brackets;
    for (int line = 0; line < 1000; ++line)
        brackets += "[notreal\n";
    // The limit applies to each kind of finding separately, so the one fatal line after 30
    // warnings is printed in full: 10 warnings, their count and the fatal one make 12 lines. The
    // last case takes 90 bytes, ten lines of nine bytes, and so stays just below the point where a
    // count appears.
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
        EXPECT_EQ(static_cast<std::size_t>(std::count(r.out.begin(), r.out.end(), '\n')), c.printed)
            << c.name << r.out;
        // Only cases that expect a count are searched; a null pointer must not be passed to
        // find().
        if (c.counted) {
            EXPECT_NE(r.out.find(c.counted), std::string::npos) << c.name << r.out;
        }
    }
}

} // namespace
} // namespace qm
