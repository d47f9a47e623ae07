/*
 * Drives the book creator through its widgets and compares the script, the panels and the form
 * state with what the compile functions give when called directly. The source goes into Memo1,
 * Button3 formats it, and the script appears in Memo2. A run also keeps the source as a backup
 * unless one is already taken, and that flag links formatting, restoring and the confirmation
 * panel. The last tests use a Memo alone, to pin how Windows-1250 bytes and the displayed text
 * correspond.
 */
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>

#include "compile/book.h"
#include "compile/wrap.h"
#include "text/line_breaks.h"
#include "window_fixture.h"

namespace qm::test {
namespace {

/// The book creator ready to format (BookCreatorTest), with the script the compiler makes.
class BookTest : public BookCreatorTest {
protected:
    /// The script the compiler makes of this source with the window's current settings and fields.
    std::string expectedScript(const std::string& source, const ItemFields& fields) const
    {
        const BookSettings& settings = form->state().settings;
        PageSettings page;
        page.linesPerPage = settings.linesPerPage();
        page.scriptName = settings.scriptName();
        page.bookTitle = settings.bookTitle();
        page.author = settings.author();
        const std::string wrapped = wrapText(source, settings.lineWidth(), TextWidthMeasurer());
        // Line ends are normalized last, over the finished script, because the Memo it is compared
        // with gives back CR LF for every break.
        return NormalizeLineBreaks(strankovani(wrapped, page, zahlavi(fields)));
    }

    int page() const { return c<QTabWidget>("book")->currentIndex(); }
};

std::string sampleText(size_t length)
{
    static const std::string words
        = "Byl pozdni vecer, prvni maj. Vecerni maj, byl lasky cas. Hrdliccin zval ku lasce hlas, kde borovy "
          "zavanel haj.\r\n";
    std::string text;
    while (text.size() < length)
        text += words;
    // Cuts to the exact byte count, in mid-word if need be: the sentence is 112 bytes, so 1000
    // bytes are eight whole lines and 104 bytes of a ninth. A length ending between CR and LF,
    // such as 111, would come back from a Memo one byte longer and break comparisons with the
    // source.
    text.resize(length);
    return text;
}

TEST_F(BookTest, FormatPutsTheCompilersScriptIntoScriptPage)
{
    const std::string source = sampleText(1000);
    memo("Memo1")->setText(source);
    click("Button3");
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(memo("Memo2")->text(), expectedScript(source, ItemFields()));
    EXPECT_EQ(page(), 1);
    EXPECT_FALSE(shown("Panel5"));
    EXPECT_TRUE(enabled("Button6"));
    EXPECT_EQ(c<QLabel>("Label1")->text(), "");
    EXPECT_EQ(form->state().backup.text, source);
    EXPECT_TRUE(form->state().backup.taken);
}

TEST_F(BookTest, ItemFieldsOfTheWindowGoIntoTheScript)
{
    setText("Edit3", "b_demo");
    click("Button7");
    click("Button9");
    click("Button27");
    click("RadioButton3");
    click("Button31");
    setText("Edit20", "Svitky");
    c<QAbstractButton>("CheckBox2")->click();
    memo("Memo1")->setText("Line 1 of the book");
    click("Button3");

    ItemFields fields;
    // The one name typed into Edit3 is expected twice: with "i_" in front in the section header,
    // and unchanged in more1.
    fields.itemdefLine = "[ITEMDEF i_b_demo]";
    fields.more1 = "b_demo";
    fields.idLine = "ID=i_book_of_truth";
    fields.category = "Svitky";
    fields.userDclick = true;
    const std::string script = memo("Memo2")->text();
    EXPECT_EQ(script, expectedScript("Line 1 of the book", fields));
    // expectedScript calls the same compile functions as the window, so this literal also pins the
    // bytes and the order of the two header lines.
    EXPECT_NE(script.find("\r\n[ITEMDEF i_b_demo]\r\nID=i_book_of_truth\r\n"), std::string::npos);
}

TEST_F(BookTest, GaugeMovesDuringTheRunAndEndsFull)
{
    memo("Memo1")->setText(sampleText(1000));
    auto* gauge = c<QProgressBar>("puruh");
    QSignalSpy moves(gauge, &QProgressBar::valueChanged);
    click("Button3");
    // At a step of 20, 1000 counted calls move the gauge 50 times; the run must report more moves
    // than that.
    EXPECT_GT(moves.count(), 50);
    EXPECT_EQ(gauge->value(), 100);
    // The step is the length of the source divided by 50: 1000 / 50 = 20.
    EXPECT_EQ(form->state().progress.step(), 20);
}

TEST_F(BookTest, TextTooShortIsRefused)
{
    memo("Memo2")->setText("old script");
    w("Panel4")->show();
    w("Panel5")->show();
    // A line end alone makes the editor two bytes long, not empty, and must still count as no
    // text.
    memo("Memo1")->setText("\r\n");
    click("Button3");
    EXPECT_EQ(dialogs.messages, QStringList { "Neni vlozen zadny text k formatovani" });
    EXPECT_FALSE(shown("Panel5"));
    EXPECT_FALSE(shown("Panel4")) << "the overlays close whatever follows";
    EXPECT_EQ(memo("Memo2")->text(), "old script");
    EXPECT_FALSE(form->state().backup.taken);
    EXPECT_EQ(page(), 0);
}

TEST_F(BookTest, SettingsNotSetAreRefusedAndShowTheSettingsPanel)
{
    // A failing confirmation still copies the numbers; "formátuj" stays enabled and tests them again.
    setText("Edit1", "0");
    click("Button7");
    ASSERT_EQ(dialogs.messages, QStringList { "nejsou nastaveny hodnoty pro formatovani" });
    // The second refusal gives the same message; without clearing, the list would hold two and the
    // comparison below would fail.
    dialogs.messages.clear();
    memo("Memo1")->setText("enough text");
    w("Panel3")->show();
    click("Button3");
    EXPECT_EQ(dialogs.messages, QStringList { "nejsou nastaveny hodnoty pro formatovani" });
    EXPECT_TRUE(shown("Panel2"));
    EXPECT_FALSE(shown("Panel3"));
    EXPECT_TRUE(memo("Memo2")->text().empty());
    EXPECT_FALSE(form->state().backup.taken);
}

TEST_F(BookTest, UschovejAndObnovKeepAndRestoreTheSource)
{
    memo("Memo1")->setText("first text");
    click("Button3");
    memo("Memo1")->setText("second text");
    // The first run left the flag up, so this one formats the new text without replacing the
    // backup.
    click("Button3");
    EXPECT_EQ(form->state().backup.text, "first text") << "a taken backup is kept";

    c<QTabWidget>("book")->setCurrentIndex(0);
    click("Button5");
    EXPECT_EQ(memo("Memo1")->text(), "first text");
    // Restoring lowers the flag but keeps the stored text, which is why "first text" is still
    // found after the cancelled confirmation below.
    EXPECT_FALSE(form->state().backup.taken);

    memo("Memo1")->setText("third text");
    click("Button13");
    EXPECT_TRUE(shown("Panel6"));
    click("Button14");
    EXPECT_FALSE(shown("Panel6"));
    EXPECT_EQ(form->state().backup.text, "first text");

    click("Button13");
    // Button12 confirms and overwrites the backup with the editor's text; Button14 above only
    // closed the panel.
    click("Button12");
    EXPECT_FALSE(shown("Panel6"));
    EXPECT_EQ(form->state().backup.text, "third text");
    EXPECT_FALSE(form->state().backup.taken) << "OK does not touch the flag";

    // With the flag down, the next run takes the source of that moment.
    memo("Memo1")->setText("fourth text");
    click("Button3");
    EXPECT_EQ(form->state().backup.text, "fourth text");
}

TEST_F(BookTest, ObnovBeforeAnyBackupEmptiesTheEditor)
{
    memo("Memo1")->setText("some text");
    // The backup starts out empty, and restoring does not check the flag, so the editor receives
    // the empty text.
    click("Button5");
    EXPECT_EQ(memo("Memo1")->text(), "");
}

TEST_F(BookTest, BezDiakritikyStripsTheBookText)
{
    // The bytes are Windows-1250. The E after 0xC8 is written \x45 because a plain E would be read
    // as another hex digit of the escape. 0xA0, the non-breaking space, is no letter and must
    // survive.
    memo("Memo1")->setText("P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2\r\n\xC8\x45\xA0x");
    click("Button51");
    EXPECT_EQ(memo("Memo1")->text(), "Prilis zlutoucky kun\r\nCE\xA0x");
}

TEST_F(BookTest, AppearanceChooserAndDoubleClickBox)
{
    click("Button27");
    EXPECT_TRUE(shown("GroupBox2"));
    const std::pair<const char*, const char*> looks[]
        = { { "RadioButton1", "ID=i_book_lg_pud" },   { "RadioButton2", "ID=i_book_sm" },
            { "RadioButton5", "ID=i_book_sm_open" },  { "RadioButton6", "ID=i_book_lg_open" },
            { "RadioButton3", "ID=i_book_of_truth" }, { "RadioButton4", "ID=i_book_lg" } };
    for (const auto& [radio, idLine] : looks) {
        click(radio);
        EXPECT_EQ(c<QLabel>("Label32")->text(), idLine);
        EXPECT_TRUE(shown("GroupBox2")) << "the chooser stays open";
    }
    click("Button31");
    EXPECT_FALSE(shown("GroupBox2"));

    auto* box = c<QAbstractButton>("CheckBox2");
    box->click();
    for (const char* name : { "Button29", "Button30", "Button15" })
        EXPECT_TRUE(enabled(name)) << name;
    // A second click unticks the box, so the three buttons must follow it both ways.
    box->click();
    for (const char* name : { "Button29", "Button30", "Button15" })
        EXPECT_FALSE(enabled(name)) << name;
}

TEST(MemoTest, HoldsNormalizedWindows1250WithNonBreakingSpaces)
{
    Memo memo;
    // The literal is split after \xA0 because the b would otherwise extend the hex escape. LF, CR
    // and CR LF each occur once before the last line, and text() must return them all as CR LF.
    memo.setText("a\xA0"
                 "b\nc\rd\r\n\x80\x8A\r\n");
    EXPECT_EQ(memo.text(),
              "a\xA0"
              "b\r\nc\r\nd\r\n\x80\x8A\r\n");
    EXPECT_EQ(memo.toPlainText(), QString::fromUtf8("a b\nc\nd\n€Š\n"));
}

TEST(MemoTest, ManyShortLinesComeBackExactly)
{
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += i % 7 == 0 ? "\r\n" : "line " + std::to_string(i) + "\r\n";
    // A line of 600 letters may wrap on screen, but no break of the display may get into the text.
    text += std::string(600, 'w') + "\r\nlast";
    Memo memo;
    memo.setText(text);
    EXPECT_EQ(memo.text(), text);
    // The loop gives 1000 breaks, blank lines included, and the long line one more; "last" ends
    // without any.
    EXPECT_EQ(memo.toPlainText().count(QLatin1Char('\n')), 1001);
}

TEST(MemoTest, EnteredCharactersOutsideWindows1250AreFittedAtOnce)
{
    Memo memo;
    memo.show();
    memo.setFocus();
    // Each character arrives as its own key event: č and € exist in Windows-1250, è is fitted to
    // e, and ✓ becomes "?".
    for (const QString& ch : { QStringLiteral("č"), QStringLiteral("è"), QStringLiteral("€"), QStringLiteral("✓") })
        QTest::sendKeyEvent(QTest::Click, &memo, Qt::Key_unknown, ch, Qt::NoModifier);
    // Inserted text takes another way in than typing and must be fitted alike. The emoji is two
    // UTF-16 units but gives a single "?".
    memo.insertPlainText(QString::fromUtf8("\nŀ ő ñ 😀"));
    EXPECT_EQ(memo.text(),
              "\xE8"
              "e\x80?\r\n? \xF5 n ?");
    // The displayed text is fitted as well, so the user sees the loss on entry and not only in the
    // bytes of text().
    EXPECT_EQ(memo.toPlainText(), QString::fromUtf8("če€?\n? ő n ?"));
}

} // namespace
} // namespace qm::test
