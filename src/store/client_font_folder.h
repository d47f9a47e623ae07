#pragma once

#include <filesystem>
#include <memory>

#include "result.h"
#include "text/client_font.h"
#include "text/client_font_file.h"

// The font files of a player's game folder, found as the client finds them: Unicode font 1 is
// unifont1.mul, or unifont.mul when that is missing; the ASCII fonts are fonts.mul. Names match in
// any case (copies from Windows often come as UNIFONT1.MUL).

namespace qm {

/// A game folder's fonts and the files they came from.
struct ClientFontFiles {
    std::shared_ptr<const ClientFont> unicode;
    std::shared_ptr<const AsciiFonts> ascii;
    std::filesystem::path unicodeFile;
    std::filesystem::path asciiFile;
};

/// Reads both font files of `folder`. Missing when the folder or a file is missing (the message says
/// which), Unreadable when the system refuses one, Damaged when a file is not a whole font file (a
/// damaged unifont1.mul is reported, never passed over for unifont.mul: the client would use it);
/// `out` is changed only on success.
Result readClientFonts(const std::filesystem::path& folder, ClientFontFiles& out);

/// One Unicode font file (Damaged when refused); a file over kMaxFontFileBytes is refused without
/// being read whole.
Result readUnicodeFontFile(const std::filesystem::path& file, std::shared_ptr<const ClientFont>& out);
/// fonts.mul, the same way.
Result readAsciiFontsFile(const std::filesystem::path& file, std::shared_ptr<const AsciiFonts>& out);

} // namespace qm
