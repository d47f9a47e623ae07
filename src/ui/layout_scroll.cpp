// The scroll creator: its settings panel (Panel10) and its text area (Panel11).
#include "layout.h"

namespace qm {

namespace {
// Describes the scroll creator as constant rows, each naming its parent, for the two regions
// Panel10 and Panel11 that layoutWindow lists. Some rows are only frames filled by other tables:
// Panel16 covers the whole of Panel12 and gets its controls from layoutScrollSave, and Panel13
// gets its own from layoutPropertiesCopy. Both start hidden. The text area is a notebook whose
// three pages hold the text, the script and the preview, each in a 329 by 321 box at 8, 8.
const ControlSpec kRows[] = {
    { Kind::Label, "Label49", "Panel10", 144, 16, 0, 0, QT_TRANSLATE_NOOP("Layout", "Svitek"), Bold, 13 },
    { Kind::Label, "Label47", "Panel10", 32, 56, 0, 0, QT_TRANSLATE_NOOP("Layout", "Pořadové číslo") },
    { Kind::Edit, "Edit24", "Panel10", 120, 48, 49, 21, "0001" },
    { Kind::Label, "Label51", "Panel10", 32, 88, 0, 0, "CATEGORY=" },
    { Kind::Edit, "Edit25", "Panel10", 120, 80, 121, 21, "Knihy" },
    { Kind::Label, "Label52", "Panel10", 32, 112, 0, 0, "SUBSECTION=" },
    { Kind::Edit, "Edit26", "Panel10", 120, 104, 121, 21, "Gondorske svitky" },
    { Kind::Label, "Label53", "Panel10", 32, 136, 0, 0, "DESCRIPTION=" },
    { Kind::Edit, "Edit27", "Panel10", 120, 128, 121, 21, "nic.." },
    { Kind::Radio, "RadioButton7", "Panel10", 24, 160, 113, 17, QT_TRANSLATE_NOOP("Layout", "Jednoduchý svitek"),
      Checked },
    { Kind::Radio, "RadioButton8", "Panel10", 24, 184, 193, 17,
      QT_TRANSLATE_NOOP("Layout", "pokročilé nastavení (Valdren)"), Disabled },
    { Kind::Button, "Button34", "Panel10", 296, 8, 81, 25, QT_TRANSLATE_NOOP("Layout", "Potvrdit nast..") },
    { Kind::Button, "Button35", "Panel10", 296, 32, 81, 25, QT_TRANSLATE_NOOP("Layout", "Uložit nast.."), Hidden },
    { Kind::Button, "Button36", "Panel10", 296, 48, 81, 25, QT_TRANSLATE_NOOP("Layout", "Formátovat"), Disabled },
    { Kind::Button, "Button52", "Panel10", 296, 96, 81, 25, QT_TRANSLATE_NOOP("Layout", "Bez diakritiky") },
    { Kind::ComboBox, "TargetBox2", "Panel10", 264, 124, 121, 21 },
    { Kind::Button, "Button47", "Panel10", 296, 152, 81, 25, QT_TRANSLATE_NOOP("Layout", "Uložit do"), Disabled },
    { Kind::Button, "Button33", "Panel10", 296, 184, 81, 25, QT_TRANSLATE_NOOP("Layout", "Zpět") },
    { Kind::Panel, "Panel12", "Panel10", 8, 216, 369, 297 },
    { Kind::Panel, "Panel16", "Panel12", 0, 0, 369, 297, "", Hidden },
    { Kind::Panel, "Panel13", "Panel10", 8, 8, 377, 569, "", Hidden },

    { Kind::Notebook, "TabbedNotebook1", "Panel11", 16, 8, 353, 369 },
    { Kind::Page, "scrollTextPage", "TabbedNotebook1", 0, 0, 0, 0, QT_TRANSLATE_NOOP("Layout", "Text") },
    { Kind::Page, "scrollScriptPage", "TabbedNotebook1", 0, 0, 0, 0, QT_TRANSLATE_NOOP("Layout", "script") },
    { Kind::Memo, "Memo3", "scrollTextPage", 8, 8, 329, 321, "", VScroll },
    { Kind::Memo, "Memo4", "scrollScriptPage", 8, 8, 329, 321, "", VScroll, 0, 0, qRgb(200, 200, 200) },
    { Kind::Page, "scrollPreviewPage", "TabbedNotebook1", 0, 0, 0, 0, QT_TRANSLATE_NOOP("Layout", "Náhled") },
    { Kind::ScrollPreview, "scrollPreview", "scrollPreviewPage", 8, 8, 329, 321 },
};
} // namespace

// Texts in QT_TRANSLATE_NOOP are only marked here and stay Czech in the table; that text is the
// key to its translation, so rewording one means updating the translations too.
std::span<const ControlSpec> layoutScroll()
{
    // The span takes its length from the array, so a new row needs no count changed.
    return kRows;
}

} // namespace qm
