// The hint area: which pointer moves write, clear or keep the three lines.
#include <QAbstractButton>
#include <QLabel>

#include "window_fixture.h"

namespace qm::test {
namespace {

using Lines = QStringList;
// Three empty strings, not an empty list: lines() returns three entries, and lists of different
// length are never equal.
const Lines kEmpty { "", "", "" };

// The screens openAt() can reach. MainMenu needs no click; the others are one click away from it,
// so a new value also needs its case there.
enum class Screen { MainMenu, BookCreator, ScrollCreator, AboutBox };

class HintsTest : public WindowTest {
protected:
    /// Starts with a stored settings file, so the plain main menu opens, then goes to `screen`.
    void openAt(Screen screen)
    {
        writeSettingsFile();
        open();
        switch (screen) {
        case Screen::MainMenu:
            break;
        case Screen::BookCreator:
            click("Button28");
            break;
        case Screen::ScrollCreator:
            click("Button32");
            break;
        case Screen::AboutBox:
            click("Button2");
            break;
        }
    }

    // The three hint texts from the top line down, the order in which the expected rows are
    // written.
    Lines lines() const
    {
        return { c<QLabel>("label18")->text(), c<QLabel>("Label20")->text(), c<QLabel>("Label21")->text() };
    }

    /// Moves the pointer over a control (its centre unless told), as the user would.
    void moveTo(const char* name, QPoint at = { -1, -1 })
    {
        QWidget* widget = w(name);
        // A failed ASSERT leaves only this helper, not the test that called it, so the checks
        // after the call still run and may fail as well.
        ASSERT_TRUE(widget->isVisible()) << name << " is not on screen";
        // A negative x stands for "no point given" and picks the centre; any other point is
        // relative to the control's own top left corner.
        QTest::mouseMove(widget, at.x() < 0 ? widget->rect().center() : at);
    }
    // Takes a point in the form's coordinates, for places that belong to no named control.
    void moveToWindow(QPoint at) { QTest::mouseMove(form.get(), at); }
};

// ---- rows ---------------------------------------------------------------------------------------

struct RowCase {
    Screen screen;
    // Also becomes the test's name in the suite below, so it may hold only letters, digits and
    // underscores, and a control can have one row in the table, even across screens.
    const char* control;
    Lines expected;
};

// WindowTest's set-up comes through HintsTest; WithParamInterface adds only GetParam(), which is
// how a fixture that already has a base takes parameters.
class HintRowTest : public HintsTest, public ::testing::WithParamInterface<RowCase> { };

TEST_P(HintRowTest, MoveOverControlShowsItsThreeLines)
{
    const RowCase& row = GetParam();
    // Each row opens a new window, so the lines start empty and no text from another row can make
    // this one pass.
    openAt(row.screen);
    moveTo(row.control);
    EXPECT_EQ(lines(), row.expected);
}

// Rows with one, two and three filled lines, one of them with an empty middle line (Edit21), so
// that a text put on the wrong line shows up.
INSTANTIATE_TEST_SUITE_P(
    Sample, HintRowTest,
    ::testing::Values(
        RowCase { Screen::MainMenu,
                  "Button32",
                  { "Rollquist funkční betaverze ", "Program pro tvorbu skriptů UO svitků", "" } },
        RowCase { Screen::MainMenu, "Button2", { "CHceš ukončit program ? :o)", "", "" } },
        RowCase { Screen::AboutBox, "Button24", { "Ještě jednu knihu zvládneš :o)", "", "" } },
        RowCase { Screen::AboutBox,
                  "languageBox",
                  { "Jazyk okna. Změna platí od příštího spuštění programu.", "", "" } },
        RowCase { Screen::BookCreator,
                  "Edit3",
                  { "Nikdy se nesmí vyskytovat dva totožné skripty !!!",
                    "Pro lepší přehlednost zadávejte skript následujcím formátem",
                    "BOOK b_CK_NICK  Kdy CK značí číslo knihy a NICK je je stvořitel této knihy." } },
        RowCase { Screen::BookCreator,
                  "Edit21",
                  { "V jaké podsložce jej najdete v axisu..", "", "AXIS (GMs Tools) záložka items" } },
        RowCase { Screen::BookCreator,
                  "Button13",
                  { "uloží nastavení prostředí", "čili budete vědět u jaké knihy jste skončili naposledy a tak pod :o)",
                    "" } },
        RowCase { Screen::BookCreator,
                  "Button51",
                  { "Odstraní z textu diakritiku.", "Pro servery, jejichž klienti neukazují česká písmena.", "" } },
        RowCase { Screen::ScrollCreator,
                  "Button52",
                  { "Odstraní z textu diakritiku.", "Pro servery, jejichž klienti neukazují česká písmena.", "" } },
        RowCase { Screen::ScrollCreator, "Button33", { "Návrat do hlavního menu..", "", "" } }),
    [](const auto& info) { return std::string(info.param.control); });

// ---- the hint area ------------------------------------------------------------------------------

TEST_F(HintsTest, StartsEmptyUnderItsCaptionAndEachLineIsAsWideAsItsText)
{
    openAt(Screen::MainMenu);
    auto* caption = c<QLabel>("Label19");
    EXPECT_EQ(caption->text(), "Nápověda:");
    EXPECT_TRUE(caption->isVisible());
    EXPECT_TRUE(caption->font().bold());
    EXPECT_EQ(caption->palette().color(QPalette::WindowText), QColor(128, 128, 0));
    EXPECT_EQ(caption->pos(), QPoint(8, 536));
    EXPECT_EQ(lines(), kEmpty);

    const std::pair<const char*, QPoint> places[]
        = { { "label18", { 16, 552 } }, { "Label20", { 16, 568 } }, { "Label21", { 19, 584 } } };
    // Each line has its own place and is checked before any hint is shown, while all three are
    // still empty.
    for (const auto& [name, place] : places) {
        auto* line = c<QLabel>(name);
        EXPECT_EQ(line->pos(), place) << name;
        EXPECT_EQ(line->palette().color(QPalette::WindowText), QColor(Qt::yellow)) << name;
        EXPECT_FALSE(line->autoFillBackground()) << name; // drawn over the background
    }

    click("Button32"); // the scroll creator's "Formátovat" has a long second line
    // Button36 has to be enabled to show its own hint, hence the text and Button34 first. The
    // ASSERT below makes sure the long line is really there before its width is measured.
    memo("Memo3")->setText("Text svitku");
    click("Button34");
    moveTo("Button36");
    ASSERT_TRUE(lines()[1].startsWith("Svitky si zatím musíte skopírovat"));
    for (const char* name : { "label18", "Label20" }) {
        auto* line = c<QLabel>(name);
        EXPECT_FALSE(line->wordWrap()) << name;
        // A label narrower than its text would cut it off. The height limit together with word
        // wrap being off shows that the label grew sideways, not down.
        EXPECT_GE(line->width(), line->fontMetrics().horizontalAdvance(line->text())) << name;
        EXPECT_LE(line->height(), 2 * line->fontMetrics().height()) << name;
    }
    EXPECT_GT(c<QLabel>("Label20")->geometry().right(), 400); // one line, not cut at the panels' edge
}

TEST_F(HintsTest, EveryMoveWritesAllThreeLines)
{
    openAt(Screen::BookCreator);
    moveTo("Edit3");
    // All three lines must be filled at first; otherwise an empty line later on would not prove
    // that the move emptied it.
    ASSERT_EQ(lines().count(""), 0);

    moveTo("Edit4"); // one line replaces three
    EXPECT_EQ(lines(), (Lines { "Zde napište to co se má zobrazit ve hře za název po otevření knihy.", "", "" }));

    // Back to the full row, so that the middle line holds text again. After Edit5 it must be empty
    // while the first and third change, which shows that empty texts are written too and not
    // skipped.
    moveTo("Edit3");
    moveTo("Edit5"); // the middle line is emptied, the others set
    EXPECT_EQ(lines(), (Lines { "RP Autor knihy.. ", "", "Jen na tobě záleží..  Jakou atmosferu hře dáš. " }));
}

TEST_F(HintsTest, SavePanelRowsAndUlozitSharesTheRowOfUlozitDoSouboru)
{
    openAt(Screen::BookCreator);
    // The way to the save panel goes through the whole book: the text, then Button7, Button9,
    // Button3 and Button6 in this order. The ASSERT on Panel3 stops the test here if a step did
    // not lead on.
    memo("Memo1")->setText("Kratky text knihy na jednu stranku.");
    click("Button7");
    click("Button9");
    click("Button3");
    click("Button6");
    ASSERT_TRUE(w("Panel3")->isVisible());

    // Kept in one constant because Button10 on the save panel and Button25 on the page before it
    // must show the very same row.
    const Lines addToFile { "Vámi vytvořenou knihu přidá do vybraneho souboru. Nepřemaže. ",
                            "Dejte si však pozor aby jste do skriptu nepřidali již existující knihu !! ",
                            "Sphere nebo Steam Engine by se zlobily..  :o) " };
    const std::pair<const char*, Lines> rows[]
        = { { "Button11", { "Utvoří nový soubor skriptu pro tvé knihy.", "", "" } },
            { "Button10", addToFile },
            { "Button1", { "Návrat na předchozí stranu.", "", "" } } };
    for (const auto& [name, row] : rows) {
        moveTo(name);
        EXPECT_EQ(lines(), row) << name;
    }

    // Nothing was pushed to the inputs queue, so FakeDialogs answers the file name query with no
    // value.
    click("Button11"); // the file name query is cancelled; "Uložit" is enabled all the same
    click("Button1");
    ASSERT_TRUE(enabled("Button25"));
    moveTo("Button25");
    EXPECT_EQ(lines(), addToFile);
}

// ---- clearing and keeping -----------------------------------------------------------------------

TEST_F(HintsTest, DisabledRightColumnButtonClearsUntilItIsEnabled)
{
    openAt(Screen::BookCreator);
    moveTo("Edit3");
    moveTo("Button3"); // "formátuj", disabled: the move reaches the panel's surface
    EXPECT_EQ(lines(), kEmpty);

    // Fills the lines again; without this the next check would pass on the lines the disabled
    // button had already cleared.
    moveTo("Edit3");
    moveTo("Panel2", { 380, 560 }); // the bare surface itself
    EXPECT_EQ(lines(), kEmpty);

    // The same button once more, now enabled by the text and the two clicks: it shows its own row
    // where it cleared the lines before.
    memo("Memo1")->setText("Dost dlouhy text knihy, aby se dal formatovat.");
    click("Button7");
    click("Button9");
    ASSERT_TRUE(enabled("Button3"));
    moveTo("Button3");
    EXPECT_EQ(lines(), (Lines { "Převede vložené texty do podoby skriptu.", "", "" }));
}

TEST_F(HintsTest, DisabledButtonInsideItemFrameLeavesTheLines)
{
    openAt(Screen::BookCreator);
    moveTo("Edit23");
    const Lines before = lines();
    // With empty lines "left as they were" and "cleared" would look the same, so the loop needs a
    // filled row to start from.
    ASSERT_NE(before, kEmpty);
    for (const char* disabled : { "Button29", "Button30", "Button15" }) {
        moveTo(disabled);
        EXPECT_EQ(lines(), before) << disabled;
    }

    // Ticking CheckBox2 enables Button29, so the same move that left the lines alone now writes a
    // row.
    c<QAbstractButton>("CheckBox2")->click();
    ASSERT_TRUE(enabled("Button29"));
    moveTo("Button29");
    EXPECT_EQ(lines(),
              (Lines { "Kompatibilní jen ze skripty shardu VALDREN !!!!!", "Použijte jen pokud víte co děláte..  :o)",
                       "Jinak vám bouchne komp.." }));
}

TEST_F(HintsTest, QuestItemsClearsTheLinesAndHidesThePictures)
{
    openAt(Screen::MainMenu);
    QTest::mouseClick(w("Image2"), Qt::LeftButton); // the logo shows the promotional picture
    // Moving over Button28 brings up Image10. The logo click and Button32 are there too so that
    // all three pictures are shown at once, and the last move leaves Button32's row in the lines.
    moveTo("Button28");
    moveTo("Button32");
    ASSERT_TRUE(shown("Image10") && shown("Image11") && shown("Image12"));
    ASSERT_EQ(lines()[0], "Rollquist funkční betaverze ");

    moveTo("Button49"); // disabled for good: counts as the main menu's surface
    EXPECT_EQ(lines(), kEmpty);
    EXPECT_FALSE(shown("Image10"));
    EXPECT_FALSE(shown("Image11"));
    EXPECT_FALSE(shown("Image12"));
}

TEST_F(HintsTest, OpenBackgroundKeepsHintAndPictureUntilTheMenuSurface)
{
    openAt(Screen::MainMenu);
    moveTo("Button28");
    const Lines book { "Tomevik verze 1.5", "Vnořený program pro tvorbu skriptů UO knih", "" };
    ASSERT_EQ(lines(), book);
    ASSERT_TRUE(shown("Image10"));

    // Both points are in form coordinates. The hint lines start at x 16 and at y 552, 568 and 584,
    // so (300, 560) lies among them. Neither point may clear the lines or hide the picture.
    moveToWindow({ 600, 100 }); // left of the main menu
    moveToWindow({ 300, 560 }); // over the hint area itself
    EXPECT_EQ(lines(), book);
    EXPECT_TRUE(shown("Image10"));

    moveTo("Panel1", { 48, 192 }); // between "Konec" and the logo
    EXPECT_EQ(lines(), kEmpty);
    EXPECT_FALSE(shown("Image10"));
}

TEST_F(HintsTest, ControlsWithoutARowLeaveTheLines)
{
    openAt(Screen::BookCreator);
    moveTo("Edit3");
    const Lines before = lines();
    // The text view, "Jak na to..", "podtvrdit nast..", a label, the item frame's bare inside.
    for (const char* name : { "Memo1", "Button4", "Button7", "Label4", "Bevel1" }) {
        // The name is wrapped in std::string because == on two char pointers compares addresses,
        // not text. Bevel1 gets a chosen point; (-1, -1) sends the others to their centre.
        moveTo(name, name == std::string("Bevel1") ? QPoint(200, 360) : QPoint(-1, -1));
        EXPECT_EQ(lines(), before) << name;
    }

    // Goes back to the main menu and into the scroll creator in the same window, then takes a new
    // row as the one to be kept.
    click("Button8");
    click("Button32");
    moveTo("Button33");
    const Lines back = lines();
    // The scroll settings panel has no surface rule; its disabled buttons pass the move to it.
    for (const char* name : { "Button36", "Button47", "Panel10", "Memo3" }) {
        moveTo(name, name == std::string("Panel10") ? QPoint(200, 30) : QPoint(-1, -1));
        EXPECT_EQ(lines(), back) << name;
    }
}

TEST_F(HintsTest, PropertiesPanelLeavesTheLinesThoughItLiesOnTheSettingsPanel)
{
    openAt(Screen::BookCreator);
    // Button15 is disabled until CheckBox2 is ticked, and only when enabled does it show the row
    // used here and open the properties panel.
    c<QAbstractButton>("CheckBox2")->click();
    moveTo("Button15");
    const Lines before = lines();
    ASSERT_EQ(before[0], "Jen pro profíky kteří vý jak to využít.. :o)");
    click("Button15");
    ASSERT_TRUE(w("Panel4")->isVisible());
    ASSERT_FALSE(enabled("vla")); // the editor list, disabled in insert mode
    // Covers enabled fields, the disabled list, a button and the panel's bare surface at (300,
    // 20). On Panel2 a bare point clears the lines; here the row of Button15 has to stay.
    for (const char* name : { "p1", "vla1", "Edit6", "vla", "Button16", "Panel4" }) {
        moveTo(name, name == std::string("Panel4") ? QPoint(300, 20) : QPoint(-1, -1));
        EXPECT_EQ(lines(), before) << name;
    }
}

TEST_F(HintsTest, ClickIntoNumberFieldsShowsTheirRow)
{
    openAt(Screen::BookCreator);
    const std::pair<const char*, Lines> fields[]
        = { { "Edit1", { "Maximalni viditelnost radku v UO je 110", "", "" } },
            { "Edit2", { "Maximalni pocet radku na stranku v UO je 8", "", "" } } };
    for (const auto& [name, row] : fields) {
        moveTo(name);
        ASSERT_EQ(lines(), row) << name;
        form->hints().clear(); // so that only the click can bring the row back
        QTest::mouseClick(w(name), Qt::LeftButton);
        EXPECT_EQ(lines(), row) << name;
        // A second click, with the row already shown, must keep it: the click writes the row and
        // does not switch it on and off.
        QTest::mouseClick(w(name), Qt::LeftButton);
        EXPECT_EQ(lines(), row) << name;
    }
}

} // namespace
} // namespace qm::test
