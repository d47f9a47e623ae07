/*
 * Checks the preview command from end to end: the text it prints, the notes and refusals it puts
 * on standard error, and the PNG it draws. Before each test the fixture writes the same script
 * bytes into a fresh temporary folder, and the test points the command at that file. Most runs go
 * through run() inside the test process, where a picture needs setPictureDrawer called first. The
 * last two tests also start the built program, which has to find its drawing code by itself.
 * Pictures are judged by reading the PNG back and comparing sizes, a few pixels or whole images.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "cli/picture/draw_picture.h"
#include "cli_support.h"
#include "paint/preview_painter.h"

namespace qm {
namespace {

// A hand-made book: page 2 is cut by a text line the server takes for a section header, page 3
// by a "[" after blanks; the title and the last page hold Windows-1250 letters.
const std::string kScript = "[BOOK b_ruka]\r\n"
                            "PAGES=4\r\n"
                            "TITLE=\"P\xF8\xED"
                            "b\xECh\"\r\n"
                            "AUTHOR=Kronik\xE1\xF8\r\n"
                            "\r\n"
                            "[BOOK b_ruka 1]\r\n"
                            "Prvni radek\r\n"
                            "druhy radek\r\n"
                            "\r\n"
                            "[BOOK b_ruka 2]\r\n"
                            "Pred poznamkou\r\n"
                            "[poznamka autora]\r\n"
                            "tohle hrac neuvidi\r\n"
                            "\r\n"
                            "[BOOK b_ruka 3]\r\n"
                            "Zacatek\r\n"
                            "   [odsazena zavorka]\r\n"
                            "ztraceno\r\n"
                            "\r\n"
                            "[BOOK b_ruka 4]\r\n"
                            "\x8Alo to \x9Ale\r\n"
                            "\r\n"
                            "[SCROLL SCROLL_0001]\r\n"
                            "\r\n"
                            "Vyhl\xE1\x9Aka\r\n"
                            "konec\r\n"
                            "\r\n"
                            "[eof]\r\n";

// A fixture object is built for each test, so no test sees pictures or scripts another one left
// behind.
class CliPreview : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so a missing folder is not
        // reported as a wrong preview.
        ASSERT_TRUE(dir.isValid());
        QFile file(QString::fromStdString(path()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is opened without the Text flag, so the CR LF pairs and Windows-1250 bytes
        // reach the disk unchanged. The QFile going out of scope closes it and flushes the bytes
        // before the body reads them.
        file.write(kScript.data(), static_cast<qint64>(kScript.size()));
    }
    std::string path() const { return QDir(dir.path()).filePath("knihy.scp").toStdString(); }
    std::string picture(const char* name) const { return QDir(dir.path()).filePath(name).toStdString(); }

    // Deletes the folder with everything in it when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(CliPreview, PrintsThePagesAsTheServerSendsThem)
{
    // The name is in capitals while the script has b_ruka: the lookup must ignore case.
    const CliRun r = run({ "preview", path(), "B_RUKA" });
    ASSERT_EQ(r.status, 0) << r.err;
    // Page 1 ends with an empty line because the blank line before the next header belongs to the
    // page; pages 2 and 3 have none, as their cut comes earlier. Output is UTF-8: the byte 8A in
    // the script comes out as C5 A0.
    EXPECT_EQ(r.out,
              "Strana 1/4\nPrvni radek\ndruhy radek\n\n"
              "Strana 2/4\nPred poznamkou\n"
              "Strana 3/4\nZacatek\n"
              "Strana 4/4\n\xC5\xA0lo to \xC5\xA1le\n\n");
    // What the player loses is said on the side, with the line that cuts each page.
    EXPECT_NE(r.err.find("Strana 2: řádek 12 „[poznamka autora]“"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Strana 3: řádek 17 „   [odsazena zavorka]“"), std::string::npos) << r.err;
    // Three lines are lost on either cut page, counting the bracket line itself and the closing
    // blank: 12 to 14 on page 2, 17 to 19 on page 3.
    EXPECT_NE(r.err.find("nedostane 3 ř."), std::string::npos) << r.err;
}

TEST_F(CliPreview, OnePageAScrollAndNames)
{
    const CliRun page = run({ "preview", path(), "b_ruka", "--page", "2" });
    ASSERT_EQ(page.status, 0) << page.err;
    EXPECT_EQ(page.out, "Strana 2/4\nPred poznamkou\n");

    const CliRun scroll = run({ "preview", path(), "scroll_0001" });
    ASSERT_EQ(scroll.status, 0) << scroll.err;
    // A scroll gets no page heading, and the blank line straight after its header is kept as text.
    EXPECT_EQ(scroll.out, "\nVyhl\xC3\xA1\xC5\xA1ka\nkonec\n\n");

    const CliRun missing = run({ "preview", path(), "b_jina" });
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(missing.out.empty());
    EXPECT_NE(missing.err.find("„b_jina“"), std::string::npos) << missing.err;
    // The names offered keep the file's spelling, and the book appears once despite its five
    // sections.
    EXPECT_NE(missing.err.find("b_ruka, SCROLL_0001"), std::string::npos) << missing.err;

    struct Refused {
        std::vector<std::string> args;
        int status;
    };
    // Status 2 answers a request that cannot be met, such as page 0 or 5 of a book with pages 1 to
    // 4, or a page of a scroll; status 1 answers a script that is not there. Nothing may reach
    // standard output in either case.
    for (const Refused& c : std::vector<Refused> {
             { { "preview", path() }, 2 },
             { { "preview", path(), "b_ruka", "--page", "5" }, 2 },
             { { "preview", path(), "b_ruka", "--page", "0" }, 2 },
             { { "preview", path(), "scroll_0001", "--page", "1" }, 2 },
             { { "preview", path(), "b_ruka", "--encoding", "latin2" }, 2 },
             { { "preview", path(), "b_ruka", "--colour" }, 2 },
             { { "preview", picture("none.scp"), "b_ruka" }, 1 },
         }) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.back() << r.err;
        EXPECT_TRUE(r.out.empty()) << c.args.back();
    }
}

TEST_F(CliPreview, NamesSomeOfAFileWithMany)
{
    std::string many;
    // Each book has a page section but no main one, and must still be listed.
    for (int i = 0; i < 25; ++i)
        many += "[BOOK b" + std::to_string(i) + " 1]\r\nx\r\n";
    const std::string file = picture("many.scp");
    QFile out(QString::fromStdString(file));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(many.data(), static_cast<qint64>(many.size()));
    // The QFile stays in scope during the run, so it must be closed here for the buffered bytes to
    // be on disk.
    out.close();
    const CliRun r = run({ "preview", file, "b_jina" });
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("jsou tu: b0, b1, "), std::string::npos) << r.err;
    // Of the names b0 to b24 the first twenty are shown, b0 to b19, then an ellipsis.
    EXPECT_NE(r.err.find(", b19, …"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("b20"), std::string::npos) << r.err;
}

TEST_F(CliPreview, DrawsTheSpreadOffscreen)
{
    cli::setPictureDrawer(&cli::drawPicture); // in-process: the program would load it as a module
    const CliRun first = run({ "preview", path(), "b_ruka", "--png", picture("obalka.png") });
    ASSERT_EQ(first.status, 0) << first.err;
    const CliRun cut = run({ "preview", path(), "b_ruka", "--page", "3", "--png", picture("rez.png") });
    ASSERT_EQ(cut.status, 0) << cut.err;
    // Drawing does not replace the text: the chosen page is still printed.
    EXPECT_EQ(cut.out, "Strana 3/4\nZacatek\n");

    const QImage cover(QString::fromStdString(picture("obalka.png")));
    const QImage pages(QString::fromStdString(picture("rez.png")));
    // A PNG that failed to load has size 0 by 0, so these stop the test before pixels are read
    // from it.
    ASSERT_EQ(cover.size(), kSpreadSize);
    ASSERT_EQ(pages.size(), kSpreadSize);
    // Parchment in the middle of the right page, dark leather at the corner of the cover.
    const QColor paper = pages.pixelColor(kSpreadSize.width() * 3 / 4, 150);
    EXPECT_GT(paper.lightness(), 170) << paper.name().toStdString();
    EXPECT_LT(pages.pixelColor(4, 4).lightness(), 90);
    EXPECT_NE(cover, pages) << "another spread, another picture";

    const CliRun scroll = run({ "preview", path(), "scroll_0001", "--png", picture("svitek.png") });
    ASSERT_EQ(scroll.status, 0) << scroll.err;
    EXPECT_FALSE(QImage(QString::fromStdString(picture("svitek.png"))).isNull());

    // A picture that cannot be written is refused before a page is printed, not after all of them.
    for (const std::string& where : { picture("no/such/folder/x.png"), picture("") }) {
        const CliRun unwritable = run({ "preview", path(), "b_ruka", "--png", where });
        EXPECT_EQ(unwritable.status, 1) << where;
        EXPECT_EQ(unwritable.out, "") << where;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(unwritable.err.rfind("quillmark-cli: ", 0), 0u) << unwritable.err;
        EXPECT_EQ(std::count(unwritable.err.begin(), unwritable.err.end(), '\n'), 1) << unwritable.err;
    }
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(picture("no")))) << "nothing made on the way";
}

// The picture's own words (here the lines a cut page loses) follow the language of the messages,
// both in-process and in the module the program loads; nothing else in the picture changes.
TEST_F(CliPreview, DrawsItsWordsInTheLanguageOfTheMessages)
{
    cli::setPictureDrawer(&cli::drawPicture);
    // The lambda returns an image, and ASSERT macros need a void function, hence EXPECT; a failed
    // run is recorded and the test goes on.
    const auto drawIn = [&](Language language, const char* spread, const char* name) {
        const CliRun r = run({ "preview", path(), "b_ruka", "--page", spread, "--png", picture(name) }, "", language);
        EXPECT_EQ(r.status, 0) << r.err;
        return QImage(QString::fromStdString(picture(name)));
    };
    const QImage czechCut = drawIn(Language::Czech, "3", "cs.png");
    const QImage englishCut = drawIn(Language::English, "3", "en.png");
    const QImage czechCover = drawIn(Language::Czech, "1", "cs1.png");
    const QImage englishCover = drawIn(Language::English, "1", "en1.png");
    // A null image would differ from a good one, and the next check would pass without comparing
    // two drawings.
    ASSERT_FALSE(czechCut.isNull());
    EXPECT_NE(czechCut, englishCut) << "the lost lines were drawn in Czech under English messages";
    EXPECT_EQ(czechCover, englishCover) << "a spread without words changed with the language";

    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL and LC_MESSAGES outrank LANG, so both must go before LANG=C can select English.
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    cli.setProcessEnvironment(env);
    cli.start(QStringLiteral(QUILLMARK_CLI),
              { QStringLiteral("preview"), QString::fromStdString(path()), QStringLiteral("b_ruka"),
                QStringLiteral("--page"), QStringLiteral("3"), QStringLiteral("--png"),
                QString::fromStdString(picture("modul-en.png")) });
    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    // Compares the module's picture pixel by pixel with the in-process English one, so the two
    // ways of drawing may not drift apart.
    EXPECT_EQ(QImage(QString::fromStdString(picture("modul-en.png"))), englishCut);
}

// The drawer set by other tests lives in the test process and does not reach this child.
TEST_F(CliPreview, TheProgramDrawsThroughItsModule)
{
    QProcess cli;
    cli.start(QStringLiteral(QUILLMARK_CLI),
              { QStringLiteral("preview"), QString::fromStdString(path()), QStringLiteral("b_ruka"),
                QStringLiteral("--png"), QString::fromStdString(picture("modul.png")) });
    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    // Also fails when no picture was written, since an unreadable file loads as an empty image.
    EXPECT_EQ(QImage(QString::fromStdString(picture("modul.png"))).size(), kSpreadSize);
}

} // namespace
} // namespace qm
