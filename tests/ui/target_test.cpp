#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

#include "platform/file_lists.h"
#include "ui/book_preview.h"
#include "window_fixture.h"

namespace qm::test {
namespace {

/// The book creator open with saved settings; the target chosen as the user would, by keyboard on
/// the book settings panel's choice.
class TargetTest : public WindowTest {
protected:
    void openBook(const SettingsFields& fields = {})
    {
        writeSettingsFile(fields);
        open();
        openBookCreatorReadyToFormat();
    }
    void choose(const char* box, int index)
    {
        QComboBox* combo = c<QComboBox>(box);
        combo->setFocus();
        while (combo->currentIndex() != index)
            QTest::keyClick(combo, index > combo->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
    }
    QByteArray settingsRecord() const
    {
        QFile file(QDir(folder.path()).filePath(QStringLiteral("con1_2.ynd")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QString choice(const char* box) const { return c<QComboBox>(box)->currentText(); }
    QStringList hint() const
    {
        return { c<QLabel>("label18")->text(), c<QLabel>("Label20")->text(), c<QLabel>("Label21")->text() };
    }
    /// The hint lines end before the settings panels begin (they would be hidden under them).
    void expectHintVisible() const
    {
        for (const char* name : { "label18", "Label20", "Label21" })
            EXPECT_LT(c<QLabel>(name)->geometry().right(), w("Panel2")->geometry().left()) << name;
    }
    /// What the user pastes: the view gets it as typed text.
    void paste(const char* view, const QString& text)
    {
        memo(view)->selectAll();
        memo(view)->insertPlainText(text);
    }
};

TEST_F(TargetTest, ChoiceIsSharedRememberedAndExplained)
{
    openBook();
    const QByteArray record = settingsRecord();
    EXPECT_EQ(choice("TargetBox"), QString::fromUtf8("Sphere 0.55–1.00"));
    EXPECT_EQ(choice("TargetBox2"), QString::fromUtf8("Sphere 0.55–1.00"));
    QTest::mouseMove(w("TargetBox"));
    EXPECT_TRUE(hint()[0].startsWith(QString::fromUtf8("Sphere 0.55–1.00:"))) << hint()[0].toStdString();
    expectHintVisible();

    choose("TargetBox", 1);
    EXPECT_EQ(form->state().target, Target::SphereX);
    EXPECT_EQ(choice("TargetBox2"), QStringLiteral("Sphere X"));
    EXPECT_TRUE(hint()[0].startsWith(QStringLiteral("Sphere X:")));
    EXPECT_TRUE(hint()[2].contains(QString::fromUtf8("8 řádků"))) << hint()[2].toStdString();
    expectHintVisible();

    // The next start finds the choice; the record files know nothing of it.
    form.reset();
    open();
    EXPECT_EQ(form->state().target, Target::SphereX);
    EXPECT_EQ(choice("TargetBox"), QStringLiteral("Sphere X"));
    EXPECT_EQ(choice("TargetBox2"), QStringLiteral("Sphere X"));
    EXPECT_EQ(settingsRecord(), record);

    // Chosen back on the scroll panel.
    click("Button32");
    choose("TargetBox2", 0);
    EXPECT_EQ(form->state().target, Target::Sphere055);
    form.reset();
    open();
    EXPECT_EQ(form->state().target, Target::Sphere055);
}

TEST_F(TargetTest, SphereXBookKeepsEveryCharacterAndItsPagesTogether)
{
    openBook();
    choose("TargetBox", 1);
    paste("Memo1", QString::fromUtf8("Kůň 中文 èô"));
    EXPECT_EQ(memo("Memo1")->toPlainText(), QString::fromUtf8("Kůň 中文 èô")); // no best fit
    EXPECT_EQ(memo("Memo1")->text(), "Kůň 中文 èô");
    click("Button3");
    const std::string script = memo("Memo2")->text();
    EXPECT_NE(script.find(" 1]\r\nKůň 中文 èô\r\n[ITEMDEF"), std::string::npos) << script;
    EXPECT_EQ(memo("Memo2")->toPlainText().count(QString::fromUtf8("中")), 1);

    // "Bez diakritiky" strips what Windows-1250 never held too.
    click("Button51");
    EXPECT_EQ(memo("Memo1")->text(), "Kun 中文 eo");

    // Back on the default target the view holds Windows-1250 again, by the best fit.
    choose("TargetBox", 0);
    EXPECT_EQ(memo("Memo1")->toPlainText(), QStringLiteral("Kun ?? eo"));
}

TEST_F(TargetTest, SphereXPagesFollowEachOtherAndFilesGetLf)
{
    SettingsFields fields;
    fields.lineWidth = "30"; // pixels of today's client's font: "aaaa" is 24, a space 8
    fields.linesPerPage = "2";
    openBook(fields);
    choose("TargetBox", 1);
    paste("Memo1", QStringLiteral("aaaa bbbb cccc dddd eeee ffff"));
    click("Button3");
    const std::string script = memo("Memo2")->text();
    EXPECT_NE(script.find("aaaa\r\nbbbb\r\n[BOOK "), std::string::npos) << script;
    EXPECT_EQ(script.find("\r\n\r\n[BOOK Kniha_001_kestrin 2]"), std::string::npos) << script;

    // The new file from the save panel: LF only.
    click("Button6");
    dialogs.inputs.push_back(QStringLiteral("dnes"));
    click("Button11");
    QFile file(QDir(form->savePanel().lists().folder()).filePath("dnes.scp"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("[BOOK Kniha_001_kestrin]\nPAGES=3    \n")) << bytes.toStdString();
    EXPECT_FALSE(bytes.contains('\r'));
    EXPECT_TRUE(bytes.endsWith("\n\n[eof]\n"));
}

TEST_F(TargetTest, SettingsFollowTheClientsMeasureAndItsPagesArePreviewed)
{
    SettingsFields fields;
    fields.linesPerPage = "10";
    openBook(fields);
    // The window font's default width means nothing in the client's pixels: the widest safe line does.
    choose("TargetBox", 1);
    EXPECT_EQ(c<QLineEdit>("Edit1")->text(), "147");
    EXPECT_EQ(c<QLineEdit>("Edit2")->text(), "8");
    choose("TargetBox", 0);
    EXPECT_EQ(c<QLineEdit>("Edit1")->text(), "110");
    choose("TargetBox", 1);

    // A width the client would not keep is refused before anything is made.
    c<QLineEdit>("Edit1")->setText("148");
    click("Button7");
    paste("Memo1", QStringLiteral("Once upon a time."));
    click("Button3");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains("147")) << dialogs.messages[0].toStdString();
    EXPECT_TRUE(memo("Memo2")->text().empty());

    // The preview shows the client's pages: a word wider than a line, split by the wrap, reads whole.
    c<QLineEdit>("Edit1")->setText("147");
    click("Button7");
    paste("Memo1", QStringLiteral("https://example.com/a/very/long/address/nowhere end"));
    click("Button3");
    const BookPages* book = c<BookPreview>("bookPreview")->book();
    ASSERT_NE(book, nullptr);
    ASSERT_NE(book->page(1), nullptr);
    std::string shown;
    for (const PreviewLine& line : book->page(1)->lines)
        shown += line.bytes;
    EXPECT_EQ(shown, "https://example.com/a/very/long/address/nowhere end");
    EXPECT_FALSE(book->page(1)->relaid);
}

TEST_F(TargetTest, SphereXScrollInWindows1252WithTheWorkingTrigger)
{
    openBook();
    click("Button8");
    click("Button32");
    choose("TargetBox2", 1);
    paste("Memo3", QString::fromUtf8("Čtvrť řeč € 中"));
    EXPECT_EQ(memo("Memo3")->toPlainText(), QString::fromUtf8("Ctvrt rec € ?")); // what the client shows
    click("Button34");
    click("Button36");
    const std::string script = memo("Memo4")->text();
    EXPECT_TRUE(script.starts_with("[SCROLL SCROLL_0001]\r\nCtvrt rec \x80 ?\r\n[ITEMDEF")) << script;
    EXPECT_NE(script.find("ON=@DClick\r\nSRC.SCROLL scroll_0001\r\nRETURN 1\r\n"), std::string::npos);
    EXPECT_EQ(script.find("userdclick"), std::string::npos);

    paste("Memo3", QString::fromUtf8("Šíp ž"));
    click("Button52");
    EXPECT_EQ(memo("Memo3")->toPlainText(), QStringLiteral("Sip z"));
}

} // namespace
} // namespace qm::test
