#include "compile/source_text.h"

#include <cstring>

#include "text/cp1252.h"
#include "text/line_breaks.h"
#include "text/text_buffer.h"
#include "text/unicode_text.h"
#include "text/utf8.h"

namespace qm {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

TextEncoding resolved(std::string_view text, std::optional<TextEncoding> from)
{
    return from.value_or(isValidUtf8(text) ? TextEncoding::Utf8 : TextEncoding::Windows1250);
}

/// UTF-8 or Windows-1250 `text` into UTF-8 with CR LF breaks in its buffer, a leading mark dropped
/// unless the text is Windows-1250.
bool toUtf8InPlace(TextBuffer& text, std::optional<TextEncoding> from)
{
    const std::size_t body = from != TextEncoding::Windows1250 && text.view().starts_with(kUtf8Mark) ? 3 : 0;
    const std::string_view bytes = text.view().substr(body);
    const bool wellFormed = from != TextEncoding::Windows1250 && isValidUtf8(bytes);
    if (from == TextEncoding::Windows1250 || (!from && !wellFormed)) {
        // Grows: made beside the text, which it then replaces.
        const std::string utf8 = cp1250ToUtf8(bytes);
        text.resize(0);
        if (!text.append(utf8))
            return false;
    } else if (!wellFormed) {
        // Each code point is written where it was read or before it: "?" is never longer than the
        // byte it stands for. The mark goes with it.
        std::size_t size = 0;
        char* out = text.data();
        forEachCodePoint(bytes, [&](char32_t ch, std::size_t at) {
            const std::size_t length = ch == kMalformedCodePoint ? 1
                : ch < 0x80                                      ? 1
                : ch < 0x800                                     ? 2
                : ch < 0x10000                                   ? 3
                                                                 : 4;
            if (ch == kMalformedCodePoint)
                out[size] = '?';
            else
                std::memmove(out + size, bytes.data() + at, length);
            size += length;
        });
        text.resize(size);
    } else if (body) {
        std::memmove(text.data(), text.data() + body, bytes.size());
        text.resize(bytes.size());
    }
    return normalizeLineBreaksInPlace(text);
}

} // namespace

std::string textForTarget(std::string_view text, std::optional<TextEncoding> from, TextEncoding to, bool ascii,
                          Unfitted* unfitted)
{
    const TextEncoding source = resolved(text, from);
    if (to == TextEncoding::Windows1250) {
        std::string bytes = source == TextEncoding::Utf8 ? utf8ToCp1250(text, unfitted)
                                                         : convertText(text, source, TextEncoding::Windows1250);
        if (ascii)
            stripDiacriticsInPlace(bytes);
        return bytes;
    }
    // Letters lose their diacritics and Windows-1252 takes its best fit by way of Unicode.
    std::string utf8 = convertText(text, source, TextEncoding::Utf8);
    if (ascii)
        utf8 = stripDiacriticsUtf8(utf8);
    return to == TextEncoding::Utf8 ? utf8 : utf8ToCp1252(utf8, unfitted);
}

bool prepareSource(TextBuffer& text, std::optional<TextEncoding> from, TextEncoding to, bool ascii, Unfitted* unfitted)
{
    if (to == TextEncoding::Windows1250 && from != TextEncoding::Windows1252) {
        if (from != TextEncoding::Windows1250) {
            const bool marked = text.view().starts_with(kUtf8Mark);
            const std::size_t body = marked ? kUtf8Mark.size() : 0;
            // Automatic: UTF-8 when the bytes are well-formed UTF-8, else Windows-1250 (the mark included).
            if (from == TextEncoding::Utf8 || isValidUtf8(text.view().substr(body))) {
                const std::size_t size = utf8ToCp1250InPlace(text.span().subspan(body), unfitted);
                if (marked)
                    std::memmove(text.data(), text.data() + body, size);
                text.resize(size);
            }
        }
        if (!normalizeLineBreaksInPlace(text))
            return false;
        if (ascii)
            stripDiacriticsInPlace(text.span());
        return true;
    }
    if (from == TextEncoding::Windows1252) {
        const std::string converted = convertText(text.view(), TextEncoding::Windows1252, TextEncoding::Utf8);
        text.resize(0);
        if (!text.append(converted))
            return false;
        from = TextEncoding::Utf8;
    }
    if (!toUtf8InPlace(text, from))
        return false;
    if (!ascii && to == TextEncoding::Utf8)
        return true;
    const std::string made = textForTarget(text.view(), TextEncoding::Utf8, to, ascii, unfitted);
    text.resize(0);
    return text.append(made);
}

} // namespace qm
