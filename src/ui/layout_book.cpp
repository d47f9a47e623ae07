// The book text area (GroupBox3): the notebook, the backup commands, the backup question and the gauge.
#include "layout.h"

namespace qm {

namespace {
const ControlSpec kRows[] = {
    { Kind::Notebook, "book", "GroupBox3", 16, 16, 345, 449 },
    { Kind::Page, "bookTextPage", "book", 0, 0, 0, 0, QT_TRANSLATE_NOOP("Layout", "Text") },
    { Kind::Page, "bookScriptPage", "book", 0, 0, 0, 0, QT_TRANSLATE_NOOP("Layout", "Script") },
    { Kind::Memo, "Memo1", "bookTextPage", 0, 0, 337, 417, "", VScroll, 0, 0, qRgb(168, 168, 168) },
    { Kind::Memo, "Memo2", "bookScriptPage", 0, 0, 337, 417, "", VScroll, 0, 0, qRgb(128, 128, 128) },
    { Kind::Page, "bookPreviewPage", "book", 0, 0, 0, 0, QT_TRANSLATE_NOOP("Layout", "Náhled") },
    { Kind::BookPreview, "bookPreview", "bookPreviewPage", 0, 0, 337, 417 },
    { Kind::Button, "Button13", "GroupBox3", 24, 472, 113, 25, QT_TRANSLATE_NOOP("Layout", "Uschovej") },
    { Kind::Button, "Button51", "GroupBox3", 144, 472, 89, 25, QT_TRANSLATE_NOOP("Layout", "Bez diakritiky") },
    { Kind::Button, "Button5", "GroupBox3", 238, 472, 75, 25, QT_TRANSLATE_NOOP("Layout", "Obnov") },
    // Backup question; its caption is set when the window is created.
    { Kind::Panel, "Panel6", "GroupBox3", 88, 320, 193, 105, "", Hidden },
    { Kind::Label, "Label14", "Panel6", 24, 16, 0, 0, "Label14" },
    { Kind::Button, "Button12", "Panel6", 16, 68, 75, 25, "OK" },
    { Kind::Button, "Button14", "Panel6", 102, 68, 75, 25, QT_TRANSLATE_NOOP("Layout", "Zpět") },
    // Progress gauge of a formatting run.
    { Kind::Panel, "Panel5", "GroupBox3", 8, 256, 353, 41, "", Hidden },
    { Kind::Gauge, "puruh", "Panel5", 8, 8, 337, 25 },
};
} // namespace

std::span<const ControlSpec> layoutBook()
{
    return kRows;
}

} // namespace qm
