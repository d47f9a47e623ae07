/*
 * Works out from a script's bytes which target it belongs to, and converts text between a file's
 * encoding and UTF-8. The functions share no state. A target leads to an encoding through
 * bookEncoding, and that encoding decides whether a book read back is measured as UTF-8 or byte by
 * byte.
 */
#include "compile/script_texts.h"

#include "compile/wrap.h"
#include "server/book_encoding.h"
#include "server/client_layout.h"
#include "server/server_reader.h"
#include "text/cp1252.h"
#include "text/encoding.h"
#include "text/unicode_text.h"

namespace qm {

namespace {

/// A line that opens an item with today's double-click trigger.
bool isTodaysDclick(std::string_view line)
{
    return sameResourceName(trimServerBlanks(line), "ON=@DClick");
}

} // namespace

Target scriptTargetOf(std::string_view text)
{
    // An encoding found in the books settles the target, so the item triggers below are not looked
    // at.
    if (const std::optional<TextEncoding> books = bookTextEncodingOf(text))
        return *books == TextEncoding::Utf8 ? Target::SphereX : Target::Sphere055;
    // Books of plain ASCII tell nothing: the items' trigger does. One pass that keeps no line.
    bool dclick = false;
    // Kept between calls of the lambda, as a body line does not tell its section; each header
    // replaces it.
    std::string type; // of the open section
    forEachClassifiedLine(text, [&](const ServerLine& line, LineRole role) {
        if (role == LineRole::Header) {
            ServerSection section;
            section.name = sectionNameOf(line.bytes);
            type = section.type();
        } else if (role == LineRole::Body && type == "ITEMDEF" && isTodaysDclick(line.bytes)) {
            dclick = true;
            return false;
        }
        return true;
    });
    return dclick ? Target::SphereX : Target::Sphere055;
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
    // Bytes that are not valid UTF-8 cannot be converted from it, so they pass unchanged.
    if (encoding == TextEncoding::Utf8 || !isValidUtf8(utf8))
        return std::string(utf8);
    return convertText(utf8, TextEncoding::Utf8, encoding);
}

MeasuringText measuringFor(TextEncoding encoding)
{
    return encoding == TextEncoding::Utf8 ? &measuringText : nullptr;
}

BookTextOptions bookTextOptionsFor(Target target, std::optional<std::int32_t> lineWidth, bool clientLayout)
{
    BookTextOptions options;
    if (clientLayout || target == Target::SphereX)
        options.clientFont = ClientFont::builtIn();
    // Needs clientFont set first: with no width given, Sphere055 without clientLayout gets 110,
    // SphereX gets kClientWidestLine. A width given wins, even 0.
    options.lineWidth = lineWidth.value_or(options.clientFont ? kClientWidestLine : 110);
    options.measuring = measuringFor(bookEncoding(target));
    options.blankLineBetweenPages = pageSettingsFor(target, PageSettings {}).blankLineBetweenPages;
    return options;
}

} // namespace qm
