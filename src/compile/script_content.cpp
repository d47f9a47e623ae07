#include "compile/script_content.h"

#include "server/script_sections.h"
#include "server/server_reader.h"
#include "text/encoding.h"
#include "text/line_breaks.h"
#include "text/line_ends.h"

namespace qm {

namespace {
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
} // namespace

std::string formerContent(std::string_view fileBytes)
{
    std::string lines;
    lines.reserve(fileBytes.size() + 1);
    for (std::size_t i = 0; i < fileBytes.size(); ++i) {
        lines += fileBytes[i];
        if (fileBytes[i] == '\r' && i + 1 < fileBytes.size() && fileBytes[i + 1] == '\n')
            ++i;
    }
    // The piece after the last break is a line of its own.
    if (!lines.empty() && lines.back() != '\r')
        lines += '\r';
    return lines;
}

std::string addedFileContent(std::string_view script, std::string_view fileBytes, LineEnds ends)
{
    // A UTF-8 mark is only skipped at the very start of a file, so it stays there, before the new script.
    const bool marked = fileBytes.starts_with(kUtf8Mark);
    if (marked)
        fileBytes.remove_prefix(kUtf8Mark.size());
    std::string combined(script);
    combined += "\r\r\r";
    std::string content = marked ? std::string(kUtf8Mark) : std::string();
    // The file's last line keeps the one break it had: a break added below it on every add would
    // grow the file's end by an empty line each time.
    const bool endsWithBreak = !fileBytes.empty() && (fileBytes.back() == '\r' || fileBytes.back() == '\n');
    if (ends == LineEnds::Lf) {
        // Every line end of the former content ends a line, a lone LF too: that is how the server
        // reads it, and an LF file keeps its lines.
        combined += fileBytes;
        if (!fileBytes.empty() && fileBytes.back() != '\r' && fileBytes.back() != '\n')
            combined += '\n';
        LineEndWriter(content, ends).append(combined);
        if (!endsWithBreak)
            content += '\n';
        return content;
    }
    combined += formerContent(fileBytes);
    content += NormalizeLineBreaks(combined);
    if (!endsWithBreak)
        content += "\r\n";
    return content;
}

std::string withNewFileBreaks(std::string_view script, LineEnds ends)
{
    std::string text(script);
    text += "\r\r";
    if (ends == LineEnds::Lf) {
        std::string lf;
        LineEndWriter(lf, ends).append(text);
        return lf;
    }
    return NormalizeLineBreaks(text);
}

std::string newFileContent(std::string_view script, LineEnds ends)
{
    return withNewFileBreaks(script, ends) + (ends == LineEnds::Lf ? "[eof]\n" : "[eof]\r\n");
}

std::string scriptFileText(std::string_view fileBytes)
{
    if (fileBytes.starts_with(kUtf8Mark))
        fileBytes.remove_prefix(kUtf8Mark.size());
    return NormalizeLineBreaks(formerContent(fileBytes));
}

Duplicates duplicatesOnAdd(std::string_view script, std::string_view fileBytes)
{
    const std::string text = scriptFileText(fileBytes);
    const ServerReading reading = readAsServer(text);
    const std::vector<const ServerSection*> found
        = sectionsDefining(reading, resourcesDefinedBy(NormalizeLineBreaks(script)));
    Duplicates duplicates;
    for (const ServerSection* section : found)
        duplicates.sections.push_back(DuplicateSection { std::string(section->name), section->header.number });
    duplicates.names = duplicateNames(found);
    return duplicates;
}

bool toScriptFileText(std::string& text)
{
    const bool utf8 = text.starts_with(kUtf8Mark) && isValidUtf8(std::string_view(text).substr(kUtf8Mark.size()));
    if (text.starts_with(kUtf8Mark))
        text.erase(0, kUtf8Mark.size());
    const char* p = text.data();
    const char* const end = p + text.size();
    bool pairsOnly = true;
    while ((p = findLineEnd(p, end)) != end) {
        if (*p == '\n' || p + 1 == end || p[1] != '\n') {
            pairsOnly = false;
            break;
        }
        p += 2;
    }
    if (pairsOnly && (text.empty() || text.ends_with("\r\n")))
        return utf8; // every CR LF would become a CR and then CR LF again
    // formerContent, then NormalizeLineBreaks, as scriptFileText does.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[kept++] = text[i];
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
    }
    text.resize(kept);
    if (!text.empty() && text.back() != '\r')
        text += '\r';
    NormalizeLineBreaksInPlace(text);
    return utf8;
}

std::string replacedFileContent(std::string_view script, std::string_view fileBytes, LineEnds ends)
{
    // Sections are cut from the content in the form the add writes it, so what stays is byte for
    // byte what a plain add would have written below the script.
    const std::string text = scriptFileText(fileBytes);
    const ServerReading reading = readAsServer(text);
    std::string kept = fileBytes.starts_with(kUtf8Mark) ? std::string(kUtf8Mark) : std::string();
    kept += withoutSections(text, sectionsDefining(reading, resourcesDefinedBy(NormalizeLineBreaks(script))));
    return addedFileContent(script, kept, ends);
}

ContentRule addRule(std::string_view script, LineEnds ends)
{
    return [script, ends](std::string_view current) -> std::optional<std::string> {
        return addedFileContent(script, current, ends);
    };
}

ContentRule replaceRule(std::string_view script, LineEnds ends)
{
    return [script, ends](std::string_view current) -> std::optional<std::string> {
        return replacedFileContent(script, current, ends);
    };
}

ContentRule addWithoutDuplicatesRule(std::string_view script, Duplicates& found, LineEnds ends)
{
    found = {};
    return [script, ends, &found](std::string_view current) -> std::optional<std::string> {
        found = duplicatesOnAdd(script, current);
        if (!found.empty())
            return std::nullopt;
        return addedFileContent(script, current, ends);
    };
}

} // namespace qm
