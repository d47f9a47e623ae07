/*
 * Runs the command line on a small script file in a temporary folder and compares exit status,
 * messages and bytes. The tests write the file, change it with book or scroll and --add-to, then
 * read it back directly or through list and extract. Expected contents come from the program's own
 * output, and later runs build on the file that earlier ones left, so their order matters. Status
 * 2 marks a refused request, 1 a missing file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "cli/cli.h"
#include "cli_support.h"
#include "compile/script_content.h"

// Adding over old definitions, listing a file's books and scrolls, and taking a text back out.

namespace qm {
namespace {

// ASSERT_TRUE returns from this helper only, so after a failed open the calling test still runs
// on. Without the Text flag, line ends reach the file exactly as given.
void writeFile(const QString& path, const std::string& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

/// A book script made by the command line itself.
std::string bookScript(const std::string& text, std::vector<std::string> options = {})
{
    std::vector<std::string> args = { "book", "--script", "Kniha_A", "--title", "Titul", "--lines", "2" };
    args.insert(args.end(), options.begin(), options.end());
    const CliRun r = run(args, text);
    // ASSERT macros need a void function, hence EXPECT here; a failed run still returns its
    // output.
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
}

class EditFiles : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Built from dir, so dir must stay declared above it: members are initialised in order of
    // declaration.
    std::string path = QDir(dir.path()).filePath("knihy.scp").toStdString();
    QString file() const { return QString::fromStdString(path); }
};

TEST_F(EditFiles, AddRefusesOldDefinitionsUnlessToldWhatToDo)
{
    const std::string other = "[BOOK Jina]\r\nPAGES=1\r\n\r\n[BOOK Jina 1]\r\ntext\r\n\r\n[eof]\r\n";
    const std::string former = "// hlava\r\n" + bookScript("Stary text knihy.") + "\r\n" + other;
    writeFile(file(), former);
    const std::string newer = bookScript("Novy text knihy.");

    // Names match whatever their case: kniha_a collides with Kniha_A, and the messages keep the
    // file's spelling.
    CliRun r = run({ "book", "--script", "kniha_a", "--title", "Titul", "--lines", "2", "--add-to", path },
                   "Novy text knihy.");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(path + ":2: [BOOK Kniha_A]"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(path + ":7: [BOOK Kniha_A 1]"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(":10: [ITEMDEF i_Kniha_A]"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("už obsahuje „Kniha_A“"), std::string::npos) << r.err;
    EXPECT_EQ(readFile(file()), former);

    r = run({ "book", "--script", "Kniha_A", "--title", "Titul", "--lines", "2", "--add-to", path, "--replace" },
            "Novy text knihy.");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string replaced = readFile(file());
    // The old header, page and ITEMDEF go together with the blank line after them; the leading
    // comment and the book Jina stay.
    EXPECT_EQ(replaced, addedFileContent(newer, "// hlava\r\n" + other));
    EXPECT_EQ(replaced.find("Stary"), std::string::npos);

    r = run(
        { "book", "--script", "Kniha_A", "--title", "Titul", "--lines", "2", "--add-to", path, "--keep-duplicates" },
        "Treti text knihy.");
    ASSERT_EQ(r.status, 0) << r.err;
    // Starts from the file the replacing run left, so the earlier Kniha_A stays beside the new
    // one.
    EXPECT_EQ(readFile(file()), addedFileContent(bookScript("Treti text knihy."), replaced));

    r = run({ "book", "--add-to", QDir(dir.path()).filePath("chybi.scp").toStdString() }, "Text knihy.");
    EXPECT_EQ(r.status, 1);
}

TEST_F(EditFiles, ReplaceAndKeepGoOnlyWithAddTo)
{
    writeFile(file(), "");
    // The first two lack --add-to; the third has it but asks for both ways of treating duplicates
    // at once.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>> {
             { "book", "--replace" },
             { "scroll", "--keep-duplicates", "--output", path },
             { "book", "--add-to", path, "--replace", "--keep-duplicates" },
         }) {
        const CliRun r = run(args, "Text knihy.");
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_EQ(readFile(file()), "");
    }
}

TEST_F(EditFiles, ListShowsBooksAndScrollsInUtf8)
{
    writeFile(file(), "");
    ASSERT_EQ(run({ "scroll", "--number", "0007", "--add-to", path }, "Svitek").status, 0);
    ASSERT_EQ(run({ "book", "--script", "Kniha_B", "--title", "Žluťoučký kůň", "--author", "Pěl", "--lines", "1",
                    "--add-to", path },
                  "jedna\ndva\ntri")
                  .status,
              0);
    const CliRun r = run({ "list", path });
    ASSERT_EQ(r.status, 0) << r.err;
    // Fields are kind, name, pages, title and author. One line a page turns three lines into 3
    // pages; a scroll shows - for pages and keeps the tabs around its empty title and author.
    EXPECT_EQ(r.out,
              "book\tKniha_B\t3\tŽluťoučký kůň\tPěl\n"
              "scroll\tSCROLL_0007\t-\t\t\n");
    EXPECT_EQ(run({ "list" }).status, 2);
    EXPECT_EQ(run({ "list", QDir(dir.path()).filePath("chybi.scp").toStdString() }).status, 1);
}

TEST_F(EditFiles, ExtractGivesTheTextThatFormatsToTheSameScript)
{
    const std::string source = "Příliš žluťoučký kůň úpěl ďábelské ódy, dlouhé a dlouhé věty o ničem.\n\n"
                               "Druhý odstavec.";
    writeFile(file(), "");
    ASSERT_EQ(run({ "book", "--script", "Kniha_A", "--lines", "3", "--add-to", path }, source).status, 0);
    ASSERT_EQ(run({ "scroll", "--number", "12", "--add-to", path }, "Řádek svitku\nDruhý").status, 0);

    CliRun r = run({ "extract", path, "KNIHA_a" });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "Příliš žluťoučký kůň úpěl ďábelské ódy, dlouhé a dlouhé věty o ničem.\r\n\r\nDruhý odstavec.\r\n");
    // The extracted text has CRLF and a closing line break that source lacks, so the round trip is
    // judged by the scripts both produce.
    EXPECT_EQ(run({ "book", "--script", "Kniha_A", "--lines", "3" }, r.out).out,
              run({ "book", "--script", "Kniha_A", "--lines", "3" }, source).out);

    r = run({ "extract", "--output-encoding", "windows-1250", path, "scroll_12" });
    ASSERT_EQ(r.status, 0) << r.err;
    // The letters d and e are written as \x64\x65 because a hex escape takes in every hex digit
    // after it: \xE1de would be one oversized escape.
    EXPECT_EQ(r.out, "\xD8\xE1\x64\x65k svitku\r\nDruh\xFD\r\n");

    r = run({ "extract", path, "Kniha_C" });
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("Kniha_C"), std::string::npos);
    EXPECT_TRUE(r.out.empty());
    EXPECT_EQ(run({ "extract", path }).status, 2);
    EXPECT_EQ(run({ "extract", "--output-encoding", "latin-1", path, "Kniha_A" }).status, 2);
    EXPECT_EQ(run({ "extract", QDir(dir.path()).filePath("chybi.scp").toStdString(), "Kniha_A" }).status, 1);
}

} // namespace
} // namespace qm
