#pragma once

namespace qm::detail {

/// Advance widths in pixels of the Windows-1250 bytes 0x20-0xFF in the 13-pixel MS Sans Serif face.
extern const unsigned char kSansSerifAdvance[224];

/// Advance width of the face's default character (drawn for bytes the face has no glyph for).
extern const unsigned char kSansSerifDefaultAdvance;

} // namespace qm::detail
