#pragma once

#include <optional>
#include <string_view>

#include "text/encoding.h"

namespace qm {

/// How the book text of a script file is encoded, from the lines the server keeps in its BOOK
/// sections: UTF-8 when every one of them holding a byte beyond ASCII is well-formed UTF-8,
/// Windows-1250 as soon as one is not (the client of that time read such bytes), nothing when no
/// book line holds such a byte. One pass that keeps no line.
std::optional<TextEncoding> bookTextEncodingOf(std::string_view text);

} // namespace qm
