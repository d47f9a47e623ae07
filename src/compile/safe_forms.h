#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// Safe forms of text lines the server would misread (see server_check.h), applied when the user asks.

namespace qm {

/// What the safe forms changed.
struct SafeFormChanges {
    std::size_t brackets = 0; ///< lines whose leading "[" (and its "]") became round brackets
    std::size_t breaks = 0;   ///< line breaks added to keep lines within the server's limit
    std::size_t removed = 0;  ///< control bytes taken out (a NUL, or one the client drops)

    bool any() const { return brackets || breaks || removed; }
};

/// Makes every line of `text` safe for the server. A line whose first non-blank character is "[" gets
/// "(" for that "[" and ")" for the "]" that closes it (each "[" after it opening one more), on the line
/// or on a later line of its paragraph, where the wrap broke it: lines joined by a lone CR ("[" and "("
/// are equally wide, so a wrapped line keeps its width). A line that would be longer than the server reads, its CR
/// counted, is broken at its last space before the limit (the space becomes `lineBreak`), or, in a word that long, cut
/// on a character boundary (`utf8`: never inside a UTF-8 sequence). Bytes below 0x20 other than tab and the line ends
/// are taken out: a NUL makes the server skip the file, the client drops the others. Lines end at CR LF, CR or LF.
SafeFormChanges makeTextSafe(std::string& text, std::string_view lineBreak, bool utf8);

/// makeTextSafe on a text in a buffer of one's own, without a copy.
struct SafeFormResult {
    SafeFormChanges changes;
    std::size_t size = 0; ///< the safe text's length
    bool moved = false;   ///< the safe text is in `grown`, not in the buffer
};
/// Made safe where it lies while the safe forms take no more room than the text had (brackets, spaces
/// turned into one-byte breaks, control bytes taken out); from a safe form that takes more (a word
/// cut, a two-byte break) on, the safe text is built in `grown` instead, the buffer's bytes then
/// left undefined.
SafeFormResult makeTextSafe(std::span<char> text, std::string_view lineBreak, bool utf8, std::string& grown);

/// True when some line of `text` needs a safe form: only then can a script made of its lines hold a
/// fatal finding of the server check.
bool needsSafeForm(std::string_view text);

} // namespace qm
