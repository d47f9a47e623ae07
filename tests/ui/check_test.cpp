// The server check in the window: the "Kontrola" pages, "Opravit", and saves that refuse a script the
// server would lose more than a line of.
#include <QDir>
#include <QListWidget>
#include <QTabWidget>
#include <QTextBlock>

#include "compile/book.h"
#include "compile/safe_forms.h"
#include "compile/target.h"
#include "compile/wrap.h"
#include "server/scroll_packet.h"
#include "server/server_check.h"
#include "text/line_breaks.h"
#include "window_fixture.h"

namespace qm::test {
namespace {

const char kNoteLine[] = "[poznamka] ok"; // short enough to stay one line of the wrap
const QByteArray kFormerFile = "[BOOK stara]\r\nTITLE=x\r\n\r\n[eof]\r\n";

/// A source whose `noteAt`-th paragraph is kNoteLine, among short numbered paragraphs.
std::string sourceWithNote(int paragraphs, int noteAt)
{
    std::string text;
    for (int i = 0; i < paragraphs; ++i)
        text += i == noteAt ? std::string(kNoteLine) + "\r\n" : "Odstavec cislo " + std::to_string(i) + ".\r\n";
    return text;
}

/// The 1-based number of the first line of `script` that starts with `start`; 0 when none does.
std::size_t lineStartingWith(const std::string& script, std::string_view start)
{
    std::size_t number = 1;
    for (std::size_t at = 0; at < script.size(); ++number) {
        if (std::string_view(script).substr(at).starts_with(start))
            return number;
        const std::size_t lf = script.find('\n', at);
        if (lf == std::string::npos)
            break;
        at = lf + 1;
    }
    return 0;
}

std::size_t fatalCount(const std::string& script)
{
    const std::vector<Finding> findings = checkScript(script);
    return static_cast<std::size_t>(
        std::count_if(findings.begin(), findings.end(), [](const Finding& f) { return f.kind == FindingKind::Fatal; }));
}

/// The book creator open with settings confirmed and saved; the folder holds a book file "kniha.scp"
/// and a scroll file "svitky.scp" for the save panels to list.
class CheckTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        writeSettingsFile();
        writeFile("kniha.scp", kFormerFile);
        writeFile("svitky.scp", "old\r\n");
        open();
        openBookCreatorReadyToFormat();
    }

    void formatBook(const std::string& source)
    {
        memo("Memo1")->setText(source);
        click("Button3");
    }

    /// What "formátuj" makes of `source` with the current settings, the text lines made safe when asked.
    std::string bookScript(const std::string& source, bool safe) const
    {
        const BookSettings& settings = form->state().settings;
        std::string wrapped = wrapText(source, settings.lineWidth(), TextWidthMeasurer());
        if (safe)
            makeTextSafe(wrapped, "\r", false);
        const PageSettings page { settings.linesPerPage(), settings.scriptName(), settings.bookTitle(),
                                  settings.author() };
        return NormalizeLineBreaks(strankovani(wrapped, page, zahlavi(ItemFields())));
    }

    /// The check of a script "formátuj" made with the current settings: its own sections known.
    std::vector<Finding> checkMadeScript(const std::string& script) const
    {
        const BookSettings& settings = form->state().settings;
        CheckOptions options;
        options.own = bookSections(PageSettings { settings.linesPerPage(), settings.scriptName(), {}, {} },
                                   zahlavi(ItemFields()));
        return checkScript(script, options);
    }

    QWidget* currentPage(const char* notebook) const { return c<QTabWidget>(notebook)->currentWidget(); }
    QListWidget* list(const char* name = "bookCheckList") const { return c<QListWidget>(name); }
    QStringList findingTexts(const char* name = "bookCheckList") const
    {
        QStringList texts;
        for (int i = 0; i < list(name)->count(); ++i)
            texts << list(name)->item(i)->text();
        return texts;
    }
    QStringList hintLines() const
    {
        return { c<QLabel>("label18")->text(), c<QLabel>("Label20")->text(), c<QLabel>("Label21")->text() };
    }
    void clickFinding(const char* listName, int row)
    {
        QListWidget* l = list(listName);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    }

    void writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray readFile(const QString& name) const
    {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    void selectFile(const char* listName, const QString& name)
    {
        auto* files = c<QListWidget>(listName);
        const QList<QListWidgetItem*> found = files->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(found[0]).center());
    }
};

TEST_F(CheckTest, BracketLineIsListedWithItsLineAndAClickShowsIt)
{
    formatBook(sourceWithNote(200, 150));
    const std::string script = memo("Memo2")->text();
    ASSERT_EQ(script, bookScript(sourceWithNote(200, 150), false)) << "the check leaves the script alone";
    const std::size_t line = lineStartingWith(script, kNoteLine);
    ASSERT_GT(line, 100u);

    EXPECT_EQ(currentPage("book"), w("bookCheckPage")) << "a fatal finding is shown at once";
    const QStringList texts = findingTexts();
    ASSERT_EQ(texts.size(), 1) << texts.join('\n').toStdString();
    EXPECT_TRUE(texts[0].startsWith(
        QStringLiteral("Řádek %1 – chyba: Řádek textu „[poznamka] ok“ začíná znakem „[“").arg(line)))
        << texts[0].toStdString();
    EXPECT_EQ(hintLines(),
              (QStringList { "Kontrola: 1 chyba – viz stránka Kontrola",
                             "Skript s chybou nelze uložit; opraví ho tlačítko „Opravit“.", "" }));
    EXPECT_EQ(c<QLabel>("bookCheckSummary")->text(), "1 chyba – skript s chybou nelze uložit.");
    EXPECT_TRUE(enabled("bookCheckFix"));

    auto* view = memo("Memo2");
    for (bool byKey : { false, true }) {
        c<QTabWidget>("book")->setCurrentWidget(w("bookCheckPage"));
        view->moveCursor(QTextCursor::Start);
        if (byKey) {
            list()->setCurrentRow(0);
            QTest::keyClick(list(), Qt::Key_Return);
        } else {
            clickFinding("bookCheckList", 0);
        }
        EXPECT_EQ(currentPage("book"), w("bookScriptPage")) << byKey;
        EXPECT_EQ(view->textCursor().selectedText(), QString::fromLatin1(kNoteLine)) << byKey;
        EXPECT_TRUE(view->viewport()->rect().contains(view->cursorRect())) << "the line is scrolled into view";
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// Every fatal kind that comes from the text has a safe form: "Opravit" leaves no fatal finding.
struct FixCase {
    const char* name;
    std::string source;
    Rule rule;
    std::string fixedLine; ///< a line the fixed script holds
};

class FixTest : public CheckTest, public ::testing::WithParamInterface<FixCase> { };

TEST_P(FixTest, OpravitMakesTheScriptSafe)
{
    const FixCase& p = GetParam();
    c<QLabel>("label18")->setText("predchozi napoveda");
    formatBook(p.source);
    const std::vector<Finding> found = checkMadeScript(memo("Memo2")->text());
    ASSERT_TRUE(hasFatal(found));
    EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const Finding& f) { return f.rule == p.rule; }));
    ASSERT_EQ(list()->count(), static_cast<int>(found.size()));

    click("bookCheckFix");
    const std::string fixed = memo("Memo2")->text();
    EXPECT_EQ(fixed, bookScript(p.source, true));
    EXPECT_EQ(fatalCount(fixed), 0u);
    EXPECT_NE(lineStartingWith(fixed, p.fixedLine), 0u);
    EXPECT_EQ(list()->count(), 0);
    EXPECT_EQ(c<QLabel>("bookCheckSummary")->text(), "Server skript přečte tak, jak je napsán.");
    EXPECT_FALSE(enabled("bookCheckFix"));
    EXPECT_EQ(currentPage("book"), w("bookScriptPage"));
    EXPECT_EQ(hintLines(), (QStringList { "", "", "" })) << "the count of the first check is gone";
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FixTest,
    ::testing::Values(FixCase { "Bracket", sourceWithNote(3, 1), Rule::BracketLine, "(poznamka) ok" },
                      FixCase { "Eof", "Prvni.\r\n[eof]\r\nDalsi.\r\n", Rule::EofLine, "(eof)" },
                      FixCase { "Indented", "Prvni.\r\n   [x] odsazene\r\n", Rule::DroppedLine, "   (x) odsazene" },
                      FixCase { "LongWord", "Slovo " + std::string(5000, 'm') + " konec.", Rule::LongLine, "mmmm" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CheckTest, CleanTextGivesTheSameScriptAndNoFindings)
{
    c<QLabel>("label18")->setText("predchozi napoveda");
    const std::string source = sourceWithNote(40, -1);
    formatBook(source);
    EXPECT_EQ(memo("Memo2")->text(), bookScript(source, false));
    EXPECT_EQ(list()->count(), 0);
    EXPECT_EQ(currentPage("book"), w("bookScriptPage"));
    EXPECT_EQ(c<QLabel>("bookCheckSummary")->text(), "Server skript přečte tak, jak je napsán.");
    EXPECT_FALSE(enabled("bookCheckFix"));
    EXPECT_EQ(hintLines(), (QStringList { "predchozi napoveda", "", "" })) << "a clean check leaves the hint";
}

// ---- saving -------------------------------------------------------------------------------------

/// The three ways a book script leaves the window: add from the save panel, "Uložit" of the settings
/// panel (the same add, reached after "Zpět"), and a new file.
enum class Route { Add, SettingsAdd, New };

struct SaveCase {
    const char* name;
    Route route;
    bool answer;
};

class SaveRefusalTest : public CheckTest, public ::testing::WithParamInterface<SaveCase> {
protected:
    /// Opens the save panel over a formatted script and saves it the case's way.
    void save()
    {
        click("Button6");
        selectFile("ulozs", "kniha.scp");
        switch (GetParam().route) {
        case Route::Add:
            click("Button10");
            break;
        case Route::SettingsAdd:
            w("Button25")->setEnabled(true); // as after a first "Vytvořit nový soubor"
            click("Button1");
            click("Button25");
            break;
        case Route::New:
            dialogs.inputs.push_back(QStringLiteral("nova"));
            click("Button11");
            break;
        }
    }
    QString target() const { return GetParam().route == Route::New ? "nova.scp" : "kniha.scp"; }
};

TEST_P(SaveRefusalTest, FatalFindingAsksForTheFixAndWritesOnlyOnYes)
{
    const std::string source = sourceWithNote(6, 2);
    formatBook(source);
    const std::size_t line = lineStartingWith(memo("Memo2")->text(), kNoteLine);
    dialogs.answers.push_back(GetParam().answer);
    save();

    ASSERT_EQ(dialogs.questions.size(), 1);
    const QString& question = dialogs.questions[0];
    EXPECT_TRUE(question.startsWith(QStringLiteral("Skript nelze uložit: server by z něj ztratil víc než jeden "
                                                   "řádek.\n\nŘádek %1: Řádek textu „[poznamka] ok“ začíná "
                                                   "znakem „[“")
                                        .arg(line)))
        << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("Opravit a uložit?")));
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();

    if (!GetParam().answer) {
        EXPECT_EQ(readFile("kniha.scp"), kFormerFile);
        EXPECT_FALSE(QFile::exists(folder.filePath("nova.scp")));
        EXPECT_EQ(memo("Memo2")->text(), bookScript(source, false)) << "Ne changes nothing";
        EXPECT_TRUE(sound.played.isEmpty());
        EXPECT_EQ(dialogs.queries.size(), 0) << "no file name is asked for a refused script";
        return;
    }
    const QByteArray written = readFile(target());
    const std::string fixed = bookScript(source, true);
    EXPECT_TRUE(written.startsWith(QByteArray::fromStdString(fixed))) << written.toStdString();
    EXPECT_EQ(fatalCount(written.toStdString()), 0u);
    EXPECT_EQ(fatalCount(memo("Memo2")->text()), 0u);
    EXPECT_EQ(list()->count(), 0) << "checked again after the fix";
    EXPECT_EQ(sound.played.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Routes, SaveRefusalTest,
                         ::testing::Values(SaveCase { "AddNo", Route::Add, false },
                                           SaveCase { "AddYes", Route::Add, true },
                                           SaveCase { "SettingsAddNo", Route::SettingsAdd, false },
                                           SaveCase { "SettingsAddYes", Route::SettingsAdd, true },
                                           SaveCase { "NewNo", Route::New, false },
                                           SaveCase { "NewYes", Route::New, true }),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CheckTest, WarningsAreListedButNeverBlockASave)
{
    // Eight lines a page: with the blank line before the next page the server sends nine.
    setText("Edit2", "8");
    click("Button7");
    click("Button9");
    const std::string source = sourceWithNote(20, -1);
    formatBook(source);
    const std::vector<Finding> found = checkScript(memo("Memo2")->text());
    ASSERT_FALSE(found.empty());
    ASSERT_FALSE(hasFatal(found));
    EXPECT_EQ(list()->count(), static_cast<int>(found.size()));
    EXPECT_TRUE(findingTexts()[0].contains(QStringLiteral(" – varování: ")));
    EXPECT_EQ(currentPage("book"), w("bookScriptPage"));
    EXPECT_EQ(hintLines()[0], QStringLiteral("Kontrola: %1 varování – viz stránka Kontrola").arg(found.size()));
    EXPECT_FALSE(enabled("bookCheckFix"));

    click("Button6");
    selectFile("ulozs", "kniha.scp");
    click("Button10");
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
    EXPECT_TRUE(readFile("kniha.scp").startsWith(QByteArray::fromStdString(bookScript(source, false))));
}

// A text line that names a real section is no safer than any other: it would end the page and
// become live server script. It is refused until "Opravit" gives it round brackets.
TEST_F(CheckTest, ASectionHeaderInTheTextIsRefusedWhateverItNames)
{
    const std::string source = "Uvod knihy.\r\n[FUNCTION qm_pwn]\r\nSYSMESSAGE pwned\r\n";
    formatBook(source);
    EXPECT_EQ(currentPage("book"), w("bookCheckPage"));
    ASSERT_EQ(list()->count(), 1);
    EXPECT_TRUE(findingTexts()[0].contains(QStringLiteral("chyba: Řádek textu „[FUNCTION qm_pwn]“")))
        << findingTexts()[0].toStdString();
    click("Button6");
    selectFile("ulozs", "kniha.scp");
    dialogs.answers.push_back(false); // no fix: nothing is saved
    click("Button10");
    EXPECT_EQ(dialogs.questions.size(), 1);
    EXPECT_EQ(readFile("kniha.scp"), kFormerFile);
    dialogs.answers.push_back(true);
    click("Button10");
    EXPECT_TRUE(readFile("kniha.scp").contains("\r\n(FUNCTION qm_pwn)\r\n"));
    EXPECT_FALSE(readFile("kniha.scp").contains("\n[FUNCTION"));
}

// The server skips a script file over 5,000,000 bytes and then crashes: a save that would make one
// is refused and the file stays as it was.
TEST_F(CheckTest, ASaveNeverMakesAFileTheServerSkips)
{
    QByteArray big;
    while (big.size() < 4'999'000)
        big += "// " + QByteArray(95, 'c') + "\r\n";
    writeFile("kniha.scp", big);
    formatBook(sourceWithNote(40, -1));
    click("Button6");
    selectFile("ulozs", "kniha.scp");
    click("Button10");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("ulož knihu do nového souboru")))
        << dialogs.messages[0].toStdString();
    EXPECT_EQ(readFile("kniha.scp"), big);
}

// A script edited by hand in the view is checked as it stands when saved; with no formatting behind it
// there is nothing to fix, so the save is refused outright.
TEST_F(CheckTest, HandWrittenFatalScriptIsRefusedWithoutAnOffer)
{
    memo("Memo2")->setText("[BOOK a]\r\n[eof]\r\n[BOOK b]\r\n");
    w("Button6")->setEnabled(true);
    click("Button6");
    selectFile("ulozs", "kniha.scp");
    click("Button10");
    EXPECT_TRUE(dialogs.questions.isEmpty());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].startsWith("Skript nelze uložit: server by z něj ztratil víc než jeden řádek.\n\n"
                                               "Řádek 2: Řádek „[eof]“ ukončí čtení souboru"))
        << dialogs.messages[0].toStdString();
    EXPECT_TRUE(dialogs.messages[0].endsWith("Nic nebylo uloženo."));
    EXPECT_EQ(readFile("kniha.scp"), kFormerFile);
    EXPECT_EQ(list()->count(), 1);
}

// Letters pasted that Windows-1250 lacks become "?" at once; the check page says how many and which,
// as long as the text still holds a "?".
TEST_F(CheckTest, LettersTheTargetLacksAreAWarningOnTheCheckPage)
{
    memo("Memo1")->setText(std::string());
    memo("Memo1")->insertPlainText(QStringLiteral("Kůň řekl Ωμέγα a šel dál domů."));
    click("Button3");
    ASSERT_GE(list()->count(), 1);
    EXPECT_EQ(findingTexts()[0],
              QStringLiteral("Text – varování: Znaky, které kódování Windows-1250 nemá, se zapsaly "
                             "jako „?“ (celkem 5, první z nich „Ω“): hráč je neuvidí. Kniha pro "
                             "cíl Sphere X je zachová všechny."));
    EXPECT_EQ(hintLines()[0], QStringLiteral("Kontrola: %1 varování – viz stránka Kontrola").arg(list()->count()));
    c<QTabWidget>("book")->setCurrentWidget(w("bookCheckPage"));
    clickFinding("bookCheckList", 0); // a note on the text has no line of the script to show
    EXPECT_EQ(currentPage("book"), w("bookCheckPage"));

    formatBook("Kůň řekl jen tolik a šel dál domů.\r\n");
    EXPECT_EQ(list()->count(), 0);
}

// ---- the scroll creator -------------------------------------------------------------------------

class ScrollCheckTest : public CheckTest {
protected:
    void SetUp() override
    {
        CheckTest::SetUp();
        click("Button8");
        click("Button32");
    }
    void formatScroll(const std::string& text)
    {
        memo("Memo3")->setText(text);
        click("Button34");
        click("Button36");
    }
    std::string scrollScriptOf(std::string text, bool safe) const
    {
        if (safe)
            makeTextSafe(text, "\r\n", false);
        ScrollFields fields;
        fields.text = text;
        fields.category = "Knihy";
        return NormalizeLineBreaks(scrollScript(fields));
    }
};

TEST_F(ScrollCheckTest, FindingsOnItsOwnPageFixAndSave)
{
    const std::string text = sourceWithNote(5, 3);
    formatScroll(text);
    const std::size_t line = lineStartingWith(memo("Memo4")->text(), kNoteLine);
    ASSERT_NE(line, 0u);
    EXPECT_EQ(currentPage("TabbedNotebook1"), w("scrollCheckPage"));
    ASSERT_EQ(list("scrollCheckList")->count(), 1);
    EXPECT_TRUE(findingTexts("scrollCheckList")[0].startsWith(QStringLiteral("Řádek %1 – chyba: ").arg(line)));
    EXPECT_EQ(list()->count(), 0) << "the book's page is the book's";
    clickFinding("scrollCheckList", 0);
    EXPECT_EQ(currentPage("TabbedNotebook1"), w("scrollScriptPage"));
    EXPECT_EQ(memo("Memo4")->textCursor().selectedText(), QString::fromLatin1(kNoteLine));

    // Refused, then fixed on "Ano" and written as a new file.
    click("Button47");
    dialogs.answers = { false, true };
    click("Button45");
    EXPECT_EQ(dialogs.questions.size(), 1);
    EXPECT_EQ(QDir(folder.path()).entryList({ "*.scp" }, QDir::Files), (QStringList { "kniha.scp", "svitky.scp" }));
    dialogs.inputs.push_back(QStringLiteral("svitek"));
    click("Button45");
    EXPECT_EQ(dialogs.questions.size(), 2);
    EXPECT_EQ(memo("Memo4")->text(), scrollScriptOf(text, true) + "\r\n\r\n");
    EXPECT_EQ(readFile("svitek.scp"), QByteArray::fromStdString(scrollScriptOf(text, true)) + "\r\n\r\n[eof]\r\n");
    EXPECT_EQ(list("scrollCheckList")->count(), 0);
    EXPECT_EQ(memo("Memo3")->text(), text) << "the user's text stays as written";

    // "Opravit" on the page does the same.
    formatScroll(text);
    click("scrollCheckFix");
    EXPECT_EQ(memo("Memo4")->text(), scrollScriptOf(text, true));
    EXPECT_EQ(fatalCount(memo("Memo4")->text()), 0u);
}

// Today's server reads the scroll from a file of LF line ends: the packet holds no CR a line, and a
// scroll that fits is not refused for the CR LF of the view.
TEST_F(ScrollCheckTest, APacketIsMeasuredWithTheLineEndsOfTheFile)
{
    form->target().setTarget(Target::SphereX);
    std::vector<std::string> lines;
    std::vector<std::string_view> sent;
    for (int i = 0;; ++i) {
        lines.push_back("Radek svitku cislo " + std::to_string(i) + " se slovy, ktera se neopakuji tak casto.");
        sent.assign(lines.begin(), lines.end());
        if (compressedScrollPacketSize(sent) > kScrollPacketLimit - 20)
            break;
    }
    ASSERT_LE(compressedScrollPacketSize(sent), kScrollPacketLimit);
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    formatScroll(text);
    EXPECT_EQ(list("scrollCheckList")->count(), 0) << findingTexts("scrollCheckList").join('\n').toStdString();
}

// A scroll too large for its packet has no safe form: no offer, nothing written.
TEST_F(ScrollCheckTest, ScrollOverThePacketLimitIsRefusedWithoutAnOffer)
{
    std::string text;
    for (int i = 0; text.size() < 40000; ++i)
        text += "Radek svitku cislo " + std::to_string(i) + " se slovy, ktera se neopakuji tak casto.\r\n";
    formatScroll(text);
    ASSERT_EQ(list("scrollCheckList")->count(), 1);
    EXPECT_FALSE(enabled("scrollCheckFix"));
    EXPECT_EQ(hintLines()[1], "Skript s chybou nelze uložit.");

    click("Button47");
    selectFile("FileListBox1", "svitky.scp");
    click("Button44");
    EXPECT_TRUE(dialogs.questions.isEmpty());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains("zabere po kompresi")) << dialogs.messages[0].toStdString();
    EXPECT_EQ(readFile("svitky.scp"), "old\r\n");
    EXPECT_TRUE(sound.played.isEmpty());
}

} // namespace
} // namespace qm::test
