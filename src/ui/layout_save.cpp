// The save panel (Panel3): drive box, folder and file lists, the two file commands, the status.
#include "layout.h"

namespace qm {

namespace {
// Filled with the save panel's controls.
const ControlSpec kRows[] = {
    {Kind::Label, "Label13", "Panel3", 536, 144, 0, 0, "Label13", Bold, 16},
};
} // namespace

std::span<const ControlSpec> layoutSave() { return kRows; }

} // namespace qm
