// Loading a book or scroll back from a script file ("Načíst knihu" on the save panel), and the
// question asked before an add that would leave old definitions of the script in the file.
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "compile/load_book.h"
#include "form1.h"
#include "memo.h"
#include "platform/dialogs.h"
#include "platform/file_lists.h"
#include "server/script_sections.h"
#include "store/script_file.h"
#include "store/script_texts.h"
#include "store/unicode_text.h"
#include "store/window_paths.h"
#include "text/encoding.h"

namespace qm {

namespace {
QString entryLabel(const ScriptEntry& entry, Target target)
{
    if (entry.kind == ScriptEntry::Kind::Scroll)
        return TForm1::tr("svitek  %1").arg(fromEncoding(entry.name, scrollEncoding(target)));
    const TextEncoding book = bookEncoding(target);
    // One arg() for all: a "%1" in the file's title must stay as written.
    return TForm1::tr("kniha  %1  „%2“, %3 str.")
        .arg(fromEncoding(entry.name, book), fromEncoding(entry.title, book), QString::number(entry.pages));
}

/// The fields of a book read for `target` in the Windows-1250 of the window's fields; the text
/// stays in the target's encoding, which the text view holds.
LoadedBook bookForFields(LoadedBook book, Target target)
{
    const TextEncoding from = bookEncoding(target);
    const auto field = [from](std::string& text) { text = convertText(text, from, TextEncoding::Windows1250); };
    for (std::string* text : { &book.name, &book.title, &book.author })
        field(*text);
    if (book.item) {
        for (std::string* text :
             { &book.item->itemdefLine, &book.item->idLine, &book.item->category, &book.item->subsection,
               &book.item->description, &book.item->triggerLine, &book.item->more1 })
            field(*text);
        for (std::string& line : book.item->rowLines)
            field(line);
    }
    return book;
}

/// bookForFields for a scroll: its text stays in the target's scroll encoding.
LoadedScroll scrollForFields(LoadedScroll scroll, Target target)
{
    const TextEncoding from = scrollEncoding(target);
    const auto field = [from](std::string& text) { text = convertText(text, from, TextEncoding::Windows1250); };
    for (std::string* text : { &scroll.name, &scroll.number })
        field(*text);
    if (scroll.item) {
        for (std::string* text :
             { &scroll.item->number, &scroll.item->category, &scroll.item->subsection, &scroll.item->description })
            field(*text);
        for (std::string& line : scroll.item->rowLines)
            field(line);
    }
    return scroll;
}

QString unknownRowsMessage(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += '\r' + line;
    return TForm1::tr("Tyto řádky předmětu knihovna vlastností nezná, nebyly načteny:") + fromCp1250(text);
}
} // namespace

void TForm1::connectLoad()
{
    onClick(m_ui.save.load, &TForm1::Button53Click);
}

bool TForm1::askAboutDuplicates(const QString& path, const std::string& script, bool& replace)
{
    replace = false;
    Duplicates found;
    if (const Result read = duplicatesInScriptFile(path, script, found); !read) {
        showError(read.message);
        return false;
    }
    if (found.empty())
        return true;
    QStringList names;
    for (const std::string& name : found.names)
        names << fromCp1250(name);
    // The buttons say what they do: a plain "No" reads as "write nothing", yet it adds a second copy.
    const QString question
        = tr("Soubor „%1“ už obsahuje „%2“.\n\n"
             "„Nahradit“ starou verzi ze souboru odstraní a server ukáže tu novou.\n"
             "„Přidat druhou kopii“ nechá v souboru obě a server bude dál ukazovat tu starou, protože v "
             "souboru stojí níž.\n"
             "„Zrušit“ nic nezapíše.")
              .arg(QFileInfo(path).fileName(), names.join(QStringLiteral("“, „")));
    switch (m_dialogs->questionWithCancel(question, tr("Nahradit"), tr("Přidat druhou kopii"))) {
    case Choice::Yes:
        replace = true;
        return true;
    case Choice::No:
        return true;
    case Choice::Cancel:
        break;
    }
    return false;
}

void TForm1::Button53Click()
{
    const QString path = m_saveLists->selectedFile();
    if (!isExistingFile(path)) {
        message(tr("Vyber soubor, ze kterého se má kniha načíst."));
        return;
    }
    std::string text;
    bool utf8 = false;
    if (const Result read = readScriptFileText(path, text, utf8); !read) {
        showError(read.message);
        return;
    }
    text = textForLoading(std::move(text), utf8);
    const QString fileName = QFileInfo(path).fileName();
    const std::vector<ScriptEntry> entries = scriptEntries(text);
    if (entries.empty()) {
        m_dialogs->message(tr("V souboru „%1“ není žádná kniha ani svitek.").arg(fileName));
        return;
    }
    std::size_t pick = 0;
    if (entries.size() > 1) {
        QStringList items;
        for (const ScriptEntry& entry : entries)
            items << entryLabel(entry, m_target);
        const std::optional<int> chosen = m_dialogs->chooseItem(
            tr("Načíst knihu"), tr("Soubor „%1“ obsahuje více knih a svitků. Který načíst?").arg(fileName), items);
        if (!chosen || *chosen < 0 || static_cast<std::size_t>(*chosen) >= entries.size())
            return;
        pick = static_cast<std::size_t>(*chosen);
    }
    loadScriptEntry(text, entries[pick]);
}

// The texts are read as the target's client reads them, in the encodings its text views hold. A
// file marked as UTF-8 is taken for Windows-1250 text on the old target, as it always was.
std::string TForm1::textForLoading(std::string text, bool utf8) const
{
    if (utf8 && bookEncoding(m_target) == TextEncoding::Windows1250)
        return utf8ToCp1250(text);
    return text;
}

void TForm1::loadScriptEntry(std::string_view text, const ScriptEntry& entry)
{
    if (entry.kind == ScriptEntry::Kind::Book) {
        // The breaks the wrap made at the user's line width become spaces again; the author's stay.
        if (std::optional<LoadedBook> book
            = loadBook(text, entry.name, bookTextOptionsFor(m_target, m_settings.lineWidth())))
            loadBookIntoCreator(bookForFields(std::move(*book), m_target));
    } else if (std::optional<LoadedScroll> scroll = loadScroll(text, entry.name)) {
        loadScrollIntoCreator(scrollForFields(std::move(*scroll), m_target));
    }
}

// The fields take what formatting needs to make the same script again; only the line width stays the
// user's, as the script does not tell it. Nothing is written until the user saves.
void TForm1::loadBookIntoCreator(const LoadedBook& book)
{
    const SettingsHandles& settings = m_ui.settings;
    const ItemHandles& ui = m_ui.item;
    m_ui.views.bookText->setText(book.text);
    setFieldText(settings.linesPerPage, std::to_string(book.linesPerPage));
    setFieldText(settings.scriptName, book.name); // Edit3Change: the ITEMDEF line and MORE1 follow
    setFieldText(settings.bookTitle, book.title);
    setFieldText(settings.author, book.author);
    std::vector<std::string> unknown;
    if (book.item) {
        const ItemFields& item = *book.item;
        setLabelText(ui.idLine, item.idLine);
        for (QRadioButton* look : settings.looks) {
            if (look->text() == fromCp1250(item.idLine))
                look->setChecked(true);
        }
        setFieldText(ui.category, item.category);
        setFieldText(ui.subsection, item.subsection);
        setFieldText(ui.description, item.description);
        setFieldText(ui.more1, item.more1);
        ui.userDclick->setChecked(item.userDclick);
        unknown = loadPropertyRows(item.rowLines);
    }
    const Result copied = copyConfirmedFields(m_settings, settingsFields());
    showSettingsStatus();
    if (!copied) {
        showError(copied.message);
        return;
    }
    settings.format->setEnabled(true); // "formátuj" is ready
    Button1Click();                    // back to the book creator
    m_ui.bookCheck.notebook->setCurrentIndex(0);
    if (!unknown.empty())
        m_dialogs->message(unknownRowsMessage(unknown));
}

void TForm1::loadScrollIntoCreator(const LoadedScroll& scroll)
{
    m_ui.views.scrollText->setText(scroll.text);
    setFieldText(m_ui.scroll.number, scroll.number);
    std::vector<std::string> unknown;
    if (scroll.item) {
        // The scroll panel's own fields: the book settings keep the book's.
        setFieldText(m_ui.scroll.category, scroll.item->category);
        setFieldText(m_ui.scroll.subsection, scroll.item->subsection);
        setFieldText(m_ui.scroll.description, scroll.item->description);
        unknown = loadPropertyRows(scroll.item->rowLines);
    }
    Button1Click();  // closes the save panel
    Button8Click();  // and the book creator
    Button32Click(); // opens the scroll creator
    m_ui.scrollCheck.notebook->setCurrentIndex(0);
    if (!unknown.empty())
        m_dialogs->message(unknownRowsMessage(unknown));
}

std::vector<std::string> TForm1::loadPropertyRows(const std::vector<std::string>& lines)
{
    std::vector<std::string> keys;
    for (std::string& key : m_library.entries()) {
        if (!key.empty())
            keys.push_back(std::move(key));
    }
    std::vector<std::string> unknown;
    std::size_t row = 0;
    const auto& rows = m_ui.properties.rows;
    for (const std::string& line : lines) {
        // The longest key the line begins with: a row line is its key immediately followed by its value.
        const std::string* key = nullptr;
        for (const std::string& candidate : keys) {
            if (line.starts_with(candidate) && (!key || candidate.size() > key->size()))
                key = &candidate;
        }
        // A line past the last row is not loaded either.
        const int index
            = key && row < std::size(rows) ? rows[row].key->findText(fromCp1250(*key), Qt::MatchExactly) : -1;
        if (index < 0) {
            unknown.push_back(line);
            continue;
        }
        rows[row].key->setCurrentIndex(index);
        setFieldText(rows[row].value, line.substr(key->size()));
        rows[row].tick->setChecked(true);
        ++row;
    }
    for (; row < std::size(rows); ++row)
        rows[row].tick->setChecked(false);
    return unknown;
}

} // namespace qm
