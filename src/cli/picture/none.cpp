#include "cli/picture.h"
#include "text/messages.h"

// A program built without Qt has no drawing: `preview --png` says so and writes nothing.

namespace qm::cli {

namespace {
PictureDrawer g_drawer = nullptr;
}

void setPictureDrawer(PictureDrawer drawer)
{
    g_drawer = drawer;
}

PictureDrawer pictureDrawer(std::string& whyNot)
{
    if (!g_drawer)
        whyNot = message(Msg::CliNoDrawing);
    return g_drawer;
}

} // namespace qm::cli
