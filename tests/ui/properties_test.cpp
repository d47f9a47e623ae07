// The custom properties panel: the library editor, the rows, their save and restore, and the item block.
#include <QComboBox>

#include "store/property_library.h"
#include "text/messages.h"
#include "window_fixture.h"

namespace qm::test {
namespace {

const QString kLibraryFile = QString::fromLatin1(kLibraryFileName);

// Drives the panel through its widgets and compares two views of the same data: the lists on
// screen (expectKeys) and the record on disk (fileRecord). The widgets of row n are "vla" n,
// "Edit" n + 5 and "p" n, so row 1 uses Edit6 and row 5 uses Edit10.
class PropertiesTest : public WindowTest {
protected:
    /// Starts the window with saved settings and opens the panel as the user does.
    void openPanel()
    {
        writeSettingsFile();
        open();
        click("Button28");
        click("CheckBox2");
        click("Button15");
        ASSERT_TRUE(w("Panel4")->isVisible());
    }
    void restart()
    {
        // The old window is destroyed first, so whatever the new one shows must come from the
        // files. Collected messages are not cleared here.
        form.reset();
        open();
    }

    QComboBox* list(const char* name) const { return c<QComboBox>(name); }
    QStringList items(const char* name) const
    {
        QStringList all;
        for (int i = 0; i < list(name)->count(); ++i)
            all << list(name)->itemText(i);
        return all;
    }
    /// The 101 items a list holds for these keys: an empty item 0, the keys, empty items.
    static QStringList listOf(const QStringList& keys)
    {
        QStringList all = QStringList { QString() } + keys;
        // Two keys, for example, give the empty item 0, the two keys and 98 empty items.
        while (all.size() < kLibraryEntryCount)
            all << QString();
        return all;
    }
    /// Every list of the panel holds the items of these keys, the editor list with nothing shown.
    void expectKeys(const QStringList& keys) const
    {
        EXPECT_EQ(items("vla"), listOf(keys));
        EXPECT_EQ(list("vla")->currentIndex(), -1);
        EXPECT_EQ(list("vla")->currentText(), QString());
        for (int row = 1; row <= kPropertyRowCount; ++row)
            EXPECT_EQ(items(("vla" + std::to_string(row)).c_str()), listOf(keys)) << "row " << row;
    }

    void insertByEnter(const QString& key)
    {
        setText("Edit19", key);
        QTest::keyClick(w("Edit19"), Qt::Key_Return);
    }
    void insertBySave(const QString& key)
    {
        setText("Edit19", key);
        click("Button18");
    }
    /// The user picks item `index` of a list.
    void pick(const char* name, int index)
    {
        // QComboBox emits activated for a user's choice but not for setCurrentIndex, so the signal
        // is sent by hand to reach the handlers a real pick would reach.
        list(name)->setCurrentIndex(index);
        emit list(name)->activated(index);
    }
    void setRow(int row, int keyIndex, const QString& value, bool ticked)
    {
        pick(("vla" + std::to_string(row)).c_str(), keyIndex);
        setText(("Edit" + std::to_string(row + 5)).c_str(), value);
        c<QAbstractButton>(("p" + std::to_string(row)).c_str())->setChecked(ticked);
    }
    /// Esc goes where the platform sends it: the focused control, else the window.
    void pressEscape()
    {
        // The focus may be nowhere or in another window; the key then goes to the form itself.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == form.get() ? focus : form.get(), Qt::Key_Escape);
    }

    QByteArray fileBytes() const
    {
        QFile file(folder.filePath(kLibraryFile));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    PropertyLibrary fileRecord() const
    {
        const QByteArray bytes = fileBytes();
        // An ASSERT cannot be used in a function that returns a value, so a wrong size is recorded
        // and the code goes on. The copy below is limited to the shorter length, and a short file
        // leaves the rest of the image zero.
        EXPECT_EQ(bytes.size(), qsizetype(PropertyLibrary::kRecordSize));
        PropertyLibrary::Image image {};
        std::copy_n(bytes.constData(), std::min<qsizetype>(bytes.size(), image.size()), image.begin());
        return PropertyLibrary(image);
    }
    void writeRecord(const PropertyLibrary& library)
    {
        QFile file(folder.filePath(kLibraryFile));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(library.image().data()), qint64(library.image().size()));
    }
};

TEST_F(PropertiesTest, StartWithoutLibraryCreatesItEmptyInInsertMode)
{
    openPanel();
    EXPECT_TRUE(dialogs.messages.isEmpty());
    // No key was inserted and no row saved, so the start alone must have written this full-size
    // record.
    EXPECT_EQ(fileBytes(), QByteArray(qsizetype(PropertyLibrary::kRecordSize), '\0'));
    expectKeys({});
    for (int row = 1; row <= kPropertyRowCount; ++row) {
        // Empty rows stand on the empty item 0, unlike the editor list, which has no current item
        // (-1).
        EXPECT_EQ(list(("vla" + std::to_string(row)).c_str())->currentIndex(), 0);
        EXPECT_EQ(text(("Edit" + std::to_string(row + 5)).c_str()), QString());
        EXPECT_FALSE(c<QAbstractButton>(("p" + std::to_string(row)).c_str())->isChecked());
    }
    EXPECT_FALSE(shown("Panel8"));
    EXPECT_TRUE(c<QAbstractButton>("p")->isChecked());
    EXPECT_FALSE(enabled("vla"));
    const QPalette& system = QApplication::palette();
    EXPECT_EQ(list("vla")->palette().color(QPalette::Base), system.color(QPalette::Button));

    click("p"); // edit mode
    EXPECT_TRUE(enabled("vla"));
    EXPECT_EQ(list("vla")->palette().color(QPalette::Base), system.color(QPalette::Base));
}

TEST_F(PropertiesTest, InsertByEnterEmptiesFieldAndBySaveKeepsIt)
{
    openPanel();
    insertByEnter("MORE2=");
    EXPECT_EQ(text("Edit19"), QString());
    insertBySave("COLOR=");
    EXPECT_EQ(text("Edit19"), "COLOR=");
    expectKeys({ "COLOR=", "MORE2=" });

    // Byte order of Windows-1250: capitals, small letters, then accented letters by their codes.
    insertByEnter(QString::fromUtf8("čaj"));
    insertByEnter(QString::fromUtf8("á"));
    insertByEnter("Z");
    // The keys went in as čaj, á, Z. Their first bytes are E8, E1 and 5A, so Z leads and á
    // precedes čaj, whatever the order of insertion.
    expectKeys({ "COLOR=", "MORE2=", "Z", QString::fromUtf8("á"), QString::fromUtf8("čaj") });
    // Entries count from 1 like the list items, so the fifth key is entry 5. The literal is split
    // because the "a" after \xE8 would be read as another hex digit.
    EXPECT_EQ(fileRecord().entry(5),
              "\xE8"
              "aj");
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(PropertiesTest, EditModeReplacesPickedKeyThenSecondSaveAdds)
{
    openPanel();
    insertByEnter("MORE2=");
    insertByEnter("COLOR=");
    click("p");
    // Item 1 is COLOR=, although it was inserted second, because the list is sorted.
    pick("vla", 1);
    EXPECT_EQ(text("Edit19"), "COLOR=");
    setText("Edit19", "HUE=");
    click("Button18");
    expectKeys({ "HUE=", "MORE2=" });
    click("Button18"); // nothing shown in the list any more: an insert
    // Inserting does not check for duplicates: an equal key gets a second entry.
    expectKeys({ "HUE=", "HUE=", "MORE2=" });

    // A typed text goes to the field as well; "Vymazat" removes every equal key.
    QTest::keyClicks(list("vla")->lineEdit(), "HUE=");
    EXPECT_EQ(text("Edit19"), "HUE=");
    click("Button17");
    expectKeys({ "MORE2=" });
}

TEST_F(PropertiesTest, DeleteWithNothingShownOrUnknownTextKeepsKeys)
{
    openPanel();
    insertByEnter("COLOR=");
    click("Button17");
    expectKeys({ "COLOR=" });
    click("p");
    QTest::keyClicks(list("vla")->lineEdit(), "NOPE=");
    // A text shown in the list makes Button18 look for a key to replace. None equals NOPE=, so
    // nothing is replaced, and nothing is added either.
    click("Button18");
    expectKeys({ "COLOR=" });
}

TEST_F(PropertiesTest, DeleteAllKeepsRowsAndQuestionOutlivesClose)
{
    openPanel();
    insertByEnter("COLOR=");
    setRow(1, 1, "red", true);
    // Button19 writes the rows to the file; without it the stored row values checked at the end
    // would have no source.
    click("Button19");

    click("Button20");
    click("Button16"); // "Zavři" leaves the question open
    click("Button15");
    EXPECT_TRUE(w("Panel8")->isVisible());
    click("Button21");
    EXPECT_FALSE(shown("Panel8"));
    expectKeys({});
    // The row still shows its key as text although the list no longer has an item for it.
    EXPECT_EQ(list("vla1")->currentText(), "COLOR=");
    EXPECT_EQ(text("Edit6"), "red");
    EXPECT_TRUE(c<QAbstractButton>("p1")->isChecked());
    const PropertyLibrary stored = fileRecord();
    EXPECT_EQ(stored.keyCount(), 0);
    EXPECT_EQ(stored.rowValue(1), "red");
    EXPECT_TRUE(stored.rowEnabled(1));
}

TEST_F(PropertiesTest, EscClosesQuestionWithoutDeleting)
{
    openPanel();
    insertByEnter("COLOR=");
    pressEscape(); // no question: nothing happens
    EXPECT_FALSE(shown("Panel8"));
    click("Button20");
    pressEscape();
    EXPECT_FALSE(shown("Panel8"));
    expectKeys({ "COLOR=" });
    EXPECT_EQ(fileRecord().entry(1), "COLOR=");
}

TEST_F(PropertiesTest, LongRowValueIsResetAtNextKeyInFirstFiveRowsOnly)
{
    openPanel();
    const QString fifty(50, QLatin1Char('v'));
    struct Case {
        const char* edit;
        QString before;
        QString after;
    };
    // The limit is tested when the next key arrives, before that key is entered: 51 characters
    // become "Nezadán" and the x follows. Exactly fifty pass, so Edit7 grows to 51 without a
    // message. Edit11 and Edit18 belong to rows 6 and 13, where no limit applies. The č shows that
    // letters are counted, not UTF-8 bytes.
    const Case cases[] = {
        { "Edit6", fifty + "v", QString::fromUtf8("Nezadánx") },
        { "Edit10", fifty + QString::fromUtf8("č"), QString::fromUtf8("Nezadánx") },
        { "Edit7", fifty, fifty + "x" },
        { "Edit11", fifty + "v", fifty + "vx" },
        { "Edit18", fifty + "v", fifty + "vx" },
    };
    for (const Case& row : cases) {
        dialogs.messages.clear();
        setText(row.edit, row.before);
        QTest::keyClick(w(row.edit), Qt::Key_X, Qt::NoModifier);
        EXPECT_EQ(text(row.edit), row.after) << row.edit;
        const bool reset = row.after.startsWith("Nezad");
        EXPECT_EQ(dialogs.messages, reset ? QStringList { "hodnota presahuje padesat znaku" } : QStringList {})
            << row.edit;
    }
}

// Each row keeps the key the user sees through every edit, so a rows save and a restart bring it back.
class RowsRestoreTest : public PropertiesTest, public ::testing::WithParamInterface<bool> { };

TEST_P(RowsRestoreTest, RowsComeBackWithTheirKeysAfterAnEdit)
{
    const bool saveRowsAfterEdit = GetParam();
    openPanel();
    insertByEnter("MORE2=");
    insertByEnter("COLOR=");
    setRow(2, 2, "5", true);
    setRow(4, 1, "blue", false);
    click("Button19");
    // The file stores a row's key as an index. With AAA= in front, MORE2= moves from 2 to 3 and
    // COLOR= from 1 to 2. In the run without a second Button19 the insert itself must store the
    // moved indexes, or row 2 would come back as COLOR=.
    insertByEnter("AAA="); // both keys move down one place
    EXPECT_EQ(list("vla2")->currentIndex(), 3);
    EXPECT_EQ(list("vla2")->currentText(), "MORE2=");
    if (saveRowsAfterEdit)
        click("Button19");

    restart();
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(list("vla2")->currentText(), "MORE2=");
    EXPECT_EQ(text("Edit7"), "5");
    EXPECT_TRUE(c<QAbstractButton>("p2")->isChecked());
    EXPECT_EQ(list("vla4")->currentText(), "COLOR=");
    EXPECT_EQ(text("Edit9"), "blue");
    EXPECT_FALSE(c<QAbstractButton>("p4")->isChecked());
}

INSTANTIATE_TEST_SUITE_P(Properties, RowsRestoreTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "RowsSavedAfterEdit" : "EditOnly"; });

TEST_F(PropertiesTest, DeletedKeyLeavesRowWithoutChoice)
{
    openPanel();
    insertByEnter("COLOR=");
    setRow(1, 1, "red", true);
    click("p");
    pick("vla", 1);
    click("Button17");
    // The row must end at -1, not at item 0 or at the key that moved into the freed place; the
    // same -1 is then stored.
    EXPECT_EQ(list("vla1")->currentIndex(), -1);
    click("Button19");
    EXPECT_EQ(fileRecord().rowKeyIndex(1), -1);
}

TEST_F(PropertiesTest, TypedKeyInRowIsUsedButNotAddedToItsList)
{
    openPanel();
    QTest::keyClicks(list("vla1")->lineEdit(), "OWN=");
    // By default an editable QComboBox adds the typed text to its items on Return, which would
    // break the fixed item count.
    QTest::keyClick(list("vla1")->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(list("vla1")->count(), kLibraryEntryCount);
    setText("Edit6", "x");
    c<QAbstractButton>("p1")->setChecked(true);
    EXPECT_EQ(form->properties().rowLines(), std::vector<std::string> { "OWN=x" });
}

TEST_F(PropertiesTest, TickedRowsJoinTheBookItemBlockInRowOrder)
{
    openPanel();
    insertByEnter("MORE2=");
    insertByEnter("COLOR=");
    // Row 3 is filled before row 1 to show that the block follows row numbers, not the order of
    // entry. Row 2 has a key and a value but no tick, so it must stay out.
    setRow(3, 2, "5", true);
    setRow(1, 1, "red", true);
    setRow(2, 1, "green", false);
    memo("Memo1")->setText("Jednou davno byl jeden text.");
    form->bookCreator().format();
    const std::string script = memo("Memo2")->text();
    const auto color = script.find("COLOR=red\r\n");
    const auto more = script.find("MORE2=5\r\n");
    ASSERT_NE(color, std::string::npos) << script;
    ASSERT_NE(more, std::string::npos);
    EXPECT_LT(color, more);
    EXPECT_EQ(script.find("COLOR=green"), std::string::npos);
    EXPECT_FALSE(shown("Panel4")); // "formátuj" closes the panel
}

TEST_F(PropertiesTest, FullLibraryRefusesInsert)
{
    PropertyLibrary full;
    // Numbers from 1001 upwards all have four digits, so byte order equals numeric order and the
    // record is already sorted.
    for (int k = 1; k <= kLibraryMaxKeys; ++k)
        full.setEntry(k, "K" + std::to_string(1000 + k));
    writeRecord(full);
    openPanel();
    insertByEnter("ZZZ=");
    EXPECT_EQ(dialogs.messages, QStringList { QString::fromStdString(message(Msg::PropertyLibraryFull)) });
    // Enter normally empties the field; after a refusal the text stays, so the user does not lose
    // it.
    EXPECT_EQ(text("Edit19"), "ZZZ=");
    EXPECT_EQ(fileRecord().image(), full.image());
    EXPECT_EQ(items("vla").at(100), "K1100");
}

TEST_F(PropertiesTest, FailedLoadKeepsPanelUsableButRefusesEveryWrite)
{
    {
        // The inner block closes the file, and so flushes it, before the window reads it.
        QFile damaged(folder.filePath(kLibraryFile));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray(100, 'x'));
    }
    openPanel();
    ASSERT_EQ(dialogs.messages.size(), 1);
    const QString loadError = dialogs.messages.first();
    EXPECT_TRUE(c<QAbstractButton>("p")->isChecked()); // the creation steps went on
    EXPECT_FALSE(enabled("vla"));

    setText("Edit6", "typed");
    insertBySave("COLOR=");
    insertByEnter("COLOR=");
    click("Button17");
    click("Button19");
    click("Button20");
    click("Button21");
    // One message comes from the load and five from refused writes: the two inserts, Button17,
    // Button19 and Button21. Button20 merely opens the question and adds none.
    EXPECT_EQ(dialogs.messages, QStringList(6, loadError));
    EXPECT_EQ(text("Edit19"), "COLOR=");
    // The refused deletion leaves its question open.
    EXPECT_TRUE(shown("Panel8"));
    EXPECT_EQ(fileBytes(), QByteArray(100, 'x'));
}

TEST_F(PropertiesTest, HiddenCopyServesThisPanelsHandlers)
{
    openPanel();
    EXPECT_FALSE(shown("Panel13"));
    EXPECT_EQ(w("Panel13")->parentWidget(), w("Panel10"));
    EXPECT_EQ(text("Edit28"), "Edit28");
    EXPECT_EQ(list("ComboBox1")->currentText(), "ComboBox1");
    setText("Edit19", "COLOR=");
    // A hidden button cannot be clicked with the mouse, so its signal is emitted directly. The key
    // inserted is the one in Edit19, not the text of Edit28.
    emit c<QAbstractButton>("Button39")->clicked();
    expectKeys({ "COLOR=" });
    click("Button20");
    emit c<QAbstractButton>("Button43")->clicked();
    EXPECT_FALSE(shown("Panel8"));
}

} // namespace
} // namespace qm::test
