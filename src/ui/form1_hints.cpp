// Hints: the three help lines at the bottom left.
#include <QLabel>

#include "form1.h"

namespace qm {

bool TForm1::showHintFor(const QString& /*element*/) { return false; }

void TForm1::setHintLines(const QString& line1, const QString& line2, const QString& line3)
{
    const std::pair<const char*, const QString*> lines[] = {{"label18", &line1}, {"Label20", &line2}, {"Label21", &line3}};
    for (const auto& [name, text] : lines) {
        if (auto* label = ctl<QLabel>(name)) {
            label->setText(*text);
            label->adjustSize();
        }
    }
}

void TForm1::clearHintLines() { setHintLines(QString(), QString(), QString()); }

} // namespace qm
