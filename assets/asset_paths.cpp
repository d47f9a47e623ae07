/*
 * Gives the header's extern names their one definition: Qt resource paths, where the leading ":/"
 * means a lookup in the data compiled into the binary, not on disk. The include is needed, since a
 * const array at namespace scope without an earlier extern declaration would be private to this
 * file.
 */
#include "assets/asset_paths.h"

namespace qm::asset {

const char background[] = ":/images/background.jpg";
const char backgroundBook[] = ":/images/background_book.jpg";
const char backgroundScroll[] = ":/images/background_scroll.jpg";
const char promo[] = ":/images/promo.jpg";
const char logo[] = ":/images/logo.jpg";
const char lookLarge[] = ":/images/look_lg.png";
const char lookLargeOnStand[] = ":/images/look_lg_pud.png";
const char lookSmall[] = ":/images/look_sm.png";
const char lookSmallOpen[] = ":/images/look_sm_open.png";
const char lookLargeOpen[] = ":/images/look_lg_open.png";
const char lookOfTruth[] = ":/images/look_of_truth.png";
const char icon[] = ":/images/icon.png";
const char saveSound[] = ":/sounds/ulozeno.wav";

} // namespace qm::asset
