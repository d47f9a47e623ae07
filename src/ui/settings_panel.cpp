// Book settings panel: the settings fields and their gate, the item fields, the appearance chooser,
// the help panel and the status lines that show the confirmed settings.
#include "settings_panel.h"

#include <algorithm>

#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "compile/book.h"
#include "compile/load_book.h"
#include "compile/source_text.h"
#include "memo.h"
#include "properties_panel.h"
#include "server/client_layout.h"
#include "store/number.h"
#include "store/window_paths.h"
#include "window_state.h"
#include "window_text.h"

namespace qm {

namespace {
// Compared with the size of the Windows-1250 text that fieldText returns: 30 passes, 31 is
// refused.
constexpr size_t kMaxTypedLength = 30;

// Replaces a label's text only when it differs, so an unchanged state redraws nothing.
void refreshLabel(QLabel* label, const QString& text)
{
    if (label->text() != text) {
        label->setText(text);
        label->adjustSize();
    }
}
} // namespace

// Wires the buttons and fields to the slots, then calls showStatus() once by hand, because the
// status labels otherwise wait for the first settingsChanged.
SettingsPanel::SettingsPanel(WindowState& state, const SettingsHandles& ui, const ItemHandles& item,
                             PropertiesPanel& properties, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_ui(ui)
    , m_item(item)
    , m_properties(properties)
{
    connect(m_ui.confirm, &QAbstractButton::clicked, this, &SettingsPanel::confirm);
    connect(m_ui.save, &QAbstractButton::clicked, this, &SettingsPanel::save);
    connect(m_ui.back, &QAbstractButton::clicked, this, &SettingsPanel::backRequested);
    connect(m_ui.appearance, &QAbstractButton::clicked, this, &SettingsPanel::openAppearance);
    connect(m_ui.chooserBack, &QAbstractButton::clicked, this, &SettingsPanel::closeAppearance);
    connect(m_ui.help, &QAbstractButton::clicked, this, &SettingsPanel::showHelp);
    connect(m_ui.noHelp, &QAbstractButton::clicked, this, &SettingsPanel::hideHelp);
    // Connected to clicked, which setChecked() does not emit: showLoadedBook can tick a look
    // without chooseAppearance writing over the ID line it has just set.
    for (const QRadioButton* look : m_ui.looks)
        connect(look, &QAbstractButton::clicked, this, [this, look] { chooseAppearance(look); });
    // textChanged is emitted for setText() as well as for typing, so names put in by fillFields,
    // showLoadedBook and startNewBook also reach the ITEMDEF line and MORE1.
    connect(m_ui.scriptName, &QLineEdit::textChanged, this, &SettingsPanel::scriptNameChanged);
    // toggled also follows setChecked() when the state changes, so a loaded book enables or
    // disables the double-click buttons without further calls.
    connect(m_item.userDclick, &QAbstractButton::toggled, this, &SettingsPanel::userDclickToggled);
    connect(m_item.properties, &QAbstractButton::clicked, this, &SettingsPanel::propertiesRequested);
    connect(&m_state, &WindowState::settingsChanged, this, &SettingsPanel::showStatus);
    showStatus();
}

// Without a settings file the panel opens for the user to fill in; when the file is there but
// load() refuses it, only the reason is shown and the fields keep what they held.
void SettingsPanel::loadAtStart()
{
    if (!isExistingFile(QDir(m_state.recordsFolder).filePath(QString::fromLatin1(kSettingsFileName)))) {
        m_state.message(windowText(kSettingsMissingMessage));
        m_ui.panel->show();
        return;
    }
    const Result loaded = m_state.settings.load(m_state.recordsFolder);
    // Announced before the result is looked at, so the status lines match whatever load() left in
    // the settings, even after a failure.
    m_state.settingsEdited();
    if (!loaded) {
        m_state.message(loaded.message);
        return;
    }
    fillFields(fieldsFrom(m_state.settings));
}

// The reverse of fields(): row value i goes to property row i, so both methods must keep the same
// order.
void SettingsPanel::fillFields(const SettingsFields& fields)
{
    setFieldText(m_ui.lineWidth, fields.lineWidth);
    setFieldText(m_ui.linesPerPage, fields.linesPerPage);
    setFieldText(m_ui.scriptName, fields.scriptName); // scriptNameChanged follows
    setFieldText(m_ui.bookTitle, fields.bookTitle);
    setFieldText(m_ui.author, fields.author);
    for (std::size_t i = 0; i < fields.rowValues.size(); ++i)
        m_properties.setRowValue(i, fields.rowValues[i]);
}

SettingsFields SettingsPanel::fields() const
{
    SettingsFields fields;
    fields.lineWidth = fieldText(m_ui.lineWidth);
    fields.linesPerPage = fieldText(m_ui.linesPerPage);
    fields.scriptName = fieldText(m_ui.scriptName);
    fields.bookTitle = fieldText(m_ui.bookTitle);
    fields.author = fieldText(m_ui.author);
    // A fresh SettingsFields already has its row values in place, so their count sets how many
    // property rows are read.
    for (std::size_t i = 0; i < fields.rowValues.size(); ++i)
        fields.rowValues[i] = m_properties.rowValue(i);
    return fields;
}

// Each text is first taken from its control as Windows-1250 and then converted by `in` to the
// asked encoding; the double-click flag needs no conversion.
ItemFields SettingsPanel::itemFields(TextEncoding encoding) const
{
    const auto in
        = [encoding](const std::string& cp1250) { return textForTarget(cp1250, TextEncoding::Windows1250, encoding); };
    const ItemHandles& ui = m_item;
    ItemFields fields;
    fields.itemdefLine = in(labelText(ui.itemdefLine));
    fields.idLine = in(labelText(ui.idLine));
    fields.category = in(fieldText(ui.category));
    fields.subsection = in(fieldText(ui.subsection));
    fields.description = in(fieldText(ui.description));
    fields.triggerLine = in(labelText(ui.triggerLine));
    fields.more1 = in(fieldText(ui.more1));
    fields.userDclick = ui.userDclick->isChecked();
    for (const std::string& line : m_properties.rowLines())
        fields.rowLines.push_back(in(line));
    return fields;
}

QString SettingsPanel::scriptName() const
{
    return m_ui.scriptName->text();
}

// The fields take what formatting needs to make the same script again; only the line width stays the
// user's, as the script does not tell it. Nothing is written until the user saves.
bool SettingsPanel::showLoadedBook(const LoadedBook& book, std::vector<std::string>& unknown)
{
    setFieldText(m_ui.linesPerPage, std::to_string(book.linesPerPage));
    setFieldText(m_ui.scriptName, book.name); // scriptNameChanged: the ITEMDEF line and MORE1 follow
    setFieldText(m_ui.bookTitle, book.title);
    setFieldText(m_ui.author, book.author);
    // A book without an item definition leaves the ID line, category, subsection, description,
    // double-click flag and property rows as they were, and `unknown` as the caller passed it.
    if (book.item) {
        const ItemFields& item = *book.item;
        setLabelText(m_item.idLine, item.idLine);
        // A look is ticked only when its text equals the ID line exactly. With no match the radio
        // buttons stay as they were, while the label still holds the book's own line.
        for (QRadioButton* look : m_ui.looks) {
            if (look->text() == fromCp1250(item.idLine))
                look->setChecked(true);
        }
        setFieldText(m_item.category, item.category);
        setFieldText(m_item.subsection, item.subsection);
        setFieldText(m_item.description, item.description);
        // Has to come after the script name is set: scriptNameChanged has by then put the book's
        // name into MORE1, and this restores the item's own value.
        setFieldText(m_item.more1, item.more1);
        m_item.userDclick->setChecked(item.userDclick);
        unknown = m_properties.loadRows(item.rowLines);
    }
    // Confirms the fields just filled, including the line width that was already there. Unlike
    // confirm(), it neither checks settingsNotSet nor touches the save button.
    const Result copied = copyConfirmedFields(m_state.settings, fields());
    m_state.settingsEdited();
    if (!copied) {
        m_state.message(copied.message);
        return false;
    }
    return true;
}

void SettingsPanel::startNewBook(const QString& scriptName)
{
    m_ui.scriptName->setText(scriptName); // scriptNameChanged: the ITEMDEF line follows
    m_ui.bookTitle->clear();
}

void SettingsPanel::open()
{
    m_ui.chooser->hide(); // the appearance chooser always starts closed
    m_ui.panel->show();
}

void SettingsPanel::close()
{
    m_ui.panel->hide();
}

void SettingsPanel::showPanel()
{
    // Unlike open(), leaves the appearance chooser as it stands.
    m_ui.panel->show();
}

// Copies the fields into the settings and then applies the gate: a refused copy or settings that
// do not allow a run end here with a message, and `confirmed` is not emitted.
void SettingsPanel::confirm()
{
    const Result copied = copyConfirmedFields(m_state.settings, fields());
    m_state.settingsEdited();
    if (!copied) {
        m_state.message(copied.message);
        return;
    }
    // Enabled before the gate below, which takes it back when the settings do not allow a run.
    // After a refused copy the button keeps its earlier state.
    m_ui.save->setEnabled(true);
    if (settingsNotSet(m_state.settings.linesPerPage(), m_state.settings.lineWidth())) {
        m_ui.panel->show();
        m_state.message(windowText(kSettingsNotSetMessage));
        m_ui.save->setEnabled(false);
        return;
    }
    // Emitted last, so a receiver that calls refuseSave() has the final word on the save button.
    emit confirmed();
}

// Within this class only a later confirm() enables the button again.
void SettingsPanel::refuseSave()
{
    m_ui.save->setEnabled(false);
}

// Reads the fields anew, so an edit made after confirm() is handed on too. `saved` is emitted only
// once the file has been written.
void SettingsPanel::save()
{
    // nacteni (loading the fields into the settings)
    const Result copied = nacteni(m_state.settings, fields());
    m_state.settingsEdited();
    if (!copied) {
        m_state.message(copied.message);
        return;
    }
    // The settings in memory have already been changed and announced here; a failed write does not
    // take them back.
    const Result written = m_state.settings.save(m_state.recordsFolder);
    if (!written) {
        m_state.message(written.message);
        return;
    }
    emit saved();
}

// Shows the help and swaps its two buttons, so that the one on view is the one that undoes the
// last click; hideHelp() is the reverse.
void SettingsPanel::showHelp()
{
    m_ui.helpPanel->show();
    m_ui.help->hide();
    m_ui.noHelp->show();
}

void SettingsPanel::hideHelp()
{
    m_ui.helpPanel->hide();
    m_ui.help->show();
    m_ui.noHelp->hide();
}

// "Bez nápovědy" keeps its flag here: both buttons may end up shown, one over the other.
void SettingsPanel::closeHelpFromMenu()
{
    m_ui.helpPanel->hide();
    m_ui.help->show();
}

void SettingsPanel::keyPressed(QObject* watched, QKeyEvent* event)
{
    // Arrows, Shift and the like carry no text and are skipped. Backspace is named by its key, so
    // it counts whether or not the event brings text.
    if (event->text().isEmpty() && event->key() != Qt::Key_Backspace)
        return; // not a character key
    if (watched == m_ui.scriptName)
        scriptNameTyped();
    else if (watched == m_ui.bookTitle)
        tooLong(m_ui.bookTitle, windowText("Nazev knihy presahuje tricet znaku"), "Bezejmeny");
    else if (watched == m_ui.author)
        tooLong(m_ui.author, windowText("Jmeno autora presahuje tricet znaku"), "Bezejmeny");
}

// Runs before the pressed key acts, so it measures the text without that key. With 30 characters
// in the field the next letter still goes in; the key press after that finds 31, shows the message
// and puts `putBack` in the field, and the key then acts on that text.
bool SettingsPanel::tooLong(QLineEdit* edit, const QString& message, const char* putBack)
{
    if (fieldText(edit).size() <= kMaxTypedLength)
        return false;
    m_state.message(message);
    setFieldText(edit, putBack);
    return true;
}

void SettingsPanel::scriptNameTyped()
{
    // Putting the default name back changes the field, so scriptNameChanged runs as well and MORE1
    // follows.
    tooLong(m_ui.scriptName, windowText("Nazev scriptu presahuje tricet znaku"), "BOOK b_sphere");
    setLabelText(m_item.itemdefLine, itemdefLineFor(fieldText(m_ui.scriptName)));
}

// Every change of the name overwrites MORE1, so a value typed there by hand lasts only until the
// name changes again.
void SettingsPanel::scriptNameChanged()
{
    const std::string name = fieldText(m_ui.scriptName);
    setLabelText(m_item.itemdefLine, itemdefLineFor(name));
    setFieldText(m_item.more1, name);
}

void SettingsPanel::openAppearance()
{
    m_ui.chooser->show();
}

void SettingsPanel::closeAppearance()
{
    m_ui.chooser->hide();
}

// The radio button's text is itself the ID line, which is why showLoadedBook can find a look by
// comparing texts.
void SettingsPanel::chooseAppearance(const QRadioButton* radio)
{
    setLabelText(m_item.idLine, toCp1250(radio->text()));
}

void SettingsPanel::userDclickToggled()
{
    const bool on = m_item.userDclick->isChecked();
    for (QPushButton* button : m_item.dclickButtons)
        button->setEnabled(on);
    m_item.properties->setEnabled(on);
}

// Fits two sets of values separately, the fields on view and the confirmed settings, because the
// fields may hold edits not yet confirmed. Choosing the same target again changes neither.
void SettingsPanel::fitToTarget(Target before, Target after)
{
    if (before == after)
        return;
    constexpr std::int32_t kWindowFontWidth = 110; // the default target's default
    const auto fit = [after](std::int32_t& width, std::int32_t& lines) {
        if (after == Target::SphereX) {
            // The window font's default means nothing in the client's pixels: the widest safe line does.
            if (width == kWindowFontWidth || width > kClientWidestLine)
                width = kClientWidestLine;
            // The line count is only ever lowered: a smaller count stays, and a larger one becomes
            // kClientPageLines.
            lines = std::min<std::int32_t>(lines, static_cast<std::int32_t>(kClientPageLines));
        } else if (width == kClientWidestLine) {
            // Only the exact width set on the way to Sphere X turns back, so 110 makes the round
            // trip while a narrower width of the user's own is kept. A width that was cut down
            // also returns as 110, and a lowered line count is not raised again.
            width = kWindowFontWidth;
        }
    };
    // The fields as the user sees them, and the confirmed settings when there are any; a field that
    // holds no number stays as it is.
    const auto number = [](const QLineEdit* field) { return parseInt32(fieldText(field)); };
    const std::optional<std::int32_t> shownWidth = number(m_ui.lineWidth);
    const std::optional<std::int32_t> shownLines = number(m_ui.linesPerPage);
    // Both fields must hold numbers and the line count must be positive; if one fails, neither is
    // rewritten.
    if (shownWidth && shownLines && *shownLines > 0) {
        std::int32_t width = *shownWidth, lines = *shownLines;
        fit(width, lines);
        setFieldText(m_ui.lineWidth, std::to_string(width));
        setFieldText(m_ui.linesPerPage, std::to_string(lines));
    }
    BookSettings& settings = m_state.settings;
    // Settings that do not yet allow a run are left alone, and then no change is announced.
    if (!settingsNotSet(settings.linesPerPage(), settings.lineWidth())) {
        std::int32_t width = settings.lineWidth(), lines = settings.linesPerPage();
        fit(width, lines);
        settings.setLineWidth(width);
        settings.setLinesPerPage(lines);
        m_state.settingsEdited();
    }
}

// Shows the settings, not the fields, so typed text appears here only after it has been copied
// into the settings and settingsChanged emitted.
void SettingsPanel::showStatus()
{
    const BookSettings& settings = m_state.settings;
    // The order is that of the status labels: entry i goes to label i.
    const std::string status[] = {
        "Delka radky   = " + std::to_string(settings.lineWidth()),
        "Pocet radek   = " + std::to_string(settings.linesPerPage()),
        "Nazev scriptu = " + settings.scriptName(),
        "Nazev knihy   = " + settings.bookTitle(),
        "Jmeno autora  = " + settings.author(),
    };
    // A line added here without a label for it stops the build, instead of letting the loop below
    // run past the label array.
    static_assert(std::size(status) == std::extent_v<decltype(SettingsHandles::status)>);
    for (std::size_t i = 0; i < std::size(status); ++i)
        refreshLabel(m_ui.status[i], fromCp1250(status[i]));
}

} // namespace qm
