#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "compile/target.h"
#include "text/client_font.h"
#include "text/language.h"

namespace qm {
struct BookPages;
struct ScrollSheet;
}

// `preview --png` draws with QtGui, which takes longer to load than a whole book takes to make. The
// drawing therefore lives in a module of its own, loaded only by a run that draws; the commands that
// make scripts start without it.

namespace qm::cli {

/// What to draw: a spread of a book or a scroll's sheet, and where the PNG goes.
struct PictureRequest {
    const BookPages* book = nullptr;
    std::size_t spread = 0;
    const ScrollSheet* sheet = nullptr;
    int lineWidth = 0; ///< the wrap's line width, drawn as a guide; 0 for none
    /// The book's pages are the client's (clientPagesOf): drawn at the client font's advances.
    bool clientLayout = false;
    /// The player's own font (its glyphs drawn), else the built-in advances in the window font.
    std::shared_ptr<const ClientFont> clientFont;
    TextEncoding encoding = TextEncoding::Windows1250; ///< of the book's or the scroll's texts
    std::string path;                                  ///< the picture file, as given on the command line
    /// The language of its messages: the module keeps a language of its own, set from this.
    Language language = messageLanguage();
};

/// Draws the picture and writes it; an empty string when done, else the reason.
using PictureDrawer = std::string (*)(const PictureRequest&);

/// The name of the function the drawing module exports; it returns the module's PictureDrawer.
inline constexpr char kPictureDrawerSymbol[] = "quillmark_picture_drawer";

/// A drawer to use in place of the module (a program that links the drawing in).
void setPictureDrawer(PictureDrawer drawer);

/// The drawer set in-process, else the one of the module installed with the program, loaded from
/// its fixed place beside the executable; nullptr with the reason in `whyNot` when there is none.
PictureDrawer pictureDrawer(std::string& whyNot);

} // namespace qm::cli
