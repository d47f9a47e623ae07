// Book settings panel: the settings fields and their gate, the item fields, the appearance chooser.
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
constexpr size_t kMaxTypedLength = 30;
} // namespace

void TForm1::connectSettings()
{
    onClick("Button7", &TForm1::Button7Click);
    onClick("Button9", &TForm1::Button9Click);
    onClick("Button27", &TForm1::Button27Click);
    onClick("Button31", &TForm1::Button31Click);
    onClick("RadioButton1", &TForm1::RadioButton1Click);
    onClick("RadioButton2", &TForm1::RadioButton2Click);
    onClick("RadioButton3", &TForm1::RadioButton3Click);
    onClick("RadioButton4", &TForm1::RadioButton4Click);
    onClick("RadioButton5", &TForm1::RadioButton5Click);
    onClick("RadioButton6", &TForm1::RadioButton6Click);
    if (auto* edit = ctl<QLineEdit>("Edit3"))
        connect(edit, &QLineEdit::textChanged, this, &TForm1::Edit3Change);
    if (auto* box = ctl<QAbstractButton>("CheckBox2"))
        connect(box, &QAbstractButton::toggled, this, &TForm1::CheckBox2Click);
}

SettingsFields TForm1::settingsFields() const
{
    SettingsFields fields;
    fields.lineWidth = fieldText("Edit1");
    fields.linesPerPage = fieldText("Edit2");
    fields.scriptName = fieldText("Edit3");
    fields.bookTitle = fieldText("Edit4");
    fields.author = fieldText("Edit5");
    static const char* const rowEdits[] = { "Edit6", "Edit7", "Edit8", "Edit9", "Edit10" };
    for (size_t i = 0; i < 5; ++i)
        fields.rowValues[i] = fieldText(rowEdits[i]);
    return fields;
}

void TForm1::Button7Click()
{
    const Result copied = copyConfirmedFields(m_settings, settingsFields());
    if (!copied) {
        showError(copied.message);
        return;
    }
    setEnabledCtl("Button9", true);
    if (settingsNotSet(m_settings.linesPerPage(), m_settings.lineWidth())) {
        setShown("Panel2", true);
        message(windowText(kSettingsNotSetMessage));
        setEnabledCtl("Button9", false);
        return;
    }
    if (textTooShort(m_ui.views.bookText->text())) {
        setShown("Panel5", false);
        message(windowText(kNoTextMessage));
        setEnabledCtl("Button9", false);
    }
}

void TForm1::Button9Click()
{
    // nacteni (loading the fields into the settings)
    const Result copied = nacteni(m_settings, settingsFields());
    if (!copied) {
        showError(copied.message);
        return;
    }
    const Result saved = m_settings.save(m_recordsFolder);
    if (!saved) {
        showError(saved.message);
        return;
    }
    setEnabledCtl("Button3", true);
}

// The length checks run before the key acts on the field and never swallow it.
void TForm1::keyPressed(QObject* watched, QKeyEvent* event)
{
    propertiesKeyPressed(watched, event); // the properties panel's fields and Esc of its question
    if (event->text().isEmpty() && event->key() != Qt::Key_Backspace)
        return; // not a character key
    const QString name = watched->objectName();
    if (name == QLatin1String("Edit3") && watched == control(name))
        Edit3KeyPress();
    else if (name == QLatin1String("Edit4") && watched == control(name))
        Edit4KeyPress();
    else if (name == QLatin1String("Edit5") && watched == control(name))
        Edit5KeyPress();
}

bool TForm1::keyPressTooLong(const char* editName, const QString& message_, const char* putBack)
{
    if (fieldText(editName).size() <= kMaxTypedLength)
        return false;
    message(message_);
    setFieldText(editName, putBack);
    return true;
}

void TForm1::Edit3KeyPress()
{
    keyPressTooLong("Edit3", tr("Nazev scriptu presahuje tricet znaku"), "BOOK b_sphere");
    setLabelText("Label33", itemdefLineFor(fieldText("Edit3")));
}

void TForm1::Edit4KeyPress()
{
    keyPressTooLong("Edit4", tr("Nazev knihy presahuje tricet znaku"), "Bezejmeny");
}

void TForm1::Edit5KeyPress()
{
    keyPressTooLong("Edit5", tr("Jmeno autora presahuje tricet znaku"), "Bezejmeny");
}

void TForm1::Edit3Change()
{
    const std::string name = fieldText("Edit3");
    setLabelText("Label33", itemdefLineFor(name));
    setFieldText("Edit23", name);
}

void TForm1::Button27Click()
{
    setShown("GroupBox2", true);
}

void TForm1::Button31Click()
{
    setShown("GroupBox2", false);
}

void TForm1::chooseAppearance(const char* radioName)
{
    if (const auto* radio = ctl<QAbstractButton>(radioName))
        setLabelText("Label32", toCp1250(radio->text()));
}

void TForm1::RadioButton1Click()
{
    chooseAppearance("RadioButton1");
}
void TForm1::RadioButton2Click()
{
    chooseAppearance("RadioButton2");
}
void TForm1::RadioButton3Click()
{
    chooseAppearance("RadioButton3");
}
void TForm1::RadioButton4Click()
{
    chooseAppearance("RadioButton4");
}
void TForm1::RadioButton5Click()
{
    chooseAppearance("RadioButton5");
}
void TForm1::RadioButton6Click()
{
    chooseAppearance("RadioButton6");
}

void TForm1::CheckBox2Click()
{
    const auto* box = ctl<QAbstractButton>("CheckBox2");
    const bool on = box && box->isChecked();
    setEnabledCtl("Button29", on);
    setEnabledCtl("Button30", on);
    setEnabledCtl("Button15", on);
}

} // namespace qm
