// The custom properties panel (Panel4): the thirteen property rows and the library editor.
#include "layout.h"

namespace qm {

namespace {
// Filled with the properties panel's controls.
const ControlSpec kRows[] = {
    {Kind::Label, "Label46", "Panel4", 136, 8, 98, 16, "Vlastní skripty", Bold | Underline, 13},
};
} // namespace

std::span<const ControlSpec> layoutProperties() { return kRows; }

} // namespace qm
