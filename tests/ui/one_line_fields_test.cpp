/*
 * Checks that text with line breaks ends up as a single line in the window's one-line fields.
 * joinLines is first tested alone against a table; the OneLineFields tests then bring text in by
 * paste, by setText and through a combo box's edit text, and one of them follows it into a
 * settings file read back from the folder. The last fixture puts named pipes where two record
 * files belong and checks what the window reports when it starts.
 */
#include <QAbstractSpinBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <sys/stat.h>

#include "ui/one_line_field.h"
#include "window_fixture.h"

namespace qm::test {
namespace {

TEST(JoinLines, BreaksAtTheEndsGoAndEachRunInsideBecomesOneSpace)
{
    struct Case {
        const char* name;
        QString text;
        QString joined;
    };
    // A run of breaks counts once, so "a\r\n\r\nb" gets one space for four characters. Typed
    // spaces are not merged: "a \n b" keeps its two and gains one, three in all.
    const Case cases[] = {
        { "no break", "Kronika", "Kronika" },
        { "CR LF inside", "Kralove\r\nNumenoru", "Kralove Numenoru" },
        { "lone CR and LF", "a\rb\nc", "a b c" },
        { "a paragraph gap", "a\r\n\r\nb", "a b" },
        { "copied with its line end", "Kniha_002\n", "Kniha_002" },
        { "breaks first", "\r\n\r\nx", "x" },
        { "only breaks", "\r\n", "" },
        { "Unicode separators", QString("a") + QChar::LineSeparator + "b" + QChar::ParagraphSeparator, "a b" },
        { "an injected section", "Q\"\r\n[EOF]", "Q\" [EOF]" },
        { "spaces kept as typed", "a \n b", "a   b" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(joinLines(c.text), c.joined) << c.name;
}

class OneLineFields : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        open();
        // Drops whatever the start reported, so the later isEmpty check speaks for the test's own
        // actions.
        dialogs.messages.clear();
    }
    void paste(QLineEdit* edit, const QString& clip)
    {
        QGuiApplication::clipboard()->setText(clip);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    }
};

TEST_F(OneLineFields, PastedLinesArriveAsOneLineAndReachTheSettingsFileSo)
{
    QLineEdit* title = c<QLineEdit>("Edit4");
    title->clear();
    paste(title, "Kronika\r\nseveru\n");
    EXPECT_EQ(title->text(), "Kronika severu");
    EXPECT_EQ(title->cursorPosition(), title->text().size());

    // Pasted in the middle: the cursor stays behind the pasted text.
    QLineEdit* author = c<QLineEdit>("Edit5");
    author->setText("AB");
    author->setCursorPosition(1);
    paste(author, "x\ny");
    EXPECT_EQ(author->text(), "Ax yB");
    // The cursor stood at 1 and the joined text "x y" has three characters, hence 4.
    EXPECT_EQ(author->cursorPosition(), 4);

    // The script name's change handler sees the joined text only.
    QStringList seen;
    QObject::connect(c<QLineEdit>("Edit3"), &QLineEdit::textChanged, form.get(), [&](const QString& t) { seen << t; });
    setText("Edit3", "Kniha\n[EOF]");
    EXPECT_EQ(text("Edit3"), "Kniha [EOF]");
    // One entry proves one signal: setting the raw text and correcting it afterwards would have
    // added a second.
    EXPECT_EQ(seen, QStringList { "Kniha [EOF]" });

    memo("Memo1")->setText("abc");
    click("Button7");
    click("Button9");
    ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
    BookSettings reread;
    ASSERT_TRUE(reread.load(folder.path()).ok());
    EXPECT_EQ(reread.bookTitle(), "Kronika severu");
    EXPECT_EQ(reread.author(), "Ax yB");
    EXPECT_EQ(reread.scriptName(), "Kniha [EOF]");
}

TEST_F(OneLineFields, EveryFieldOfTheWindowHoldsOneLine)
{
    // The search is recursive, so it also finds the line edits inside spin boxes, which are
    // recognized by their parent.
    for (QLineEdit* edit : form->findChildren<QLineEdit*>()) {
        if (qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
            continue; // a number box takes digits only
        edit->setText("a\r\nb");
        EXPECT_EQ(edit->text().indexOf(QRegularExpression("[\r\n]")), -1) << edit->objectName().toStdString();
    }
    auto* keys = c<QComboBox>("vla");
    keys->setEditText("klic\n[EOF]");
    EXPECT_EQ(keys->currentText(), "klic [EOF]");
}

/// A named pipe in place of each record file: the window starts, says so, and leaves the pipes.
class PipeRecords : public WindowTest { };

TEST_F(PipeRecords, TheWindowStartsAndTellsWhichFileIsNoFile)
{
    // The pipes must exist before open(). An ordinary blocking open of a pipe without a writer
    // waits, so a start that tried to read them would hang here.
    for (const char* name : { "con1_2.ynd", "kni1_3.ynd" })
        ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath(name)).constData(), 0644), 0);
    open();
    ASSERT_EQ(dialogs.messages.size(), 2) << dialogs.messages.join('|').toStdString();
    EXPECT_TRUE(dialogs.messages[0].contains("con1_2.ynd"));
    EXPECT_TRUE(dialogs.messages[1].contains("kni1_3.ynd"));
    for (const QString& m : dialogs.messages)
        EXPECT_TRUE(m.contains("není obyčejný soubor")) << m.toStdString();

    for (const char* name : { "con1_2.ynd", "kni1_3.ynd" }) {
        struct stat st = {};
        ASSERT_EQ(::stat(QFile::encodeName(folder.filePath(name)).constData(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode)) << name;
    }
}

} // namespace
} // namespace qm::test
