#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace qm {

/// Largest compressed packet the server sends; a larger one is dropped and the client disconnected.
inline constexpr std::size_t kScrollPacketLimit = 18000;

/// Symbol the compressor writes after the bytes of every packet.
inline constexpr std::size_t kHuffmanTerminal = 256;

/// Bit lengths of the protocol's fixed Huffman code: bytes 0-255, then the terminal symbol.
const std::array<std::uint8_t, 257>& huffmanCodeLengths();

/// Bytes one packet takes after the protocol's compression (its code bits, the terminal symbol, padded
/// to whole bytes).
std::size_t compressedSize(std::string_view packetBytes);

/// The scroll text packet's compressed size, taken line by line (for text that arrives in pieces).
class ScrollPacketSize {
public:
    /// Adds one scroll line as the server sends it (without the 0x0D it appends).
    void addLine(std::string_view line);
    /// Bytes the packet takes after the protocol's compression.
    std::size_t size() const;

private:
    std::uint64_t m_bits = 0;
    std::size_t m_textBytes = 0;
};

/// Bytes the scroll text packet takes after the protocol's compression. `lines` are the scroll's lines
/// as the server sends them (without the 0x0D it appends to each).
std::size_t compressedScrollPacketSize(const std::vector<std::string_view>& lines);

} // namespace qm
