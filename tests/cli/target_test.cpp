#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "cli_support.h"

namespace qm {
namespace {

const std::string kSep(63, '/');

// A Czech scroll for today's client: Windows-1252, č -> c and so on, LF line ends, no blank line of
// the script's own (the server sends each as a line of the scroll), the trigger that opens it. Checked by hand: P r
// í(ED) l i š(9A) space ž(9E) l u ť->t o u č->c k ý(FD).
TEST(CliSphereX, ScrollByteForByte)
{
    const CliRun r = run({ "scroll", "--target", "sphere-x", "--number", "0042", "--description", "Řád" },
                         "Příliš žluťoučký kůň\r\núpěl ďábelské ódy 中");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "[SCROLL SCROLL_0042]\n"
              "Pr\xEDli\x9A \x9Elutou"
              "ck\xFD kun\n"
              "\xFApel d\xE1"
              "belsk\xE9 \xF3"
              "dy ?\n"
              "[ITEMDEF i_pergamen_0042]\nid=i_scroll_blank\ntype=t_normal\n\n"
              "CATEGORY=Knihy\nSUBSECTION=Gondorske svitky\nDESCRIPTION=R\xE1"
              "d\n\n"
              "ON=@DClick\nSRC.SCROLL scroll_0042\nRETURN 1\n"
                  + kSep + "\n" + kSep + "\n");
    // The one character Windows-1252 lacks is told.
    EXPECT_NE(r.err.find("(celkem 1, první z nich „中“)"), std::string::npos) << r.err;
}

// A book for today's client: UTF-8 pages and title, page sections one after the other. Widths of the
// client's font: "Kůň" is 8 + 6 + 6 = 20 px, a space 8 px, "úpěl" 6 + 6 + 6 + 3 = 21 px, and "中文",
// which the font has no glyphs for, nothing; with 30 px a line the second line holds "úpěl 中文".
TEST(CliSphereX, BookByteForByte)
{
    const CliRun r = run({ "book", "--target", "sphere-x", "--width", "30", "--lines", "2", "--script", "b_k",
                           "--title", "Kůň", "--author", "Šárka." },
                         "Kůň úpěl 中文");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "[BOOK b_k]\nPAGES=1     \nTITLE=\"Kůň\"\nAUTHOR=Šárka.\n\n"
              "[BOOK b_k 1]\nKůň\núpěl 中文\n"
              "[ITEMDEF i_b_k]\nID=i_book_lg\n\nCATEGORY=Knihy\nSUBSECTION=Numenor Knihy\n"
              "DESCRIPTION=Kralove Numeronu (orig)\n\nON=@Create\nMORE1=b_k\n\n"
                  + kSep + "\n" + kSep + "\n");
}

TEST(CliSphereX, DefaultTargetIsTheOldOutput)
{
    for (const char* command : { "book", "scroll" }) {
        const CliRun plain = run({ command }, "Příliš žluťoučký kůň úpěl ďábelské ódy.");
        const CliRun named = run({ command, "--target", "sphere-055" }, "Příliš žluťoučký kůň úpěl ďábelské ódy.");
        ASSERT_EQ(plain.status, 0);
        EXPECT_EQ(named.out, plain.out) << command;
        EXPECT_NE(plain.out.find("\r\n"), std::string::npos);
    }
}

TEST(CliSphereX, OptionsAreChecked)
{
    CliRun r = run({ "book", "--target", "sphere-y" }, "abc", Language::English);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("unknown target \"sphere-y\""), std::string::npos);
    r = run({ "book", "--target", "sphere-x", "--output-encoding", "utf-8" }, "abc", Language::English);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--output-encoding goes with --target sphere-055"), std::string::npos);
}

// --ascii strips every text, the Unicode ones too; Windows-1250 input is read as such.
TEST(CliSphereX, AsciiAndWindows1250Input)
{
    CliRun r = run({ "book", "--target", "sphere-x", "--ascii", "--title", "Kůň" }, "è中 ř");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("TITLE=\"Kun\"\n"), std::string::npos);
    EXPECT_NE(r.out.find(" 1]\ne中 r\n"), std::string::npos);
    r = run({ "book", "--target", "sphere-x", "--input-encoding", "windows-1250" }, "\xE8\xF8\xE9");
    EXPECT_NE(r.out.find(" 1]\nčřé\n"), std::string::npos);
    // Forced UTF-8: a malformed byte becomes "?", every other character stays.
    r = run({ "book", "--target", "sphere-x", "--input-encoding", "utf-8" }, "中\xFFè");
    EXPECT_NE(r.out.find(" 1]\n中?è\n"), std::string::npos) << r.out;
}

struct FileCase {
    const char* name;
    std::vector<std::string> options;
    std::string expectedStart;
    bool crlf;
};

// --new and --add-to write the target's bytes and line ends; --output-encoding utf-8 reaches them.
TEST(CliSphereX, ScriptFilesInEachForm)
{
    const std::vector<FileCase> cases = {
        { "default", {}, "[BOOK Kniha_001_kestrin]\r\nPAGES=1     \r\nTITLE=\"\x8E\"", true },
        { "utf8", { "--output-encoding", "utf-8" }, "[BOOK Kniha_001_kestrin]\r\nPAGES=1     \r\nTITLE=\"Ž\"", true },
        { "sphere-x", { "--target", "sphere-x" }, "[BOOK Kniha_001_kestrin]\nPAGES=1     \nTITLE=\"Ž\"", false },
    };
    for (const FileCase& c : cases) {
        QTemporaryDir dir;
        const std::string fresh = QDir(dir.path()).filePath("new.scp").toStdString();
        std::vector<std::string> args = { "book", "--title", "Ž", "--new", fresh };
        args.insert(args.end(), c.options.begin(), c.options.end());
        CliRun r = run(args, "abc");
        ASSERT_EQ(r.status, 0) << c.name << r.err;
        const std::string written = readFile(QString::fromStdString(fresh));
        EXPECT_TRUE(written.starts_with(c.expectedStart)) << c.name << ": " << written;
        EXPECT_EQ(written.find('\r') != std::string::npos, c.crlf) << c.name;

        args = { "book", "--title", "Ž", "--add-to", fresh, "--keep-duplicates" };
        args.insert(args.end(), c.options.begin(), c.options.end());
        r = run(args, "def");
        ASSERT_EQ(r.status, 0) << c.name << r.err;
        const std::string added = readFile(QString::fromStdString(fresh));
        EXPECT_TRUE(added.starts_with(c.expectedStart)) << c.name;
        // The file's end stays as it was: no empty line grows below [eof].
        EXPECT_TRUE(added.ends_with(c.crlf ? "\r\n[eof]\r\n" : "\n[eof]\n")) << c.name;
        if (!c.crlf) {
            EXPECT_EQ(added.find('\r'), std::string::npos);
        }
    }
}

TEST(CliSphereX, CheckReadsBookTextsAsTheTargetDoes)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("b.scp");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[BOOK b]\nAUTHOR=K\xC5\xAF\xC5\x88 \xC5\xA0\n"); // Kůň Š, unquoted: the server trims it
    file.close();
    CliRun r = run({ "check", "--target", "sphere-x", path.toStdString() });
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("znakem „Š“"), std::string::npos) << r.out;
    r = run({ "check", path.toStdString() });
    EXPECT_NE(r.out.find("bajtem 0xA0"), std::string::npos) << r.out;
    EXPECT_EQ(run({ "check", "--target" }).status, 2);
}

} // namespace
} // namespace qm
