// About box and the help panel: their texts and buttons.
#include <QTextEdit>

#include "form1.h"

namespace qm {

void TForm1::connectAbout() {}

void TForm1::fillAboutTexts() {}

void TForm1::Label15Click() {}

} // namespace qm
