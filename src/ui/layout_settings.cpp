// The book settings panel (Panel2): settings fields, item fields, right-column buttons, and the
// overlays appearance chooser (GroupBox2) and help (Panel9). Panel4 is laid out by layout_properties.
#include "layout.h"

namespace qm {

namespace {
// Describes the book settings as constant rows, each placed relative to the parent it names, with
// the starting text and state of its control. Panel2 itself comes from layoutWindow, and Panel4 is
// only a frame here, filled by layoutProperties. The fields end at x 257 and the right column
// begins at 264. The overlays GroupBox2 and Panel9 are 249 wide from x 8, so they cover the fields
// and leave the buttons free, while Panel4 is 377 wide and covers both columns. All three start
// hidden, and layoutSettings hands the whole table out.
const ControlSpec kRows[] = {
    // Settings fields.
    { Kind::Label, "Label31", "Panel2", 112, 8, 0, 0, QT_TRANSLATE_NOOP("Layout", "Text knihy"), Bold },
    { Kind::Label, "Label4", "Panel2", 24, 24, 0, 0, QT_TRANSLATE_NOOP("Layout", "Délka řádky ="), 0, 13 },
    { Kind::Edit, "Edit1", "Panel2", 128, 24, 129, 21, "110" },
    { Kind::Label, "Label5", "Panel2", 24, 48, 0, 0, QT_TRANSLATE_NOOP("Layout", "Počet řádek ="), 0, 13 },
    { Kind::Edit, "Edit2", "Panel2", 128, 48, 129, 21, "5" },
    { Kind::Label, "Label6", "Panel2", 16, 72, 0, 0, QT_TRANSLATE_NOOP("Layout", "Script"), 0, 13 },
    { Kind::Edit, "Edit3", "Panel2", 72, 72, 185, 21, "Kniha_001_kestrin" },
    { Kind::Label, "Label7", "Panel2", 16, 96, 0, 0, QT_TRANSLATE_NOOP("Layout", "Kniha"), 0, 13 },
    { Kind::Edit, "Edit4", "Panel2", 72, 96, 185, 21, "Bezejmeny" },
    { Kind::Label, "Label8", "Panel2", 16, 120, 0, 0, QT_TRANSLATE_NOOP("Layout", "Autor"), 0, 13 },
    { Kind::Edit, "Edit5", "Panel2", 72, 120, 185, 21, "Bezejmeny" },
    // Item fields.
    { Kind::Label, "Label30", "Panel2", 112, 152, 0, 0, QT_TRANSLATE_NOOP("Layout", "Item knihy"), Bold },
    { Kind::Bevel, "Bevel1", "Panel2", 8, 168, 249, 377 },
    { Kind::Label, "Label33", "Panel2", 56, 176, 0, 0, "[ITEMDEF i__001_kestrin]", Bold },
    { Kind::Button, "Button27", "Panel2", 16, 200, 65, 25, QT_TRANSLATE_NOOP("Layout", "Vzhled knihy") },
    { Kind::Label, "Label32", "Panel2", 88, 208, 0, 0, "ID=i_book_lg" },
    { Kind::Label, "Label38", "Panel2", 96, 232, 0, 0, QT_TRANSLATE_NOOP("Layout", "kategorie v Axisu"), Underline },
    // The window font, as in the scroll creator: the caption face's "DESCRIPTION=" is wider than the
    // 80 pixels left of the fields.
    { Kind::Label, "Label35", "Panel2", 16, 248, 0, 0, "CATEGORY=" },
    { Kind::Edit, "Edit20", "Panel2", 96, 248, 153, 21, "Knihy" },
    { Kind::Label, "Label36", "Panel2", 16, 272, 0, 0, "SUBSECTION=" },
    { Kind::Edit, "Edit21", "Panel2", 96, 272, 153, 21, "Numenor Knihy" },
    { Kind::Label, "Label37", "Panel2", 16, 296, 0, 0, "DESCRIPTION=" },
    { Kind::Edit, "Edit22", "Panel2", 96, 296, 153, 21, "Kralove Numeronu (orig)" },
    { Kind::Label, "Label42", "Panel2", 120, 320, 0, 0, QT_TRANSLATE_NOOP("Layout", "tigery"), Bold, 13 },
    { Kind::Label, "Label39", "Panel2", 16, 328, 0, 0, "ON=@Create" },
    { Kind::Label, "Label40", "Panel2", 16, 352, 0, 0, "MORE1=", 0, 13 },
    { Kind::Edit, "Edit23", "Panel2", 72, 344, 177, 21, "Kniha_001_kestrin" },
    { Kind::Label, "Label41", "Panel2", 32, 392, 0, 0, "ON=@userDCLICK" },
    { Kind::CheckBox, "CheckBox2", "Panel2", 16, 392, 113, 17, "ON=@userDCLICK" },
    { Kind::Button, "Button29", "Panel2", 40, 416, 89, 25, QT_TRANSLATE_NOOP("Layout", "podpora jazyku"), Disabled },
    { Kind::Button, "Button30", "Panel2", 40, 448, 89, 25, QT_TRANSLATE_NOOP("Layout", "vlastnosti knihy"), Disabled },
    { Kind::Button, "Button15", "Panel2", 40, 480, 89, 25, QT_TRANSLATE_NOOP("Layout", "vlastní vlastnosti"),
      Disabled },
    // Right column.
    { Kind::Button, "Button7", "Panel2", 272, 32, 89, 25, QT_TRANSLATE_NOOP("Layout", "podtvrdit nast..") },
    { Kind::Button, "Button9", "Panel2", 272, 64, 89, 25, QT_TRANSLATE_NOOP("Layout", "Uložit nast.."), Disabled },
    { Kind::Button, "Button3", "Panel2", 272, 96, 89, 25, QT_TRANSLATE_NOOP("Layout", "formátuj"), Disabled },
    { Kind::Label, "TargetLabel", "Panel2", 272, 128, 0, 0, QT_TRANSLATE_NOOP("Layout", "Server hry:") },
    { Kind::ComboBox, "TargetBox", "Panel2", 264, 144, 121, 21 },
    { Kind::Button, "Button4", "Panel2", 272, 184, 91, 25, QT_TRANSLATE_NOOP("Layout", "Jak na to..") },
    // The player's own font files, which Sphere X books are measured and previewed in.
    { Kind::Label, "clientFontsLabel", "Panel2", 272, 216, 0, 0, QT_TRANSLATE_NOOP("Layout", "Písma klienta:") },
    { Kind::Button, "clientFontsButton", "Panel2", 264, 232, 97, 25, QT_TRANSLATE_NOOP("Layout", "vestavěná") },
    { Kind::Button, "clientFontsClear", "Panel2", 364, 232, 21, 25, "\u00D7" },
    { Kind::Button, "Button6", "Panel2", 270, 296, 91, 25, QT_TRANSLATE_NOOP("Layout", "Ulož do"), Disabled },
    { Kind::Button, "Button8", "Panel2", 272, 328, 89, 25, QT_TRANSLATE_NOOP("Layout", "Zpět") },
    // Overlays, bottom to top.
    { Kind::GroupBox, "GroupBox2", "Panel2", 8, 8, 249, 537, "", Hidden },
    { Kind::Button, "Button25", "Panel2", 272, 264, 89, 25, QT_TRANSLATE_NOOP("Layout", "Uložit"), Disabled },
    { Kind::Button, "Button26", "Panel2", 272, 184, 89, 25, QT_TRANSLATE_NOOP("Layout", "Bez nápovědy"), Hidden },
    { Kind::Panel, "Panel9", "Panel2", 8, 8, 249, 569, "", Hidden },
    { Kind::Panel, "Panel4", "Panel2", 8, 8, 377, 569, "", Hidden },

    // Appearance chooser: the six looks, each beside its picture.
    { Kind::Label, "chooserTitle", "GroupBox2", 16, 16, 0, 0,
      QT_TRANSLATE_NOOP("Layout", "Základní výběr vzhledů knih"), Bold },
    { Kind::Image, "Image3", "GroupBox2", 160, 40, 72, 72, "look_lg.png", Centred },
    { Kind::Image, "Image5", "GroupBox2", 160, 116, 72, 72, "look_lg_pud.png", Centred },
    { Kind::Image, "Image6", "GroupBox2", 160, 192, 72, 72, "look_sm.png", Centred },
    { Kind::Image, "Image7", "GroupBox2", 160, 268, 72, 72, "look_sm_open.png", Centred },
    { Kind::Image, "Image8", "GroupBox2", 160, 344, 72, 72, "look_lg_open.png", Centred },
    { Kind::Image, "Image4", "GroupBox2", 160, 420, 72, 72, "look_of_truth.png", Centred },
    { Kind::Radio, "RadioButton4", "GroupBox2", 16, 68, 137, 17, "ID=i_book_lg", Checked },
    { Kind::Radio, "RadioButton1", "GroupBox2", 16, 144, 137, 17, "ID=i_book_lg_pud" },
    { Kind::Radio, "RadioButton2", "GroupBox2", 16, 220, 137, 17, "ID=i_book_sm" },
    { Kind::Radio, "RadioButton5", "GroupBox2", 16, 296, 137, 17, "ID=i_book_sm_open" },
    { Kind::Radio, "RadioButton6", "GroupBox2", 16, 372, 137, 17, "ID=i_book_lg_open" },
    { Kind::Radio, "RadioButton3", "GroupBox2", 16, 448, 137, 17, "ID=i_book_of_truth" },
    { Kind::Button, "Button31", "GroupBox2", 88, 500, 75, 25, QT_TRANSLATE_NOOP("Layout", "Zpět") },

    // Help panel; closed by "Bez nápovědy" in the right column.
    { Kind::RichText, "RichEdit2", "Panel9", 8, 8, 233, 473, "", VScroll },
};
} // namespace

// The chooser places its looks 76 pixels apart: picture n, counted from 0, starts at 40 + 76 * n
// and its radio button at 68 + 76 * n, which centres the button on the 72 pixel picture. The third
// look thus has its picture at 192 and its button at 220. A seventh picture would start at 496 and
// run into Button31 at 500, so another look needs a new arrangement. The checked look, i_book_lg,
// is also the text Label32 starts with, and Edit3 and Edit23 start with the same script name;
// change such pairs together.
std::span<const ControlSpec> layoutSettings()
{
    // The view covers the rows in table order, which matters when one is added. A parent made here
    // stands before its children, as GroupBox2 does before its pictures, and overlays come after
    // the controls they cover. Button26 has the same corner as Button4, 272, 184, and starts
    // hidden, so the two share one place in the right column, and moving one means moving the
    // other. A child's position moves with its parent: chooserTitle at 16, 16 in GroupBox2, itself
    // at 8, 8, lies at 24, 24 in Panel2.
    return kRows;
}

} // namespace qm
