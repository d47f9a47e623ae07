// The main menu (Panel1).
#include "layout.h"

namespace qm {

namespace {
const ControlSpec kRows[] = {
    { Kind::Button, "Button28", "Panel1", 8, 8, 81, 25, QT_TRANSLATE_NOOP("Layout", "Vytvoř Knihu") },
    { Kind::Button, "Button32", "Panel1", 8, 40, 81, 25, QT_TRANSLATE_NOOP("Layout", "Vytvoř Svitek") },
    // Modules the program does not contain: disabled for good.
    { Kind::Button, "Button49", "Panel1", 8, 72, 81, 25, "Quest items", Disabled },
    { Kind::Button, "Button50", "Panel1", 8, 104, 81, 25, QT_TRANSLATE_NOOP("Layout", "Postavy"), Disabled },
    { Kind::Button, "libraryButton", "Panel1", 8, 132, 81, 25, QT_TRANSLATE_NOOP("Layout", "Knihovna") },
    { Kind::Button, "Button2", "Panel1", 6, 160, 83, 25, QT_TRANSLATE_NOOP("Layout", "Konec") },
    // The logo is drawn unscaled from its top-left corner; the frame cuts its last row.
    { Kind::Image, "Image2", "Panel1", 8, 200, 81, 145, "logo.jpg", HandCursor },
};
} // namespace

std::span<const ControlSpec> layoutMenu()
{
    return kRows;
}

} // namespace qm
