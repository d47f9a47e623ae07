/*
 * Reads and writes fields at byte offsets of a record that the caller owns, texts with a length
 * byte and 32-bit integers. The whole field must lie inside the record; the asserts check that
 * only in builds without NDEBUG.
 */
#include "text_slot.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace qm {

std::string readTextSlot(std::span<const unsigned char> record, std::size_t at)
{
    assert(at + kTextSlotSize <= record.size());
    // Capped so that a length byte of 255 cannot carry the read into the field after the slot.
    const std::size_t length = std::min<std::size_t>(record[at], kTextSlotCapacity);
    return std::string(reinterpret_cast<const char*>(record.data() + at + 1), length);
}

void writeTextSlot(std::span<unsigned char> record, std::size_t at, std::string_view text)
{
    assert(at + kTextSlotSize <= record.size());
    const std::size_t length = std::min(text.size(), kTextSlotCapacity);
    record[at] = static_cast<unsigned char>(length);
    if (length > 0) // an empty view may carry a null pointer, which memcpy must never get
        std::memcpy(record.data() + at + 1, text.data(), length);
}

std::int32_t readInt32LE(std::span<const unsigned char> record, std::size_t at)
{
    assert(at + 4 <= record.size());
    std::uint32_t u = 0;
    // Starts at the highest byte: 01 02 00 00 gives 0x0201, which is 513.
    for (int i = 3; i >= 0; --i)
        u = u << 8 | record[at + i];
    return static_cast<std::int32_t>(u);
}

void writeInt32LE(std::span<unsigned char> record, std::size_t at, std::int32_t value)
{
    assert(at + 4 <= record.size());
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        record[at + i] = static_cast<unsigned char>(u >> (8 * i));
}

} // namespace qm
