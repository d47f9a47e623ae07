#pragma once

#include <QString>
#include <QValidator>

class QWidget;

namespace qm {

/// A one-line field's text with its line breaks taken out: breaks at either end are dropped, and each
/// run of breaks inside becomes one space, so pasted lines read on as one ("Kralove\nNumenoru" ->
/// "Kralove Numenoru"). CR, LF and the Unicode line and paragraph separators count as breaks.
QString joinLines(const QString& text);

/// Keeps line breaks out of a line edit, whatever brings them (typing, pasting, dropping, setText):
/// every value of the window ends up on one script line, where a break would start new ones.
class OneLineValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

/// Gives every line edit under `root` (editable combo boxes too) a OneLineValidator.
void keepFieldsOnOneLine(QWidget* root);

} // namespace qm
