/*
 * Checks text slots, a length byte followed by characters, and 32-bit integers, both read and
 * written at a byte offset in a record. Slots are built by hand or written first, then compared as
 * raw bytes as well as through the reader, so bytes that a write should leave alone are checked
 * too.
 */
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "store/text_slot.h"

namespace qm {
namespace {

using Slot = std::array<unsigned char, kTextSlotSize>;

// The length is given apart from the bytes so the two can disagree; the bytes must fit behind the
// length byte.
Slot slotWith(unsigned char length, std::string_view bytes)
{
    Slot slot {};
    slot[0] = length;
    std::copy(bytes.begin(), bytes.end(), slot.begin() + 1);
    return slot;
}

TEST(TextSlot, ReadTakesTheLengthByteAndIgnoresTheTail)
{
    const std::string full(100, 'x');
    EXPECT_EQ(readTextSlot(slotWith(0, "abc"), 0), "");
    EXPECT_EQ(readTextSlot(slotWith(2, "abc"), 0), "ab");
    EXPECT_EQ(readTextSlot(slotWith(100, full), 0), full);
    EXPECT_EQ(readTextSlot(slotWith(101, full), 0), full) << "a length above 100 is read as 100";
    EXPECT_EQ(readTextSlot(slotWith(255, full), 0), full);
}

TEST(TextSlot, WriteChangesOnlyLengthAndCharactersSoTheTailStays)
{
    Slot slot {};
    writeTextSlot(slot, 0, "abcdef");
    // Two characters replace "ab" and the length drops from 6 to 2, while "cdef" stays behind
    // them.
    writeTextSlot(slot, 0, "\xE8y");
    EXPECT_EQ(slot[0], 2);
    EXPECT_EQ(std::string(slot.begin() + 1, slot.begin() + 7), "\xE8ycdef");
    EXPECT_EQ(readTextSlot(slot, 0), "\xE8y");
}

TEST(TextSlot, EmptyTextWithoutStorageClearsOnlyTheLength)
{
    Slot slot = slotWith(3, "abc");
    writeTextSlot(slot, 0, std::string_view()); // a null data pointer: nothing may be copied from it
    EXPECT_EQ(slot[0], 0);
    EXPECT_EQ(std::string(slot.begin() + 1, slot.begin() + 4), "abc");
}

TEST(TextSlot, LongerTextIsStoredAsItsFirstHundredCharacters)
{
    std::string text;
    for (int i = 0; i < 120; ++i)
        text += char('A' + i % 26);
    std::array<unsigned char, 2 * kTextSlotSize> record {};
    // The text goes into the second slot. A write starting one byte early would put the length,
    // 100, over the 0x5A that ends the first.
    record.fill(0x5A);
    writeTextSlot(record, kTextSlotSize, text);
    EXPECT_EQ(readTextSlot(record, kTextSlotSize), text.substr(0, 100));
    EXPECT_EQ(record[kTextSlotSize - 1], 0x5A) << "the slot before is untouched";
}

TEST(TextSlot, IntegersAreLittleEndian)
{
    std::array<unsigned char, 8> record {};
    // The upper integer goes in first, so a write at 0 that ran past four bytes would damage it.
    // In two's complement -2 is 0xFFFFFFFE, stored from FE upwards.
    writeInt32LE(record, 4, 0x01020304);
    writeInt32LE(record, 0, -2);
    EXPECT_EQ(record, (std::array<unsigned char, 8> { 0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01 }));
    EXPECT_EQ(readInt32LE(record, 0), -2);
    EXPECT_EQ(readInt32LE(record, 4), 0x01020304);
}

} // namespace
} // namespace qm
