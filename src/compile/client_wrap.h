#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/client_font.h"
#include "text/progress.h"

// The wrap of a book that today's client shows: measured in the client's own font, every line narrow
// enough that the client keeps it as it is, and every word wider than a line broken by us where the
// client would otherwise break it on its own.

namespace qm {

/// Where wrapForClientInPlace left its breaks.
struct ClientWrap {
    std::uint64_t crs = 0;           ///< CRs in the wrapped text, the source's, the spaces' and the splits'
    std::vector<std::size_t> splits; ///< offsets, ascending, before which a CR still has to be inserted
};

/// Wraps UTF-8 text at `lineWidth` pixels of `font`: a space past the width, or the last space of the
/// line before a character past it, becomes a CR; a word that has no such space (one wider than the
/// line, or one after blanks that start the line) is split before the character that no longer fits,
/// at the offsets the result lists. Characters the client drops (below U+0020) and characters without
/// a glyph take no room. Makes n+1 progress calls.
ClientWrap wrapForClientInPlace(std::span<char> utf8, std::int32_t lineWidth, const ClientFont& font,
                                ProgressCounter* progress = nullptr);

/// Inserts a CR before each offset of `splits` into the `size` bytes at the start of `room`, which has
/// room for them all; returns the new size.
std::size_t insertBreaks(std::span<char> room, std::size_t size, std::span<const std::size_t> splits);

/// The width of a line of UTF-8 text in `font`, as the wrap measures it.
std::int64_t clientTextWidth(std::string_view utf8, const ClientFont& font);

/// The wrapped text as a new string.
std::string wrapForClient(std::string_view utf8, std::int32_t lineWidth, const ClientFont& font);

} // namespace qm
