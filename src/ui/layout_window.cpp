// Top-level regions and drawn elements of the window, bottom to top.
#include "layout.h"

namespace qm {

namespace {
// Lists the outermost controls of the window, those with an empty parent name, as constant rows
// handed out by layoutWindow. The panels among them are the parents that the menu, save, settings
// and scroll tables refer to by name, so renaming one here means renaming it there. Of the regions
// only the menu, Panel1, starts visible.
constexpr QRgb kYellow = qRgb(255, 255, 0);
constexpr QRgb kOlive = qRgb(128, 128, 0);
constexpr QRgb kNavy = qRgb(0, 0, 128);
constexpr QRgb kGrey = qRgb(128, 128, 128);

// The order is the stacking: backgrounds come first so that they stay behind the rest, and regions
// last. Panel2 and Panel10 share the corner 400, 8 and reach x 793, so either one covers the menu,
// which spans 696 to 793.
const ControlSpec kRows[] = {
    { Kind::Image, "Image9", "", 0, 0, 0, 0, "background.jpg" },
    { Kind::Image, "Image11", "", 0, 0, 0, 0, "background_scroll.jpg", Hidden },
    { Kind::Image, "Image10", "", 0, 0, 0, 0, "background_book.jpg", Hidden },
    { Kind::Label, "Label1", "", 763, 40, 0, 0, "" },
    // Status labels of the save panel (never shown).
    { Kind::Label, "Label2", "", 24, 328, 0, 0, "Label2", Hidden },
    { Kind::Label, "Label3", "", 24, 344, 0, 0, "Label3", Hidden },
    { Kind::Label, "Label9", "", 24, 360, 0, 0, "Label9", Hidden },
    { Kind::Label, "Label10", "", 24, 376, 0, 0, "Label10", Hidden },
    { Kind::Label, "Label11", "", 24, 392, 0, 0, "Label11", Hidden },
    { Kind::Label, "Label15", "", 24, 408, 0, 0, QT_TRANSLATE_NOOP("Layout", "klikni : info"),
      Hidden | Bold | Italic | Underline | HandCursor, 13, kNavy },
    // The hint area.
    { Kind::Label, "label18", "", 16, 552, 0, 0, "", 0, 0, kYellow },
    { Kind::Label, "Label19", "", 8, 536, 0, 0, QT_TRANSLATE_NOOP("Layout", "Nápověda:"), Bold, 13, kOlive },
    { Kind::Label, "Label20", "", 16, 568, 0, 0, "", 0, 0, kYellow },
    { Kind::Label, "Label21", "", 19, 584, 0, 0, "", 0, 0, kYellow },
    { Kind::Label, "Label34", "", 128, 8, 0, 0, "Quillmark", Bold, 16 },
    { Kind::Image, "Image12", "", 0, 0, 0, 0, "promo.jpg", Hidden },
    // Regions.
    { Kind::Panel, "Panel1", "", 696, 8, 97, 353 },
    { Kind::Panel, "Panel3", "", 16, 40, 657, 481, "", Hidden, 0, 0, kGrey },
    { Kind::GroupBox, "GroupBox3", "", 8, 32, 385, 505, "", Hidden },
    { Kind::GroupBox, "GroupBox1", "", 192, 8, 385, 521, "", Hidden },
    { Kind::Panel, "Panel2", "", 400, 8, 393, 585, "", Hidden },
    { Kind::Panel, "Panel10", "", 400, 8, 393, 529, "", Hidden },
    { Kind::Panel, "Panel11", "", 8, 40, 385, 497, "", Hidden },
};
} // namespace

std::span<const ControlSpec> layoutWindow()
{
    // The array lasts for the whole run, so callers may keep the span.
    return kRows;
}

} // namespace qm
