/*
 * Hands out the picture drawer: one already set wins, else the module's entry is called and its
 * result kept for later calls.
 */
#include "cli/picture.h"

#include "cli/program_module.h"
#include "text/messages.h"

namespace qm::cli {

namespace {

PictureDrawer g_drawer = nullptr;

} // namespace

void setPictureDrawer(PictureDrawer drawer)
{
    g_drawer = drawer;
}

PictureDrawer pictureDrawer(std::string& whyNot)
{
    if (g_drawer)
        return g_drawer;
    using Entry = PictureDrawer (*)();
    const auto entry = reinterpret_cast<Entry>(programModuleSymbol(QUILLMARK_PICTURE_MODULE, kPictureDrawerSymbol,
                                                                   message(Msg::CliDrawingModule).c_str(), whyNot));
    // On failure the drawer stays null, so the next call tries again.
    if (entry)
        g_drawer = entry();
    return g_drawer;
}

} // namespace qm::cli
