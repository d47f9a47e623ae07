// Saving over an older copy of the same book, and loading a book or scroll back from a script file.
#include <QComboBox>
#include <QListWidget>
#include <QTabWidget>

#include "compile/book.h"
#include "compile/script_content.h"
#include "compile/wrap.h"
#include "text/line_breaks.h"
#include "ui/memo.h"
#include "window_fixture.h"

namespace qm::test {
namespace {

// Shared steps for the save and load tests. Files are read and written directly in the test's own
// folder, past the window, so a test can prepare a script file before the window opens and compare
// raw bytes afterwards. The steps through the window work on the widgets by name and expect it to
// be open already, apart from openBookCreator, which opens it.
class LoadTest : public WindowTest {
protected:
    // A file that cannot be opened gives the text "<missing>", so a comparison fails with a
    // readable value instead of looking like an empty file.
    QByteArray readFile(const QString& name) const
    {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Bytes go out as given, with the length taken from the string and no text mode, so CR LF
    // pairs and 8-bit letters stay as the test wrote them. A failed ASSERT leaves this helper but
    // not the calling test.
    void writeFile(const QString& name, const std::string& bytes)
    {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), qint64(bytes.size()));
    }
    void selectFile(const QString& name)
    {
        // Looks in the list "ulozs" of the book's save panel. The check for exactly one match
        // guards found[0], and the click goes to the viewport because visualItemRect gives
        // viewport coordinates.
        auto* list = c<QListWidget>("ulozs");
        const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
    }

    /// The book creator with saved settings, as the user reaches it.
    void openBookCreator()
    {
        // The settings file has to exist before the window opens. Without it the window reports a
        // message and starts with the settings panel over the menu, and tests that expect an empty
        // message list would fail.
        writeSettingsFile();
        open();
        click("Button28");
    }
    /// Formats the text as book `name` and opens the save panel; the script view's text.
    std::string formatAndOpenSavePanel(const QString& name, const std::string& text)
    {
        // Name and text are set first, as the script returned at the end is built from them.
        // Button9, Button3 and Button6 are disabled in a freshly opened window, so they come after
        // Button7. The returned bytes serve the tests as the expected content of saved files.
        setText("Edit3", name);
        memo("Memo1")->setText(text);
        click("Button7");
        click("Button9");
        click("Button3");
        click("Button6");
        return memo("Memo2")->text();
    }
    /// Adds a key to the property library through the library editor.
    void addLibraryKey(const QString& key)
    {
        // Button15 is disabled at start, so CheckBox2 is clicked before it. The second click on
        // CheckBox2 at the end puts the box back as it was, so a test that later finds it checked
        // sees the effect of loading and not of this helper.
        click("CheckBox2");
        click("Button15");
        setText("Edit19", key);
        QTest::keyClick(w("Edit19"), Qt::Key_Return);
        click("Button16");
        click("CheckBox2");
    }
};

// ---- saving over an older copy ---------------------------------------------------------------

struct AnswerCase {
    // Becomes the suffix of the test's name, so it must be unique among the cases and hold just
    // letters, digits or underscores.
    const char* name;
    Choice answer;
};

class DuplicateAnswerTest : public LoadTest, public ::testing::WithParamInterface<AnswerCase> { };

// Builds a file with books A and B through the window, then saves a changed A with the answer
// under test. The new text shares the name Kniha_A but not the word "Prvni", which therefore marks
// the old copy in the checks.
TEST_P(DuplicateAnswerTest, SavingAChangedBookAsksAndReplacesOnAno)
{
    openBookCreator();
    const std::string first = formatAndOpenSavePanel("Kniha_A", "Prvni verze knihy.");
    // The file name is queued before the click because the dialog is answered while the click
    // runs. The name "knihy" gives the file knihy.scp.
    dialogs.inputs.push_back(QStringLiteral("knihy"));
    click("Button11");
    click("Button1");
    const std::string other = formatAndOpenSavePanel("Kniha_B", "Jina kniha.");
    selectFile("knihy.scp");
    click("Button10");
    ASSERT_TRUE(dialogs.questions.isEmpty()) << "a book the file does not hold asks nothing";
    const QByteArray before = readFile("knihy.scp");
    // Fixes the starting point: B was added to a file that held just A. If this failed, the
    // comparisons after the answer would say nothing about replacing, hence ASSERT.
    ASSERT_EQ(before.toStdString(), addedFileContent(other, newFileContent(first)));
    click("Button1");

    const std::string changed = formatAndOpenSavePanel("Kniha_A", "Druha, opravena verze knihy.");
    selectFile("knihy.scp");
    // Drops the sounds of the earlier saves, so that the count at the end belongs to the last save
    // alone.
    sound.played.clear();
    dialogs.choices.push_back(GetParam().answer);
    click("Button10");

    // The buttons say what they do, and the box which copy the server shows after each.
    EXPECT_EQ(dialogs.questions,
              QStringList { QStringLiteral(
                  "Soubor „knihy.scp“ už obsahuje „Kniha_A“.\n\n"
                  "„Nahradit“ starou verzi ze souboru odstraní a server ukáže tu novou.\n"
                  "„Přidat druhou kopii“ nechá v souboru obě a server bude dál ukazovat tu starou, protože v souboru "
                  "stojí níž.\n"
                  "„Zrušit“ nic nezapíše.") });
    // Two captions cover the answers that write: Yes stands for "Nahradit" and No for the second
    // copy. Cancel has no caption in this list.
    EXPECT_EQ(dialogs.buttons, QStringList { QStringLiteral("Nahradit|Přidat druhou kopii") });
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
    // Holds for each of the three answers: saving, or declining to, leaves the formatted script in
    // the view.
    EXPECT_EQ(memo("Memo2")->text(), changed);
    const std::string after = readFile("knihy.scp").toStdString();
    switch (GetParam().answer) {
    case Choice::Yes: {
        // One copy, the new one on top; below it every byte of the rest: book B, the gap, [eof].
        const std::string rest = other + "\r\n\r\n\r\n" + "[eof]\r\n";
        EXPECT_EQ(after, changed + "\r\n\r\n\r\n" + rest);
        // The first and last match being equal means one occurrence. The closing bracket right
        // after the name matters: page sections carry a space and more after the name, so they do
        // not match.
        EXPECT_EQ(after.find("[BOOK Kniha_A]"), after.rfind("[BOOK Kniha_A]"));
        EXPECT_EQ(after.find("Prvni"), std::string::npos);
        break;
    }
    case Choice::No: {
        // The second copy is a plain addition to the untouched file, the same result as for a book
        // the file does not hold.
        EXPECT_EQ(after, addedFileContent(changed, before.toStdString()));
        // Both copies, the old one lower in the file: the copy the server shows, as the box said.
        EXPECT_NE(after.find("Prvni", after.rfind("[BOOK Kniha_A]")), std::string::npos);
        break;
    }
    // Returns early, because the checks below the switch, one sound and the label "ulozeno",
    // describe a save that took place.
    case Choice::Cancel:
        EXPECT_EQ(QByteArray::fromStdString(after), before);
        EXPECT_TRUE(sound.played.isEmpty());
        EXPECT_NE(c<QLabel>("Label13")->text(), QStringLiteral("ulozeno"));
        return;
    }
    EXPECT_EQ(sound.played.size(), 1);
    EXPECT_EQ(c<QLabel>("Label13")->text(), QStringLiteral("ulozeno"));
}

INSTANTIATE_TEST_SUITE_P(Answers, DuplicateAnswerTest,
                         ::testing::Values(AnswerCase { "Replace", Choice::Yes },
                                           AnswerCase { "SecondCopy", Choice::No },
                                           AnswerCase { "Cancel", Choice::Cancel }),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadTest, TheScrollSaveAreaAsksToo)
{
    // The file gets a scroll with the default fields, whose name SCROLL_0001 is also the one the
    // freshly opened creator saves under. That clash is what brings up the question.
    writeFile("svitky.scp", NormalizeLineBreaks(scrollScript(ScrollFields {})) + "[eof]\r\n");
    writeSettingsFile();
    open();
    click("Button32");
    memo("Memo3")->setText("Novy text svitku.");
    click("Button34");
    click("Button36");
    click("Button47");
    // The scroll's save area has a file list of its own, so selectFile, which searches "ulozs",
    // cannot be used here.
    auto* list = c<QListWidget>("FileListBox1");
    const QList<QListWidgetItem*> found = list->findItems(QStringLiteral("svitky.scp"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
    dialogs.choices.push_back(Choice::Yes);
    click("Button44");
    ASSERT_EQ(dialogs.questions.size(), 1);
    EXPECT_TRUE(dialogs.questions[0].startsWith(QStringLiteral("Soubor „svitky.scp“ už obsahuje „SCROLL_0001“.\n")))
        << dialogs.questions[0].toStdString();
    // Replacing the single scroll must equal adding the new one to a file with nothing but [eof]:
    // neither the old text nor a leftover gap may remain.
    EXPECT_EQ(readFile("svitky.scp").toStdString(), addedFileContent(memo("Memo4")->text(), "[eof]\r\n"));
}

// ---- loading back ------------------------------------------------------------------------------

/// A file with a scroll and two books, the second made with every item field set.
const std::string kScrollText = "Text svitku,\r\n\r\ndruh\xFD \xF8\xE1\x64\x65k."; // druhý řádek

// Starts each test with the save panel open, knihy.scp selected and an unrelated book in the
// creator, so that a click on Button53 is the first step of loading. The scripts are built with
// the compile functions and not through the window, which gives the tests an independent expected
// value.
class LoadBackTest : public LoadTest {
protected:
    void SetUp() override
    {
        LoadTest::SetUp();
        ScrollFields scroll;
        scroll.number = "0005";
        scroll.text = kScrollText;
        scroll.category = "Svitky";
        // One row of each kind: "ATTR=" is added to the property library further down, "TYPE=" is
        // not. The scroll test therefore sees one row loaded and one reported.
        scroll.rowLines = { "ATTR=08", "TYPE=t_scroll" };
        scrollText = NormalizeLineBreaks(scrollScript(scroll));

        ItemFields item;
        item.itemdefLine = itemdefLineFor("Kniha_A");
        item.idLine = "ID=i_book_sm";
        item.category = "Knihy a svitky";
        item.subsection = "Sekce";
        item.description = "Popis knihy";
        item.more1 = "Kniha_A";
        item.userDclick = true;
        item.rowLines = { "ATTR=04" };
        // The literal is split after \xE1 because a hex escape takes every hex digit that follows:
        // "\xE1be" would be read as one oversized value. For the same reason the letter d after
        // \xF3 is written as \x64.
        bookAText
            = "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2 \xFAp\xECl \xEF\xE1" // Příliš žluťoučký kůň úpěl ďá
              "belsk\xE9 \xF3\x64y o dlouh\xE9m textu, kter\xFD se zalom\xED.\r\n\r\nDruh\xFD odstavec.";
        // The text is wrapped before it is split into pages, while bookAText keeps it unwrapped
        // for the comparison after loading. The width 110 has to agree with the width the window
        // formats with, and the 3 must come back in Edit2, or formatting again would not give the
        // same bytes.
        bookA = strankovani(wrapText(bookAText, 110, TextWidthMeasurer()),
                            PageSettings { 3, "Kniha_A", "K\xF9\xF2 a vlk", "Autor" }, zahlavi(item), nullptr,
                            LineEnds::CrLf);
        ItemFields itemB;
        itemB.itemdefLine = itemdefLineFor("Kniha_B");
        const std::string bookB = strankovani("Kratka", PageSettings { 5, "Kniha_B", "Druha", "Jiny" }, zahlavi(itemB),
                                              nullptr, LineEnds::CrLf);
        writeFile("prazdny.scp", "// nic\r\n[eof]\r\n");
        // The order in the file sets the order in the offered list: 0 is the scroll, 1 is Kniha_B,
        // 2 is Kniha_A. The picks in the tests are these positions.
        writeFile("knihy.scp", scrollText + "\r\n\r\n\r\n" + bookB + "\r\n\r\n\r\n" + bookA + "\r\n\r\n[eof]\r\n");

        openBookCreator();
        // The key must be in the library before loading, since a row with an unknown key is
        // reported and left out.
        addLibraryKey(QStringLiteral("ATTR="));
        // Fills the creator with other values, so the ones found after loading must come from the
        // file, and opens the panel whose list selectFile clicks.
        formatAndOpenSavePanel(QStringLiteral("Jina"), "Nejaky text.");
        selectFile("knihy.scp");
        dialogs.messages.clear();
    }

    std::string scrollText, bookA, bookAText;
};

TEST_F(LoadBackTest, ABookFillsTheCreatorAndFormatsToTheSameScript)
{
    dialogs.picks.push_back(2);
    click("Button53");
    ASSERT_EQ(dialogs.listItems.size(), 1);
    // Pages are counted by "[BOOK Kniha_A " with the trailing space, which skips the book's main
    // header "[BOOK Kniha_A]". Kniha_B, with its one short line, shows 1.
    EXPECT_EQ(dialogs.listItems[0],
              (QStringList { QStringLiteral("svitek  SCROLL_0005"), QStringLiteral("kniha  Kniha_B  „Druha“, 1 str."),
                             QStringLiteral("kniha  Kniha_A  „Kůň a vlk“, %1 str.")
                                 .arg(QByteArray::fromStdString(bookA).count("\r\n[BOOK Kniha_A ")) }));
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
    EXPECT_FALSE(shown("Panel3"));
    EXPECT_TRUE(shown("Panel2"));
    EXPECT_EQ(c<QTabWidget>("book")->currentIndex(), 0);
    // Loading has to undo the wrapping and the page splits: the creator gets the text as it was
    // before wrapText, with its blank line between paragraphs kept.
    EXPECT_EQ(memo("Memo1")->text(), bookAText);
    EXPECT_EQ(text("Edit2"), "3");
    EXPECT_EQ(text("Edit3"), "Kniha_A");
    EXPECT_EQ(c<QLabel>("Label33")->text(), "[ITEMDEF i_Kniha_A]");
    EXPECT_EQ(text("Edit4"), "Kůň a vlk");
    EXPECT_EQ(text("Edit5"), "Autor");
    EXPECT_EQ(c<QLabel>("Label32")->text(), "ID=i_book_sm");
    EXPECT_TRUE(c<QAbstractButton>("RadioButton2")->isChecked());
    EXPECT_EQ(text("Edit20"), "Knihy a svitky");
    EXPECT_EQ(text("Edit21"), "Sekce");
    EXPECT_EQ(text("Edit22"), "Popis knihy");
    EXPECT_EQ(text("Edit23"), "Kniha_A");
    EXPECT_TRUE(c<QAbstractButton>("CheckBox2")->isChecked());
    // The row "ATTR=04" is taken apart into the key in vla1 and the value in Edit6. The item has
    // this single row, so p2 stays unchecked.
    EXPECT_TRUE(c<QAbstractButton>("p1")->isChecked());
    EXPECT_EQ(c<QComboBox>("vla1")->currentText(), "ATTR=");
    EXPECT_EQ(text("Edit6"), "04");
    EXPECT_FALSE(c<QAbstractButton>("p2")->isChecked());
    EXPECT_EQ(readFile("knihy.scp").count("[BOOK Kniha_A]"), 1) << "nothing is saved by loading";

    click("Button3"); // "formátuj", ready without saving the settings
    EXPECT_EQ(memo("Memo2")->text(), bookA);
}

TEST_F(LoadBackTest, AScrollOpensTheScrollCreatorAndNamesRowsTheLibraryLacks)
{
    // Read before loading, as the later check compares the book's own field with its value from
    // before the scroll came in.
    const QString bookCategory = text("Edit20");
    dialogs.picks.push_back(0);
    click("Button53");
    EXPECT_EQ(dialogs.messages,
              QStringList {
                  QStringLiteral("Tyto řádky předmětu knihovna vlastností nezná, nebyly načteny:\rTYPE=t_scroll") });
    EXPECT_FALSE(shown("Panel3"));
    EXPECT_FALSE(shown("Panel2"));
    EXPECT_TRUE(shown("Panel10"));
    EXPECT_EQ(memo("Memo3")->text(), kScrollText);
    EXPECT_EQ(text("Edit24"), "0005");
    EXPECT_EQ(text("Edit25"), "Svitky") << "the scroll's category goes to the scroll's own field";
    EXPECT_EQ(text("Edit20"), bookCategory) << "the book's field keeps the book's";
    EXPECT_TRUE(c<QAbstractButton>("p1")->isChecked());
    EXPECT_EQ(text("Edit6"), "08");
}

TEST_F(LoadBackTest, NothingHappensWithoutAChoiceOrABook)
{
    click("Button53"); // the list is offered and closed
    EXPECT_EQ(dialogs.lists.size(), 1);
    EXPECT_TRUE(shown("Panel3"));
    EXPECT_EQ(memo("Memo1")->text(), "Nejaky text.");

    selectFile("prazdny.scp");
    click("Button53");
    // The whole list is compared, so this also shows that closing the offered list without a
    // choice gave no message.
    EXPECT_EQ(dialogs.messages, QStringList { QStringLiteral("V souboru „prazdny.scp“ není žádná kniha ani svitek.") });
    EXPECT_TRUE(shown("Panel3"));
}

// A title from the file is offered as written: a "%1" or "%3" in it does not take the page count.
TEST_F(LoadTest, TheChoiceShowsTitlesAsTheFileWritesThem)
{
    std::string file;
    for (const char* name : { "Kniha_P", "Kniha_Q" }) {
        ItemFields item;
        item.itemdefLine = itemdefLineFor(name);
        file += strankovani("Kratka", PageSettings { 5, name, "Sleva %1 a %3", "Jiny" }, zahlavi(item), nullptr,
                            LineEnds::CrLf)
            + "\r\n\r\n";
    }
    writeFile("procenta.scp", file + "[eof]\r\n");
    openBookCreator();
    formatAndOpenSavePanel(QStringLiteral("Jina"), "Nejaky text.");
    selectFile("procenta.scp");
    click("Button53");
    ASSERT_EQ(dialogs.listItems.size(), 1);
    // QString::arg replaces the lowest numbered marker it finds. If the title were filled in first
    // and the page count after it, "Sleva %1 a %3" would turn into "Sleva 1 a %3" and the count
    // would be missing at the end.
    EXPECT_EQ(dialogs.listItems[0],
              (QStringList { QStringLiteral("kniha  Kniha_P  „Sleva %1 a %3“, 1 str."),
                             QStringLiteral("kniha  Kniha_Q  „Sleva %1 a %3“, 1 str.") }));
}

// ---- load and save again, on both targets --------------------------------------------------------

class LoadSaveTest : public LoadTest, public ::testing::WithParamInterface<Target> {
protected:
    /// The script file's bytes of `text` as the target writes them.
    static std::string inTarget(const QString& text) { return toEncoding(text, bookEncoding(GetParam())); }
};

// The book of the window's target loads with its letters as written, its line breaks where the
// author put them, and saves again as it was: a UTF-8 title of Sphere X is no longer read as
// Windows-1250 and written encoded twice.
TEST_P(LoadSaveTest, ALoadedBookSavesAsItWas)
{
    openBookCreator();
    QComboBox* box = c<QComboBox>("TargetBox");
    box->setFocus();
    // Sphere X stands below the other target, so Down reaches it, and Up leaves a box already on
    // its first entry unchanged. The target is set before formatting because it decides the
    // encoding of the script's bytes.
    QTest::keyClick(box, GetParam() == Target::SphereX ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(form->state().target, GetParam());
    const QString title = QString::fromUtf8("Věž a řeka");
    // The indented line, the blank line and the long last line each test the layout: spaces and
    // breaks must survive, and breaks put in by wrapping must not come back.
    const QString poem = QString::fromUtf8("Na věži zvon,\r\n   pod věží řeka,\r\n\r\n"
                                           "a kdo jde kolem, dlouho se diví, jak ten zvon zvoní a řeka teče.");
    setText("Edit4", title);
    memo("Memo1")->setPlainText(poem);
    const std::string script = formatAndOpenSavePanel(QStringLiteral("b_vez"), memo("Memo1")->text());
    dialogs.inputs.push_back(QStringLiteral("vez"));
    click("Button11");
    const std::string written = readFile("vez.scp").toStdString();
    // The bytes differ by target: ě is the single byte EC in Windows-1250 but C4 9B in UTF-8.
    // Searching for the encoded title shows that it was written in the right encoding, and written
    // once.
    const std::string titleLine = "TITLE=\"" + inTarget(title) + "\"";
    ASSERT_NE(written.find(titleLine), std::string::npos) << written;

    // Another book in the creator, then the saved one loaded back.
    click("Button1");
    setText("Edit4", QStringLiteral("Jina"));
    memo("Memo1")->setPlainText(QStringLiteral("Jiny text."));
    click("Button6");
    selectFile("vez.scp");
    // No pick is queued, yet the book is loaded: with a single entry in the file there is nothing
    // to choose from.
    click("Button53");
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
    EXPECT_EQ(text("Edit4"), title);
    EXPECT_EQ(text("Edit3"), QStringLiteral("b_vez"));
    // toPlainText separates lines with a bare LF, so the expected poem is converted from CR LF
    // first.
    EXPECT_EQ(memo("Memo1")->toPlainText(), QString(poem).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    // Formatted and saved over the old copy: the same book, its title once and as it was.
    click("Button3");
    EXPECT_EQ(memo("Memo2")->text(), script);
    click("Button6");
    selectFile("vez.scp");
    dialogs.choices.push_back(Choice::Yes);
    click("Button10");
    const std::string saved = readFile("vez.scp").toStdString();
    // Equal positions also result when the title is absent from the file, as both searches then
    // give npos. The next check rules that out.
    EXPECT_EQ(saved.find(titleLine), saved.rfind(titleLine)) << saved;
    EXPECT_NE(saved.find(titleLine), std::string::npos) << saved;
    std::string book = written.substr(0, written.find("[eof]"));
    // Cuts the line breaks before [eof], so the comparison covers the book itself and does not
    // depend on the gap that follows it.
    while (book.ends_with('\n') || book.ends_with('\r'))
        book.pop_back();
    EXPECT_TRUE(saved.starts_with(book)) << "the same book on top:\n" << saved;
}

INSTANTIATE_TEST_SUITE_P(Targets, LoadSaveTest, ::testing::Values(Target::Sphere055, Target::SphereX),
                         [](const auto& info) {
                             return std::string(info.param == Target::SphereX ? "SphereX" : "Sphere055");
                         });

} // namespace
} // namespace qm::test
