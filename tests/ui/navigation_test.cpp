/*
 * Drives the main window by clicks and mouse moves and checks which regions, pictures and buttons
 * are shown, which one lies on top at a point, and what title appears. The start tests vary the
 * settings file, which must be written before open(), and look at the first state of the window.
 * The navigation tests run a table of click sequences and compare the state after the last step.
 * The pointer tests use elementAt, because a widget can be shown and still be covered by another.
 * Dialogs are recorded by the fixture, so messages and questions are checked as lists.
 */
#include <QApplication>
#include <QPushButton>

#include "window_fixture.h"

namespace qm::test {
namespace {

using StartTest = WindowTest;

// No settings file is written here, so the fields show the built-in values, such as width 110 and
// 5 lines per page. A single message is expected, and closing the settings panel with Button8
// uncovers the menu.
TEST_F(StartTest, WithoutSettingsFileShowsMessageThenSettingsPanelOverMainMenu)
{
    open();
    ASSERT_EQ(dialogs.messages, QStringList { "Nemuzu nalest soubor s parametry prosim nastavte parametry rucne" });
    EXPECT_TRUE(shown("Panel2"));
    EXPECT_TRUE(shown("Panel1"));
    EXPECT_FALSE(shown("GroupBox3"));
    EXPECT_EQ(title(), "Quillmark");
    EXPECT_EQ(text("Edit1"), "110");
    EXPECT_EQ(text("Edit2"), "5");
    EXPECT_EQ(text("Edit3"), "Kniha_001_kestrin");
    EXPECT_EQ(text("Edit4"), "Bezejmeny");
    EXPECT_EQ(text("Edit5"), "Bezejmeny");
    // The main menu lies beneath the settings panel and cannot be reached.
    EXPECT_NE(form->elementAt(w("Button28")->mapTo(form.get(), QPoint(10, 10))), w("Button28"));

    click("Button8");
    EXPECT_FALSE(shown("Panel2"));
    EXPECT_FALSE(shown("GroupBox3"));
    EXPECT_EQ(form->elementAt(w("Button28")->mapTo(form.get(), QPoint(10, 10))), w("Button28"));
}

TEST_F(StartTest, WithSettingsFileOpensPlainMainMenu)
{
    // Each value differs from the built-in one (120 against 110, 7 against 5), so a field that was
    // not filled from the file fails the check.
    SettingsFields stored;
    stored.lineWidth = "120";
    stored.linesPerPage = "7";
    stored.scriptName = "b_stored";
    stored.bookTitle = "Kronika";
    stored.author = "Pisar";
    writeSettingsFile(stored);
    open();
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(title(), "Quillmark");
    EXPECT_TRUE(shown("Image9"));
    EXPECT_TRUE(shown("Panel1"));
    EXPECT_TRUE(shown("Label19"));
    for (const char* hidden :
         { "Image10", "Image11", "Image12", "Panel2", "Panel3", "GroupBox1", "GroupBox3", "Panel10", "Panel11",
           "Label15", "Label2", "Panel6", "Panel5", "GroupBox2", "Panel9", "Panel4", "Button26" })
        EXPECT_FALSE(shown(hidden)) << hidden;
    for (const char* disabled : { "Button49", "Button50", "Button9", "Button3", "Button6", "Button25", "Button29",
                                  "Button30", "Button15", "Button36", "Button47" })
        EXPECT_FALSE(enabled(disabled)) << disabled;
    EXPECT_EQ(text("Edit1"), "120");
    EXPECT_EQ(text("Edit2"), "7");
    EXPECT_EQ(text("Edit3"), "b_stored");
    EXPECT_EQ(text("Edit4"), "Kronika");
    EXPECT_EQ(text("Edit5"), "Pisar");
    // The stored name differs from the initial one, so the item fields follow it.
    EXPECT_EQ(c<QLabel>("Label33")->text(), "[ITEMDEF i_b_stored]");
    EXPECT_EQ(text("Edit23"), "b_stored");
    EXPECT_EQ(c<QLabel>("Label14")->text(), "Opravdu chcete prepsat\n   stavajici ulozeni ?");
    // The window's own caption and the text given by title() are two different things: the caption
    // carries the version, while title() reads plain "Quillmark" on the main menu and changes with
    // the creators.
    EXPECT_EQ(form->windowTitle(), "Quillmark  ver.   1.00");
    EXPECT_EQ(form->size(), QSize(800, 600));
}

// A broken settings file is reported, and the later creation steps still run.
TEST_F(StartTest, DamagedSettingsFileIsReportedAndStartGoesOn)
{
    // Written by hand because the content has to be unreadable as settings. Unlike a missing file,
    // this gives a message without opening the settings panel, and the built-in script name stays
    // in Edit3.
    QFile file(folder.filePath("con1_2.ynd"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(919, '\0'));
    // Closed before the window opens, so that the bytes have left the buffer and the window finds
    // the full file.
    file.close();
    open();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_FALSE(shown("Panel2"));
    EXPECT_EQ(text("Edit3"), "Kniha_001_kestrin");
    // The property library file and the label below are made by later steps of the start, so their
    // presence shows that the error did not cut it short.
    EXPECT_TRUE(QFile::exists(folder.filePath("kni1_3.ynd"))) << "the property library was not loaded";
    EXPECT_EQ(c<QLabel>("Label14")->text(), "Opravdu chcete prepsat\n   stavajici ulozeni ?");
}

/// A step of a navigation row: a button to click, or "Panel1" for a click on the menu's own surface.
struct NavigationRow {
    // Used as the suffix of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    std::vector<const char*> steps;
    // Lists just the widgets that matter for the row and is checked after the last step. A widget
    // named in neither list is not checked.
    std::vector<const char*> shownAfter;
    std::vector<const char*> hiddenAfter;
    const char* title;
};

class NavigationTest : public WindowTest, public ::testing::WithParamInterface<NavigationRow> { };

// Each row starts from a new window with saved settings, so rows do not depend on one another and
// the steps begin at the plain main menu.
TEST_P(NavigationTest, StepsLeaveRegionsAsListed)
{
    writeSettingsFile();
    open();
    for (const char* step : GetParam().steps) {
        // The comparison goes through string_view because comparing two char pointers would
        // compare addresses. Panel1 is no button, so it is clicked at a point that falls on the
        // panel itself and not on one of its buttons.
        if (std::string_view(step) == "Panel1")
            QTest::mouseClick(w("Panel1"), Qt::LeftButton, {}, QPoint(48, 192));
        else
            click(step);
    }
    for (const char* name : GetParam().shownAfter)
        EXPECT_TRUE(shown(name)) << name;
    for (const char* name : GetParam().hiddenAfter)
        EXPECT_FALSE(shown(name)) << name;
    EXPECT_EQ(title(), QString::fromUtf8(GetParam().title));
    // None of the paths in the table ends the program, not even Button2 on the menu, which opens
    // the about box.
    EXPECT_TRUE(form->isVisible());
}

const char kBookTitle[] = "Tomevik Ver. 1.5";
const char kScrollTitle[] = "Rollquist ver 1.00 (beta)";

// Regions keep their state when a creator is left, and several rows differ by one step to show it.
// For the help: Button4 opens Panel9, hides itself and shows Button26. A click on the menu's
// surface then hides Panel9 and brings Button4 back but leaves Button26, so both buttons are
// shown. One more click on Button26 hides it, which is the row that follows.
INSTANTIATE_TEST_SUITE_P(
    Window, NavigationTest,
    ::testing::Values(
        NavigationRow { "OpenBook",
                        { "Button28" },
                        { "GroupBox3", "Panel2", "Panel1", "book" },
                        { "GroupBox2" },
                        kBookTitle },
        NavigationRow { "LeaveBook", { "Button28", "Button8" }, { "Panel1" }, { "GroupBox3", "Panel2" }, "Quillmark" },
        NavigationRow { "OpenScroll", { "Button32" }, { "Panel10", "Panel11", "Panel1" }, { "Panel2" }, kScrollTitle },
        NavigationRow { "LeaveScroll",
                        { "Button32", "Button33" },
                        { "Panel1" },
                        { "Panel10", "Panel11" },
                        "Quillmark" },
        NavigationRow { "MenuKonecOpensAbout", { "Button2" }, { "GroupBox1", "Panel1" }, {}, "Quillmark" },
        NavigationRow { "AboutBack", { "Button2", "Button24" }, { "Panel1" }, { "GroupBox1" }, "Quillmark" },
        NavigationRow { "BookKeepsAbout", { "Button2", "Button28" }, { "GroupBox1", "Panel2" }, {}, kBookTitle },
        NavigationRow { "AboutBackReachableOverBook",
                        { "Button2", "Button28", "Button24" },
                        { "Panel2" },
                        { "GroupBox1" },
                        kBookTitle },
        NavigationRow { "ScrollKeepsAbout", { "Button2", "Button32" }, { "GroupBox1", "Panel10" }, {}, kScrollTitle },
        NavigationRow { "HelpOpen", { "Button28", "Button4" }, { "Panel9", "Button26" }, { "Button4" }, kBookTitle },
        NavigationRow { "HelpClose",
                        { "Button28", "Button4", "Button26" },
                        { "Button4" },
                        { "Panel9", "Button26" },
                        kBookTitle },
        NavigationRow { "HelpSurvivesLeaving",
                        { "Button28", "Button4", "Button8", "Button28" },
                        { "Panel9", "Button26" },
                        { "Button4" },
                        kBookTitle },
        NavigationRow { "MenuSurfaceClosesHelpButKeepsBezNapovedy",
                        { "Button28", "Button4", "Button8", "Panel1", "Button28" },
                        { "Button4", "Button26" },
                        { "Panel9" },
                        kBookTitle },
        NavigationRow { "BezNapovedyThenShowsJakNaTo",
                        { "Button28", "Button4", "Button8", "Panel1", "Button28", "Button26" },
                        { "Button4" },
                        { "Panel9", "Button26" },
                        kBookTitle },
        NavigationRow { "ChooserClosedOnReopen",
                        { "Button28", "Button27", "Button8", "Button28" },
                        {},
                        { "GroupBox2" },
                        kBookTitle },
        NavigationRow { "BackupQuestionSurvivesLeaving",
                        { "Button28", "Button13", "Button8", "Button28" },
                        { "Panel6" },
                        {},
                        kBookTitle }),
    [](const auto& info) { return std::string(info.param.name); });

using PointerTest = WindowTest;

// Turns a point inside a widget into the form's coordinates, which elementAt expects. The default
// lies just inside the top left corner, so a test learns who covers that corner and not the whole
// widget.
QPoint at(QWidget* form, QWidget* widget, QPoint local = QPoint(5, 5))
{
    return widget->mapTo(form, local);
}

// The order of moves matters: Image10 must survive the move over the background and be joined by
// Image11, so that the final move onto Panel1 has both pictures to hide.
TEST_F(PointerTest, HoverPicturesShowOverButtonsAndHideOnMenuSurface)
{
    writeSettingsFile();
    open();
    QTest::mouseMove(w("Button28"));
    EXPECT_TRUE(shown("Image10"));
    QTest::mouseMove(form.get(), QPoint(300, 300)); // the open background keeps it
    EXPECT_TRUE(shown("Image10"));
    QTest::mouseMove(w("Button32"));
    EXPECT_TRUE(shown("Image11"));
    QTest::mouseMove(w("Panel1"), QPoint(48, 192));
    EXPECT_FALSE(shown("Image10"));
    EXPECT_FALSE(shown("Image11"));
}

TEST_F(PointerTest, LogoShowsPromotionUnderTheMenuUntilMoveOverDisabledButton)
{
    writeSettingsFile();
    open();
    QTest::mouseClick(w("Image2"), Qt::LeftButton);
    EXPECT_TRUE(shown("Image12"));
    // Every region lies above the promotional picture.
    EXPECT_EQ(form->elementAt(at(form.get(), w("Button28"))), w("Button28"));
    // A point of the form that no region covers, so the picture itself is found there, while the
    // button above still wins at its own place.
    EXPECT_EQ(form->elementAt(QPoint(130, 10)), w("Image12"));
    // A move over the disabled "Quest items" counts as one over the menu's own surface.
    QTest::mouseMove(w("Button49"));
    EXPECT_FALSE(shown("Image12"));
}

// The help is opened and the creator left first, because closing the help is the visible effect of
// a click on the menu's surface.
TEST_F(PointerTest, ClickOnDisabledMenuButtonCountsAsMenuSurfaceClick)
{
    writeSettingsFile();
    open();
    click("Button28");
    click("Button4");
    click("Button8");
    // The hit test passes over a disabled button and gives the panel beneath it, whereas for an
    // enabled button it gives the button itself.
    EXPECT_EQ(form->elementAt(at(form.get(), w("Button50"))), w("Panel1"));
    QTest::mouseClick(w("Button50"), Qt::LeftButton);
    EXPECT_FALSE(shown("Panel9"));
    EXPECT_TRUE(shown("Button4"));
}

// The about box stays open throughout, and what changes is who covers it. Over the book creator
// Button24 can be reached but Button23 cannot; over the scroll creator neither can. Leaving the
// scroll creator uncovers Button23 again.
TEST_F(PointerTest, StackingOfAboutBoxAgainstCreators)
{
    writeSettingsFile();
    open();
    click("Button2");
    click("Button28");
    // The about box lies between the text area and the settings panel.
    EXPECT_EQ(form->elementAt(at(form.get(), w("Button24"))), w("Button24"));
    EXPECT_NE(form->elementAt(at(form.get(), w("Button23"))), w("Button23"));
    EXPECT_EQ(form->elementAt(QPoint(200, 400)), w("GroupBox1")); // above the text area
    click("Button8");
    click("Button32");
    // The scroll regions hide its buttons.
    EXPECT_NE(form->elementAt(at(form.get(), w("Button24"))), w("Button24"));
    EXPECT_NE(form->elementAt(at(form.get(), w("Button23"))), w("Button23"));
    click("Button33");
    EXPECT_EQ(form->elementAt(at(form.get(), w("Button23"))), w("Button23"));
}

// The steps lead to the state in which Button4 and Button26 are both shown. Button26 wins near the
// left edge, and Button4 is still reached 90 pixels from its own left edge, where Button26 does
// not cover it.
TEST_F(PointerTest, HelpButtonsShareOnePlaceWithTwoPixelStrip)
{
    writeSettingsFile();
    open();
    click("Button28");
    click("Button4");
    click("Button8");
    QTest::mouseClick(w("Panel1"), Qt::LeftButton, {}, QPoint(48, 192));
    click("Button28");
    EXPECT_EQ(form->elementAt(at(form.get(), w("Button26"))), w("Button26"));
    EXPECT_EQ(form->elementAt(at(form.get(), w("Button4"), QPoint(90, 5))), w("Button4"));
}

// Button2 on the menu leaves the window open, and Button23 in the about box closes it at once,
// without a question.
TEST_F(StartTest, OnlyAboutKonecEndsTheProgram)
{
    writeSettingsFile();
    open();
    click("Button2");
    EXPECT_TRUE(form->isVisible());
    click("Button23");
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(dialogs.questions.isEmpty());
}

} // namespace
} // namespace qm::test
