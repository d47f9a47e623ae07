#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "cli_support.h"
#include "text/font_file_maker.h"

namespace qm {
namespace {

/// A game folder whose Unicode font makes "a" 20 px wide and "b" 5 px (x offset 0, width - 1); fonts.mul
/// plain.
class CliClientFonts : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        write("unifont1.mul", test::makeUnicodeFontFile({ { u'a', 0, 0, 19, 2, {} }, { u'b', 0, 0, 4, 2, {} } }));
        write("fonts.mul", test::makeAsciiFontsFile(10, test::plainAsciiGlyph));
    }
    void write(const char* name, const std::string& bytes)
    {
        QFile file(QDir(dir.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    std::string folder() const { return dir.path().toStdString(); }
    std::string scriptFile(const std::string& script)
    {
        write("b.scp", script);
        return QDir(dir.path()).filePath("b.scp").toStdString();
    }

    QTemporaryDir dir;
};

TEST_F(CliClientFonts, TheWrapTheCheckAndThePreviewMeasureInThePlayersFont)
{
    // 147 px a line in the player's font: seven "a" (140 px), the word split after them; the rest,
    // a space and "bbb" make 83 px. The built-in font would put all ten on one line.
    const std::vector<std::string> book
        = { "book", "--target", "sphere-x", "--script", "b", "--lines", "8", "--client-fonts", folder() };
    const CliRun r = run(book, "aaaaaaaaaa bbb");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("[BOOK b 1]\naaaaaaa\naaa bbb\n"), std::string::npos) << r.out;

    // A line of eight "a" is 160 px: the check joins it in this font, not in the built-in one.
    const std::string file = scriptFile("[BOOK b]\nPAGES=1\nTITLE=t\nAUTHOR=a\n\n[BOOK b 1]\naaaaaaaa\nb\n");
    const CliRun builtIn = run({ "check", "--target", "sphere-x", file });
    EXPECT_EQ(builtIn.status, 0) << builtIn.out;
    EXPECT_TRUE(builtIn.out.empty()) << builtIn.out;
    const CliRun players = run({ "check", "--target", "sphere-x", "--client-fonts", folder(), file });
    EXPECT_NE(players.out.find("160"), std::string::npos) << players.out;

    // The preview lays the page out as that client does: "aaaaaaa" then "ab" (the join, re-wrapped).
    const CliRun shown = run({ "preview", file, "b", "--target", "sphere-x", "--client-fonts", folder() });
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.out, "Strana 1/1 *\naaaaaaa\nab\n");
}

TEST_F(CliClientFonts, ABrokenFontIsRefusedNamingItsFile)
{
    write("unifont1.mul", "this is a text file, not a font");
    const CliRun r = run({ "book", "--target", "sphere-x", "--client-fonts", folder() }, "Once upon a time.");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find("unifont1.mul"), std::string::npos) << r.err;
    const CliRun missing = run({ "check", "--target", "sphere-x", "--client-fonts", folder() + "/nowhere", "x.scp" });
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("--client-fonts"), std::string::npos) << missing.err;
}

} // namespace
} // namespace qm
