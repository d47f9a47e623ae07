#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cctype>
#include <cstdio>

#include "cli/cli.h"
#include "cli_support.h"

namespace qm {
namespace {

std::string lines(std::initializer_list<std::string> each)
{
    std::string text;
    for (const std::string& line : each)
        text += line + "\r\n";
    return text;
}

const std::string kSep(63, '/');

TEST(Cli, BookWorkedExampleByteForByte)
{
    const CliRun r = run({ "book", "--lines", "2", "--script", "b_demo", "--title", "Demo", "--author", "Anon" },
                      "Line 1\nLine 2\r\nLine 3\rLine 4\nLine 5");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              lines({ "[BOOK b_demo]", "PAGES=3    ", "TITLE=\"Demo\"", "AUTHOR=Anon", "", "[BOOK b_demo 1]", "Line 1",
                      "Line 2", "", "[BOOK b_demo 2]", "Line 3", "Line 4", "", "[BOOK b_demo 3]", "Line 5", "",
                      "[ITEMDEF i_b_demo]", "ID=i_book_lg", "", "CATEGORY=Knihy", "SUBSECTION=Numenor Knihy",
                      "DESCRIPTION=Kralove Numeronu (orig)", "", "ON=@Create", "MORE1=b_demo", "", kSep, kSep }));
    EXPECT_TRUE(r.err.empty());
}

TEST(Cli, BookOptionsReachTheItemBlock)
{
    const CliRun r = run({ "book", "--width", "$6E", "--look", "i_book_sm", "--more1", "m1", "--dclick", "--row",
                        "color=", "--row", "k=v", "--category", "C" },
                      "abc");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("[ITEMDEF i_Kniha_001_kestrin]\r\nID=i_book_sm\r\n\r\nCATEGORY=C\r\n"), std::string::npos);
    EXPECT_NE(r.out.find("MORE1=m1\r\n\r\nON=@userDCLICK\r\ncolor=\r\nk=v\r\n" + kSep), std::string::npos);
}

TEST(Cli, ScrollScript)
{
    const CliRun r = run({ "scroll", "--number", "7", "--row", "a=b" }, "Hello");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("[SCROLL SCROLL_7]\r\n\r\nHello\r\n\r\n\r\n\r\n[ITEMDEF i_pergamen_7]\r\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("src.scroll(scroll_7)\r\na=b\r\n" + kSep), std::string::npos);
}

TEST(Cli, RefusalsAndUsageErrors)
{
    struct Case {
        std::vector<std::string> args;
        std::string input;
        int status;
        std::string errStart;
    };
    const std::vector<Case> cases = {
        { { "book", "--width", "0" }, "some text", 2, "nejsou nastaveny hodnoty pro formatovani" },
        { { "book", "--lines", "0" }, "some text", 2, "nejsou nastaveny hodnoty pro formatovani" },
        { { "book" }, "\n", 2, "Neni vlozen zadny text k formatovani\n" },
        { { "scroll" }, "ab", 2, "Neni vlozen zadny text k formatovani !!" },
        { { "book", "--width", "abc" }, "some text", 2, "quillmark-cli: --width" },
        { { "book", "--bogus" }, "some text", 2, "quillmark-cli: unknown option" },
        { { "scroll", "--title", "x" }, "some text", 2, "quillmark-cli: --title is a book option" },
        { { "frobnicate" }, "", 2, "quillmark-cli: unknown command" },
        { { "book", "/nonexistent/source.txt" }, "", 1, "quillmark-cli: cannot read /nonexistent/source.txt" },
    };
    for (const Case& c : cases) {
        const CliRun r = run(c.args, c.input);
        EXPECT_EQ(r.status, c.status) << c.args[0] << " " << c.errStart;
        EXPECT_EQ(r.err.rfind(c.errStart, 0), 0u) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    std::vector<std::string> tooMany = { "book" };
    for (int i = 0; i < 14; ++i)
        tooMany.insert(tooMany.end(), { "--row", "r" });
    EXPECT_EQ(run(tooMany, "some text").status, 2);
}

TEST(Cli, VersionIsOneLineOnStandardOutput)
{
    const CliRun r = run({ "--version" });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    ASSERT_EQ(r.out.rfind("quillmark-cli ", 0), 0u) << r.out;
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(r.out[14]))) << r.out;
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
}

TEST(Cli, Encodings)
{
    // UTF-8 with a byte-order mark: the mark is dropped and the text becomes Windows-1250.
    CliRun r = run({ "scroll" }, "\xEF\xBB\xBF\xC4\x8D\x61\xC3\xA8\xE4\xB8\xAD"); // č a è 中
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("\r\n\xE8" "ae?\r\n"), std::string::npos);
    // Invalid UTF-8 is read as Windows-1250 as it stands.
    r = run({ "scroll" }, "\xE8\xF8\xE9");
    EXPECT_NE(r.out.find("\r\n\xE8\xF8\xE9\r\n"), std::string::npos);
    // Forced Windows-1250 keeps bytes that happen to be valid UTF-8.
    r = run({ "scroll", "--input-encoding", "windows-1250" }, "\xC4\x8D!");
    EXPECT_NE(r.out.find("\r\n\xC4\x8D!\r\n"), std::string::npos);
    // UTF-8 output and stripped diacritics, arguments included.
    r = run({ "scroll", "--output-encoding", "utf-8", "--category", "Kn\xC3\xAD\xC5\xBE" "ky" }, "\xC5\x98\xC3\xAD\x6A\x65n");
    EXPECT_NE(r.out.find("\r\n\xC5\x98\xC3\xAD" "jen\r\n"), std::string::npos);
    EXPECT_NE(r.out.find("CATEGORY=Kn\xC3\xAD\xC5\xBE" "ky\r\n"), std::string::npos);
    r = run({ "scroll", "--ascii", "--category", "Kn\xC3\xAD\xC5\xBE" "ky" }, "\xC5\x98\xC3\xAD\x6A\x65n");
    EXPECT_NE(r.out.find("\r\nRijen\r\n"), std::string::npos);
    EXPECT_NE(r.out.find("CATEGORY=Knizky\r\n"), std::string::npos);
}

TEST(Cli, ScriptFiles)
{
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath("books.scp").toStdString();
    const std::string output = QDir(dir.path()).filePath("out.scp").toStdString();

    CliRun r = run({ "scroll", "--new", path }, "First");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.empty());
    const std::string created = readFile(QString::fromStdString(path));
    EXPECT_EQ(created.substr(created.size() - 7), "[eof]\r\n");

    r = run({ "scroll", "--new", path }, "Second");
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(r.err.empty());
    EXPECT_EQ(readFile(QString::fromStdString(path)), created); // refused: the file stays

    r = run({ "scroll", "--add-to", path }, "Newer");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string added = readFile(QString::fromStdString(path));
    EXPECT_EQ(added.rfind("[SCROLL SCROLL_0001]\r\n\r\nNewer", 0), 0u);
    EXPECT_NE(added.find("\r\nFirst\r\n"), std::string::npos);

    r = run({ "scroll", "--new", path, "--force" }, "Replaced");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readFile(QString::fromStdString(path)).find("First"), std::string::npos);

    r = run({ "scroll", "--add-to", QDir(dir.path()).filePath("absent.scp").toStdString() }, "Text");
    EXPECT_EQ(r.status, 1);

    r = run({ "book", "--output", output }, "Some text");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(readFile(QString::fromStdString(output)).rfind("[BOOK Kniha_001_kestrin]\r\n", 0), 0u);
}

} // namespace
} // namespace qm
