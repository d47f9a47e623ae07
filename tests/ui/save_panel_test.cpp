/*
 * Works the save panel through clicks and keys on its widgets and checks the bytes on disk, the
 * lists, the status labels and the recorded dialogs and sounds. A test writes its files, calls
 * startSaving() to reach the panel with a known script, queues the answers the dialogs will need
 * and then clicks. The order matters, since answers are taken during the click and the file list
 * shows what was there when it was last read. The last tests check sound files without a window.
 */
#include <cerrno>

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>

#include "assets/asset_paths.h"
#include "platform/file_lists.h"
#include "platform/sound.h"
#include "store/file_system.h"
#include "store/script_file.h"
#include "window_fixture.h"

namespace qm::test {
namespace {

// N counts the literal's closing NUL, so N - 1 drops just that one: "x\0y" has N = 4 and gives 3
// bytes. Building from a plain char pointer would stop at the first NUL.
template <std::size_t N> QByteArray raw(const char (&bytes)[N]) // keeps NUL bytes
{
    return QByteArray(bytes, N - 1);
}

const QString kBuiltInSound = QString::fromLatin1(asset::saveSound);
/// The new file's query as the fake records it (caption|prompt|initial): the prompt says what to type
/// and where the file goes.
QString newFileQuery(const QString& folder)
{
    // Nothing follows the last bar because the query starts with an empty initial text.
    return QStringLiteral("Jmeno noveho souboru|Jméno nového souboru skriptů, bez přípony (.scp se doplní).\n"
                          "Soubor vznikne ve složce %1.|")
        .arg(QDir::toNativeSeparators(folder));
}

QStringList itemTexts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

/// The save panel open over a formatted book whose script view holds `kScript`. Files the panel
/// should list are written before startSaving().
class SaveTest : public WindowTest {
protected:
    // The script ends in a line break of its own, which counts in the expected file contents
    // below.
    static constexpr char kScript[] = "[BOOK]\r\nline\r\n";

    void startSaving()
    {
        writeSettingsFile();
        open();
        click("Button28");
        memo("Memo1")->setText("Kratky text knihy.");
        click("Button7");
        click("Button9");
        click("Button3");
        click("Button6");
        // Replaces what the formatting steps produced, so the expected bytes in the tests depend
        // on this text and not on the formatter.
        memo("Memo2")->setText(kScript);
        dialogs.messages.clear();
    }

    void writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // "<missing>" keeps a file that cannot be opened apart from an empty one. The path may be
    // relative to the start folder or absolute, as absoluteFilePath() leaves an absolute one
    // unchanged.
    QByteArray readFile(const QString& path) const
    {
        QFile file(QDir(folder.path()).absoluteFilePath(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QListWidget* files() const { return c<QListWidget>("ulozs"); }
    QListWidget* folders() const { return c<QListWidget>("ulozd"); }
    QString label(const char* name) const { return c<QLabel>(name)->text(); }
    QString saveFolder() const { return form->savePanel().lists().folder(); }

    // value(0) gives a null pointer when nothing matches, where at(0) would be out of range; the
    // click helpers assert on that before using the item.
    QListWidgetItem* item(QListWidget* list, const QString& text) const
    {
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1) << text.toStdString();
        return found.value(0);
    }
    // visualItemRect() is in viewport coordinates and the viewport receives the mouse events, so
    // the click goes there and not to the list itself.
    void clickItem(QListWidget* list, const QString& text)
    {
        QListWidgetItem* it = item(list, text);
        ASSERT_NE(it, nullptr);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(it).center());
    }
    // A user's double click begins with an ordinary click, so one is sent first at the same point.
    void doubleClickItem(QListWidget* list, const QString& text)
    {
        QListWidgetItem* it = item(list, text);
        ASSERT_NE(it, nullptr);
        const QPoint at = list->visualItemRect(it).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }

    // The answer has to be queued before the click, because the query is put while the click is
    // being handled.
    void newFile(const QString& name)
    {
        dialogs.inputs.push_back(name);
        click("Button11");
    }
};

// One save is made so that there is a status to clear. Back must clear it at once, and it must
// still be empty when Button6 opens the panel again, while the selected file stays. Panel4, Panel8
// and Panel6 were not open before, so Back does not show them.
TEST_F(SaveTest, OpenHidesTheBookCreatorAndBackBringsItBackWithStatusCleared)
{
    startSaving();
    EXPECT_TRUE(shown("Panel3"));
    for (const char* hidden : { "book", "Panel6", "Panel2", "Panel1", "Panel4", "Panel8", "Button3", "Button5",
                                "Button2", "Button6", "GroupBox3" })
        EXPECT_FALSE(shown(hidden)) << hidden;
    EXPECT_EQ(label("Label13"), "") << "no status before the first save";
    EXPECT_TRUE(c<QCheckBox>("CheckBox1")->isChecked());
    writeFile("a.scp", "");
    QTest::keyClick(folders(), Qt::Key_Return); // Enter on the current folder re-reads it
    clickItem(files(), "a.scp");
    click("Button10");
    EXPECT_EQ(label("Label13"), "ulozeno");

    click("Button1");
    EXPECT_FALSE(shown("Panel3"));
    for (const char* back : { "book", "Panel1", "Button3", "Button5", "Button2", "Button6", "GroupBox3", "Panel2" })
        EXPECT_TRUE(shown(back)) << back;
    for (const char* closed : { "Panel4", "Panel8", "Panel6" })
        EXPECT_FALSE(shown(closed)) << closed;
    EXPECT_EQ(label("Label13"), "");

    click("Button6");
    EXPECT_EQ(label("Label13"), "");
    EXPECT_EQ(form->savePanel().lists().selectedFile(), folder.filePath("a.scp")) << "the selection survives";
}

TEST_F(SaveTest, StatusLabelsShowThePathAndTheSettingsAsTheyChange)
{
    writeFile("kniha.scp", "");
    startSaving();
    EXPECT_EQ(label("Label12"), QDir::toNativeSeparators(folder.path()));
    EXPECT_EQ(label("Label2"), "Delka radky   = 110");
    EXPECT_EQ(label("Label3"), "Pocet radek   = 5");
    EXPECT_EQ(label("Label9"), "Nazev scriptu = Kniha_001_kestrin");
    EXPECT_EQ(label("Label10"), "Nazev knihy   = Bezejmeny");
    EXPECT_EQ(label("Label11"), "Jmeno autora  = Bezejmeny");
    // The setting labels are filled even while they are hidden, so their text can be checked
    // without showing them.
    EXPECT_FALSE(shown("Label2"));

    clickItem(files(), "kniha.scp");
    EXPECT_EQ(label("Label12"), QDir::toNativeSeparators(folder.filePath("kniha.scp")));

    newFile("nova");
    EXPECT_EQ(label("Label12"), QDir::toNativeSeparators(folder.path())) << "writing a new file clears the selection";
}

// The order ignores case: by byte value "B.SCP" would come before "a.scp". Left out are the dot
// file, "scp" without an extension, the text file and a folder whose name ends in .scp.
TEST_F(SaveTest, FileListShowsScriptFilesInAnyCaseButNoHiddenOnesNothingSelected)
{
    for (const char* name : { "c.Scp", "B.SCP", "a.scp", ".skryty.scp", "notes.txt", "scp" })
        writeFile(QString::fromLatin1(name), "x");
    ASSERT_TRUE(QDir(folder.path()).mkdir("slozka.scp"));
    startSaving();
    EXPECT_EQ(itemTexts(files()), (QStringList { "a.scp", "B.SCP", "c.Scp" }));
    EXPECT_TRUE(files()->selectedItems().isEmpty());
    EXPECT_EQ(files()->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(scriptFileNames(folder.path()), itemTexts(files()));
}

TEST_F(SaveTest, FoldersOpenByDoubleClickAndEnterButNotBySingleClick)
{
    QDir root(folder.path());
    ASSERT_TRUE(root.mkpath("beta/inner"));
    ASSERT_TRUE(root.mkdir("Alpha"));
    writeFile("beta/b.scp", "");
    writeFile("top.scp", "");
    startSaving();

    const QString start = QDir::cleanPath(folder.path());
    QStringList expected;
    // Builds the rows for the path from the root down to the start folder, by walking up and
    // prepending. For /tmp/x this gives "/", "tmp", "x". The root has an empty file name, so its
    // path is used, and it is its own parent, which ends the loop.
    for (QString level = start;; level = QFileInfo(level).absolutePath()) {
        const QString name = QFileInfo(level).fileName();
        expected.prepend(name.isEmpty() ? QDir::toNativeSeparators(level) : name);
        if (QFileInfo(level).absolutePath() == level)
            break;
    }
    EXPECT_EQ(itemTexts(folders()), (expected + QStringList { "Alpha", "beta" }));
    const QComboBox* drives = c<QComboBox>("DriveComboBox1");
    EXPECT_EQ(drives->currentData().toString(), driveShownFor(start, driveRoots()));

    // A single click just marks the row: both the folder and the file list must stay as they were.
    clickItem(folders(), "beta");
    EXPECT_EQ(saveFolder(), start);
    EXPECT_EQ(itemTexts(files()), QStringList { "top.scp" });

    doubleClickItem(folders(), "beta");
    EXPECT_EQ(saveFolder(), start + "/beta");
    EXPECT_EQ(itemTexts(files()), QStringList { "b.scp" });
    // Inside beta the rows are the path down to it and its own subfolders; its sibling Alpha is
    // gone.
    EXPECT_EQ(itemTexts(folders()), (expected + QStringList { "beta", "inner" }));

    // Up again with the keyboard: mark the start folder's level, then Enter.
    clickItem(folders(), expected.last());
    EXPECT_EQ(saveFolder(), start + "/beta");
    QTest::keyClick(folders(), Qt::Key_Return);
    EXPECT_EQ(saveFolder(), start);
    EXPECT_EQ(itemTexts(files()), QStringList { "top.scp" });
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// Where the mount list lacks the folder's volume (a chroot without /proc), the drive box still shows
// a drive that holds the folder.
TEST(DriveShownFor, HoldsTheFolderWhateverTheMountListSays)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = QDir::cleanPath(dir.path());
    // Three mount lists are tried: an empty one, one with a root that shares the folder's leading
    // text but does not hold it, and the machine's own.
    for (const QStringList& roots : { QStringList {}, QStringList { folder + "-elsewhere" }, driveRoots() }) {
        const QString drive = driveShownFor(folder, roots);
        EXPECT_FALSE(drive.isEmpty()) << roots.join(',').toStdString();
        // With the answer as the one root on offer, driveOf() must pick it, which shows that the
        // drive really holds the folder.
        EXPECT_EQ(driveOf(folder, { drive }), drive) << roots.join(',').toStdString();
    }
    EXPECT_EQ(driveShownFor(folder + "/sub", { folder }), folder) << "a listed drive comes first";
}

TEST_F(SaveTest, FolderThatCannotBeEnteredIsReportedAndNothingChanges)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir("pryc"));
    writeFile("top.scp", "");
    startSaving();
    clickItem(files(), "top.scp");
    clickItem(folders(), "pryc");
    // Removed after its row was marked, so the list still offers a folder that no longer exists
    // and Enter has to cope with it. The open folder and the selected file must both survive the
    // failure.
    ASSERT_TRUE(QDir(folder.path()).rmdir("pryc"));
    QTest::keyClick(folders(), Qt::Key_Return);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains("pryc")) << dialogs.messages[0].toStdString();
    EXPECT_EQ(saveFolder(), QDir::cleanPath(folder.path()));
    EXPECT_EQ(form->savePanel().lists().selectedFile(), folder.filePath("top.scp"));
}

// The panel's folder is its own: new files go there, the record files stay in the start folder.
TEST_F(SaveTest, ChosenFolderTakesNewFilesButNotTheSettingsFile)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir("jinde"));
    const QString workingDirectory = QDir::currentPath();
    startSaving();
    doubleClickItem(folders(), "jinde");
    newFile("kniha");
    EXPECT_TRUE(QFile::exists(folder.filePath("jinde/kniha.scp")));
    EXPECT_FALSE(QFile::exists(folder.filePath("kniha.scp")));
    EXPECT_EQ(QDir::currentPath(), workingDirectory);

    // The settings file is deleted first, so finding it again shows which folder the save wrote
    // to. The process's working directory is checked above for the same reason: choosing a folder
    // must not move it.
    ASSERT_TRUE(QFile::remove(folder.filePath("con1_2.ynd")));
    click("Button1");
    click("Button9"); // "Uložit nast.."
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
    EXPECT_TRUE(QFile::exists(folder.filePath("con1_2.ynd")));
    EXPECT_FALSE(QFile::exists(folder.filePath("jinde/con1_2.ynd")));
}

// The first click has no selection; the second has one whose file was deleted behind the panel's
// back. Both give the same message, and adding does not create the file anew.
TEST_F(SaveTest, AddWithoutSelectionOrToAVanishedFileChangesNothing)
{
    writeFile("kniha.scp", "old\r\n");
    startSaving();
    click("Button10");
    clickItem(files(), "kniha.scp");
    ASSERT_TRUE(QFile::remove(folder.filePath("kniha.scp")));
    click("Button10");
    const QString message = QString::fromLatin1(kNoFileSelectedMessage);
    EXPECT_EQ(dialogs.messages, (QStringList { message, message }));
    EXPECT_EQ(memo("Memo2")->text(), kScript);
    EXPECT_EQ(label("Label13"), "");
    EXPECT_TRUE(sound.played.isEmpty());
    EXPECT_FALSE(QFile::exists(folder.filePath("kniha.scp")));
}

// The name becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
struct AddCase {
    const char* name;
    QByteArray former;
    QByteArray expected; // after adding "[BOOK]\r\nline\r\n"
};

class AddTest : public SaveTest, public ::testing::WithParamInterface<AddCase> { };

// Adding leaves the view as it was, unlike a new file, which puts line breaks into it.
TEST_P(AddTest, PutsTheScriptOnTopAndKeepsTheView)
{
    writeFile("kniha.scp", GetParam().former);
    startSaving();
    clickItem(files(), "kniha.scp");
    click("Button10");
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
    EXPECT_EQ(readFile("kniha.scp"), GetParam().expected);
    EXPECT_EQ(memo("Memo2")->text(), kScript);
    EXPECT_EQ(label("Label13"), "ulozeno");
    EXPECT_EQ(sound.played, QStringList { kBuiltInSound });
}

// Three breaks go between the script and the former text: after "line" come four, one of them the
// script's own. Lone \r and \n become \r\n, while NUL and 0x1A bytes pass through. The end depends
// on the former text: "[eof]\r\n" stays as it is, "d" without a final break gains two, and an
// empty file gains one, which makes five after "line".
INSTANTIATE_TEST_SUITE_P(Files, AddTest,
                         ::testing::Values(AddCase { "Empty", "", "[BOOK]\r\nline\r\n\r\n\r\n\r\n\r\n" },
                                           AddCase { "MadeByNew", "[OLD]\r\n\r\n\r\n[eof]\r\n",
                                                     "[BOOK]\r\nline\r\n\r\n\r\n\r\n[OLD]\r\n\r\n\r\n[eof]\r\n" },
                                           AddCase { "LoneBreaksAndNoFinalBreak", "a\rb\nc\r\nd",
                                                     "[BOOK]\r\nline\r\n\r\n\r\n\r\na\r\nb\r\nc\r\nd\r\n\r\n" },
                                           AddCase { "ZeroAndEofBytesKept",
                                                     raw("x\0y\x1A"
                                                         "z"),
                                                     raw("[BOOK]\r\nline\r\n\r\n\r\n\r\nx\0y\x1A"
                                                         "z\r\n\r\n") }),
                         [](const auto& info) { return std::string(info.param.name); });

// "Uložit" of the book settings adds to the file still selected on the panel.
TEST_F(SaveTest, SettingsPanelSaveAddsToTheFileStillSelected)
{
    writeFile("kniha.scp", "");
    startSaving();
    clickItem(files(), "kniha.scp");
    EXPECT_FALSE(enabled("Button25"));
    dialogs.inputs.push_back(std::nullopt);
    click("Button11");
    EXPECT_TRUE(enabled("Button25")) << "even a cancelled new file enables it";
    // The cancelled query left two extra breaks in the view, which would otherwise be written to
    // the file too.
    memo("Memo2")->setText(kScript);
    click("Button1");
    click("Button25");
    EXPECT_EQ(readFile("kniha.scp"), "[BOOK]\r\nline\r\n\r\n\r\n\r\n\r\n");
}

TEST_F(SaveTest, NewFileIsWrittenListedAndUnselected)
{
    writeFile("a.scp", "");
    startSaving();
    clickItem(files(), "a.scp");
    newFile("kniha");
    EXPECT_EQ(dialogs.queries, QStringList { newFileQuery(folder.path()) });
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
    // The view gains two breaks and the file is the view plus "[eof]\r\n", so three breaks stand
    // between "line" and "[eof]". The end mark goes to the file but not into the view.
    EXPECT_EQ(readFile("kniha.scp"), "[BOOK]\r\nline\r\n\r\n\r\n[eof]\r\n");
    EXPECT_EQ(memo("Memo2")->text(), "[BOOK]\r\nline\r\n\r\n\r\n");
    EXPECT_EQ(itemTexts(files()), (QStringList { "a.scp", "kniha.scp" }));
    EXPECT_TRUE(files()->selectedItems().isEmpty());
    EXPECT_TRUE(enabled("Button25"));
    EXPECT_EQ(label("Label13"), "ulozeno");
    EXPECT_EQ(sound.played, QStringList { kBuiltInSound });

    // Writing a new file leaves nothing selected, so adding straight afterwards is refused even
    // though the new file is listed.
    click("Button10");
    EXPECT_EQ(dialogs.messages, QStringList { QString::fromLatin1(kNoFileSelectedMessage) });
}

// The two breaks are put in before the name is asked for, so a cancel does not take them back.
// Counting those after "line": one of the script's own, five after two cancels, and seven in the
// file once the third query is answered.
TEST_F(SaveTest, CancelledQueriesLeaveTheirBreaksInTheView)
{
    startSaving();
    dialogs.inputs = { std::nullopt, std::nullopt };
    click("Button11");
    click("Button11");
    EXPECT_EQ(memo("Memo2")->text(), "[BOOK]\r\nline\r\n\r\n\r\n\r\n\r\n");
    EXPECT_TRUE(enabled("Button25"));
    EXPECT_EQ(label("Label13"), "");
    EXPECT_TRUE(sound.played.isEmpty());
    EXPECT_EQ(QDir(folder.path()).entryList({ "*.scp" }, QDir::Files | QDir::Hidden), QStringList {});

    newFile("k");
    EXPECT_EQ(readFile("k.scp"), "[BOOK]\r\nline\r\n\r\n\r\n\r\n\r\n\r\n\r\n[eof]\r\n");
}

// A disk that fills during a save: the file keeps its bytes, the window names the full disk and
// never says "ulozeno".
TEST_F(SaveTest, AFullDiskKeepsTheFileAndSaysSo)
{
    writeFile("kniha.scp", "old\r\n");
    startSaving();
    // The destructor ends the simulated failure with the block, also when the ASSERT inside
    // returns early; otherwise it would reach into later tests.
    struct FullDisk {
        FullDisk() { files::testing::failWritesAfter(3, ENOSPC); }
        ~FullDisk() { files::testing::failWritesAfter(-1, 0); }
    };
    {
        FullDisk full;
        clickItem(files(), "kniha.scp");
        click("Button10");
        ASSERT_EQ(dialogs.messages.size(), 1);
        // kniha.scp exists, so the new file asks whether to overwrite it. The yes is needed to get
        // as far as the failing write.
        dialogs.answers.push_back(true);
        newFile("kniha");
    }
    EXPECT_EQ(readFile("kniha.scp"), "old\r\n");
    ASSERT_EQ(dialogs.messages.size(), 2);
    for (const QString& message : dialogs.messages)
        EXPECT_TRUE(message.contains("disk je plný")) << message.toStdString();
    EXPECT_EQ(label("Label13"), "");
    EXPECT_TRUE(sound.played.isEmpty());
    // The pattern and the Hidden filter also catch a leftover with something before or after the
    // name, dot files included.
    EXPECT_EQ(QDir(folder.path()).entryList({ "*kniha*" }, QDir::Files | QDir::Hidden), QStringList { "kniha.scp" })
        << "no temporary file left";
}

struct OverwriteCase {
    const char* name;
    bool answer;
    QByteArray expected;
};

class OverwriteTest : public SaveTest, public ::testing::WithParamInterface<OverwriteCase> { };

// Answering no is not an error: the file, the status and the sound stay untouched and no message
// appears.
TEST_P(OverwriteTest, ExistingNameIsWrittenOnlyOnYes)
{
    writeFile("kniha.scp", "old\r\n");
    startSaving();
    dialogs.answers.push_back(GetParam().answer);
    newFile("kniha");
    EXPECT_EQ(dialogs.questions, QStringList { "Soubor „kniha.scp“ už existuje. Přepsat?" });
    EXPECT_EQ(readFile("kniha.scp"), GetParam().expected);
    EXPECT_EQ(label("Label13"), GetParam().answer ? "ulozeno" : "");
    EXPECT_EQ(sound.played.size(), GetParam().answer ? 1 : 0);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// Yes replaces the file completely: "old" is gone, where adding would have kept it below the
// script.
INSTANTIATE_TEST_SUITE_P(Answers, OverwriteTest,
                         ::testing::Values(OverwriteCase { "No", false, "old\r\n" },
                                           OverwriteCase { "Yes", true, "[BOOK]\r\nline\r\n\r\n\r\n[eof]\r\n" }),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveTest, NameWithPathSeparatorIsRefused)
{
    // The subfolder exists, so "sub/kniha" would be a usable path and the refusal must come from
    // the separator. The backslash is refused as well, though Linux allows it in file names.
    ASSERT_TRUE(QDir(folder.path()).mkdir("sub"));
    startSaving();
    for (const char* name : { "sub/kniha", "..\\kniha" })
        newFile(QString::fromLatin1(name));
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_TRUE(QDir(folder.filePath("sub")).isEmpty());
    EXPECT_EQ(QDir(folder.path()).entryList({ "*.scp" }, QDir::Files | QDir::Hidden), QStringList {});
    EXPECT_EQ(label("Label13"), "");
}

// expectPlayed means that the player was asked to play, not that it managed to. CannotBePlayed
// therefore has playable false and expectPlayed true.
struct SoundCase {
    const char* name;
    bool wavInStartFolder;
    bool ticked;
    bool playable;
    bool expectPlayed;
};

class SoundTest : public SaveTest, public ::testing::WithParamInterface<SoundCase> { };

// A sound that cannot be played never turns a finished save into an error.
TEST_P(SoundTest, SaveEndsInUlozenoWhateverTheSound)
{
    const SoundCase& p = GetParam();
    if (p.wavInStartFolder)
        writeFile("ulozeno.wav", "RIFF");
    writeFile("kniha.scp", "");
    startSaving();
    sound.playable = p.playable;
    c<QCheckBox>("CheckBox1")->setChecked(p.ticked);
    clickItem(files(), "kniha.scp");
    click("Button10");
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
    EXPECT_EQ(readFile("kniha.scp"), "[BOOK]\r\nline\r\n\r\n\r\n\r\n\r\n");
    EXPECT_EQ(memo("Memo2")->text(), kScript);
    EXPECT_EQ(label("Label13"), "ulozeno");
    // A ulozeno.wav in the start folder goes before the built-in sound. With the box unticked
    // neither is tried.
    const QString wav = p.wavInStartFolder ? folder.filePath("ulozeno.wav") : kBuiltInSound;
    EXPECT_EQ(sound.played, p.expectPlayed ? QStringList { wav } : QStringList {});
}

INSTANTIATE_TEST_SUITE_P(Cases, SoundTest,
                         ::testing::Values(SoundCase { "StartFolderCopy", true, true, true, true },
                                           SoundCase { "BuiltInCopy", false, true, true, true },
                                           SoundCase { "CannotBePlayed", false, true, false, true },
                                           SoundCase { "SwitchedOff", true, false, true, false }),
                         [](const auto& info) { return std::string(info.param.name); });

// The scroll has its own set of controls for the same work: Memo4 is the view, Button45 makes a
// new file, Button44 adds, Label58 shows the status and Button46 goes back. Button47, which opens
// the panel, is enabled once the scroll has been through Button34 and Button36.
TEST_F(SaveTest, ScrollScriptIsSavedAsNewFileAndAddedOnTop)
{
    writeSettingsFile();
    open();
    click("Button32");
    EXPECT_FALSE(enabled("Button47"));
    memo("Memo3")->setText("Text svitku.");
    click("Button34");
    click("Button36");
    EXPECT_TRUE(enabled("Button47"));
    EXPECT_FALSE(shown("Panel16"));
    click("Button47");
    EXPECT_TRUE(shown("Panel16"));
    auto* scrollFiles = c<QListWidget>("FileListBox1");

    memo("Memo4")->setText("SCROLL\r\n");
    dialogs.inputs.push_back(QStringLiteral("svitek"));
    click("Button45");
    EXPECT_EQ(dialogs.queries, QStringList { newFileQuery(folder.path()) });
    EXPECT_EQ(readFile("svitek.scp"), "SCROLL\r\n\r\n\r\n[eof]\r\n");
    EXPECT_EQ(itemTexts(scrollFiles), QStringList { "svitek.scp" });
    EXPECT_EQ(label("Label58"), "ulozeno");
    EXPECT_FALSE(enabled("Button25")) << "the book's steps are not the scroll's";

    // The new file left its two breaks in Memo4, so the view is set afresh before adding.
    memo("Memo4")->setText("S2\r\n");
    clickItem(scrollFiles, "svitek.scp");
    click("Button44");
    // The same counts as for the book: four breaks after "S2", then the former file unchanged down
    // to its end mark.
    EXPECT_EQ(readFile("svitek.scp"), "S2\r\n\r\n\r\n\r\nSCROLL\r\n\r\n\r\n[eof]\r\n");
    EXPECT_EQ(memo("Memo4")->text(), "S2\r\n");
    EXPECT_EQ(sound.played.size(), 2);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();

    click("Button46");
    EXPECT_FALSE(shown("Panel16"));
    EXPECT_EQ(label("Label58"), "");
}

// ---- the sound file check ---------------------------------------------------------------------

QByteArray wav(const QByteArray& fmt, const QByteArray& data, bool withData = true)
{
    // RIFF sizes are stored with the lowest byte first: 16 becomes the bytes 10 00 00 00 in hex.
    auto le32 = [](quint32 v) {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i)
            b[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return b;
    };
    QByteArray body = "WAVE";
    // A null array leaves the format chunk out, while an empty one would write a chunk of size 0.
    // The data chunk has its own flag, so "no data chunk" and "empty data chunk" can both be
    // built.
    if (!fmt.isNull())
        body += "fmt " + le32(static_cast<quint32>(fmt.size())) + fmt;
    if (withData)
        body += "data" + le32(static_cast<quint32>(data.size())) + data;
    // The size field counts what follows it. For 16 format bytes and "abcd" that is 4 + 8 + 16 + 8
    // + 4 = 40, in a file of 48 bytes.
    return "RIFF" + le32(static_cast<quint32>(body.size())) + body;
}

TEST(WavCheck, AcceptsOnlyFilesWithFormatAndData)
{
    // Sixteen format bytes are accepted and eight are refused below. Their value is a filler, so
    // the rows differ in structure and not in the sound they describe.
    const QByteArray fmt(16, '\1');
    const struct {
        const char* name;
        QByteArray bytes;
        bool playable;
    } cases[] = {
        { "pcm", wav(fmt, "abcd"), true },
        { "empty", "", false },
        { "ten bytes", "RIFF\0\0\0\0WA", false },
        { "header only", wav(fmt, {}, false), false },
        { "empty data", wav(fmt, ""), false },
        { "no format", wav(QByteArray(), "abcd"), false },
        { "short format", wav(QByteArray(8, '\1'), "abcd"), false },
        { "not riff", "RIFX" + wav(fmt, "abcd").mid(4), false },
        { "truncated chunk", wav(fmt, "abcd").left(30) + QByteArray("LIST\xFF\xFF\0\0", 8), false },
    };
    for (const auto& row : cases) {
        QBuffer buffer;
        buffer.setData(row.bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        // An empty problem text means that the file can be played.
        EXPECT_EQ(wavProblem(buffer).isEmpty(), row.playable) << row.name;
    }
    EXPECT_EQ(wavFileProblem(kBuiltInSound), QString()) << "the program's own copy";
}

TEST(WavCheck, PlayerRefusesBadFilesAtOnce)
{
    QTemporaryDir dir;
    QFile bad(dir.filePath("ulozeno.wav"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("RIFF");
    // Closed so that the four bytes are on disk before the player opens the file. They hold the
    // tag and nothing else, and play() must answer false for them as it does for a missing file.
    bad.close();
    QtSound player;
    EXPECT_FALSE(player.play(bad.fileName()));
    EXPECT_FALSE(player.play(dir.filePath("missing.wav")));
}

} // namespace
} // namespace qm::test
