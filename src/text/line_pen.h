#pragma once

#include <cstdint>

#include "text_width.h"

namespace qm {

/// The drawing position along one line, fed one byte at a time. "&" is a prefix that is not drawn
/// and makes the next byte literal, so "&&" draws one "&"; a prefix at the end of a line draws nothing.
struct LinePen {
    std::int64_t x = 0; // a line of a few hundred million wide letters or tabs exceeds 32 bits
    bool prefix = false;

    void feed(unsigned char byte, const GlyphWidths& widths)
    {
        if (byte == '&' && !prefix) {
            prefix = true;
            return;
        }
        prefix = false;
        if (byte == '\t')
            x = (x / widths.tabStep + 1) * widths.tabStep;
        else
            x += widths.advance[byte];
    }
};

} // namespace qm
