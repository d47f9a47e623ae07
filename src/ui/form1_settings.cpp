// Book settings panel: the settings fields and their gate, the item fields, the appearance chooser.
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "compile/book.h"
#include "form1.h"
#include "memo.h"

namespace qm {

namespace {
// The limit itself is allowed: a text of 30 stays, and one of 31 is the shortest that gets
// replaced.
constexpr size_t kMaxTypedLength = 30;
} // namespace

void TForm1::connectSettings()
{
    const SettingsHandles& ui = m_ui.settings;
    onClick(ui.confirm, &TForm1::Button7Click);
    onClick(ui.save, &TForm1::Button9Click);
    onClick(ui.appearance, &TForm1::Button27Click);
    onClick(ui.chooserBack, &TForm1::Button31Click);
    // The handlers pair with ui.looks by index, so this order must follow the order in which the
    // radio buttons were bound. A swapped pair would still compile and would put the wrong caption
    // in the id line.
    void (TForm1::*const looks[])()
        = { &TForm1::RadioButton1Click, &TForm1::RadioButton2Click, &TForm1::RadioButton3Click,
            &TForm1::RadioButton4Click, &TForm1::RadioButton5Click, &TForm1::RadioButton6Click };
    for (std::size_t i = 0; i < std::size(looks); ++i)
        onClick(ui.looks[i], looks[i]);
    // textChanged also fires when code sets the text, unlike textEdited, so a script name that is
    // put back or loaded refreshes the item fields as typing does.
    connect(ui.scriptName, &QLineEdit::textChanged, this, &TForm1::Edit3Change);
    connect(m_ui.item.userDclick, &QAbstractButton::toggled, this, &TForm1::CheckBox2Click);
}

// Takes the texts as they stand in the fields, without parsing or checking them. Both the confirm
// and the save handler call it afresh, so each works on what is in the fields at that click.
SettingsFields TForm1::settingsFields() const
{
    const SettingsHandles& ui = m_ui.settings;
    SettingsFields fields;
    fields.lineWidth = fieldText(ui.lineWidth);
    fields.linesPerPage = fieldText(ui.linesPerPage);
    fields.scriptName = fieldText(ui.scriptName);
    fields.bookTitle = fieldText(ui.bookTitle);
    fields.author = fieldText(ui.author);
    // The row values live on the properties panel, not on this one. The loop is bounded by
    // rowValues, so the panel must have at least that many rows.
    for (std::size_t i = 0; i < fields.rowValues.size(); ++i)
        fields.rowValues[i] = fieldText(m_ui.properties.rows[i].value);
    return fields;
}

// Confirms the fields in stages: a failed copy ends the handler with the save button as it was,
// while a later failed check disables that button again.
void TForm1::Button7Click()
{
    const Result copied = copyConfirmedFields(m_settings, settingsFields());
    // Shown before the result is tested, so the status labels are refreshed after a failed copy
    // too.
    showSettingsStatus();
    if (!copied) {
        showError(copied.message);
        return;
    }
    m_ui.settings.save->setEnabled(true);
    if (settingsNotSet(m_settings.linesPerPage(), m_settings.lineWidth())) {
        m_ui.settings.panel->show();
        message(windowText(kSettingsNotSetMessage));
        m_ui.settings.save->setEnabled(false);
        // Leaving here means the user gets one message at a time; the book text is checked only
        // once the two line settings pass.
        return;
    }
    if (textTooShort(m_ui.views.bookText->text())) {
        m_ui.book.gaugePanel->hide();
        message(windowText(kNoTextMessage));
        m_ui.settings.save->setEnabled(false);
    }
}

void TForm1::Button9Click()
{
    // nacteni (loading the fields into the settings)
    const Result copied = nacteni(m_settings, settingsFields());
    showSettingsStatus();
    if (!copied) {
        showError(copied.message);
        return;
    }
    const Result saved = m_settings.save(m_recordsFolder);
    if (!saved) {
        showError(saved.message);
        return;
    }
    m_ui.settings.format->setEnabled(true);
}

// The length checks run before the key acts on the field and never swallow it.
void TForm1::keyPressed(QObject* watched, QKeyEvent* event)
{
    // Comes before the filter below, because Esc carries no ordinary character and still has to
    // reach the properties panel.
    propertiesKeyPressed(watched, event); // the properties panel's fields and Esc of its question
    // Arrow and modifier keys carry no text and stop here. Backspace is named so that it counts
    // even if its event has no text.
    if (event->text().isEmpty() && event->key() != Qt::Key_Backspace)
        return; // not a character key
    if (watched == m_ui.settings.scriptName)
        Edit3KeyPress();
    else if (watched == m_ui.settings.bookTitle)
        Edit4KeyPress();
    else if (watched == m_ui.settings.author)
        Edit5KeyPress();
}

// Tests the text from before the current key. With 30 characters in the field, the key that adds
// the 31st passes; the next character key finds 31, shows the message and puts the default back.
// Returns true only when it replaced the text.
bool TForm1::keyPressTooLong(QLineEdit* edit, const QString& message_, const char* putBack)
{
    if (fieldText(edit).size() <= kMaxTypedLength)
        return false;
    message(message_);
    setFieldText(edit, putBack);
    return true;
}

void TForm1::Edit3KeyPress()
{
    keyPressTooLong(m_ui.settings.scriptName, tr("Nazev scriptu presahuje tricet znaku"), "BOOK b_sphere");
    // This uses the text from before the key. If the key then changes the field, Edit3Change
    // writes the line again from the new text.
    setLabelText(m_ui.item.itemdefLine, itemdefLineFor(fieldText(m_ui.settings.scriptName)));
}

void TForm1::Edit4KeyPress()
{
    keyPressTooLong(m_ui.settings.bookTitle, tr("Nazev knihy presahuje tricet znaku"), "Bezejmeny");
}

void TForm1::Edit5KeyPress()
{
    keyPressTooLong(m_ui.settings.author, tr("Jmeno autora presahuje tricet znaku"), "Bezejmeny");
}

// Keeps two places in step with the script name. Every change overwrites more1, including anything
// the user typed there by hand.
void TForm1::Edit3Change()
{
    const std::string name = fieldText(m_ui.settings.scriptName);
    setLabelText(m_ui.item.itemdefLine, itemdefLineFor(name));
    setFieldText(m_ui.item.more1, name);
}

void TForm1::Button27Click()
{
    m_ui.settings.chooser->show();
}

void TForm1::Button31Click()
{
    m_ui.settings.chooser->hide();
}

// The caption of the radio button is itself the value written to the id line, so rewording a
// caption changes the data and not just the display.
void TForm1::chooseAppearance(const QRadioButton* radio)
{
    setLabelText(m_ui.item.idLine, toCp1250(radio->text()));
}

void TForm1::RadioButton1Click()
{
    chooseAppearance(m_ui.settings.looks[0]);
}
void TForm1::RadioButton2Click()
{
    chooseAppearance(m_ui.settings.looks[1]);
}
void TForm1::RadioButton3Click()
{
    chooseAppearance(m_ui.settings.looks[2]);
}
void TForm1::RadioButton4Click()
{
    chooseAppearance(m_ui.settings.looks[3]);
}
void TForm1::RadioButton5Click()
{
    chooseAppearance(m_ui.settings.looks[4]);
}
void TForm1::RadioButton6Click()
{
    chooseAppearance(m_ui.settings.looks[5]);
}

// Reads the state from the box instead of taking the signal's argument, and sets the buttons in
// both directions, so unticking disables them again.
void TForm1::CheckBox2Click()
{
    const bool on = m_ui.item.userDclick->isChecked();
    for (QPushButton* button : m_ui.item.dclickButtons)
        button->setEnabled(on);
    m_ui.item.properties->setEnabled(on);
}

} // namespace qm
