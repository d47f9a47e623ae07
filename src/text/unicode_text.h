#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/encoding.h"
#include "text/utf8.h"

// Text that is not Windows-1250: the UTF-8 book text of today's client, and how it is converted
// for each target (compile/wrap.h measures and wraps it).

namespace qm {

/// The character's canonical decomposition without its nonspacing marks when that is one character
/// (è -> e; overlay marks are kept, so "≠" stays), else the character itself.
char32_t withoutMarks(char32_t ch);

/// stripDiacritics for UTF-8 text: letters lose their diacritics (č -> c, è -> e, ł -> l); other
/// characters stay.
std::string stripDiacriticsUtf8(std::string_view utf8);

/// Text between encodings: from one to the other by way of Unicode, with the best fit where the
/// target encoding lacks a character.
std::string convertText(std::string_view text, TextEncoding from, TextEncoding to);

} // namespace qm
