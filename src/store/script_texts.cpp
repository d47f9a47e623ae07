/*
 * Tells from a script's text which of two targets it belongs to, and derives from a target or an
 * encoding how text is shown, converted and measured. The target is judged by the lines of BOOK
 * and ITEMDEF sections alone. Book options combine the target's encoding, page settings and font
 * with the caller's choices.
 */
#include "store/script_texts.h"

#include <algorithm>

#include "compile/wrap.h"
#include "server/client_layout.h"
#include "server/server_reader.h"
#include "text/cp1252.h"
#include "text/encoding.h"
#include "text/unicode_text.h"

namespace qm {

namespace {

bool hasNonAscii(std::string_view bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

/// A line that opens an item with today's double-click trigger.
bool isTodaysDclick(std::string_view line)
{
    return sameResourceName(trimServerBlanks(line), "ON=@DClick");
}

} // namespace

Target scriptTargetOf(std::string_view text)
{
    // One pass that keeps no line: a large file costs nothing beyond itself.
    bool beyondAscii = false, notUtf8 = false, dclick = false;
    // Lives outside the callback because a body line is judged by the last header seen before it.
    std::string type; // of the open section
    forEachClassifiedLine(text, [&](const ServerLine& line, LineRole role) {
        if (role == LineRole::Header) {
            ServerSection section;
            section.name = sectionNameOf(line.bytes);
            type = section.type();
        } else if (role == LineRole::Body && type == "BOOK" && hasNonAscii(line.bytes)) {
            // One book line that is not UTF-8 settles it: the client of that time read such bytes.
            notUtf8 = !isValidUtf8(line.bytes);
            beyondAscii = true;
            // False ends the pass, so later lines are not looked at once a malformed book line is
            // found.
            return !notUtf8;
        } else if (role == LineRole::Body && type == "ITEMDEF" && isTodaysDclick(line.bytes)) {
            dclick = true;
        }
        return true;
    });
    // Tested first because it outweighs the trigger: a file with ON=@DClick and a book line
    // holding a lone byte 0xE8 is still Sphere055.
    if (notUtf8)
        return Target::Sphere055;
    return beyondAscii || dclick ? Target::SphereX : Target::Sphere055;
}

std::string shownText(std::string_view bytes, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return isValidUtf8(bytes) ? std::string(bytes) : replaceMalformedUtf8(bytes);
    case TextEncoding::Windows1252:
        return cp1252ToUtf8(bytes);
    case TextEncoding::Windows1250:
        break;
    }
    return cp1250ToUtf8(bytes);
}

std::string typedNameIn(std::string_view utf8, TextEncoding encoding)
{
    // Malformed input is returned byte for byte, since it cannot be decoded for conversion.
    if (encoding == TextEncoding::Utf8 || !isValidUtf8(utf8))
        return std::string(utf8);
    return convertText(utf8, TextEncoding::Utf8, encoding);
}

MeasuringText measuringFor(TextEncoding encoding)
{
    // In the single-byte encodings a byte is already one character, so only UTF-8 needs the
    // mapping.
    return encoding == TextEncoding::Utf8 ? &measuringText : nullptr;
}

BookTextOptions bookTextOptionsFor(Target target, std::optional<std::int32_t> lineWidth, bool clientLayout)
{
    BookTextOptions options;
    if (clientLayout || target == Target::SphereX)
        options.clientFont = ClientFont::builtIn();
    // Must follow the font choice, which sets the default: Sphere055 without `clientLayout` gets
    // 110, a client font gets kClientWidestLine, and a given width of 90 stays 90 in both cases.
    options.lineWidth = lineWidth.value_or(options.clientFont ? kClientWidestLine : 110);
    options.measuring = measuringFor(bookEncoding(target));
    options.blankLineBetweenPages = pageSettingsFor(target, PageSettings {}).blankLineBetweenPages;
    return options;
}

} // namespace qm
