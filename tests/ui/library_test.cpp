// The "Knihovna" page: a small generated library opened through the folder chooser, searched, sorted,
// its hidden copy opened in the creator and saved back into its own file; a second open cancels the
// first reading.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QTableView>

#include "compile/book.h"
#include "compile/script_content.h"
#include "compile/wrap.h"
#include "mend/library_mend.h"
#include "ui/library_table.h"
#include "window_fixture.h"

namespace qm::test {
namespace {

// Builds the exact bytes of one book section: the text is wrapped at 110, paged with the given
// name and title, and joined with CRLF. The same arguments give the same bytes, which lets a test
// call this again later and search a saved file for a book written in SetUp.
std::string book(const std::string& name, const std::string& title, const std::string& text)
{
    ItemFields item;
    item.itemdefLine = itemdefLineFor(name);
    return strankovani(wrapText(text, 110, TextWidthMeasurer()), PageSettings { 5, name, title, "Jan" }, zahlavi(item),
                       nullptr, LineEnds::CrLf);
}

// Held only by the a.scp copy of Kniha_001, so a test that finds it in the creator knows which of
// the two copies was opened, and one that misses "Stara" in the file knows that copy was replaced.
const std::string kOldText = "Stara verze knihy.";
const std::string kKun = "K\xF9\xF2"; // Kůň in Windows-1250

/// A plain folder of scripts, read in the byte order of the names: the second file's Kniha_001
/// hides the first's, the NUL in c.scp stops the loading, so d.scp is never loaded.
class LibraryPageTest : public WindowTest {
protected:
    // Leaves six entries, which the tests address by row: 0 Kniha_001 in a.scp, 1 Kniha_007 in
    // a.scp, 2 Kniha_001 in b<i>.scp, 3 SCROLL_0002 in b<i>.scp, 4 Spatna in c.scp, 5 Kniha_020 in
    // d.scp. Adding an entry or renaming a file shifts these numbers.
    void SetUp() override
    {
        // Goes first because everything below builds on the fixture's folder.
        WindowTest::SetUp();
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("shard")));
        shard = folder.filePath(QStringLiteral("shard"));
        write("a.scp",
              book("Kniha_001", kKun, kOldText) + "\r\n" + book("Kniha_007", "Ryba", "Plave.") + "\r\n[eof]\r\n");
        // The angle brackets in the file name are deliberate: the tooltip is rich text and has to
        // escape them.
        write("b<i>.scp", book("Kniha_001", "Nova", "Nova verze.") + "\r\n[SCROLL SCROLL_0002]\r\nSvitek\r\n");
        // The length is given because a plain literal would end at the NUL. It counts 15 bytes for
        // the header line with its CRLF, 3 for x, NUL and y, and 2 for the last CRLF: 20. Change
        // it together with the text.
        write("c.scp", std::string("[BOOK Spatna]\r\nx\0y\r\n", 20));
        write("d.scp", book("Kniha_020", "Ztracena", "Nikdy."));
    }

    // Replaces the file if it exists, which lets a test rewrite a file from SetUp before opening
    // the shard. A failed ASSERT returns from this helper only; the calling test goes on.
    void write(const char* name, const std::string& bytes)
    {
        // Names pass through UTF-8 here, so a name with other bytes cannot be made with this
        // helper.
        QFile file(QDir(shard).filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), qint64(bytes.size()));
    }
    // A file that cannot be opened reads as "<missing>", which keeps it apart from an empty one;
    // tests compare with that value to check whether a file exists.
    QByteArray read(const char* name) const
    {
        QFile file(QDir(shard).filePath(QString::fromUtf8(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    /// The window with saved settings, the library page open on the shard, the table filled.
    void openShard()
    {
        // Settings are saved before the window is made, and the folder is queued before the click
        // that asks for it.
        writeSettingsFile();
        open();
        click("libraryButton");
        dialogs.folders.push_back(shard);
        click("libraryChoose");
        waitForTable();
    }
    // Waits for a state, not for a certain reading: if nothing is being read and an older library
    // is there, it returns at once. Call it only after an action that has already begun its
    // reading, or the old table is checked.
    void waitForTable()
    {
        QTRY_VERIFY(!form->library().reading());
        // A reading that ended without a result also stops reading(), so the library itself is
        // checked too.
        ASSERT_NE(form->library().model().library(), nullptr);
    }

    QTableView* table() const { return c<QTableView>("libraryTable"); }
    // Counts the rows of the view's own model, so entries filtered out by the search are not
    // included. cell() uses the same model, and its row numbers follow the current sort.
    int rows() const { return table()->model()->rowCount(); }
    QString cell(int row, int column) const { return table()->model()->index(row, column).data().toString(); }
    /// "name file:line" of every row in the order shown.
    QStringList shownRows() const
    {
        // The file column already holds "file:line", so joining it to the name with a space gives,
        // for example, "Kniha_001 a.scp:1".
        QStringList out;
        for (int row = 0; row < rows(); ++row)
            out << cell(row, LibraryTableModel::NameColumn) + QLatin1Char(' ')
                    + cell(row, LibraryTableModel::FileColumn);
        return out;
    }
    // Takes the full "name file:line" and gives -1 when no row shows it, which the search test
    // uses to prove that a row is gone.
    int rowOf(const QString& nameAndFile) const { return static_cast<int>(shownRows().indexOf(nameAndFile)); }

    void doubleClickRow(int row)
    {
        // A row outside the viewport has a rectangle outside it as well, and the clicks would
        // miss; scrolling comes before the rectangle is asked for.
        table()->scrollTo(table()->model()->index(row, 1));
        const QPoint at = table()->visualRect(table()->model()->index(row, 1)).center();
        // An item view accepts a double click only on the index that was pressed before it, so a
        // single click on the same point goes first.
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table()->viewport(), Qt::LeftButton, {}, at);
    }

    // Full path of the script folder, a subfolder of the fixture's folder, so tests can put other
    // files beside it that do not belong to the library.
    QString shard;
};

// Checks the page straight after the first reading: the remembered folder, the full gauge, the
// order of files, and how the colour and tooltip tell apart a shown copy, a hidden copy and a file
// never loaded.
TEST_F(LibraryPageTest, ShowsEveryEntryWithHiddenCopiesAndUnloadedFilesMarked)
{
    openShard();
    EXPECT_FALSE(shown("Panel1"));
    EXPECT_EQ(title(), QStringLiteral("Knihovna"));
    EXPECT_EQ(text("libraryFolder"), shard);
    EXPECT_EQ(QSettings().value(QStringLiteral("libraryFolder")).toString(), shard) << "remembered";
    EXPECT_EQ(c<QProgressBar>("libraryGauge")->value(), 100);
    // The lines of rows 1 and 3 are taken from the table itself, so for these two only the name,
    // the file and the order are checked.
    ASSERT_EQ(
        shownRows(),
        (QStringList { "Kniha_001 a.scp:1", "Kniha_007 a.scp:" + cell(1, 5).section(':', 1), "Kniha_001 b<i>.scp:1",
                       "SCROLL_0002 b<i>.scp:" + cell(3, 5).section(':', 1), "Spatna c.scp:1", "Kniha_020 d.scp:1" }));
    // The title was written as Windows-1250 bytes, so this also checks the decoding.
    EXPECT_EQ(cell(0, LibraryTableModel::TitleColumn), QStringLiteral("Kůň"));
    EXPECT_EQ(cell(0, LibraryTableModel::KindColumn), QStringLiteral("kniha"));
    EXPECT_EQ(cell(3, LibraryTableModel::KindColumn), QStringLiteral("svitek"));

    // An invalid variant means the model sets no colour of its own and the view paints the row
    // with its palette.
    const auto colour = [this](int row) { return table()->model()->index(row, 0).data(Qt::ForegroundRole); };
    const auto tip = [this](int row) { return table()->model()->index(row, 0).data(Qt::ToolTipRole).toString(); };
    EXPECT_FALSE(colour(2).isValid()) << "the copy the server shows keeps the plain colour";
    EXPECT_TRUE(tip(2).isEmpty());
    EXPECT_TRUE(colour(0).isValid());
    EXPECT_NE(colour(0), colour(5)) << "hidden and never loaded differ";
    // The file name comes from the disk: it shows as written, never as markup.
    EXPECT_TRUE(tip(0).contains(QStringLiteral("b&lt;i&gt;.scp, řádek 1"))) << tip(0).toStdString();
    EXPECT_TRUE(tip(5).startsWith(QStringLiteral("<qt>Server tento soubor nenačte: "))) << tip(5).toStdString();
    // Longer than the sentence with nothing in it: some reason must stand there, whatever its
    // wording.
    EXPECT_GT(tip(5).size(), QStringLiteral("<qt>Server tento soubor nenačte: </qt>").size()) << "with the reason";
}

// The folder field takes a path typed into it on Enter, in any form, relative to where the program
// started; the status counts the unloaded files without a book only in brackets.
TEST_F(LibraryPageTest, AFolderTypedIntoTheFieldOpensOnEnter)
{
    // Sorts after c.scp, where the loading stops, and holds no book. It adds no row, so the table
    // stays at six, but it is the "+1" in the status below; the 2 before it are c.scp and d.scp.
    write("e.scp", "[ITEMDEF i_after_the_stop]\r\n");
    writeSettingsFile();
    open();
    click("libraryButton");
    QLineEdit* field = c<QLineEdit>("libraryFolder");
    for (const char* typed : { "shard", "./shard/", "shard/../shard" }) {
        field->clear();
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
        waitForTable();
        // All three spellings lead to the same folder, so each reading has to give the same six
        // rows.
        EXPECT_EQ(rows(), 6) << typed;
    }
    // The last path typed is the one that stays. absoluteFilePath makes it absolute but keeps the
    // "..", so the field and the setting are expected to hold it uncleaned.
    const QString full = QDir(folder.path()).absoluteFilePath(QStringLiteral("shard/../shard"));
    EXPECT_EQ(field->text(), full);
    EXPECT_EQ(QSettings().value(QStringLiteral("libraryFolder")).toString(), full) << "remembered in full";
    EXPECT_TRUE(c<QLabel>("libraryStatus")->text().contains(QStringLiteral("nenačtených souborů: 2 (+1 bez knih)")))
        << c<QLabel>("libraryStatus")->text().toStdString();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();

    field->clear();
    QTest::keyClicks(field, "nothing");
    // Enter on the number pad is a different key from Return above; both must open the folder.
    QTest::keyClick(field, Qt::Key_Enter);
    // The whole list is compared: it was empty a moment ago, so the refusal has to show exactly
    // this one box.
    EXPECT_EQ(dialogs.messages,
              QStringList { QStringLiteral("Složku „%1“ nelze otevřít.")
                                .arg(QDir::toNativeSeparators(QDir(folder.path()).filePath("nothing"))) });
}

// Names from the disk go into the tooltip as written: a "%1" in a file name stays, the line number
// takes only its own place.
TEST(LibraryTableModel, ATooltipKeepsPercentSignsOfTheFileName)
{
    // The model is tested alone, with a library built by hand; no window and no files are needed,
    // and the paths do not exist.
    auto library = std::make_shared<Library>();
    library->root = "/shard";
    LibraryEntry entry;
    entry.name = "Kniha_001";
    entry.file = "/shard/a.scp";
    entry.line = 1;
    // The name carries place markers on purpose. Filled in by chained arg() calls, "%1, řádek %2"
    // would first become "b%1%2.scp, řádek %2", and the 7 would then land in the file name:
    // "b7%2.scp".
    entry.hiddenBy = std::pair { std::filesystem::path("/shard/b%1%2.scp"), std::size_t { 7 } };
    entry.findings = { LibraryFinding { 3, true, "zpr\xC3\xA1va %1" } };
    library->entries.push_back(entry);
    LibraryTableModel model;
    model.setLibrary(library);
    EXPECT_EQ(model.index(0, 0).data(Qt::ToolTipRole).toString(),
              QStringLiteral("<qt>Server ukazuje jinou kopii téhož jména: b%1%2.scp, řádek 7<br>"
                             "Chyba na řádku 3: zpráva %1</qt>"));
    // And so does the file column.
    entry.file = "/shard/c%1.scp";
    library->entries.push_back(entry);
    model.setLibrary(library);
    EXPECT_EQ(model.index(1, LibraryTableModel::FileColumn).data().toString(), QStringLiteral("c%1.scp:1"));
}

// Types into the search field key by key, then clicks the title header, and ends with both at
// once, since filter and sort work on the same table and must not undo each other.
TEST_F(LibraryPageTest, SearchFiltersAsYouTypeAndHeadersSort)
{
    openShard();
    QTest::keyClicks(w("librarySearch"), "kun");
    EXPECT_EQ(shownRows(), QStringList { "Kniha_001 a.scp:1" }) << "diacritics and case aside, in the title";
    EXPECT_TRUE(c<QLabel>("libraryStatus")->text().contains(QStringLiteral("nalezeno: 1")));
    QTest::keyClick(w("librarySearch"), Qt::Key_Backspace);
    QTest::keyClick(w("librarySearch"), Qt::Key_Backspace);
    // Two backspaces turn "kun" into "k". The scroll stays because of its text "Svitek"; Spatna
    // has no k in its name, file or text.
    EXPECT_EQ(rows(), 5) << "a shorter query widens again: every entry with a k, not \"Spatna\"";
    EXPECT_EQ(rowOf(QStringLiteral("Spatna c.scp:1")), -1);
    c<QLineEdit>("librarySearch")->clear();
    QTest::keyClicks(w("librarySearch"), "nikdy");
    EXPECT_EQ(shownRows(), QStringList { "Kniha_020 d.scp:1" }) << "in the text, of a file never loaded too";
    c<QLineEdit>("librarySearch")->clear();
    EXPECT_EQ(rows(), 6);

    QHeaderView* header = table()->horizontalHeader();
    // The position is counted in the header's viewport, which therefore has to be the widget that
    // gets the click; five pixels in is inside the title section.
    const QPoint title(header->sectionViewportPosition(LibraryTableModel::TitleColumn) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
    QStringList titles;
    for (int row = 0; row < rows(); ++row)
        titles << cell(row, LibraryTableModel::TitleColumn);
    // The two empty titles belong to the scroll and to Spatna, which have none, and sort first.
    EXPECT_EQ(titles, (QStringList { "", "", "Kůň", "Nova", "Ryba", "Ztracena" }));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
    EXPECT_EQ(cell(0, LibraryTableModel::TitleColumn), QStringLiteral("Ztracena")) << "a second click reverses";

    // The sort stays while the search narrows.
    QTest::keyClicks(w("librarySearch"), "kniha_0");
    // Descending by title this is Ztracena, Ryba, Nova, Kůň. The second row is taken from the
    // table because the line of Kniha_007 is not written out here.
    EXPECT_EQ(shownRows(),
              (QStringList { "Kniha_020 d.scp:1", shownRows()[1], "Kniha_001 b<i>.scp:1", "Kniha_001 a.scp:1" }));
}

// Follows one book the whole way: from its row into the creator, through the save panel into its
// file, and back into a freshly read table. The other copy of the same name must stay untouched
// throughout.
TEST_F(LibraryPageTest, AHiddenCopyOpensInTheCreatorAndSavesBackIntoItsOwnFile)
{
    openShard();
    // Both files are read before anything is saved: one to prove it did not change, the other as
    // the input for the expected result.
    const QByteArray otherBefore = read("b<i>.scp");
    const QByteArray aBefore = read("a.scp");
    doubleClickRow(rowOf(QStringLiteral("Kniha_001 a.scp:1")));

    EXPECT_FALSE(shown("libraryPanel"));
    EXPECT_TRUE(shown("GroupBox3"));
    EXPECT_EQ(memo("Memo1")->text(), kOldText) << "the hidden copy, not the one the server shows";
    EXPECT_EQ(text("Edit3"), QStringLiteral("Kniha_001"));
    EXPECT_EQ(text("Edit4"), QStringLiteral("Kůň"));
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();

    memo("Memo1")->setText("Opravena verze knihy.");
    click("Button3");
    click("Button6");
    EXPECT_EQ(c<QListWidget>("ulozs")->currentItem()->text(), QStringLiteral("a.scp")) << "its own file is chosen";
    // The script is taken before saving, because the expected file is computed from exactly what
    // the panel is about to write.
    const std::string script = memo("Memo2")->text();
    // Queued before the click, since Button10 asks about the existing book while it runs.
    dialogs.choices.push_back(Choice::Yes);
    click("Button10");

    ASSERT_EQ(dialogs.questions.size(), 1);
    EXPECT_TRUE(dialogs.questions[0].contains(QStringLiteral("„a.scp“ už obsahuje „Kniha_001“")));
    // The expected bytes come from the program's own replacing function, so this shows only that
    // the panel uses it. The checks below look at the content without it.
    EXPECT_EQ(read("a.scp").toStdString(), replacedFileContent(script, aBefore.toStdString()))
        << "through the save panel's replace";
    const std::string after = read("a.scp").toStdString();
    EXPECT_EQ(after.find("Stara"), std::string::npos);
    EXPECT_NE(after.find(book("Kniha_007", "Ryba", "Plave.")), std::string::npos) << "the other book is kept whole";
    EXPECT_EQ(read("b<i>.scp"), otherBefore);

    // Read anew when the page opens again: the file holds the changed book.
    click("Button1");
    // No folder is queued this time: the page has to read the remembered one again by itself.
    click("Button8");
    click("libraryButton");
    waitForTable();
    c<QLineEdit>("librarySearch")->setText(QStringLiteral("opravena"));
    EXPECT_EQ(shownRows().size(), 1);
    // The line number is left open, as only the name and the file matter here.
    EXPECT_TRUE(shownRows().value(0).startsWith(QStringLiteral("Kniha_001 a.scp:")));
}

// All three copies share one name and one file, so name and file alone cannot pick the right one;
// opening has to go by the entry of the row.
TEST_F(LibraryPageTest, ACopyHiddenWithinItsFileOpensAsItsFileHoldsIt)
{
    // Replaces the a.scp from SetUp, before the shard is first read.
    write("a.scp",
          book("Kniha_001", "Prvni", "Prvni zapis.") + "\r\n" + book("Kniha_001", "Druhy", "Druhy zapis.") + "\r\n"
              + book("Kniha_001", "Treti", "Treti zapis."));
    openShard();
    // Hides the fixture's rows() within this test; the size is checked before row 1 is used.
    const QStringList rows = shownRows();
    ASSERT_GE(rows.size(), 3);
    ASSERT_TRUE(rows[1].startsWith(QStringLiteral("Kniha_001 a.scp:"))) << rows.join('|').toStdString();
    doubleClickRow(1);
    EXPECT_EQ(memo("Memo1")->text(), "Druhy zapis.") << "the middle copy, neither the first nor the last";
    EXPECT_EQ(text("Edit4"), QStringLiteral("Druhy"));
}

TEST_F(LibraryPageTest, AFileNameTheSaveListsCannotShowLeavesNoFileChosen)
{
    {
        // "č.scp" in Windows-1250: a name that is no UTF-8.
        std::ofstream out(std::filesystem::path(QFile::encodeName(shard).toStdString()) / "\xE8.scp", std::ios::binary);
        // Written through a stream because write() would pass the name through UTF-8 and lose the
        // byte.
        out << book("Kniha_050", "Jina", "Jiny text.");
    }
    // Lies beside the shard, not in it, and is made before the window opens so that the save list
    // can offer it.
    QFile other(folder.filePath(QStringLiteral("jiny.scp")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    openShard();
    auto* files = c<QListWidget>("ulozs");
    const QList<QListWidgetItem*> chosen = files->findItems(QStringLiteral("jiny.scp"), Qt::MatchExactly);
    ASSERT_EQ(chosen.size(), 1);
    // Chosen beforehand so that there is an old choice to lose: if it survived the double click,
    // saving would put the book into the wrong file.
    files->setCurrentItem(chosen[0]);

    // Files are read in byte order and 0xE8 comes after every ASCII letter, so this file's book is
    // the last row.
    doubleClickRow(rows() - 1);
    EXPECT_EQ(text("Edit3"), QStringLiteral("Kniha_050"));
    EXPECT_TRUE(files->selectedItems().isEmpty()) << "never the file chosen before";
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("vyberte ho na panelu ukládání")));
}

TEST_F(LibraryPageTest, AScrollOpensInTheScrollCreator)
{
    openShard();
    // Row 3 is the scroll; its own line number completes the text that rowOf looks for.
    doubleClickRow(rowOf(QStringLiteral("SCROLL_0002 b<i>.scp:") + cell(3, 5).section(':', 1)));
    EXPECT_TRUE(shown("Panel10"));
    EXPECT_EQ(memo("Memo3")->text(), "Svitek");
    // The field takes only the number, without the "SCROLL_" before it.
    EXPECT_EQ(text("Edit24"), QStringLiteral("0002"));
}

// The new number is one past the highest in use and not the first gap: with 001, 007 and 020
// taken, 002 and 003 are free, yet the answer is 021.
TEST_F(LibraryPageTest, NewBookTakesTheNextFreeNameOfTheWholeLibrary)
{
    openShard();
    // A name that is free in the library, so keeping it or merely counting on from it would be
    // noticed.
    setText("Edit3", QStringLiteral("Kniha_003"));
    click("libraryNew");
    EXPECT_TRUE(shown("GroupBox3"));
    EXPECT_EQ(text("Edit3"), QStringLiteral("Kniha_021")) << "past the file the server never loads, too";
    EXPECT_EQ(memo("Memo1")->text(), "");
}

// Puts in a reader that never finishes by itself, so the first reading is sure to be still running
// when the second folder is opened.
TEST_F(LibraryPageTest, ASecondOpenCancelsTheFirstAndTheWindowKeepsWorking)
{
    // Written by the reading thread and polled by the test's thread, hence atomic. The reader
    // holds references to both, so the test must not end before it has seen the reader stop.
    std::atomic<bool> started { false };
    std::atomic<bool> cancelled { false };
    const QString slow = folder.filePath(QStringLiteral("slow"));
    ASSERT_TRUE(QDir().mkpath(slow));
    writeSettingsFile();
    open();
    form->library().setReader([&](const std::filesystem::path& root, const LibraryReadOptions& options) {
        // Any other folder is read for real, so the second open fills the table as usual.
        if (root.filename() != "slow")
            return readLibrary(root, options);
        started = true;
        // Reports progress until told to stop (never for long: the test opens the next one at once).
        for (std::size_t done = 0;; done = (done + 1) % 100) {
            // A false from progress is the only way out of the loop. The count runs from 0 to 99
            // and starts again, so it never reports the full 100.
            if (!options.progress(done, 100)) {
                cancelled = true;
                // No library at all, so a cancelled reading has nothing to show.
                return std::optional<Library> {};
            }
            std::this_thread::yield();
        }
    });
    click("libraryButton");
    form->library().openLibrary(slow);
    // Waits until the worker is really inside the reader; otherwise the second open could come
    // before there was anything to cancel.
    QTRY_VERIFY(started);
    QTRY_VERIFY(c<QProgressBar>("libraryGauge")->value() > 0); // the window runs while the worker reads
    EXPECT_TRUE(form->library().reading());

    dialogs.folders.push_back(shard);
    click("libraryChoose");
    QTRY_VERIFY(cancelled);
    waitForTable();
    // Six rows and the shard's path show that the cancelled reading left nothing behind in the
    // page.
    EXPECT_EQ(rows(), 6);
    EXPECT_EQ(text("libraryFolder"), shard);
}

// The refusal comes at once, without a reading: one box, an empty folder field, and the way back
// to the main menu still works.
TEST_F(LibraryPageTest, AFolderThatIsNoFolderIsRefused)
{
    writeSettingsFile();
    open();
    click("libraryButton");
    dialogs.folders.push_back(folder.filePath(QStringLiteral("missing")));
    click("libraryChoose");
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_FALSE(form->library().reading());
    EXPECT_TRUE(text("libraryFolder").isEmpty());
    click("libraryBack");
    EXPECT_TRUE(shown("Panel1"));
    EXPECT_FALSE(shown("libraryPanel"));
}

// The changes of the page, each driven through its control with the boxes answering: the question
// names what is written where, the files and the table show the change, and the undo puts every
// file back byte for byte (a file the change made goes again).
struct MendCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must differ from the other cases.
    const char* name;
    const char* row;    ///< "name file" of the row whose menu is used; null for the button
    const char* action; ///< the menu entry's or the button's objectName
    // Answers for the input boxes in the order they open: a retitle asks twice, the other row
    // actions once, and removing hidden copies not at all.
    std::vector<QString> inputs;
    // Pieces that must each appear somewhere in the one question; its full wording is left open.
    QStringList inQuestion;
    QStringList rowsGone, rowsAdded; ///< "name file" without the line
    // Files from before the change that may differ after it; the rest must keep every byte. A file
    // the change creates is not listed, because only files that existed before are compared.
    QStringList changedFiles;
};

// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as
// MendCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const MendCase& change, std::ostream* out)
{
    *out << change.name;
}

// Adds to the page's fixture what a change needs: a snapshot of the files, rows that can be
// compared although lines shift, and a way to start the action from the row menu or the button.
class LibraryMendTest : public LibraryPageTest, public ::testing::WithParamInterface<MendCase> {
protected:
    /// Every file of the shard but the locks, with its bytes.
    std::map<QString, QByteArray> files() const
    {
        std::map<QString, QByteArray> out;
        // Hidden files are included, so a leftover with a dot in front would show up as a
        // difference after the undo.
        for (const QString& name : QDir(shard).entryList(QDir::Files | QDir::Hidden)) {
            if (!name.endsWith(QStringLiteral(".lock")))
                out[name] = read(name.toUtf8().constData());
        }
        return out;
    }
    /// Every row as "name file", the line left out.
    QStringList rowNames() const
    {
        // Lines are cut off because a change moves the books below it: with Kniha_001 removed from
        // a.scp, Kniha_007 starts on an earlier line without being changed itself.
        QStringList out;
        for (const QString& row : shownRows())
            out << row.section(QLatin1Char(':'), 0, 0);
        return out;
    }
    /// Opens the row's menu as the right button does and chooses `action` in it.
    void chooseFromRowMenu(const QString& row, const char* action)
    {
        // The first row with this name and file is taken. A failed ASSERT here leaves only the
        // helper, and the action is then not run.
        const int at = static_cast<int>(rowNames().indexOf(row));
        ASSERT_GE(at, 0) << row.toStdString();
        const QPoint pos = table()->visualRect(table()->model()->index(at, 1)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, table()->viewport()->mapToGlobal(pos));
        // Delivered directly, so the handler has returned by the next line; the menu must
        // therefore open without blocking, or the test would hang here.
        QApplication::sendEvent(table()->viewport(), &event);
        auto* menu = table()->findChild<QMenu*>(QStringLiteral("libraryRowMenu"));
        ASSERT_TRUE(menu && menu->isVisible());
        auto* chosen = menu->findChild<QAction*>(QString::fromLatin1(action));
        // The entry has to be usable for this row and carry a caption, not merely exist.
        ASSERT_TRUE(chosen && chosen->isEnabled() && !chosen->text().isEmpty()) << action;
        menu->hide();
        chosen->trigger();
    }
    void act(const MendCase& change)
    {
        // Queued before the action starts, because its boxes take their answers while it runs.
        for (const QString& input : change.inputs)
            dialogs.inputs.push_back(input);
        if (change.row)
            chooseFromRowMenu(QString::fromUtf8(change.row), change.action);
        else
            click(change.action);
    }
};

// Takes each case through the same round: snapshot, change, comparison with the lists of the case,
// undo, comparison with the snapshot.
TEST_P(LibraryMendTest, AChangeAsksWithItsPlanWritesAndUndoes)
{
    const MendCase& change = GetParam();
    openShard();
    const std::map<QString, QByteArray> before = files();
    const QStringList rowsBefore = rowNames();
    EXPECT_FALSE(w("libraryUndo")->isEnabled()) << "nothing to undo yet";

    dialogs.answers.push_back(true);
    act(change);
    waitForTable();
    // One question for the whole change, even when it writes several files; if none came, the
    // boxes shown instead are printed.
    ASSERT_EQ(dialogs.questions.size(), 1) << dialogs.messages.join('|').toStdString();
    for (const QString& part : change.inQuestion)
        EXPECT_TRUE(dialogs.questions[0].contains(part)) << dialogs.questions[0].toStdString();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();

    const std::map<QString, QByteArray> after = files();
    for (const auto& [name, bytes] : before) {
        if (!change.changedFiles.contains(name)) {
            // at() throws when the file has disappeared, which fails the test as well.
            EXPECT_EQ(after.at(name), bytes) << name.toStdString() << ": untouched";
        }
    }
    QStringList expected = rowsBefore;
    // Removes one occurrence at a time, so rows of equal name and file are counted and not merged.
    for (const QString& gone : change.rowsGone)
        EXPECT_TRUE(expected.removeOne(gone)) << gone.toStdString();
    expected += change.rowsAdded;
    QStringList rowsAfter = rowNames();
    // Sorted because a changed row can move: a book moved to e.scp shows up after those of d.scp.
    expected.sort();
    rowsAfter.sort();
    EXPECT_EQ(rowsAfter, expected);

    ASSERT_TRUE(w("libraryUndo")->isEnabled());
    click("libraryUndo");
    waitForTable();
    // Comparing whole maps also compares the names, so an e.scp left over from the move would fail
    // here.
    EXPECT_EQ(files(), before) << "every byte back, and no file the change made";
    // Not sorted this time: the undo must bring back the order of the rows too.
    EXPECT_EQ(rowNames(), rowsBefore);
    EXPECT_FALSE(w("libraryUndo")->isEnabled()) << "one change, one undo";
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
}

// Retitle has no rows gone or added, as the row names leave out the title. RemoveHidden loses only
// the Kniha_001 of a.scp, the copy that b<i>.scp hides.
INSTANTIATE_TEST_SUITE_P(, LibraryMendTest,
                         ::testing::Values(MendCase { "Rename",
                                                      "Kniha_007 a.scp",
                                                      "libraryRename",
                                                      { "Kniha_099" },
                                                      { "a.scp", "Kniha_099" },
                                                      { "Kniha_007 a.scp" },
                                                      { "Kniha_099 a.scp" },
                                                      { "a.scp" } },
                                           MendCase { "MoveToANewFile",
                                                      "Kniha_007 a.scp",
                                                      "libraryMove",
                                                      { "e.scp" },
                                                      { "e.scp", "a.scp" },
                                                      { "Kniha_007 a.scp" },
                                                      { "Kniha_007 e.scp" },
                                                      { "a.scp" } },
                                           MendCase { "RemoveHidden",
                                                      nullptr,
                                                      "libraryRemoveHidden",
                                                      {},
                                                      { "a.scp", "Kniha_001" },
                                                      { "Kniha_001 a.scp" },
                                                      {},
                                                      { "a.scp" } },
                                           MendCase { "Retitle",
                                                      "Kniha_007 a.scp",
                                                      "libraryRetitle",
                                                      { "Štika", "Jan" },
                                                      { "a.scp", "Kniha_007" },
                                                      {},
                                                      {},
                                                      { "a.scp" } },
                                           // Kniha_001, _007 and _020 (in a file never loaded) become 1, 2, 3.
                                           MendCase { "Renumber",
                                                      "Kniha_007 a.scp",
                                                      "libraryRenumber",
                                                      { "Kniha_{NNN}" },
                                                      { "a.scp", "d.scp", "Kniha_007", "Kniha_002", "Kniha_003" },
                                                      { "Kniha_007 a.scp", "Kniha_020 d.scp" },
                                                      { "Kniha_002 a.scp", "Kniha_003 d.scp" },
                                                      { "a.scp", "d.scp" } }),
                         [](const ::testing::TestParamInfo<MendCase>& info) { return std::string(info.param.name); });

// A retitle shows in the table; a refused name, an unsound path and a "no" write nothing and leave
// nothing to undo.
/// The child of AnUnfinishedMoveIsOfferedAndFinished: a move stopped after its second step.
TEST(StoppedMove, MovesKniha007IntoE)
{
    // Set only in the child process, so a normal run of all tests skips this one and does not stop
    // the program.
    const char* root = std::getenv("QM_STOP_MOVE_IN");
    if (!root)
        GTEST_SKIP() << "run by AnUnfinishedMoveIsOfferedAndFinished only";
    qm::testing::stopAfterMendStep(2); // the journal, then the target
    const std::optional<Library> library = readLibrary(root);
    ASSERT_TRUE(library);
    for (const LibraryEntry& entry : library->entries) {
        if (entry.name == "Kniha_007")
            LibraryMender(*library).move(entry, "e.scp");
    }
    // Reached only if the process outlived the move; the failure then gives the parent another
    // exit code than the one it waits for.
    FAIL() << "the move was not stopped";
}

// Goes through inputs that are refused outright and sound ones that are declined, checks that
// neither writes, and ends with an accepted retitle to show that the page still works.
TEST_F(LibraryPageTest, RefusedOrDeclinedChangesWriteNothing)
{
    openShard();
    const QByteArray a = read("a.scp"), b = read("b<i>.scp");
    struct Refusal {
        const char* action;
        QString input;
        // Decides what is expected: a sound plan gives one question and no message, a refused
        // input one message and no question.
        bool asked; ///< the plan was sound, and the box says no
    };
    const Refusal refusals[] = {
        { "libraryRename", QStringLiteral("Kniha_001"), false }, // taken by the copy the server shows
        { "libraryRename", QStringLiteral("Kniha\x01x"), false },
        { "libraryMove", QStringLiteral("../e.scp"), false },
        { "libraryMove", QStringLiteral("CON.scp"), false },
        { "libraryMove", QStringLiteral("e.scp"), true },
        { "libraryRename", QStringLiteral("Kniha_099"), true },
        { "libraryRenumber", QStringLiteral("Kniha_"), false }, // no place for the number
    };
    for (const Refusal& refusal : refusals) {
        dialogs.messages.clear();
        dialogs.questions.clear();
        dialogs.inputs.push_back(refusal.input);
        dialogs.answers.push_back(false);
        // The actions work on the current row, so it is set anew in every round; here they are
        // triggered directly and not through the menu.
        table()->setCurrentIndex(table()->model()->index(1, 0)); // Kniha_007 a.scp
        form->findChild<QAction*>(QString::fromLatin1(refusal.action))->trigger();
        EXPECT_EQ(dialogs.questions.size(), refusal.asked ? 1 : 0) << refusal.input.toStdString();
        EXPECT_EQ(dialogs.messages.size(), refusal.asked ? 0 : 1) << refusal.input.toStdString();
        // Compared as a string_view, since == on two char pointers would compare addresses.
        if (refusal.action == std::string_view("libraryRenumber")) {
            EXPECT_TRUE(dialogs.queries.last().endsWith(QStringLiteral("|Kniha_{NNN}")))
                << "the row's series offered: " << dialogs.queries.last().toStdString();
        }
        // A refused input never reaches the question, so its "no" is still queued and would answer
        // the next one.
        dialogs.answers.clear();
        EXPECT_FALSE(form->library().reading()) << "nothing to read anew";
    }
    EXPECT_EQ(read("a.scp"), a);
    EXPECT_EQ(read("b<i>.scp"), b);
    EXPECT_EQ(read("e.scp"), QByteArray("<missing>"));
    EXPECT_FALSE(w("libraryUndo")->isEnabled());

    ASSERT_TRUE(shownRows()[1].startsWith(QStringLiteral("Kniha_007 a.scp:")));
    // Assigned and not appended, so nothing left from the rounds above can answer these boxes.
    dialogs.inputs = { QStringLiteral("Štika"), QStringLiteral("Jan") };
    dialogs.answers = { true };
    table()->setCurrentIndex(table()->model()->index(1, 0));
    form->findChild<QAction*>(QStringLiteral("libraryRetitle"))->trigger();
    waitForTable();
    EXPECT_EQ(cell(1, LibraryTableModel::TitleColumn), QStringLiteral("Štika"));
    EXPECT_EQ(read("b<i>.scp"), b);
}

// The undo never overwrites what was written after the change: it says so and changes nothing.
TEST_F(LibraryPageTest, UndoRefusesFilesChangedSince)
{
    openShard();
    const QByteArray b = read("b<i>.scp");
    dialogs.answers = { true };
    click("libraryRemoveHidden");
    waitForTable();
    ASSERT_EQ(dialogs.questions.size(), 1);
    // Added to the file as it stands after the change, so it matches neither the state before the
    // change nor the one the undo expects.
    const QByteArray later = read("a.scp") + "[SCROLL SCROLL_0009]\r\nPozdeji\r\n";
    write("a.scp", later.toStdString());
    click("libraryUndo");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("a.scp"))) << dialogs.messages[0].toStdString();
    // The later scroll survives, and the removed book is not put back.
    EXPECT_EQ(read("a.scp"), later);
    EXPECT_EQ(read("b<i>.scp"), b);
}

// A move stopped after the target was written (the process killed) is offered when the library is
// read, and finishing it leaves the book in the target only.
TEST_F(LibraryPageTest, AnUnfinishedMoveIsOfferedAndFinished)
{
    // In a fresh process of this program: the steps are counted across a process.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Set after the fork, so the variable never reaches the parent, where it would let the
        // stopping test run.
        setenv("QM_STOP_MOVE_IN", QFile::encodeName(shard).constData(), 1);
        // Runs this same program again with only the one test chosen.
        execl("/proc/self/exe", "ui_tests", "--gtest_filter=StoppedMove.MovesKniha007IntoE", nullptr);
        // Reached only when execl fails. _exit skips the exit handlers and buffers copied from the
        // parent, which would otherwise run or be written twice.
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The code must be exactly 86: a skipped test would end with 0 and a failed execl with 127.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 86) << status; // stopped as a kill would
    ASSERT_NE(read("e.scp"), QByteArray("<missing>"));
    // At this point the book stands in both files, which is the state the page has to recognise.
    ASSERT_TRUE(read("a.scp").contains("Kniha_007")) << "stopped before the source was written";

    // Queued before the shard opens, because the offer to finish the move comes as part of opening
    // it.
    dialogs.answers = { true };
    openShard();
    // openShard has waited once already; this covers a reading begun by finishing the move.
    waitForTable();
    ASSERT_EQ(dialogs.questions.size(), 1);
    EXPECT_TRUE(dialogs.questions[0].contains(QStringLiteral("Kniha_007"))) << dialogs.questions[0].toStdString();
    EXPECT_FALSE(read("a.scp").contains("Kniha_007"));
    EXPECT_TRUE(read("e.scp").contains("Kniha_007"));
    QStringList names;
    for (const QString& row : shownRows())
        if (row.startsWith(QStringLiteral("Kniha_007")))
            names << row.section(':', 0, 0);
    // Exactly one row: the copy in a.scp is gone, and the book was not written to e.scp twice.
    EXPECT_EQ(names, QStringList { "Kniha_007 e.scp" });
}

} // namespace
} // namespace qm::test
