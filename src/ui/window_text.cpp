/*
 * Translates window texts in one shared context and moves field and label texts to and from
 * Windows-1250; setting a field to a different text emits its textChanged, just as typing does.
 */
#include "window_text.h"

#include <QLabel>
#include <QLineEdit>

#include "memo.h"

namespace qm {

QString windowText(const char* source, const char* disambiguation, int n)
{
    return QCoreApplication::translate(kWindowContext, source, disambiguation, n);
}

std::string fieldText(const QLineEdit* edit)
{
    return toCp1250(edit->text());
}

void setFieldText(QLineEdit* edit, const std::string& cp1250)
{
    edit->setText(fromCp1250(cp1250));
}

std::string labelText(const QLabel* label)
{
    return toCp1250(label->text());
}

void setLabelText(QLabel* label, const std::string& cp1250)
{
    label->setText(fromCp1250(cp1250));
    label->adjustSize();
}

} // namespace qm
