// Custom properties panel: the thirteen property rows and the library editor. The library itself
// (reading, ordering, writing kni1_3.ynd) is the store's; this file only moves texts between the
// controls and the store.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "form1.h"
#include "memo.h"

namespace qm {

namespace {
const char kValueTooLongMessage[] = QT_TRANSLATE_NOOP("qm::TForm1", "hodnota presahuje padesat znaku");
const char kValueReset[] = "Nezadán";
constexpr std::size_t kMaxRowValueLength = 50;
} // namespace

void TForm1::connectProperties()
{
    onClick(m_ui.item.properties, &TForm1::Button15Click);
    // The hidden copy Panel13 is bound to the same handlers, which act on Panel4's controls.
    for (const PropertiesHandles* ui : { &m_ui.properties, &m_ui.propertiesCopy }) {
        onClick(ui->close, &TForm1::Button16Click);
        onClick(ui->saveRows, &TForm1::Button19Click);
        onClick(ui->saveKey, &TForm1::Button18Click);
        onClick(ui->deleteKey, &TForm1::Button17Click);
        onClick(ui->deleteAll, &TForm1::Button20Click);
        onClick(ui->yes, &TForm1::Button21Click);
        onClick(ui->no, &TForm1::Button22Click);
        connect(ui->insertOnly, &QAbstractButton::toggled, this, &TForm1::pClick); // the program's changes too
    }
    // The lists of both panels: a typed text is only shown, never added, so that the lists hold
    // exactly the library's entries. The copy's lists show their own names, as its fields do.
    for (const PropertiesHandles* ui : { &m_ui.properties, &m_ui.propertiesCopy })
        for (const PropertyRowHandles& row : ui->rows) {
            row.key->setInsertPolicy(QComboBox::NoInsert);
            row.key->setMaxVisibleItems(20);
        }
    for (const PropertyRowHandles& row : m_ui.propertiesCopy.rows)
        row.key->setEditText(row.key->objectName());
    m_ui.propertiesCopy.editorList->setEditText(m_ui.propertiesCopy.editorList->objectName());
    for (QComboBox* list : { m_ui.properties.editorList, m_ui.propertiesCopy.editorList }) {
        list->setInsertPolicy(QComboBox::NoInsert);
        list->setMaxVisibleItems(8);
        // Only the user's picks and typing: the program's own clearing and filling stay silent.
        connect(list, &QComboBox::activated, this, &TForm1::vlaChange);
        connect(list->lineEdit(), &QLineEdit::textEdited, this, &TForm1::vlaChange);
    }
}

// ---- load and edit ------------------------------------------------------------------------------

void TForm1::loadPropertyLibraryAtStart()
{
    // nacteni_vlastnosti (loading properties) with all four switches.
    const LibraryLoad loaded = nacteni_vlastnosti(m_library, m_recordsFolder, LoadSwitches {});
    if (!loaded.result) {
        // The panel stays usable for the item blocks, but nothing may overwrite the unread file.
        m_libraryLoadError = QString::fromStdString(loaded.result.message);
        showError(loaded.result.message);
        return;
    }
    fillLibraryControls(loaded.controls);
}

void TForm1::fillLibraryControls(const LibraryControls& controls)
{
    QStringList items;
    for (const std::string& entry : controls.editorItems)
        items << fromCp1250(entry);
    QComboBox* editor = m_ui.properties.editorList;
    editor->clear();
    editor->addItems(items);
    editor->setCurrentIndex(-1);
    editor->clearEditText();
    for (std::size_t i = 0; i < std::size(m_ui.properties.rows); ++i) {
        const PropertyRowHandles& row = m_ui.properties.rows[i];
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
bool TForm1::libraryWriteRefused()
{
    if (m_libraryLoadError.isEmpty())
        return false;
    showError(m_libraryLoadError);
    return true;
}

// uprava_vlastnosti (editing properties) with the editor's texts; false when refused or failed.
bool TForm1::editLibrary(bool saveEntry, bool deleteEntry, bool deleteAll)
{
    if (libraryWriteRefused())
        return false;
    const PropertiesHandles& ui = m_ui.properties;
    LibraryEdit edit;
    edit.saveEntry = saveEntry;
    edit.deleteEntry = deleteEntry;
    edit.deleteAll = deleteAll;
    edit.newText = fieldText(ui.editorField);
    edit.insertOnly = ui.insertOnly->isChecked();
    edit.shownText = toCp1250(ui.editorList->currentText());
    const LibraryLoad edited = uprava_vlastnosti(m_library, m_recordsFolder, edit);
    if (!edited.result) {
        showError(edited.result.message);
        return false;
    }
    fillLibraryControls(edited.controls);
    return true;
}

void TForm1::setLibraryEditorInsertMode()
{
    m_ui.properties.insertOnly->setChecked(true);
    pClick();
}

// ---- handlers -----------------------------------------------------------------------------------

void TForm1::Button15Click()
{
    m_ui.properties.panel->show();
}

// The question keeps its own flag, so one left open shows again with the panel.
void TForm1::Button16Click()
{
    m_ui.properties.panel->hide();
}

void TForm1::pClick()
{
    QComboBox* editor = m_ui.properties.editorList;
    const bool insertMode = m_ui.properties.insertOnly->isChecked();
    QPalette pal = editor->palette();
    const QPalette& system = QApplication::palette();
    pal.setColor(QPalette::Base, system.color(insertMode ? QPalette::Button : QPalette::Base));
    editor->setPalette(pal);
    editor->setEnabled(!insertMode);
}

void TForm1::vlaChange()
{
    m_ui.properties.editorField->setText(m_ui.properties.editorList->currentText());
}

void TForm1::Edit19KeyPress(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    if (editLibrary(true, false, false))
        setFieldText(m_ui.properties.editorField, std::string());
}

void TForm1::Button18Click()
{
    editLibrary(true, false, false);
}

void TForm1::Button17Click()
{
    editLibrary(false, true, false);
}

void TForm1::Button20Click()
{
    m_ui.properties.question->show();
}

void TForm1::Button21Click()
{
    if (editLibrary(false, false, true))
        m_ui.properties.question->hide();
}

void TForm1::Button22Click()
{
    m_ui.properties.question->hide();
}

void TForm1::Button19Click()
{
    if (libraryWriteRefused())
        return;
    std::array<RowState, kPropertyRowCount> rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const PropertyRowHandles& row = m_ui.properties.rows[i];
        rows[i].keyIndex = row.key->currentIndex();
        rows[i].value = fieldText(row.value);
        rows[i].enabled = row.tick->isChecked();
    }
    const Result saved = saveRows(m_library, m_recordsFolder, rows);
    if (!saved)
        showError(saved.message);
}

// ---- keys ---------------------------------------------------------------------------------------

// Runs before the key acts on its field; the key is never swallowed.
void TForm1::propertiesKeyPressed(QObject* watched, QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Esc is the cancel button's while the question shows. A key the focused control ignores
        // travels on to its parents: act only where it arrives first.
        QWidget* focus = QApplication::focusWidget();
        QObject* first = focus && focus->window() == this ? static_cast<QObject*>(focus) : this;
        if (watched != first)
            return;
        for (const QPushButton* cancel : { m_ui.properties.no, m_ui.propertiesCopy.no }) {
            if (cancel->isVisible() && cancel->isEnabled()) {
                Button22Click();
                return;
            }
        }
        return;
    }
    if (event->text().isEmpty() && event->key() != Qt::Key_Backspace)
        return; // not a character key
    // The first five rows' fields of Panel13 (Edit28 ... Edit32) and its editor field serve Panel4's
    // handlers; the other rows have no length check.
    void (TForm1::*const rowChecks[])() = { &TForm1::Edit6KeyPress, &TForm1::Edit7KeyPress, &TForm1::Edit8KeyPress,
                                            &TForm1::Edit9KeyPress, &TForm1::Edit10KeyPress };
    for (const PropertiesHandles* ui : { &m_ui.properties, &m_ui.propertiesCopy }) {
        for (std::size_t i = 0; i < std::size(rowChecks); ++i)
            if (watched == ui->rows[i].value) {
                (this->*rowChecks[i])();
                return;
            }
        if (watched == ui->editorField) {
            Edit19KeyPress(event->key());
            return;
        }
    }
}

// Text that grew past the limit (typed one key too far, pasted, loaded) is caught at the next key.
void TForm1::rowValueKeyPress(QLineEdit* edit)
{
    if (fieldText(edit).size() <= kMaxRowValueLength)
        return;
    message(windowText(kValueTooLongMessage));
    edit->setText(QString::fromUtf8(kValueReset));
}

void TForm1::Edit6KeyPress()
{
    rowValueKeyPress(m_ui.properties.rows[0].value);
}
void TForm1::Edit7KeyPress()
{
    rowValueKeyPress(m_ui.properties.rows[1].value);
}
void TForm1::Edit8KeyPress()
{
    rowValueKeyPress(m_ui.properties.rows[2].value);
}
void TForm1::Edit9KeyPress()
{
    rowValueKeyPress(m_ui.properties.rows[3].value);
}
void TForm1::Edit10KeyPress()
{
    rowValueKeyPress(m_ui.properties.rows[4].value);
}

// ---- item blocks --------------------------------------------------------------------------------

std::vector<std::string> TForm1::propertyRowLines() const
{
    std::vector<std::string> lines;
    for (const PropertyRowHandles& row : m_ui.properties.rows) {
        if (row.tick->isChecked())
            lines.push_back(toCp1250(row.key->currentText()) + toCp1250(row.value->text()));
    }
    return lines;
}

} // namespace qm
