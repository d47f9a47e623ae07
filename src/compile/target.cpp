/*
 * Maps each target to its encodings, line ends, page layout and check settings, and builds the
 * item block of a book and the whole script of a scroll. Both builders hand the older target to a
 * shared routine and lay out Sphere X line by line with lone CRs, which withLineEnds can then turn
 * into the target's own ends. The section helpers name the headers such a script opens.
 */
#include "target.h"

namespace qm {

namespace {
const std::string kSeparator(63, '/');
} // namespace

std::string_view targetName(Target target)
{
    return target == Target::SphereX ? "sphere-x" : "sphere-055";
}

// Matches exactly, case included; the spellings must stay those targetName returns, or a name no
// longer reads back as its target.
std::optional<Target> targetFromName(std::string_view name)
{
    if (name == "sphere-055")
        return Target::Sphere055;
    if (name == "sphere-x")
        return Target::SphereX;
    return std::nullopt;
}

LineEnds scriptLineEnds(Target target)
{
    return target == Target::SphereX ? LineEnds::Lf : LineEnds::CrLf;
}

TextEncoding bookEncoding(Target target)
{
    return target == Target::SphereX ? TextEncoding::Utf8 : TextEncoding::Windows1250;
}

TextEncoding scrollEncoding(Target target)
{
    return target == Target::SphereX ? TextEncoding::Windows1252 : TextEncoding::Windows1250;
}

CheckOptions checkOptionsFor(Target target)
{
    CheckOptions options;
    options.bookUtf8 = target == Target::SphereX;
    if (target == Target::SphereX)
        options.clientFont = ClientFont::builtIn();
    return options;
}

PageSettings pageSettingsFor(Target target, PageSettings settings)
{
    // Overwrites only this flag in the by-value copy, whatever the caller had set.
    settings.blankLineBetweenPages = target != Target::SphereX;
    return settings;
}

std::string bookItemBlock(const ItemFields& fields, Target target)
{
    if (target != Target::SphereX)
        return zahlavi(fields);
    std::string out = "\r" + fields.itemdefLine + "\r";
    out += fields.idLine + "\r\r";
    out += "CATEGORY=" + fields.category + "\r";
    out += "SUBSECTION=" + fields.subsection + "\r";
    out += "DESCRIPTION=" + fields.description + "\r\r";
    out += fields.triggerLine + "\r";
    out += "MORE1=" + fields.more1 + "\r\r";
    if (fields.userDclick)
        out += "ON=@DClick\r";
    for (const std::string& line : fields.rowLines)
        out += line + "\r";
    out += kSeparator + "\r";
    out += kSeparator + "\r";
    return out;
}

std::string scrollScriptFor(const ScrollFields& fields, Target target)
{
    if (target != Target::SphereX)
        return scrollScript(fields);
    // Every line of the scroll section reaches the player, blank ones too: none of the script's own.
    std::string_view text = fields.text;
    // Only trailing breaks go: "abc\r\r" becomes "abc", and the CR written before the item header
    // then ends that line. Blank lines inside the text stay.
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    std::string out = "[SCROLL SCROLL_" + fields.number + "]\r";
    out += text;
    out += "\r[ITEMDEF i_pergamen_" + fields.number + "]\r";
    out += "id=i_scroll_blank\r";
    out += "type=t_normal\r\r";
    out += "CATEGORY=" + fields.category + "\r";
    out += "SUBSECTION=" + fields.subsection + "\r";
    out += "DESCRIPTION=" + fields.description + "\r\r";
    out += "ON=@DClick\r";
    if (fields.simpleScroll)
        out += "SRC.SCROLL scroll_" + fields.number + "\r";
    for (const std::string& line : fields.rowLines)
        out += line + "\r";
    out += "RETURN 1\r";
    out += kSeparator + "\r";
    out += kSeparator + "\r";
    return out;
}

std::string withLineEnds(std::string_view text, LineEnds ends)
{
    std::string out;
    // A lone CR or LF grows by one byte as CR LF, so 1600 bytes reserve 1700; a text with more
    // breaks merely reallocates.
    out.reserve(text.size() + (ends == LineEnds::CrLf ? text.size() / 16 : 0));
    LineEndWriter(out, ends).append(text);
    return out;
}

} // namespace qm

namespace qm {

OwnSections bookSections(const PageSettings& settings, std::string_view itemBlock)
{
    OwnSections own;
    own.book = settings.scriptName;
    const std::size_t at = itemBlock.find("[ITEMDEF");
    // Takes the header without its break: "\r[ITEMDEF i_x]\r" gives 13 characters from position 1.
    // With no break after it, the huge count is clamped to the end of the block.
    if (at != std::string_view::npos)
        own.itemdef = itemBlock.substr(at, itemBlock.find_first_of("\r\n", at) - at);
    return own;
}

OwnSections scrollSections(const ScrollFields& fields)
{
    // Must spell both names as scrollScriptFor writes them.
    return OwnSections { {}, "SCROLL_" + fields.number, "[ITEMDEF i_pergamen_" + fields.number + "]" };
}

} // namespace qm
