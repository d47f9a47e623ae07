/*
 * Line breaks are filtered out by rewriting a field's input and accepting it, so text is never
 * refused, with the cursor moved to match.
 */
#include "one_line_field.h"

#include <algorithm>

#include <QLineEdit>
#include <QWidget>

namespace qm {

namespace {
bool isBreak(QChar c)
{
    return c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}
} // namespace

QString joinLines(const QString& text)
{
    QString joined;
    joined.reserve(text.size());
    bool pendingBreak = false;
    for (const QChar c : text) {
        if (isBreak(c)) {
            // A leading break leaves this false, and a trailing one never meets a character that
            // would write its space.
            pendingBreak = !joined.isEmpty();
            continue;
        }
        if (pendingBreak)
            joined += u' ';
        pendingBreak = false;
        joined += c;
    }
    return joined;
}

QValidator::State OneLineValidator::validate(QString& input, int& pos) const
{
    if (std::none_of(input.cbegin(), input.cend(), isBreak))
        return Acceptable;
    // The cursor stays behind the same character: count what is left of the text before it.
    const int before = static_cast<int>(joinLines(input.left(pos)).size());
    const bool breakAtCursor = pos > 0 && isBreak(input[pos - 1]) && pos < input.size();
    input = joinLines(input);
    // The joined prefix lacks the space for a break just before the cursor: "ab\ncd" at 3 gives 2
    // + 1 = 3. The minimum covers trailing breaks, which leave no space.
    pos = std::min(static_cast<int>(input.size()), before + (breakAtCursor && before > 0 ? 1 : 0));
    return Acceptable;
}

void keepFieldsOnOneLine(QWidget* root)
{
    for (QLineEdit* edit : root->findChildren<QLineEdit*>()) {
        // The edit owns its validator; one already set stays.
        if (!edit->validator())
            edit->setValidator(new OneLineValidator(edit));
    }
}

} // namespace qm
