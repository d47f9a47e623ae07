#pragma once

#include <string>
#include <string_view>

namespace qm {

/// Every CR LF, every other CR and every other LF becomes CR LF; every other byte is copied.
/// What each text view holds, and how script files are written.
std::string NormalizeLineBreaks(std::string_view text);

/// NormalizeLineBreaks on a text of one's own, copying only when some line end is not CR LF yet.
void NormalizeLineBreaksInPlace(std::string& text);

class TextBuffer;

/// NormalizeLineBreaks in place: every lone CR and lone LF becomes CR LF. A text already in CR LF
/// costs one quick scan; otherwise the text grows backwards inside its buffer (reserve room for it
/// to avoid a move). False when no memory is left.
bool normalizeLineBreaksInPlace(TextBuffer& text);

} // namespace qm
