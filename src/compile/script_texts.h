#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "load_book.h"
#include "server/book_pages.h"
#include "server/script_sections.h"
#include "target.h"

// The texts of a script file as the player's client shows them: which target's client a file is read
// for, and its book and scroll bytes in letters.

namespace qm {

/// The target a script file is read for when none is named. Sphere X when the text of its books (every
/// line of their sections) holds bytes beyond ASCII and is well-formed UTF-8 throughout; with no such
/// byte in any book, when one of its items opens with "ON=@DClick", as today's scroll and book items
/// do (the older ones use "on=@userdclick"). Sphere 0.55-1.00 otherwise.
Target scriptTargetOf(std::string_view text);

/// Text bytes as the client shows them, in UTF-8: a UTF-8 text's malformed bytes become U+FFFD.
std::string shownText(std::string_view bytes, TextEncoding encoding);

/// A name typed in UTF-8 (a command-line argument) in the bytes of `encoding`, to be looked for in a
/// file; bytes that are not UTF-8 are taken as they are.
std::string typedNameIn(std::string_view utf8, TextEncoding encoding);

/// measuringText for UTF-8 text, else nothing (the bytes are measured as they are).
MeasuringText measuringFor(TextEncoding encoding);

/// How a book made for `target` at `lineWidth` pixels is read back; `clientLayout` when it was wrapped
/// in today's client's font (always so on Sphere X). Without a width: the width such a book is made at
/// by default.
BookTextOptions bookTextOptionsFor(Target target, std::optional<std::int32_t> lineWidth, bool clientLayout = false);

} // namespace qm
