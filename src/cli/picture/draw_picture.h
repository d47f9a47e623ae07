#pragma once

#include "cli/picture.h"

namespace qm::cli {

/// The drawing itself: an offscreen QtGui application, the preview painter and a PNG writer.
std::string drawPicture(const PictureRequest& request);

} // namespace qm::cli
