#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "book.h"
#include "server/server_check.h"
#include "text/encoding.h"
#include "text/line_ends.h"

// The server generation a script is made for. The two differ in the bytes of book and scroll texts,
// in line ends, in the layout of page sections and in the scroll's double-click trigger.

namespace qm {

enum class Target {
    /// Sphere 0.55-1.00 and the clients of that time: Windows-1250 text, CR LF line ends, an empty
    /// line between page sections, the "on=@userdclick" trigger. The default.
    Sphere055,
    /// Today's maintained server and client: books in UTF-8, scrolls in Windows-1252, LF line ends,
    /// page sections one after the other, the "ON=@DClick" trigger.
    SphereX,
};

/// "sphere-055" or "sphere-x".
std::string_view targetName(Target target);
std::optional<Target> targetFromName(std::string_view name);

/// The line ends of scripts and script files made for the target.
LineEnds scriptLineEnds(Target target);

/// The byte encoding of book texts (pages, title, author) and of scroll texts for the target.
TextEncoding bookEncoding(Target target);
TextEncoding scrollEncoding(Target target);

/// The server check as it applies to scripts of the target.
CheckOptions checkOptionsFor(Target target);

/// Page settings for the target (the empty line between page sections or none).
PageSettings pageSettingsFor(Target target, PageSettings settings);

/// The book's item block for the target. Sphere X: no empty line between the last page and the
/// item section, which the server would send as one more page line, and "ON=@DClick" for the
/// double-click line. Lines end with a lone CR, as zahlavi's do.
std::string bookItemBlock(const ItemFields& fields, Target target);

/// The whole scroll script for the target, lines ended with a lone CR. Sphere X: no blank line of the
/// script's own in the scroll section (the server sends every one of them to the player), the trigger
/// "ON=@DClick", "SRC.SCROLL scroll_N", the property rows, then "RETURN 1" (which keeps the
/// server's own "can't use" message away). The text is taken as it is (already in the target's
/// scroll encoding).
std::string scrollScriptFor(const ScrollFields& fields, Target target);

/// The sections a book script opens (for CheckOptions::own): the book of `settings` and the item
/// section `itemBlock` opens.
OwnSections bookSections(const PageSettings& settings, std::string_view itemBlock);
/// The sections a scroll script opens.
OwnSections scrollSections(const ScrollFields& fields);

/// `text` with every CR LF, CR and LF turned into the target's line end.
std::string withLineEnds(std::string_view text, LineEnds ends);

} // namespace qm
