#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/encoding.h"

// A pasted or read text made into what the script maker takes for a target: the bytes of the
// target's book or scroll encoding (bookEncoding, scrollEncoding).

namespace qm {

class TextBuffer;

/// `text` in the encoding `to`, by the best fit where `to` lacks a character ("?", added to
/// `unfitted` when given), letters without their diacritics when `ascii`. `from` is how the text is
/// encoded; nothing takes it as UTF-8 when it is well-formed UTF-8, else as Windows-1250. A text
/// said to be UTF-8 that is not keeps its bytes on the way to UTF-8.
std::string textForTarget(std::string_view text, std::optional<TextEncoding> from, TextEncoding to, bool ascii = false,
                          Unfitted* unfitted = nullptr);

/// textForTarget for a whole source in its own buffer, and its line breaks made CR LF, as the editor
/// holds it. A leading UTF-8 mark is dropped (automatic reading looks at the bytes after it), except
/// from a text said to be Windows-1250 and from one the old target reads as Windows-1250; to UTF-8,
/// a malformed byte of a text said to be UTF-8 becomes "?". A Windows-1250 source is made in place
/// without a copy. False when no memory is left.
bool prepareSource(TextBuffer& text, std::optional<TextEncoding> from, TextEncoding to, bool ascii = false,
                   Unfitted* unfitted = nullptr);

} // namespace qm
