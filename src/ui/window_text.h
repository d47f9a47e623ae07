// The window's own texts and the conversions between its fields and the Windows-1250 bytes the
// compiler and the store work in.
#pragma once

#include <string>

#include <QCoreApplication>
#include <QString>

class QLabel;
class QLineEdit;

namespace qm {

/// The translation context of the window's own texts, whichever region shows them.
inline constexpr char kWindowContext[] = "qm::TForm1";

/// Refusals shared by "formátuj" and "podtvrdit nast.." (Czech; the window shows them translated).
inline constexpr char kSettingsNotSetMessage[]
    = QT_TRANSLATE_NOOP("qm::TForm1", "nejsou nastaveny hodnoty pro formatovani");
inline constexpr char kNoTextMessage[] = QT_TRANSLATE_NOOP("qm::TForm1", "Neni vlozen zadny text k formatovani");

/// A window text (Czech, in the context kWindowContext) in the user's language; `n` picks a plural form.
QString windowText(const char* source, const char* disambiguation = nullptr, int n = -1);

/// A field's or a label's text as Windows-1250 bytes, and back; a label is sized to its new text.
std::string fieldText(const QLineEdit* edit);
void setFieldText(QLineEdit* edit, const std::string& cp1250);
std::string labelText(const QLabel* label);
void setLabelText(QLabel* label, const std::string& cp1250);

} // namespace qm
