/*
 * Drives the scroll panel through its controls and compares the script in Memo4 with what
 * scrollScript makes of the expected fields. Text goes into Memo3, Button34 checks it and enables
 * Button36 when it passes, and Button36 writes the script. The order matters, because click()
 * fails on a button that is disabled or off screen.
 */
#include <QRadioButton>
#include <QTabWidget>

#include "compile/book.h"
#include "text/line_breaks.h"
#include "window_fixture.h"

namespace qm::test {
namespace {

class ScrollTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Must come before open(): without a stored file the window starts as on a first run, with
        // the settings panel over the main menu.
        writeSettingsFile();
        open();
        click("Button32");
    }
    int page() const { return c<QTabWidget>("TabbedNotebook1")->currentIndex(); }
};

TEST_F(ScrollTest, ConfirmationGateNeedsThreeCharacters)
{
    // "ab" comes after the passing "abc", so it also shows that a failed check disables Button36
    // again.
    const std::pair<const char*, bool> rows[] = { { "", false }, { "\r\n", false }, { "abc", true }, { "ab", false } };
    for (const auto& [source, passes] : rows) {
        dialogs.messages.clear();
        memo("Memo3")->setText(source);
        click("Button34");
        EXPECT_EQ(enabled("Button36"), passes) << source;
        EXPECT_EQ(dialogs.messages, passes ? QStringList() : QStringList { "Neni vlozen zadny text k formatovani !!" })
            << source;
    }
}

// What the scroll panel shows is what the script says: its own CATEGORY=, SUBSECTION= and
// DESCRIPTION= fields, typed into as a user does; the book settings' category fields are the book's.
TEST_F(ScrollTest, FormatShowsTheCompilersScrollScriptWithItsOwnCategories)
{
    memo("Memo3")->setText("Svitek\r\nmoudrosti");
    setText("Edit24", "0042");
    // A decoy: a script that took its category from this field would not match the expected
    // Pergameny.
    setText("Edit20", "Knihovna");
    for (const auto& [edit, typed] : { std::pair { "Edit25", "Pergameny" }, std::pair { "Edit26", "Vesnice" },
                                       std::pair { "Edit27", "Stary list" } }) {
        // Selecting first makes the typed keys replace the default text instead of adding to it.
        c<QLineEdit>(edit)->selectAll();
        QTest::keyClicks(w(edit), typed);
    }
    click("Button34");
    click("Button36");

    ScrollFields fields;
    fields.number = "0042";
    fields.text = "Svitek\r\nmoudrosti";
    fields.category = "Pergameny";
    fields.subsection = "Vesnice";
    fields.description = "Stary list";
    EXPECT_EQ(memo("Memo4")->text(), NormalizeLineBreaks(scrollScript(fields)));
    EXPECT_EQ(page(), 1);
}

TEST_F(ScrollTest, EmptiedTextAfterPassedGateStillFormats)
{
    memo("Memo3")->setText("abc");
    click("Button34");
    memo("Memo3")->setText("");
    // Leaving the panel and coming back does not repeat the check, so Button36 keeps the state
    // that "abc" earned.
    click("Button33");
    click("Button32");
    EXPECT_TRUE(enabled("Button36")) << "once enabled, the button stays so";
    click("Button36");
    ScrollFields fields; // number "0001", empty text, the scroll panel's default categories
    const std::string script = memo("Memo4")->text();
    EXPECT_EQ(script, NormalizeLineBreaks(scrollScript(fields)));
    EXPECT_NE(script.find("\r\nCATEGORY=Knihy\r\nSUBSECTION=Gondorske svitky\r\nDESCRIPTION=nic..\r\n"),
              std::string::npos);
    EXPECT_NE(script.find("\r\nsrc.scroll(scroll_0001)\r\n"), std::string::npos);
}

TEST_F(ScrollTest, ReopeningKeepsTextNumberAndScript)
{
    EXPECT_EQ(title(), "Rollquist ver 1.00 (beta)");
    EXPECT_EQ(memo("Memo4")->text(), "") << "no leftover caption before the first script";
    memo("Memo3")->setText("abc");
    setText("Edit24", "7");
    click("Button34");
    click("Button36");
    const std::string script = memo("Memo4")->text();
    click("Button33");
    EXPECT_EQ(title(), "Quillmark");
    click("Button32");
    EXPECT_EQ(memo("Memo3")->text(), "abc");
    EXPECT_EQ(text("Edit24"), "7");
    EXPECT_EQ(memo("Memo4")->text(), script);
}

TEST_F(ScrollTest, BezDiakritikyStripsTheScrollText)
{
    // Windows-1250 bytes of "Žluťoučký kůň"; \x9D is ť and must become a plain t.
    memo("Memo3")->setText("\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2");
    click("Button52");
    EXPECT_EQ(memo("Memo3")->text(), "Zlutoucky kun");
}

} // namespace
} // namespace qm::test
