// The "Kontrola" (check) pages of the book's and the scroll's notebooks: what the server check found in
// the script, and the button that gives the text lines their safe form. Built after both notebooks.
#include "layout.h"

namespace qm {

namespace {
const ControlSpec kRows[] = {
    { Kind::Page, "bookCheckPage", "book", 0, 0, 0, 0, QT_TRANSLATE_NOOP("Layout", "Kontrola") },
    { Kind::Label, "bookCheckSummary", "bookCheckPage", 4, 4, 0, 0, "", Bold },
    { Kind::ListBox, "bookCheckList", "bookCheckPage", 0, 22, 337, 362 },
    { Kind::Button, "bookCheckFix", "bookCheckPage", 0, 390, 89, 25, QT_TRANSLATE_NOOP("Layout", "Opravit"), Disabled },

    { Kind::Page, "scrollCheckPage", "TabbedNotebook1", 0, 0, 0, 0, QT_TRANSLATE_NOOP("Layout", "Kontrola") },
    { Kind::Label, "scrollCheckSummary", "scrollCheckPage", 8, 4, 0, 0, "", Bold },
    { Kind::ListBox, "scrollCheckList", "scrollCheckPage", 8, 22, 329, 276 },
    { Kind::Button, "scrollCheckFix", "scrollCheckPage", 8, 304, 89, 25, QT_TRANSLATE_NOOP("Layout", "Opravit"),
      Disabled },
};
} // namespace

std::span<const ControlSpec> layoutCheck()
{
    return kRows;
}

} // namespace qm
