/*
 * Starts the window from a folder it may not write to and checks which copy of the settings it
 * reads and where a save ends up. A test first puts settings into the start, program or user's
 * folder, or into none, then calls openAsTheProgram(), which takes the write permission away,
 * snapshots the start folder and builds the window. Titles are read from the panel and, after a
 * save, back from disk; the snapshot must still match at the end.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "store/records_folder.h"
#include "store/store_support.h"
#include "window_fixture.h"

// The window as the program starts it: the records in the user's folder ($XDG_DATA_HOME here), those
// an admin brought along taken from the start folder once, the start folder never written.

namespace qm::test {
namespace {

class RecordsStartTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(home.isValid() && program.isValid());
        oldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    }
    void TearDown() override
    {
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_DATA_HOME", oldDataHome);
    }

    /// What main() does, started in the (then read-only) temporary folder.
    void openAsTheProgram()
    {
        // A test has to put its own files into the start folder before this. The snapshot is taken
        // ahead of the copying, so a write by prepareRecordsFolder() would show up as well as one
        // by the window.
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
        startBefore = snapshot(folder.path());
        const Result copied = prepareRecordsFolder(userRecordsFolder(), { folder.path(), program.path() });
        ASSERT_TRUE(copied.ok()) << copied.message;
        form = std::make_unique<TForm1>(folder.path(), userRecordsFolder(), &dialogs);
        form->savePanel().setSound(&sound);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    // Returns void because the ASSERT macros leave the function with a plain return.
    static void saveSettings(const QString& into, const char* title)
    {
        SettingsFields fields;
        fields.bookTitle = title;
        BookSettings settings;
        ASSERT_TRUE(nacteni(settings, fields).ok());
        ASSERT_TRUE(settings.save(into).ok());
    }

    /// Saves the settings panel's fields with a new title, as the user would.
    void saveFromThePanel(const char* title)
    {
        // The creator may already be open, so Button28 is clicked just when Button7 is not
        // visible.
        if (!w("Button7")->isVisible())
            click("Button28"); // the book creator, with its settings
        memo("Memo1")->setText("abc");
        click("Button7");
        setText("Edit4", QString::fromLatin1(title));
        click("Button9");
    }

    QString user(const char* name) const { return QDir(userRecordsFolder()).filePath(QString::fromLatin1(name)); }
    std::string titleIn(const QString& folderPath) const
    {
        BookSettings settings;
        return settings.load(folderPath).ok() ? settings.bookTitle() : "<none>";
    }

    QTemporaryDir home, program;
    QByteArray oldDataHome;
    std::map<QString, std::string> startBefore;
};

TEST_F(RecordsStartTest, FirstStartInAReadOnlyFolderAsksForSettingsAndKeepsThemInTheUsersFolder)
{
    openAsTheProgram();
    EXPECT_EQ(dialogs.messages, QStringList { QString::fromLatin1(kSettingsMissingMessage) });
    EXPECT_TRUE(shown("Panel2"));
    EXPECT_EQ(QFileInfo(user("kni1_3.ynd")).size(), 11900) << "the empty library made where it belongs";
    // Cleared so that the check after the save sees messages of the save alone.
    dialogs.messages.clear();

    saveFromThePanel("Kronika");
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
    EXPECT_EQ(titleIn(userRecordsFolder()), "Kronika");
    EXPECT_EQ(snapshot(folder.path()), startBefore);
}

TEST_F(RecordsStartTest, RecordsInTheStartFolderAreReadAndTheUsersCopyWritten)
{
    saveSettings(folder.path(), "Ze stareho stroje");
    openAsTheProgram();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
    EXPECT_EQ(text("Edit4"), QStringLiteral("Ze stareho stroje"));

    saveFromThePanel("Novy");
    EXPECT_EQ(titleIn(userRecordsFolder()), "Novy");
    EXPECT_EQ(snapshot(folder.path()), startBefore) << "the start folder's copy stays as it came";
}

TEST_F(RecordsStartTest, TheUsersRecordsWinOverOldCopies)
{
    // The user's folder is made by hand because prepareRecordsFolder() has not run yet. Three
    // different titles then tell from Edit4 which copy was read.
    ASSERT_TRUE(QDir().mkpath(userRecordsFolder()));
    saveSettings(userRecordsFolder(), "Uzivatelova");
    saveSettings(folder.path(), "Ve startovni slozce");
    saveSettings(program.path(), "U programu");
    openAsTheProgram();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
    EXPECT_EQ(text("Edit4"), QStringLiteral("Uzivatelova"));
    EXPECT_EQ(snapshot(folder.path()), startBefore);
}

} // namespace
} // namespace qm::test
