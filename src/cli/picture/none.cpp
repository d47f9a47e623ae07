#include "cli/picture.h"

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
        whyNot = "tento program je sestaven bez kreslení (bez Qt): obrázek náhledu neumí";
    return g_drawer;
}

} // namespace qm::cli
