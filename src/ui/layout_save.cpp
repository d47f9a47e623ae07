// The save panel (Panel3): drive box, folder and file lists, the two file commands, the status; and
// the scroll save area (Panel16 inside Panel12 of the scroll settings), built the same way.
#include "layout.h"

namespace qm {

namespace {
constexpr QRgb kGrey = qRgb(128, 128, 128);
constexpr QRgb kSilver = qRgb(192, 192, 192);

const ControlSpec kRows[] = {
    { Kind::Label, "Label12", "Panel3", 8, 48, 0, 0, "Label12", 0, 16, kSilver }, // path display
    { Kind::Label, "Label13", "Panel3", 536, 144, 0, 0, "", Bold, 16 },           // status: "ulozeno" after a save
    { Kind::ComboBox, "DriveComboBox1", "Panel3", 8, 8, 145, 19 },
    { Kind::ListBox, "ulozd", "Panel3", 8, 80, 289, 393, "", 0, 16, 0, kGrey },   // folders
    { Kind::ListBox, "ulozs", "Panel3", 304, 80, 201, 393, "", 0, 13, 0, kGrey }, // *.scp files
    { Kind::CheckBox, "CheckBox1", "Panel3", 520, 8, 97, 17, QT_TRANSLATE_NOOP("Layout", "přehravat zvuk"), Checked },
    { Kind::Button, "Button11", "Panel3", 504, 32, 137, 25, QT_TRANSLATE_NOOP("Layout", "Vytvořit nový soubor") },
    { Kind::Button, "Button10", "Panel3", 504, 64, 137, 25, QT_TRANSLATE_NOOP("Layout", "Uložit do souboru") },
    { Kind::Button, "Button1", "Panel3", 504, 96, 137, 25, QT_TRANSLATE_NOOP("Layout", "Zpět") },
    { Kind::Button, "Button53", "Panel3", 504, 184, 137, 25,
      QT_TRANSLATE_NOOP("Layout", "Načíst knihu") }, // loads a book back
};

// Panel16 is 369x297; the folder list on the left, the files and the commands on the right.
const ControlSpec kScrollRows[] = {
    { Kind::Label, "Label58", "Panel16", 168, 8, 0, 0, "", Bold, 13 }, // status
    { Kind::ComboBox, "DriveComboBox2", "Panel16", 8, 8, 145, 19 },
    { Kind::ListBox, "DirectoryListBox1", "Panel16", 8, 32, 169, 257, "", 0, 13, 0, kGrey },
    { Kind::ListBox, "FileListBox1", "Panel16", 184, 32, 177, 161, "", 0, 13, 0, kGrey },
    { Kind::Button, "Button44", "Panel16", 184, 200, 177, 25, QT_TRANSLATE_NOOP("Layout", "Uložit do souboru") },
    { Kind::Button, "Button45", "Panel16", 184, 232, 177, 25, QT_TRANSLATE_NOOP("Layout", "Vytvořit nový soubor") },
    { Kind::Button, "Button46", "Panel16", 184, 264, 177, 25, QT_TRANSLATE_NOOP("Layout", "Zpět") },
};
} // namespace

std::span<const ControlSpec> layoutSave()
{
    return kRows;
}

std::span<const ControlSpec> layoutScrollSave()
{
    return kScrollRows;
}

} // namespace qm
