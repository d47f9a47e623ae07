// Custom properties panel: the thirteen property rows and the library editor. The library itself
// (reading, ordering, writing kni1_3.ynd) is the store's; this file only moves texts between the
// controls and the store.
#include "properties_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "memo.h"
#include "window_state.h"
#include "window_text.h"

namespace qm {

namespace {
const char kValueTooLongMessage[] = QT_TRANSLATE_NOOP("qm::TForm1", "hodnota presahuje padesat znaku");
const char kValueReset[] = "Nezadán";
constexpr std::size_t kMaxRowValueLength = 50;
} // namespace

PropertiesPanel::PropertiesPanel(WindowState& state, const PropertiesHandles& ui, const PropertiesHandles& copy,
                                 QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_ui(ui)
    , m_copy(copy)
{
    // The hidden copy Panel13 is bound to the same actions, which act on Panel4's controls.
    for (const PropertiesHandles* panel : { &m_ui, &m_copy }) {
        connect(panel->close, &QAbstractButton::clicked, this, &PropertiesPanel::close);
        connect(panel->saveRows, &QAbstractButton::clicked, this, &PropertiesPanel::saveRows);
        connect(panel->saveKey, &QAbstractButton::clicked, this, &PropertiesPanel::saveKey);
        connect(panel->deleteKey, &QAbstractButton::clicked, this, &PropertiesPanel::deleteKey);
        connect(panel->deleteAll, &QAbstractButton::clicked, this, &PropertiesPanel::askDeleteAll);
        connect(panel->yes, &QAbstractButton::clicked, this, &PropertiesPanel::deleteAll);
        connect(panel->no, &QAbstractButton::clicked, this, &PropertiesPanel::closeQuestion);
        // The program's changes too.
        connect(panel->insertOnly, &QAbstractButton::toggled, this, &PropertiesPanel::switchEditorMode);
    }
    // The lists of both panels: a typed text is only shown, never added, so that the lists hold
    // exactly the library's entries. The copy's lists show their own names, as its fields do.
    for (const PropertiesHandles* panel : { &m_ui, &m_copy })
        for (const PropertyRowHandles& row : panel->rows) {
            row.key->setInsertPolicy(QComboBox::NoInsert);
            row.key->setMaxVisibleItems(20);
        }
    for (const PropertyRowHandles& row : m_copy.rows)
        row.key->setEditText(row.key->objectName());
    m_copy.editorList->setEditText(m_copy.editorList->objectName());
    for (QComboBox* list : { m_ui.editorList, m_copy.editorList }) {
        list->setInsertPolicy(QComboBox::NoInsert);
        list->setMaxVisibleItems(8);
        // Only the user's picks and typing: the program's own clearing and filling stay silent.
        connect(list, &QComboBox::activated, this, &PropertiesPanel::showEditorChoice);
        connect(list->lineEdit(), &QLineEdit::textEdited, this, &PropertiesPanel::showEditorChoice);
    }
}

// ---- load and edit ------------------------------------------------------------------------------

void PropertiesPanel::loadLibraryAtStart()
{
    // nacteni_vlastnosti (loading properties) with all four switches.
    const LibraryLoad loaded = nacteni_vlastnosti(m_library, m_state.recordsFolder, LoadSwitches {});
    if (!loaded.result) {
        // The panel stays usable for the item blocks, but nothing may overwrite the unread file.
        m_loadError = QString::fromStdString(loaded.result.message);
        m_state.message(loaded.result.message);
        return;
    }
    fillLibraryControls(loaded.controls);
}

void PropertiesPanel::fillLibraryControls(const LibraryControls& controls)
{
    QStringList items;
    for (const std::string& entry : controls.editorItems)
        items << fromCp1250(entry);
    QComboBox* editor = m_ui.editorList;
    editor->clear();
    editor->addItems(items);
    editor->setCurrentIndex(-1);
    editor->clearEditText();
    for (std::size_t i = 0; i < std::size(m_ui.rows); ++i) {
        const PropertyRowHandles& row = m_ui.rows[i];
        QComboBox* list = row.key;
        if (controls.rowListItems) {
            // The row keeps the key it shows, selected again where it now stands, so that a rows save
            // stores the key the user sees. A key no longer in the list leaves the row unselected.
            const QString shown = list->currentText();
            list->clear();
            list->addItems(items);
            list->setCurrentIndex(items.indexOf(shown));
            list->setEditText(shown);
        }
        if (controls.rowSelections) {
            const RowSelection& selection = (*controls.rowSelections)[i];
            list->setCurrentIndex(selection.index);
            list->setEditText(fromCp1250(selection.shownText));
        }
        if (controls.rowValues)
            setFieldText(row.value, (*controls.rowValues)[i]);
        if (controls.rowTicks)
            row.tick->setChecked((*controls.rowTicks)[i]);
    }
}

// After a failed load at start (an unreadable file, or a missing one that could not be created) the
// library in memory is not the file's, so nothing is written for the rest of the run.
bool PropertiesPanel::libraryWriteRefused()
{
    if (m_loadError.isEmpty())
        return false;
    m_state.message(m_loadError);
    return true;
}

// uprava_vlastnosti (editing properties) with the editor's texts; false when refused or failed.
bool PropertiesPanel::editLibrary(bool saveEntry, bool deleteEntry, bool deleteAll)
{
    if (libraryWriteRefused())
        return false;
    const PropertiesHandles& ui = m_ui;
    LibraryEdit edit;
    edit.saveEntry = saveEntry;
    edit.deleteEntry = deleteEntry;
    edit.deleteAll = deleteAll;
    edit.newText = fieldText(ui.editorField);
    edit.insertOnly = ui.insertOnly->isChecked();
    edit.shownText = toCp1250(ui.editorList->currentText());
    const LibraryLoad edited = uprava_vlastnosti(m_library, m_state.recordsFolder, edit);
    if (!edited.result) {
        m_state.message(edited.result.message);
        return false;
    }
    fillLibraryControls(edited.controls);
    return true;
}

void PropertiesPanel::setInsertMode()
{
    m_ui.insertOnly->setChecked(true);
    switchEditorMode();
}

// ---- actions ------------------------------------------------------------------------------------

void PropertiesPanel::open()
{
    m_ui.panel->show();
}

// The question keeps its own flag, so one left open shows again with the panel.
void PropertiesPanel::close()
{
    m_ui.panel->hide();
}

void PropertiesPanel::closeWithQuestion()
{
    m_ui.question->hide();
    m_ui.panel->hide();
}

void PropertiesPanel::switchEditorMode()
{
    QComboBox* editor = m_ui.editorList;
    const bool insertMode = m_ui.insertOnly->isChecked();
    QPalette pal = editor->palette();
    const QPalette& system = QApplication::palette();
    pal.setColor(QPalette::Base, system.color(insertMode ? QPalette::Button : QPalette::Base));
    editor->setPalette(pal);
    editor->setEnabled(!insertMode);
}

void PropertiesPanel::showEditorChoice()
{
    m_ui.editorField->setText(m_ui.editorList->currentText());
}

// Enter in the editor field saves its text as a new entry.
void PropertiesPanel::editorKey(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    if (editLibrary(true, false, false))
        setFieldText(m_ui.editorField, std::string());
}

void PropertiesPanel::saveKey()
{
    editLibrary(true, false, false);
}

void PropertiesPanel::deleteKey()
{
    editLibrary(false, true, false);
}

void PropertiesPanel::askDeleteAll()
{
    m_ui.question->show();
}

void PropertiesPanel::deleteAll()
{
    if (editLibrary(false, false, true))
        m_ui.question->hide();
}

void PropertiesPanel::closeQuestion()
{
    m_ui.question->hide();
}

void PropertiesPanel::saveRows()
{
    if (libraryWriteRefused())
        return;
    std::array<RowState, kPropertyRowCount> rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const PropertyRowHandles& row = m_ui.rows[i];
        rows[i].keyIndex = row.key->currentIndex();
        rows[i].value = fieldText(row.value);
        rows[i].enabled = row.tick->isChecked();
    }
    const Result saved = qm::saveRows(m_library, m_state.recordsFolder, rows);
    if (!saved)
        m_state.message(saved.message);
}

// ---- keys ---------------------------------------------------------------------------------------

// Runs before the key acts on its field; the key is never swallowed.
void PropertiesPanel::keyPressed(QObject* watched, QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Esc is the cancel button's while the question shows. A key the focused control ignores
        // travels on to its parents: act only where it arrives first.
        QWidget* focus = QApplication::focusWidget();
        QWidget* window = m_ui.panel->window();
        QObject* first = focus && focus->window() == window ? static_cast<QObject*>(focus) : window;
        if (watched != first)
            return;
        for (const QPushButton* cancel : { m_ui.no, m_copy.no }) {
            if (cancel->isVisible() && cancel->isEnabled()) {
                closeQuestion();
                return;
            }
        }
        return;
    }
    if (event->text().isEmpty() && event->key() != Qt::Key_Backspace)
        return; // not a character key
    // The first five rows' fields of Panel13 (Edit28 ... Edit32) and its editor field check Panel4's
    // fields; the other rows have no length check.
    constexpr std::size_t kCheckedRows = 5;
    for (const PropertiesHandles* panel : { &m_ui, &m_copy }) {
        for (std::size_t i = 0; i < kCheckedRows; ++i)
            if (watched == panel->rows[i].value) {
                checkRowValue(m_ui.rows[i].value);
                return;
            }
        if (watched == panel->editorField) {
            editorKey(event->key());
            return;
        }
    }
}

// Text that grew past the limit (typed one key too far, pasted, loaded) is caught at the next key.
void PropertiesPanel::checkRowValue(QLineEdit* edit)
{
    if (fieldText(edit).size() <= kMaxRowValueLength)
        return;
    m_state.message(windowText(kValueTooLongMessage));
    edit->setText(QString::fromUtf8(kValueReset));
}

// ---- item blocks --------------------------------------------------------------------------------

std::vector<std::string> PropertiesPanel::rowLines() const
{
    std::vector<std::string> lines;
    for (const PropertyRowHandles& row : m_ui.rows) {
        if (row.tick->isChecked())
            lines.push_back(toCp1250(row.key->currentText()) + toCp1250(row.value->text()));
    }
    return lines;
}

std::string PropertiesPanel::rowValue(std::size_t row) const
{
    return fieldText(m_ui.rows[row].value);
}

void PropertiesPanel::setRowValue(std::size_t row, const std::string& cp1250)
{
    setFieldText(m_ui.rows[row].value, cp1250);
}

std::vector<std::string> PropertiesPanel::loadRows(const std::vector<std::string>& lines)
{
    std::vector<std::string> keys;
    for (std::string& key : m_library.entries()) {
        if (!key.empty())
            keys.push_back(std::move(key));
    }
    std::vector<std::string> unknown;
    std::size_t row = 0;
    const auto& rows = m_ui.rows;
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
