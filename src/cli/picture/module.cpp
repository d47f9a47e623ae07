#include <QtGlobal>

#include "cli/picture/draw_picture.h"

// The drawing module: one exported function hands the drawer to the command line.

extern "C" Q_DECL_EXPORT qm::cli::PictureDrawer quillmark_picture_drawer()
{
    return &qm::cli::drawPicture;
}
