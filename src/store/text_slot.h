#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qm {

/// A stored text: one length byte (0 ... 100), then the Windows-1250 characters; the bytes past the
/// length carry no meaning and are kept as they were.
inline constexpr std::size_t kTextSlotSize = 101;
inline constexpr std::size_t kTextSlotCapacity = 100;

/// The text of the slot at byte `at` of a record; a length byte above 100 is read as 100.
std::string readTextSlot(std::span<const unsigned char> record, std::size_t at);

/// Stores the first 100 characters of `text` in the slot at `at`: only the length byte and the
/// characters change.
void writeTextSlot(std::span<unsigned char> record, std::size_t at, std::string_view text);

/// Little-endian signed 32-bit integer at byte `at` of a record.
std::int32_t readInt32LE(std::span<const unsigned char> record, std::size_t at);
void writeInt32LE(std::span<unsigned char> record, std::size_t at, std::int32_t value);

} // namespace qm
