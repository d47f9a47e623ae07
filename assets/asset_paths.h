#pragma once

// Resource paths of the window's pictures and sounds (compiled in from assets.qrc).
namespace qm::asset {

extern const char background[];       ///< the desk with books, a quill and parchment
extern const char backgroundBook[];   ///< the same desk with an open book
extern const char backgroundScroll[]; ///< the same desk with an open scroll
extern const char promo[];            ///< the community's advertising scene
extern const char logo[];             ///< the community's logo, 80x146
extern const char lookLarge[];        ///< book looks for the appearance chooser, 64x64
extern const char lookLargeOnStand[];
extern const char lookSmall[];
extern const char lookSmallOpen[];
extern const char lookLargeOpen[];
extern const char lookOfTruth[];
extern const char icon[];      ///< window icon, 32x32, 16 colours
extern const char saveSound[]; ///< chime played after a save

} // namespace qm::asset
