#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <random>

#include "cli_support.h"

// `list`, `extract` and `preview` read a file's texts as the client will, and `extract` gives back the
// text that makes the same book again, the author's line breaks kept.

namespace qm {
namespace {

class CliDecode : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& bytes)
    {
        const std::string path = QDir(dir.path()).filePath(QString::fromStdString(name)).toStdString();
        std::FILE* file = std::fopen(path.c_str(), "wb");
        EXPECT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        return path;
    }
    /// The script `args` make of `text` (standard output), checked to be made.
    static std::string made(const std::vector<std::string>& args, const std::string& text)
    {
        const CliRun r = run(args, text);
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }

    QTemporaryDir dir;
};

// ---- the client's letters ----------------------------------------------------------------------

struct DecodeCase {
    const char* name;
    std::vector<std::string> made; ///< the command that makes the file's script
    std::string text;
    std::vector<std::string> options; ///< for list, extract and preview
    std::string title;                ///< as `list` shows it
    std::string shown;                ///< the text's first line as `preview` prints it
};

class ClientLetters : public CliDecode, public ::testing::WithParamInterface<DecodeCase> { };

TEST_P(ClientLetters, ListExtractAndPreviewShowWhatThePlayerSees)
{
    const DecodeCase& c = GetParam();
    const std::string path = write("f.scp", made(c.made, c.text));
    const bool book = c.made[0] == "book";
    const std::string name = book ? "b_vez" : "SCROLL_0001";

    std::vector<std::string> args = { "list", path };
    args.insert(args.end(), c.options.begin(), c.options.end());
    CliRun r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, book ? "book\tb_vez\t1\t" + c.title + "\tAutor\n" : "scroll\tSCROLL_0001\t-\t\t\n");

    args = { "preview", path, name };
    args.insert(args.end(), c.options.begin(), c.options.end());
    r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    // The old layout's empty line after the page is sent too.
    const bool sphereX = c.made.size() > 2 && c.made[2] == "sphere-x";
    if (book)
        EXPECT_EQ(r.out, "Strana 1/1\n" + c.shown + "\n" + (sphereX ? "" : "\n"));
    else // the old layout's empty line after the scroll's header is sent too; Sphere X has none
        EXPECT_TRUE(r.out.starts_with((sphereX ? "" : "\n") + c.shown + "\n")) << r.out;

    args = { "extract", path, name };
    args.insert(args.end(), c.options.begin(), c.options.end());
    r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.shown + "\r\n");
}

const std::vector<std::string> kSphereXBook
    = { "book", "--target", "sphere-x", "--script", "b_vez", "--title", "Věž a řeka", "--author", "Autor" };
const std::vector<std::string> kOldBook
    = { "book", "--script", "b_vez", "--title", "Věž a řeka", "--author", "Autor", "--lines", "8" };

INSTANTIATE_TEST_SUITE_P(
    Files, ClientLetters,
    ::testing::Values(
        // A UTF-8 book of today's server is taken for one without being named.
        DecodeCase { "SphereXBookFound", kSphereXBook, "Kůň", {}, "Věž a řeka", "Kůň" },
        DecodeCase { "SphereXBookNamed", kSphereXBook, "Kůň", { "--target", "sphere-x" }, "Věž a řeka", "Kůň" },
        // Read for the old client, the same bytes are what a Czech Windows showed: letters apart.
        DecodeCase { "SphereXBookForTheOldClient",
                     kSphereXBook,
                     "Kůň",
                     { "--target", "sphere-055" },
                     "VÄ›Ĺľ a Ĺ™eka",
                     "KĹŻĹ\xC2\x88" },
        DecodeCase { "OldBook", kOldBook, "Kůň", {}, "Věž a řeka", "Kůň" },
        DecodeCase { "OldBookNamed", kOldBook, "Kůň", { "--target", "sphere-055" }, "Věž a řeka", "Kůň" },
        // A scroll of today's server: Windows-1252, found by its item's ON=@DClick.
        DecodeCase { "SphereXScrollFound", { "scroll", "--target", "sphere-x" }, "à ñ Œ ¿", {}, "", "à ñ Œ ¿" },
        DecodeCase { "SphereXScrollNamed",
                     { "scroll", "--target", "sphere-x" },
                     "à ñ Œ ¿",
                     { "--target", "sphere-x" },
                     "",
                     "à ñ Œ ¿" },
        DecodeCase { "OldScroll", { "scroll" }, "Řádek", {}, "", "Řádek" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliDecode, ABookLineThatIsNotUtf8KeepsTheOldClient)
{
    // One page in UTF-8, one in Windows-1250: the file was not written for today's client.
    const std::string path = write(
        "smes.scp",
        "[BOOK b]\nPAGES=2\nTITLE=\"\xC5\xBE\"\nAUTHOR=a\n\n[BOOK b 1]\n\xC5\xBE\n\n[BOOK b 2]\n\x9E\n\n[eof]\n");
    const CliRun r = run({ "list", path });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "book\tb\t2\tĹľ\ta\n");
    // Forced to UTF-8, the byte that is none shows as today's client shows it: as nothing.
    const CliRun x = run({ "preview", path, "b", "--page", "2", "--target", "sphere-x" });
    ASSERT_EQ(x.status, 0) << x.err;
    EXPECT_EQ(x.out, "Strana 2/2\n");
}

TEST_F(CliDecode, NewOptionsRefuseBadValues)
{
    const std::string path = write("k.scp", made(kOldBook, "Text"));
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>> {
             { "list", path, "--target", "sphere-56" },
             { "list", path, "--target" },
             { "extract", path, "b_vez", "--target", "x" },
             { "extract", path, "b_vez", "--width", "0" },
             { "extract", path, "b_vez", "--width", "sto" },
             { "preview", path, "b_vez", "--target", "utf-8" },
         }) {
        const CliRun r = run(args);
        EXPECT_EQ(r.status, 2) << args[0] << " " << args.back();
        EXPECT_TRUE(r.out.empty());
    }
}

// ---- the author's line breaks --------------------------------------------------------------------

TEST_F(CliDecode, APoemComesBackAsAPoem)
{
    const std::string poem = "Na horách sníh,\n   v údolí déšť,\n\nkdo jde, ten jde\na nese zvěst.\n";
    for (const char* target : { "sphere-055", "sphere-x" }) {
        const std::vector<std::string> book = { "book", "--target", target, "--script", "b_basen", "--lines", "3" };
        const std::string path = write(std::string(target) + ".scp", made(book, poem));
        const CliRun r = run({ "extract", path, "b_basen" });
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "Na horách sníh,\r\n   v údolí déšť,\r\n\r\nkdo jde, ten jde\r\na nese zvěst.\r\n") << target;
    }
}

TEST_F(CliDecode, TheWidthTellsTheWrapsBreaksFromTheAuthors)
{
    // "aa bb" / "cc" at 30 px: "cc" would have fitted at 110 px, so there the break is the author's.
    const std::string path = write("w.scp", made({ "book", "--script", "b_w", "--width", "30" }, "aa bb cc"));
    const CliRun narrow = run({ "extract", path, "b_w", "--width", "30" });
    ASSERT_EQ(narrow.status, 0) << narrow.err;
    EXPECT_EQ(narrow.out, "aa bb cc\r\n");
    const CliRun wide = run({ "extract", path, "b_w" });
    ASSERT_EQ(wide.status, 0) << wide.err;
    EXPECT_EQ(wide.out, "aa bb\r\ncc\r\n");
}

/// A random text as authors write them: Czech words, some too long for a line, runs of blanks,
/// verse with short and indented lines, paragraphs, a last line with or without its break.
std::string randomText(std::mt19937& random)
{
    static const std::vector<std::string> letters
        = { "a", "e", "k", "n", "o", "s", "t", "W", "m", ",", ".", "&", "\t", "č", "ř", "ž", "ů", "á", "Ť", "€", "中" };
    auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    std::string text;
    const int paragraphs = 1 + below(5);
    for (int p = 0; p < paragraphs; ++p) {
        if (p > 0)
            text += below(3) == 0 ? "\n\n\n" : "\n\n";
        const bool verse = below(2) == 0;
        const int words = 1 + below(30);
        for (int w = 0; w < words; ++w) {
            if (w > 0)
                text += verse && below(4) == 0 ? "\n" : below(10) == 0 ? "   " : " ";
            if (verse && below(6) == 0)
                text.append(1 + below(3), ' ');
            const int length = below(12) == 0 ? 20 + below(30) : 1 + below(8);
            for (int i = 0; i < length; ++i)
                text += letters[static_cast<std::size_t>(below(static_cast<int>(letters.size())))];
        }
    }
    return "Zde " + text + (below(2) ? "\n" : "");
}

TEST_F(CliDecode, BookExtractBookGivesTheSameScript)
{
    std::mt19937 random(161226);
    for (int round = 0; round < 120; ++round) {
        const std::string target = round % 2 ? "sphere-x" : "sphere-055";
        // Today's client keeps no line wider than 147 of its pixels.
        const std::string width = std::to_string(std::uniform_int_distribution<int>(30, round % 2 ? 147 : 200)(random));
        const std::string lines = std::to_string(std::uniform_int_distribution<int>(1, 8)(random));
        const std::vector<std::string> book
            = { "book", "--target", target, "--width", width, "--lines", lines, "--script", "b_r" };
        const std::string text = randomText(random);
        const std::string script = made(book, text);
        const std::string path = write("r.scp", script);
        // Found without being named, as the client reads it.
        const CliRun r = run({ "extract", path, "b_r", "--width", width });
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_TRUE(r.out.ends_with("\r\n"));
        ASSERT_EQ(made(book, r.out), script) << "round " << round << ", " << target << "\n" << text;
    }
}

} // namespace
} // namespace qm
