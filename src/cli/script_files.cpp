#include "cli/make_script.h"

#include <filesystem>

#include <QString>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/common.h"
#include "cli/file_messages.h"
#include "text/text_width.h"
#include "store/atomic_write.h"
#include "store/cp1252.h"
#include "text/encoding.h"
#include "store/file_system.h"
#include "store/line_breaks.h"
#include "store/script_file.h"
#include "store/unicode_text.h"

// What `book` and `scroll` do through the store and QtCore.

namespace qm::cli {

namespace {

/// The source in UTF-8 with CR LF breaks, as the editor holds it for Sphere X: UTF-8 (a leading mark
/// dropped), or Windows-1250 when asked or when the bytes are not UTF-8 and the encoding is auto.
std::string decodeSourceUtf8(std::string_view bytes, Encoding encoding)
{
    std::string_view body(bytes);
    if (encoding != Encoding::Windows1250 && body.starts_with("\xEF\xBB\xBF"))
        body.remove_prefix(3);
    std::string text;
    if (encoding == Encoding::Windows1250 || (encoding == Encoding::Auto && !isValidUtf8(body)))
        text = cp1250ToUtf8(body);
    else if (encoding == Encoding::Utf8 && !isValidUtf8(body))
        forEachCodePoint(body, [&](char32_t ch, std::size_t) {
            appendUtf8(text, ch == kMalformedCodePoint ? U'?' : ch); // as on the default target
        });
    else
        text = std::string(body);
    NormalizeLineBreaksInPlace(text);
    return text;
}

/// The refusal of an add that would leave old definitions of the script in the file, naming each of them.
void reportDuplicates(const std::filesystem::path& path, const Duplicates& found, std::FILE* err)
{
    const std::string shown = files::displayPath(path);
    for (const DuplicateSection& section : found.sections)
        writeMessage(err, shown + ':' + std::to_string(section.line) + ": [" + cp1250ToUtf8(section.name) + ']');
    std::string names;
    for (const std::string& name : found.names)
        names += (names.empty() ? "„" : ", „") + cp1250ToUtf8(name) + "“";
    writeMessage(err,
                 "Soubor " + shown + " už obsahuje " + names
                     + ". Server by dál používal starou verzi. Nic nebylo zapsáno: --replace ji nahradí, "
                       "--keep-duplicates přidá další kopii.");
}

class StoreScriptFiles final : public ScriptFiles {
public:
    bool readSource(const std::string& path, TextBuffer& bytes, std::FILE* err) const override
    {
        return readSourceFile(path, bytes, err);
    }

    void decodeUtf8Texts(ScriptOptions& o, std::string_view bytes, std::string& source) const override
    {
        source = decodeSourceUtf8(bytes, o.inputEncoding);
        if (o.ascii)
            source = stripDiacriticsUtf8(source);
        if (!o.book)
            source = utf8ToCp1252(source);
        for (std::string* text : o.texts()) {
            if (!isValidUtf8(*text))
                *text = cp1250ToUtf8(*text); // as argumentText takes it
            if (o.ascii)
                *text = stripDiacriticsUtf8(*text);
            if (!o.book)
                *text = utf8ToCp1252(*text);
        }
    }

    std::size_t codePointCount(std::string_view utf8) const override { return qm::codePointCount(utf8); }

    void wrapUtf8(std::string& text, std::int32_t lineWidth) const override
    {
        wrapUtf8InPlace(text, lineWidth, TextWidthMeasurer());
    }

    int save(const ScriptOptions& o, std::string_view script, LineEnds ends, std::FILE* err) const override
    {
        // Paths stay the bytes they were given: a name that is not UTF-8 names its own file.
        const std::filesystem::path path(o.addTo ? *o.addTo : *o.newFile);
        Result result;
        if (o.addTo && !o.replace && !o.keepDuplicates) {
            // Decided under the file's lock, on the bytes the add replaces.
            Duplicates found;
            result = addScriptToFileWithoutDuplicates(path, script, found, ends);
            if (!found.empty()) {
                reportDuplicates(path, found, err);
                return kExitRefused;
            }
        } else if (o.addTo) {
            result = o.replace ? replaceInScriptFile(path, script, ends) : addScriptToFile(path, script, ends);
        } else {
            result = writeNewScriptFile(path, script, o.force, ends);
        }
        if (!result) {
            writeFileError(err, result.message);
            return result.failure == Failure::TooLarge ? kExitRefused : kExitFileError;
        }
        return kExitOk;
    }

    std::string replaceOutput(const std::string& path,
                              const std::function<void(const PieceWriter&)>& produce) const override
    {
        const files::Outcome result = files::replaceFile(path, produce);
        return result ? std::string() : result.message;
    }
};

} // namespace

const ScriptFiles& storeScriptFiles()
{
    static const StoreScriptFiles files;
    return files;
}

int runBook(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err)
{
    return runScriptCommand(true, args, in, out, err, &storeScriptFiles());
}

int runScroll(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err)
{
    return runScriptCommand(false, args, in, out, err, &storeScriptFiles());
}

} // namespace qm::cli
