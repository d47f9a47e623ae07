#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qm {

/// The byte encodings texts come in and go out in: the program's own Windows-1250, the Windows-1252
/// of today's client's scrolls, and UTF-8.
enum class TextEncoding { Windows1250, Windows1252, Utf8 };

/// The Unicode character of a Windows-1250 byte (the five unassigned bytes map to U+0081 ... U+0098).
char32_t cp1250ToUnicode(unsigned char byte);

/// The Windows-1250 byte of a character: itself when encodable, else its base letter when dropping
/// its diacritics gives an encodable character (è -> e), else nothing.
std::optional<unsigned char> unicodeToCp1250(char32_t ch);

/// True when the bytes are well-formed UTF-8.
bool isValidUtf8(std::string_view bytes);

/// `bytes` as a piece of a message line: well-formed UTF-8 as it is, a control character or a byte
/// of no well-formed sequence as "\xHH" (a name in Windows-1250 stays readable and tells which bytes
/// it holds, and a hostile one cannot break the line or steer a terminal).
std::string printableBytes(std::string_view bytes);

/// `bytes` with each byte that does not belong to a well-formed UTF-8 sequence replaced by U+FFFD,
/// one for each byte, and a leading byte-order mark dropped, as Qt reads such text: a message that
/// quotes a Windows-1250 name prints the same whether it went through a QString or not.
std::string replaceMalformedUtf8(std::string_view bytes);

/// The characters a conversion wrote as "?" because the encoding has no fit for them: the player
/// never sees them, so the user is told.
struct Unfitted {
    std::size_t count = 0;
    char32_t first = 0; ///< the first of them, when any

    void add(char32_t ch)
    {
        if (count++ == 0)
            first = ch;
    }
    void add(const Unfitted& more)
    {
        if (more.count && !count)
            first = more.first;
        count += more.count;
    }
};

/// UTF-8 to Windows-1250 by the best-fit rule: "?" for each code point with no fit, each of them
/// added to `unfitted` when given. Malformed sequences become "?" too (they are no characters and
/// are not added).
std::string utf8ToCp1250(std::string_view utf8, Unfitted* unfitted = nullptr);

/// utf8ToCp1250 in place (the output never overtakes the input); returns the converted length.
std::size_t utf8ToCp1250InPlace(std::span<char> text, Unfitted* unfitted = nullptr);

/// utf8ToCp1250 of well-formed UTF-8 in one pass; nothing when the bytes are not well-formed.
std::optional<std::string> strictUtf8ToCp1250(std::string_view utf8, Unfitted* unfitted = nullptr);

std::string cp1250ToUtf8(std::string_view text);

/// The Unicode character of a Windows-1252 byte (the five unassigned bytes map to U+0081 ... U+009D),
/// the encoding today's client reads scroll texts in.
char32_t cp1252ToUnicode(unsigned char byte);

std::string cp1252ToUtf8(std::string_view text);

/// Drops diacritics from Windows-1250 text (č -> c, Ř -> R, ů -> u); characters without a plain
/// letter form (ß, ×, „) stay.
std::string stripDiacritics(std::string_view text);
void stripDiacriticsInPlace(std::span<char> text);

} // namespace qm
