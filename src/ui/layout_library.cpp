// The "Knihovna" (library) page: every book and scroll of a server's script files in one table. It
// covers the menu and the creators' area; the hint lines stay visible below it.
#include "layout.h"

namespace qm {

namespace {
const ControlSpec kRows[] = {
    { Kind::Panel, "libraryPanel", "", 8, 32, 785, 497, "", Hidden },
    { Kind::Label, "libraryFolderLabel", "libraryPanel", 8, 10, 0, 0, QT_TRANSLATE_NOOP("Layout", "Složka serveru:") },
    { Kind::Edit, "libraryFolder", "libraryPanel", 96, 6, 577, 21 }, // Enter reads the folder typed
    { Kind::Button, "libraryChoose", "libraryPanel", 680, 4, 97, 25, QT_TRANSLATE_NOOP("Layout", "Vybrat složku..") },
    { Kind::Label, "librarySearchLabel", "libraryPanel", 8, 38, 0, 0, QT_TRANSLATE_NOOP("Layout", "Hledat:") },
    { Kind::Edit, "librarySearch", "libraryPanel", 96, 34, 289, 21 },
    { Kind::Label, "libraryStatus", "libraryPanel", 392, 38, 385, 13 },
    { Kind::Table, "libraryTable", "libraryPanel", 8, 62, 769, 393 },
    { Kind::Gauge, "libraryGauge", "libraryPanel", 8, 464, 297, 25 },
    { Kind::Button, "libraryRemoveHidden", "libraryPanel", 312, 464, 129, 25,
      QT_TRANSLATE_NOOP("Layout", "Odstranit skryté kopie") },
    { Kind::Button, "libraryUndo", "libraryPanel", 448, 464, 129, 25,
      QT_TRANSLATE_NOOP("Layout", "Vrátit poslední změnu") },
    { Kind::Button, "libraryNew", "libraryPanel", 584, 464, 97, 25, QT_TRANSLATE_NOOP("Layout", "Nová kniha") },
    { Kind::Button, "libraryBack", "libraryPanel", 688, 464, 89, 25, QT_TRANSLATE_NOOP("Layout", "Zpět") },
};
} // namespace

std::span<const ControlSpec> layoutLibrary()
{
    return kRows;
}

} // namespace qm
