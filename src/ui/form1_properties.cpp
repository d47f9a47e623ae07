// Custom properties panel: the thirteen property rows and the library editor. The library itself
// (reading, ordering, writing kni1_3.ynd) is the store's; this file only moves texts between the
// controls and the store.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "form1.h"
#include "memo.h"

namespace qm {

namespace {
const char kValueTooLongMessage[] = QT_TRANSLATE_NOOP("qm::TForm1", "hodnota presahuje padesat znaku");
const char kValueReset[] = "Nezadán";
constexpr std::size_t kMaxRowValueLength = 50;

QByteArray rowName(const char* prefix, int number)
{
    return prefix + QByteArray::number(number);
}
} // namespace

void TForm1::connectProperties()
{
    onClick("Button15", &TForm1::Button15Click);
    // The hidden copy Panel13 is bound to the same handlers, which act on Panel4's controls.
    const std::pair<const char*, void (TForm1::*)()> buttons[] = {
        { "Button16", &TForm1::Button16Click }, { "Button37", &TForm1::Button16Click },
        { "Button19", &TForm1::Button19Click }, { "Button38", &TForm1::Button19Click },
        { "Button18", &TForm1::Button18Click }, { "Button39", &TForm1::Button18Click },
        { "Button17", &TForm1::Button17Click }, { "Button40", &TForm1::Button17Click },
        { "Button20", &TForm1::Button20Click }, { "Button41", &TForm1::Button20Click },
        { "Button21", &TForm1::Button21Click }, { "Button42", &TForm1::Button21Click },
        { "Button22", &TForm1::Button22Click }, { "Button43", &TForm1::Button22Click },
    };
    for (const auto& [name, handler] : buttons)
        onClick(name, handler);
    for (const char* name : { "p", "CheckBox16" })
        if (auto* box = ctl<QAbstractButton>(name))
            connect(box, &QAbstractButton::toggled, this, &TForm1::pClick); // the program's changes too
    // The lists of both panels: a typed text is only shown, never added, so that the lists hold
    // exactly the library's entries. The copy's lists show their own names, as its fields do.
    for (int number = 1; number <= kPropertyRowCount + 1; ++number)
        for (const QByteArray& name : { rowName("vla", number), rowName("ComboBox", number) })
            if (auto* list = ctl<QComboBox>(name.constData())) {
                list->setInsertPolicy(QComboBox::NoInsert);
                list->setMaxVisibleItems(20);
                if (name.startsWith("ComboBox"))
                    list->setEditText(list->objectName());
            }
    for (const char* name : { "vla", "ComboBox14" }) {
        auto* list = ctl<QComboBox>(name);
        if (!list)
            continue;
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
    if (auto* editor = ctl<QComboBox>("vla")) {
        editor->clear();
        editor->addItems(items);
        editor->setCurrentIndex(-1);
        editor->clearEditText();
    }
    for (int row = 1; row <= kPropertyRowCount; ++row) {
        const std::size_t i = std::size_t(row - 1);
        auto* list = ctl<QComboBox>(rowName("vla", row).constData());
        if (list && controls.rowListItems) {
            // The row keeps the key it shows, selected again where it now stands, so that a rows save
            // stores the key the user sees. A key no longer in the list leaves the row unselected.
            const QString shown = list->currentText();
            list->clear();
            list->addItems(items);
            list->setCurrentIndex(items.indexOf(shown));
            list->setEditText(shown);
        }
        if (list && controls.rowSelections) {
            const RowSelection& selection = (*controls.rowSelections)[i];
            list->setCurrentIndex(selection.index);
            list->setEditText(fromCp1250(selection.shownText));
        }
        if (controls.rowValues)
            setFieldText(rowName("Edit", row + 5).constData(), (*controls.rowValues)[i]);
        if (controls.rowTicks)
            if (auto* tick = ctl<QAbstractButton>(rowName("p", row).constData()))
                tick->setChecked((*controls.rowTicks)[i]);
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
    const auto* insertOnly = ctl<QAbstractButton>("p");
    const auto* editor = ctl<QComboBox>("vla");
    LibraryEdit edit;
    edit.saveEntry = saveEntry;
    edit.deleteEntry = deleteEntry;
    edit.deleteAll = deleteAll;
    edit.newText = fieldText("Edit19");
    edit.insertOnly = insertOnly && insertOnly->isChecked();
    edit.shownText = editor ? toCp1250(editor->currentText()) : std::string();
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
    if (auto* insertOnly = ctl<QAbstractButton>("p"))
        insertOnly->setChecked(true);
    pClick();
}

// ---- handlers -----------------------------------------------------------------------------------

void TForm1::Button15Click()
{
    setShown("Panel4", true);
}

// The question keeps its own flag, so one left open shows again with the panel.
void TForm1::Button16Click()
{
    setShown("Panel4", false);
}

void TForm1::pClick()
{
    const auto* insertOnly = ctl<QAbstractButton>("p");
    auto* editor = ctl<QComboBox>("vla");
    if (!insertOnly || !editor)
        return;
    const bool insertMode = insertOnly->isChecked();
    QPalette pal = editor->palette();
    const QPalette& system = QApplication::palette();
    pal.setColor(QPalette::Base, system.color(insertMode ? QPalette::Button : QPalette::Base));
    editor->setPalette(pal);
    editor->setEnabled(!insertMode);
}

void TForm1::vlaChange()
{
    if (const auto* editor = ctl<QComboBox>("vla"))
        if (auto* field = ctl<QLineEdit>("Edit19"))
            field->setText(editor->currentText());
}

void TForm1::Edit19KeyPress(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    if (editLibrary(true, false, false))
        setFieldText("Edit19", std::string());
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
    setShown("Panel8", true);
}

void TForm1::Button21Click()
{
    if (editLibrary(false, false, true))
        setShown("Panel8", false);
}

void TForm1::Button22Click()
{
    setShown("Panel8", false);
}

void TForm1::Button19Click()
{
    if (libraryWriteRefused())
        return;
    std::array<RowState, kPropertyRowCount> rows;
    for (int row = 1; row <= kPropertyRowCount; ++row) {
        RowState& state = rows[std::size_t(row - 1)];
        const auto* list = ctl<QComboBox>(rowName("vla", row).constData());
        const auto* tick = ctl<QAbstractButton>(rowName("p", row).constData());
        state.keyIndex = list ? list->currentIndex() : -1;
        state.value = fieldText(rowName("Edit", row + 5).constData());
        state.enabled = tick && tick->isChecked();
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
        for (const char* name : { "Button22", "Button43" }) {
            const QWidget* cancel = control(QString::fromLatin1(name));
            if (cancel && cancel->isVisible() && cancel->isEnabled()) {
                Button22Click();
                return;
            }
        }
        return;
    }
    if (event->text().isEmpty() && event->key() != Qt::Key_Backspace)
        return; // not a character key
    const QString name = watched->objectName();
    if (!name.startsWith(QLatin1String("Edit")) || watched != control(name))
        return;
    // Panel13's fields (Edit28 ... Edit32, Edit41) serve Panel4's handlers.
    const std::pair<const char*, void (TForm1::*)()> rowChecks[] = {
        { "Edit6", &TForm1::Edit6KeyPress },   { "Edit7", &TForm1::Edit7KeyPress },
        { "Edit8", &TForm1::Edit8KeyPress },   { "Edit9", &TForm1::Edit9KeyPress },
        { "Edit10", &TForm1::Edit10KeyPress }, { "Edit28", &TForm1::Edit6KeyPress },
        { "Edit29", &TForm1::Edit7KeyPress },  { "Edit30", &TForm1::Edit8KeyPress },
        { "Edit31", &TForm1::Edit9KeyPress },  { "Edit32", &TForm1::Edit10KeyPress },
    };
    for (const auto& [edit, handler] : rowChecks)
        if (name == QLatin1String(edit)) {
            (this->*handler)();
            return;
        }
    if (name == QLatin1String("Edit19") || name == QLatin1String("Edit41"))
        Edit19KeyPress(event->key());
}

// Text that grew past the limit (typed one key too far, pasted, loaded) is caught at the next key.
void TForm1::rowValueKeyPress(const char* editName)
{
    if (fieldText(editName).size() <= kMaxRowValueLength)
        return;
    message(windowText(kValueTooLongMessage));
    if (auto* edit = ctl<QLineEdit>(editName))
        edit->setText(QString::fromUtf8(kValueReset));
}

void TForm1::Edit6KeyPress()
{
    rowValueKeyPress("Edit6");
}
void TForm1::Edit7KeyPress()
{
    rowValueKeyPress("Edit7");
}
void TForm1::Edit8KeyPress()
{
    rowValueKeyPress("Edit8");
}
void TForm1::Edit9KeyPress()
{
    rowValueKeyPress("Edit9");
}
void TForm1::Edit10KeyPress()
{
    rowValueKeyPress("Edit10");
}

// ---- item blocks --------------------------------------------------------------------------------

std::vector<std::string> TForm1::propertyRowLines() const
{
    std::vector<std::string> lines;
    for (int row = 1; row <= kPropertyRowCount; ++row) {
        const auto* tick = ctl<QAbstractButton>(rowName("p", row).constData());
        if (!tick || !tick->isChecked())
            continue;
        const auto* key = ctl<QComboBox>(rowName("vla", row).constData());
        const auto* value = ctl<QLineEdit>(rowName("Edit", row + 5).constData());
        lines.push_back((key ? toCp1250(key->currentText()) : std::string())
                        + (value ? toCp1250(value->text()) : std::string()));
    }
    return lines;
}

} // namespace qm
