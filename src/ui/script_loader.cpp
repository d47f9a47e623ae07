// Loading a book or scroll back from a script file ("Načíst knihu" on the save panel).
#include "script_loader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "book_creator.h"
#include "compile/load_book.h"
#include "compile/script_content.h"
#include "compile/script_texts.h"
#include "memo.h"
#include "platform/dialogs.h"
#include "platform/file_lists.h"
#include "properties_panel.h"
#include "scroll_creator.h"
#include "server/script_sections.h"
#include "settings_panel.h"
#include "store/script_file.h"
#include "store/window_paths.h"
#include "text/encoding.h"
#include "text/unicode_text.h"
#include "window_state.h"
#include "window_text.h"

namespace qm {

namespace {
QString entryLabel(const ScriptEntry& entry, Target target)
{
    if (entry.kind == ScriptEntry::Kind::Scroll)
        return windowText("svitek  %1").arg(fromEncoding(entry.name, scrollEncoding(target)));
    const TextEncoding book = bookEncoding(target);
    // One arg() for all: a "%1" in the file's title must stay as written.
    return windowText("kniha  %1  „%2“, %3 str.")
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
    return windowText("Tyto řádky předmětu knihovna vlastností nezná, nebyly načteny:") + fromCp1250(text);
}
} // namespace

ScriptLoader::ScriptLoader(WindowState& state, BookCreator& book, SettingsPanel& settings, ScrollCreator& scroll,
                           PropertiesPanel& properties, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_book(book)
    , m_settings(settings)
    , m_scroll(scroll)
    , m_properties(properties)
{
}

void ScriptLoader::loadFile(const QString& path)
{
    if (!isExistingFile(path)) {
        m_state.message(windowText("Vyber soubor, ze kterého se má kniha načíst."));
        return;
    }
    std::string text;
    if (const Result read = readScriptFile(path, text); !read) {
        m_state.message(read.message);
        return;
    }
    const bool utf8 = toScriptFileText(text);
    text = textForLoading(std::move(text), utf8);
    const QString fileName = QFileInfo(path).fileName();
    const std::vector<ScriptEntry> entries = scriptEntries(text);
    if (entries.empty()) {
        m_state.message(windowText("V souboru „%1“ není žádná kniha ani svitek.").arg(fileName));
        return;
    }
    std::size_t pick = 0;
    if (entries.size() > 1) {
        QStringList items;
        for (const ScriptEntry& entry : entries)
            items << entryLabel(entry, m_state.target);
        const std::optional<int> chosen = m_state.dialogs->chooseItem(
            windowText("Načíst knihu"),
            windowText("Soubor „%1“ obsahuje více knih a svitků. Který načíst?").arg(fileName), items);
        if (!chosen || *chosen < 0 || static_cast<std::size_t>(*chosen) >= entries.size())
            return;
        pick = static_cast<std::size_t>(*chosen);
    }
    loadEntry(text, entries[pick]);
}

// The texts are read as the target's client reads them, in the encodings its text views hold. A
// file marked as UTF-8 is taken for Windows-1250 text on the old target, as it always was.
std::string ScriptLoader::textForLoading(std::string text, bool utf8) const
{
    if (utf8 && bookEncoding(m_state.target) == TextEncoding::Windows1250)
        return utf8ToCp1250(text);
    return text;
}

void ScriptLoader::loadEntry(std::string_view text, const ScriptEntry& entry)
{
    const Target target = m_state.target;
    if (entry.kind == ScriptEntry::Kind::Book) {
        // The breaks the wrap made at the user's line width become spaces again; the author's stay.
        if (std::optional<LoadedBook> book
            = qm::loadBook(text, entry.name, bookTextOptionsFor(target, m_state.settings.lineWidth())))
            loadBook(bookForFields(std::move(*book), target));
    } else if (std::optional<LoadedScroll> scroll = qm::loadScroll(text, entry.name)) {
        loadScroll(scrollForFields(std::move(*scroll), target));
    }
}

// The fields take what formatting needs to make the same script again (SettingsPanel::showLoadedBook).
void ScriptLoader::loadBook(const LoadedBook& book)
{
    m_book.setSource(book.text);
    std::vector<std::string> unknown;
    if (!m_settings.showLoadedBook(book, unknown))
        return;
    m_book.enableFormat(); // "formátuj" is ready
    emit bookLoaded();     // back to the book creator
    m_book.showTextPage();
    if (!unknown.empty())
        m_state.message(unknownRowsMessage(unknown));
}

void ScriptLoader::loadScroll(const LoadedScroll& scroll)
{
    m_scroll.showLoaded(scroll);
    std::vector<std::string> unknown;
    if (scroll.item)
        unknown = m_properties.loadRows(scroll.item->rowLines);
    emit scrollLoaded(); // the save panel and the book creator close, the scroll creator opens
    m_scroll.showTextPage();
    if (!unknown.empty())
        m_state.message(unknownRowsMessage(unknown));
}

} // namespace qm
