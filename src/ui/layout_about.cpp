// The about box (GroupBox1) and the choice of the window's language. Its notice text is filled by
// form1_about.cpp.
#include "layout.h"

namespace qm {

namespace {
// Every row sits in GroupBox1, so the row that makes that box has to be built earlier. The three
// frames come first because labels and frames are stacked in row order among themselves; moved
// down, a frame would lie over the captions. The outer frame spans y 16 to 305 and encloses the
// other two, and the notice text starts below it at 312. Values are positional, flags before
// fontPx, hence the 0 ahead of 13 in aboutProgrammerContact.
const ControlSpec kRows[] = {
    { Kind::Bevel, "aboutFrame", "GroupBox1", 96, 16, 241, 289 },
    { Kind::Bevel, "aboutAuthorFrame", "GroupBox1", 112, 80, 201, 113 },
    { Kind::Bevel, "aboutProgrammerFrame", "GroupBox1", 104, 208, 225, 89 },
    { Kind::Label, "aboutDedication", "GroupBox1", 112, 24, 180, 17,
      QT_TRANSLATE_NOOP("Layout", "Utvořeno pro potřeby herního shardu") },
    { Kind::Image, "Image1", "GroupBox1", 8, 24, 81, 145, "logo.jpg" },
    { Kind::Label, "aboutCommunity", "GroupBox1", 168, 40, 0, 0, "VALDREN", Bold, 19 },
    { Kind::Label, "aboutAddress", "GroupBox1", 168, 64, 0, 0, QT_TRANSLATE_NOOP("Layout", "shard Ultima Online") },
    { Kind::Label, "aboutAuthorCaption", "GroupBox1", 184, 88, 0, 0, QT_TRANSLATE_NOOP("Layout", "Autor:"), Bold, 19 },
    { Kind::Label, "aboutAuthor", "GroupBox1", 168, 125, 0, 0, "Quillmark", Bold, 16 },
    { Kind::Label, "aboutAuthorContact", "GroupBox1", 168, 160, 0, 0, QT_TRANSLATE_NOOP("Layout", "tvůrci programu") },
    { Kind::Label, "aboutProgrammerCaption", "GroupBox1", 168, 216, 0, 0, QT_TRANSLATE_NOOP("Layout", "Programoval:"),
      Bold, 13 },
    { Kind::Label, "aboutProgrammer", "GroupBox1", 176, 248, 0, 0, "Quillmark", Bold, 16, qRgb(255, 255, 0) },
    { Kind::Label, "aboutProgrammerContact", "GroupBox1", 168, 272, 0, 0,
      QT_TRANSLATE_NOOP("Layout", "volně šiřitelný"), 0, 13 },
    { Kind::RichText, "RichEdit1", "GroupBox1", 24, 312, 329, 153, "", VScroll | NoFrame },
    { Kind::Button, "Button24", "GroupBox1", 16, 472, 97, 33, QT_TRANSLATE_NOOP("Layout", "zpět") },
    { Kind::Button, "Button23", "GroupBox1", 264, 472, 83, 33, QT_TRANSLATE_NOOP("Layout", "Konec") },
    // The window's language: each choice in its own language, taken at the next start.
    { Kind::Label, "languageLabel", "GroupBox1", 120, 482, 0, 0, QT_TRANSLATE_NOOP("Layout", "Jazyk:") },
    { Kind::ComboBox, "languageBox", "GroupBox1", 176, 478, 81, 21 },
};
} // namespace

// The span refers to the static table without copying it, so it stays valid while the program
// runs.
std::span<const ControlSpec> layoutAbout()
{
    return kRows;
}

} // namespace qm
