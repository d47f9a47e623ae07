#include "cli/picture/draw_picture.h"

// Where modules are not loaded, the drawing is linked into the program.

namespace qm::cli {

namespace {
PictureDrawer g_drawer = &drawPicture;
}

void setPictureDrawer(PictureDrawer drawer)
{
    g_drawer = drawer;
}

PictureDrawer pictureDrawer(std::string&)
{
    return g_drawer;
}

} // namespace qm::cli
