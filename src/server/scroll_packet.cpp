#include "server/scroll_packet.h"

namespace qm {

namespace {

// The protocol's fixed Huffman code for server-to-client data (every packet is compressed with it).
// Only the code lengths decide the size, so only they are kept: one hex digit per symbol, bytes 0x00-0xFF
// in order, then the terminal symbol. They are the bit counts of the protocol's published (length, code)
// table, which two independent server implementations give identically; the lengths form a complete
// prefix code (Kraft sum 1).
constexpr std::string_view kCodeLengthDigits = "256776678878986788987788997988886989a8aa999a999a9996999999999999"
                                               "5889999999999999999989999999aa9aa798879987998877897877968999aaa9"
                                               "9997899aaaaaaaaa78aaa9aaaaaaaaaa9aa9aabbbaaaaabaaa9bbabbaababbaa"
                                               "9abababaaaaaaaaaaaaaabaaaaaaaabbbababbabab8aaaaaaaaaabab9aaabaa7"
                                               "4";

constexpr std::array<std::uint8_t, 257> decodeLengths()
{
    static_assert(kCodeLengthDigits.size() == 257);
    std::array<std::uint8_t, 257> lengths {};
    for (std::size_t k = 0; k < lengths.size(); ++k) {
        const char digit = kCodeLengthDigits[k];
        lengths[k] = static_cast<std::uint8_t>(digit <= '9' ? digit - '0' : digit - 'a' + 10);
    }
    return lengths;
}

constexpr std::array<std::uint8_t, 257> kCodeLengths = decodeLengths();

std::uint64_t codeBits(std::string_view bytes)
{
    std::uint64_t bits = 0;
    for (const char c : bytes)
        bits += kCodeLengths[static_cast<unsigned char>(c)];
    return bits;
}

// A 16-bit big-endian field, truncated to 16 bits as the server writes it.
std::uint64_t field16Bits(std::size_t value)
{
    return kCodeLengths[(value >> 8) & 0xFF] + kCodeLengths[value & 0xFF];
}

std::size_t wholeBytes(std::uint64_t bits)
{
    return static_cast<std::size_t>((bits + 7) / 8);
}

} // namespace

const std::array<std::uint8_t, 257>& huffmanCodeLengths()
{
    return kCodeLengths;
}

std::size_t compressedSize(std::string_view packetBytes)
{
    return wholeBytes(codeBits(packetBytes) + kCodeLengths[kHuffmanTerminal]);
}

void ScrollPacketSize::addLine(std::string_view line)
{
    m_bits += codeBits(line) + kCodeLengths['\r'];
    m_textBytes += line.size() + 1;
}

std::size_t ScrollPacketSize::size() const
{
    // The scroll packet as the server builds it for SRC.SCROLL: command 0xA6, 16-bit packet length,
    // window type 2 ("updates"), 32-bit context 0, 16-bit length of the text field counting its own two
    // bytes, each line followed by 0x0D, then one 0x00. A line is expected to hold no 0x00 byte (the
    // server would cut it there).
    constexpr unsigned char command = 0xA6, windowType = 2;
    constexpr std::size_t fixedBytes = 11; // command, packet length, type, context, text length, 0x00
    const std::uint64_t bits = m_bits + kCodeLengths[command] + field16Bits(m_textBytes + fixedBytes)
        + kCodeLengths[windowType] + 4 * kCodeLengths[0] + field16Bits(m_textBytes + 2) + kCodeLengths[0];
    return wholeBytes(bits + kCodeLengths[kHuffmanTerminal]);
}

std::size_t compressedScrollPacketSize(const std::vector<std::string_view>& lines)
{
    ScrollPacketSize size;
    for (const std::string_view line : lines)
        size.addLine(line);
    return size.size();
}

} // namespace qm
