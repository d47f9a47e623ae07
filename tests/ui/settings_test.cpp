/*
 * Tests the book settings panel, mostly in a window started without a settings file. Button7
 * checks the fields and the text and enables Button9; Button9 writes con1_2.ynd and, once that
 * succeeds, enables Button3. Two tables of rows run the confirmation and the length check through
 * the same fixture, and the last tests follow Edit3 into the ITEMDEF line.
 */
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include "window_fixture.h"

namespace qm::test {
namespace {

/// First run: no settings file, the settings panel open over the main menu.
class SettingsTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        open();
        // Drops whatever the start reported, so the tests can count their own messages from zero.
        dialogs.messages.clear();
    }
    QString settingsFile() const { return folder.filePath("con1_2.ynd"); }
};

TEST_F(SettingsTest, ConfirmThenSaveWritesTheFileAndEnablesFormatting)
{
    memo("Memo1")->setText("abc");
    EXPECT_FALSE(enabled("Button9"));
    click("Button7");
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(enabled("Button9"));
    EXPECT_FALSE(enabled("Button3"));
    // Changed between confirming and saving: the title read back below is Kronika, so the save
    // takes the fields as they stand at that moment.
    setText("Edit4", "Kronika");
    click("Button9");
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(enabled("Button3"));
    EXPECT_EQ(QFileInfo(settingsFile()).size(), 920);

    // A separate object loads the file from disk, so these checks do not rest on what the window
    // still holds.
    BookSettings reread;
    ASSERT_TRUE(reread.load(folder.path()).ok());
    EXPECT_EQ(reread.lineWidth(), 110);
    EXPECT_EQ(reread.linesPerPage(), 5);
    EXPECT_EQ(reread.scriptName(), "Kniha_001_kestrin");
    EXPECT_EQ(reread.bookTitle(), "Kronika");
}

// One case of the confirmation: what the two number fields and Memo1 hold, and the message
// expected in return.
struct GateRow {
    const char* name;
    const char* lineWidth;
    const char* linesPerPage;
    const char* source;
    const char* message; ///< "" when the confirmation passes
};

class ConfirmGateTest : public SettingsTest, public ::testing::WithParamInterface<GateRow> { };

TEST_P(ConfirmGateTest, ConfirmationEnablesSaveOnlyWhenSettingsAndTextAreFit)
{
    const GateRow& row = GetParam();
    setText("Edit1", row.lineWidth);
    setText("Edit2", row.linesPerPage);
    memo("Memo1")->setText(row.source);
    // Shown by hand so that the check at the end proves something: the refusal for missing text
    // has to hide it.
    w("Panel5")->show();
    click("Button7");
    const bool passes = *row.message == '\0';
    EXPECT_EQ(enabled("Button9"), passes);
    if (passes) {
        EXPECT_TRUE(dialogs.messages.isEmpty());
    } else {
        EXPECT_EQ(dialogs.messages, QStringList { row.message });
        EXPECT_TRUE(shown("Panel2"));
    }
    // Compared as a string_view, because == on two const char* would compare addresses.
    if (std::string_view(row.message) == "Neni vlozen zadny text k formatovani") {
        EXPECT_FALSE(shown("Panel5"));
    }
}

// Five by five passes and four by four is refused. " $6E" is hexadecimal with a leading space, 6 *
// 16 + 14 = 110, and passes like the default width. A lone line break counts as no text. The row
// names become part of the test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Window, ConfirmGateTest,
    ::testing::Values(GateRow { "Defaults", "110", "5", "abc", "" }, GateRow { "FiveByFive", "5", "5", "abc", "" },
                      GateRow { "FourByFour", "4", "4", "abc", "nejsou nastaveny hodnoty pro formatovani" },
                      GateRow { "ZeroWidth", "0", "5", "abc", "nejsou nastaveny hodnoty pro formatovani" },
                      GateRow { "HexWidth", " $6E", "5", "abc", "" },
                      GateRow { "EmptyText", "110", "5", "", "Neni vlozen zadny text k formatovani" },
                      GateRow { "OnlyLineBreak", "110", "5", "\r\n", "Neni vlozen zadny text k formatovani" }),
    [](const auto& info) { return std::string(info.param.name); });

// Button9 is enabled by a good confirmation first. The failing one must leave it so, which shows
// that the handler stops at the conversion before it touches the button. The save then meets the
// same bad width: a second message, no file, and Button3 still disabled.
TEST_F(SettingsTest, ConversionErrorStopsConfirmAndSave)
{
    memo("Memo1")->setText("abc");
    click("Button7");
    ASSERT_TRUE(enabled("Button9"));
    setText("Edit1", "abc");
    click("Button7");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains("abc"));
    EXPECT_TRUE(enabled("Button9")) << "nothing after the failing conversion happens";

    click("Button9");
    EXPECT_EQ(dialogs.messages.size(), 2);
    EXPECT_FALSE(QFile::exists(settingsFile()));
    EXPECT_FALSE(enabled("Button3"));
}

TEST_F(SettingsTest, FailedSaveLeavesFormattingDisabled)
{
    memo("Memo1")->setText("abc");
    click("Button7");
    // A folder with the settings file's name makes the write fail while the fields themselves are
    // valid.
    ASSERT_TRUE(QDir(folder.path()).mkdir("con1_2.ynd"));
    click("Button9");
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_FALSE(enabled("Button3"));
}

// One limited field: its control, the message for an overlong text, and the default that replaces
// it.
struct LengthRow {
    const char* edit;
    const char* message;
    const char* putBack;
};

class LengthCheckTest : public SettingsTest, public ::testing::WithParamInterface<LengthRow> { };

// The check sees the text as it is before the key acts. A field of 30 takes one more character
// without complaint; the next key finds 31, reports it, puts the default back and only then adds
// its "x".
TEST_P(LengthCheckTest, KeyInOverlongFieldResetsItAndStillActs)
{
    const LengthRow& row = GetParam();
    auto* edit = c<QLineEdit>(row.edit);
    edit->setText(QString(30, 'a'));
    QTest::keyClick(edit, Qt::Key_B); // 30 characters pass; this key makes 31
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(edit->text().size(), 31);

    QTest::keyClick(edit, Qt::Key_X);
    EXPECT_EQ(dialogs.messages, QStringList { row.message });
    EXPECT_EQ(edit->text(), QString::fromLatin1(row.putBack) + "x");

    // Editing keys are checked too, even one that shortens the text: 40 characters are reset to
    // "Bezejmeny", and Backspace then leaves "Bezejmen".
    edit->setText(QString(40, 'a'));
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(dialogs.messages.size(), 2);
    EXPECT_EQ(edit->text(), QString::fromLatin1(row.putBack).chopped(1));
}

INSTANTIATE_TEST_SUITE_P(Window, LengthCheckTest,
                         ::testing::Values(LengthRow { "Edit3", "Nazev scriptu presahuje tricet znaku",
                                                       "BOOK b_sphere" },
                                           LengthRow { "Edit4", "Nazev knihy presahuje tricet znaku", "Bezejmeny" },
                                           LengthRow { "Edit5", "Jmeno autora presahuje tricet znaku", "Bezejmeny" }),
                         [](const auto& info) { return std::string(info.param.edit); });

TEST_F(SettingsTest, ScriptNameKeyCheckSetsTheItemdefLineBeforeTheKeyActs)
{
    auto* edit = c<QLineEdit>("Edit3");
    edit->setText(QString(31, 'n'));
    QString shownAtMessage;
    // Reads the label while the message is being reported; it still holds the 31 letters, so the
    // message comes before the reset.
    dialogs.onMessage = [&](const QString&) { shownAtMessage = c<QLabel>("Label33")->text(); };
    QTest::keyClick(edit, Qt::Key_Z);
    // The reset goes through the change handler first, the key then once more.
    EXPECT_EQ(c<QLabel>("Label33")->text(), "[ITEMDEF i_BOOK b_spherez]");
    EXPECT_EQ(text("Edit23"), "BOOK b_spherez");
    EXPECT_EQ(shownAtMessage, "[ITEMDEF i_" + QString(31, 'n') + "]");
}

TEST_F(SettingsTest, Edit3ChangeDrivesItemdefLineAndMore1)
{
    // Before the first change the ITEMDEF line keeps its designed text.
    EXPECT_EQ(c<QLabel>("Label33")->text(), "[ITEMDEF i__001_kestrin]");
    EXPECT_EQ(text("Edit23"), "Kniha_001_kestrin");
    // The next change of Edit3 overwrites this, as Edit23 does not protect a text entered by hand.
    setText("Edit23", "hand edit");
    setText("Edit3", "b_demo");
    EXPECT_EQ(c<QLabel>("Label33")->text(), "[ITEMDEF i_b_demo]");
    EXPECT_EQ(text("Edit23"), "b_demo");
    setText("Edit3", "");
    EXPECT_EQ(c<QLabel>("Label33")->text(), "[ITEMDEF i_]");
    EXPECT_EQ(text("Edit23"), "");
    // The letter travels as the event's text, without a key code of its own, and must reach the
    // label unchanged.
    QTest::sendKeyEvent(QTest::Click, c<QLineEdit>("Edit3"), Qt::Key_unknown, QStringLiteral("č"), Qt::NoModifier);
    EXPECT_EQ(c<QLabel>("Label33")->text(), QStringLiteral("[ITEMDEF i_č]"));
}

// Built on WindowTest because SettingsTest opens the window in its SetUp, too early to store a
// file first. If loading the default name rewrote the line, it would read [ITEMDEF
// i_Kniha_001_kestrin].
TEST_F(WindowTest, StoredDefaultScriptNameKeepsTheDesignedItemdefLine)
{
    writeSettingsFile();
    open();
    EXPECT_EQ(c<QLabel>("Label33")->text(), "[ITEMDEF i__001_kestrin]");
}

} // namespace
} // namespace qm::test
