/*
 * Turns a settings text into a 32-bit integer in one pass over its characters, gathering the
 * digits in 64 bits and applying the sign last.
 */
#include "number.h"

namespace qm {

std::optional<std::int32_t> parseInt32(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < n && text[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // No digits follow: the case of "", "-", "$" and "0x".
    if (i == n)
        return std::nullopt;

    const std::uint64_t limit = hex ? 0xFFFFFFFFu : (negative ? 2147483648u : 2147483647u);
    std::uint64_t value = 0;
    for (; i < n; ++i) {
        const char c = text[i];
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = unsigned(c - '0');
        else if (hex && c >= 'a' && c <= 'f')
            digit = unsigned(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F')
            digit = unsigned(c - 'A' + 10);
        else
            return std::nullopt;
        value = value * (hex ? 16 : 10) + digit;
        // Tested after each digit, so value is at most 0xFFFFFFFF before the next multiplication
        // and cannot overflow 64 bits.
        if (value > limit)
            return std::nullopt;
    }
    // Hexadecimal digits are the 32 bits of the number; the sign then negates it (wrapping).
    std::uint32_t bits = static_cast<std::uint32_t>(value);
    // Unsigned arithmetic keeps the edge defined: "-2147483648" stays 0x80000000, the lowest
    // integer, and "-$1" becomes 0xFFFFFFFF, which is -1.
    if (negative)
        bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
}

} // namespace qm
