#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "text/encoding.h"

// An oracle for the block conversion of UTF-8 (tests and fuzzing): the text converted in pieces of
// at most sixteen bytes, which go character by character.

namespace qm {

/// utf8ToCp1250 of `text` in short pieces, cut where no sequence is split: a sequence is a lead
/// byte and at most three more, so a cut within three bytes after a lead moves back to the lead;
/// farther on, a continuation byte stands alone anyway.
inline std::string utf8ToCp1250InPieces(std::string_view text)
{
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t cut = std::min(at + 16, text.size());
        if (cut < text.size()) {
            std::size_t lead = cut;
            while (lead > at && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80)
                --lead;
            if (cut - lead < 4)
                cut = lead;
        }
        out += utf8ToCp1250(text.substr(at, cut - at));
        at = cut;
    }
    return out;
}

} // namespace qm
