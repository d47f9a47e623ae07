#include "cli/make_script_command.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <optional>
#include <span>
#include <string_view>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/common.h"
#include "compile/book.h"
#include "compile/make_script.h"
#include "compile/script_content.h"
#include "compile/source_text.h"
#include "compile/target.h"
#include "server/client_layout.h"
#include "server/server_check.h"
#include "store/file_system.h"
#include "store/script_file.h"
#include "text/encoding.h"
#include "text/messages.h"
#include "text/text_buffer.h"
#include "text/utf8.h"

namespace qm::cli {

namespace {

/// The refusal of an add that would leave old definitions of the script in the file, naming each of them.
void reportDuplicates(const std::filesystem::path& path, const Duplicates& found, std::FILE* err)
{
    const std::string shown = files::displayPath(path);
    for (const DuplicateSection& section : found.sections)
        writeMessage(err, shown + ':' + std::to_string(section.line) + ": [" + cp1250ToUtf8(section.name) + ']');
    std::string names;
    for (const std::string& name : found.names)
        names += (names.empty() ? "" : ", ") + message(Msg::Quoted, { cp1250ToUtf8(name) });
    writeMessage(err, message(Msg::CliDuplicates, { shown, names }));
}

/// The warning for characters the script's encoding lacks, which went into it as "?", under the name of
/// the text they came from (one of many, in a batch).
void reportUnfitted(std::FILE* err, std::string_view source, const Unfitted& unfitted, bool book, Target target)
{
    if (!unfitted.count)
        return;
    const bool cp1252 = !book && target == Target::SphereX;
    std::string first;
    appendUtf8(first, unfitted.first);
    writeMessage(err,
                 std::string(source) + ": " + std::string(messageText(Msg::FindingWarning, messageLanguage())) + ": "
                     + message(Msg::UnfittedCharacters,
                               { cp1252 ? "Windows-1252" : "Windows-1250", std::to_string(unfitted.count), first })
                     + ' ' + message(book ? Msg::UnfittedBookHint : Msg::UnfittedScrollHint));
}

/// Whether --fix could mend a fatal finding: one of a line of the text, not of the script's size.
bool fixMends(const std::vector<Finding>& findings)
{
    return std::any_of(findings.begin(), findings.end(), [](const Finding& f) {
        return f.kind == FindingKind::Fatal && f.rule != Rule::FileTooLarge && f.rule != Rule::ScrollPacket;
    });
}

} // namespace

int saveScript(const ScriptOptions& o, std::string_view script, LineEnds ends, std::FILE* err)
{
    // Paths stay the bytes they were given: a name that is not UTF-8 names its own file.
    const std::filesystem::path path = files::pathFromUtf8(o.addTo ? *o.addTo : *o.newFile);
    Result result;
    if (o.addTo && !o.replace && !o.keepDuplicates) {
        // Decided under the file's lock, on the bytes the add replaces.
        Duplicates found;
        result = addToScriptFile(path, addWithoutDuplicatesRule(script, found, ends));
        if (!found.empty()) {
            reportDuplicates(path, found, err);
            return kExitRefused;
        }
    } else if (o.addTo) {
        result = addToScriptFile(path, o.replace ? replaceRule(script, ends) : addRule(script, ends));
    } else {
        result = createScriptFile(path, newFileContent(script, ends), o.force);
    }
    if (!result) {
        writeMessage(err, "quillmark-cli: " + result.message);
        return result.failure == Failure::TooLarge ? kExitRefused : kExitFileError;
    }
    return kExitOk;
}

int runScriptCommand(bool book, const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err)
{
    ScriptOptions o;
    o.book = book;
    if (!book) {
        // The scroll panel's own defaults, as the window writes them.
        const ScrollFields defaults;
        o.category = defaults.category;
        o.subsection = defaults.subsection;
        o.description = defaults.description;
    }
    if (auto status = parseOptions(args, o, out, err))
        return *status;
    if (o.book && o.addTo
        && (!o.moreFiles.empty() || (o.file && files::kindOf(files::pathFromUtf8(*o.file)) == files::Kind::Folder)))
        return runBookBatch(o, out, err);
    return runScript(o, in, out, err);
}

int runScript(ScriptOptions o, std::FILE* in, std::FILE* out, std::FILE* err, KeptScripts* kept)
{

    TextBuffer input;
    if (o.file && *o.file != "-") {
        // Read as it is named: a name that is not UTF-8 names its own file.
        if (const files::Outcome read = files::readRegularFile(files::pathFromUtf8(*o.file), input); !read) {
            writeMessage(err, "quillmark-cli: " + read.message);
            return kExitFileError;
        }
    } else if (!readStandardInput(in, input, err)) {
        return kExitFileError;
    }

    // Options arrive in UTF-8. The default target works in Windows-1250 throughout; Sphere X keeps
    // a book in UTF-8 and puts a scroll into Windows-1252.
    const Target scriptTarget = o.target;
    const bool sphereX = scriptTarget == Target::SphereX;
    const TextEncoding encoding = o.book ? bookEncoding(scriptTarget) : scrollEncoding(scriptTarget);
    Unfitted unfitted;
    // The text is made into a script in the buffer it was read into, without a copy.
    if (!prepareSource(input, o.inputEncoding, encoding, o.ascii, &unfitted))
        throw std::bad_alloc();
    // A text file's last line ends with a line break, which ends that line and starts no other: a
    // text `extract` wrote makes the same script again.
    if (input.view().ends_with("\r\n"))
        input.resize(input.size() - 2);
    for (std::string* text : o.texts())
        *text = textForTarget(*text, std::nullopt, encoding, o.ascii, &unfitted);
    reportUnfitted(err, o.file && *o.file != "-" ? printableBytes(*o.file) : "quillmark-cli", unfitted, o.book,
                   scriptTarget);
    const std::span<char> text = input.span();
    if (!o.book && textTooShort({ text.data(), text.size() })) {
        writeMessage(err, message(Msg::CliNoScrollText));
        return kExitRefused;
    }

    ScriptRequest request;
    request.target = scriptTarget;
    request.book = o.book;
    request.clientMeasure = o.clientLayout;
    if (o.book && (o.clientLayout || sphereX) && !clientFontOf(o.clientFonts, request.clientFont, err))
        return kExitFileError;
    // The client's font has its own pixels: the window font's default means nothing there.
    request.lineWidth = !o.widthGiven && (o.clientLayout || sphereX) ? kClientWidestLine : o.width;
    request.page = PageSettings { o.lines, o.script, o.title, o.author };
    request.item.itemdefLine = itemdefLineFor(o.script);
    request.item.idLine = "ID=" + o.look;
    request.item.category = o.category;
    request.item.subsection = o.subsection;
    request.item.description = o.description;
    request.item.more1 = o.more1.value_or(o.script);
    request.item.userDclick = o.dclick;
    request.item.rowLines = o.rows;
    request.scroll.number = o.number;
    request.scroll.category = o.category;
    request.scroll.subsection = o.subsection;
    request.scroll.description = o.description;
    request.scroll.rowLines = o.rows;
    request.fix = o.fix;
    const LineEnds lineEnds = scriptLineEnds(scriptTarget);
    request.ends = lineEnds;
    // A long book with one fault on every page would bury the terminal; `check` keeps ten too.
    request.findingsPerRule = 10;
    if (!o.addTo && !o.newFile) {
        // Nothing else bounds the size of a script written whole to a file or to standard output, which
        // may be a file the server loads. (An add or a new file is measured with what the file holds.)
        if (o.outputUtf8)
            request.outputSize = [](std::string_view piece) -> std::uint64_t { return cp1250ToUtf8(piece).size(); };
        else
            request.outputSize = [](std::string_view piece) -> std::uint64_t { return piece.size(); };
        request.outputGrowth = o.outputUtf8 ? 3 : 1; // "€" and „“ take three bytes in UTF-8
    }

    ScriptMaker maker(request, text, input.capacity());
    switch (maker.refusal()) {
    case ScriptRefusal::SettingsNotSet:
        writeMessage(err, message(Msg::CliNoSettings));
        return kExitRefused;
    case ScriptRefusal::NoText:
        writeMessage(err, message(Msg::CliNoBookText));
        return kExitRefused;
    case ScriptRefusal::TooWide:
        writeMessage(err,
                     "quillmark-cli: --width: "
                         + message(Msg::ClientWidthTooWide,
                                   { std::to_string(request.lineWidth), std::to_string(kClientWidestLine) }));
        return kExitRefused;
    case ScriptRefusal::TooManyLines:
        writeMessage(err,
                     "quillmark-cli: --lines: "
                         + message(Msg::ClientTooManyLines,
                                   { std::to_string(request.page.linesPerPage), std::to_string(kClientPageLines) }));
        return kExitRefused;
    case ScriptRefusal::None:
        break;
    }
    maker.prepare();
    const std::string destination = o.addTo ? printableBytes(*o.addTo)
        : o.newFile                         ? printableBytes(*o.newFile)
        : o.output                          ? printableBytes(*o.output)
                                            : "-";
    // Nothing is written of a script the server would lose more than a line of.
    if (maker.fatal()) {
        const std::vector<Finding> findings = maker.findings();
        reportFindings(err, destination, findings);
        writeMessage(err, message(!o.fix && fixMends(findings) ? Msg::CliNothingWrittenFix : Msg::NothingWritten));
        return kExitRefused;
    }

    if (o.addTo || o.newFile) {
        std::string script;
        maker.write([&](std::string_view piece) { script.append(piece); });
        reportFindings(err, destination, maker.findings());
        if (o.outputUtf8)
            script = cp1250ToUtf8(script);
        if (kept) {
            kept->scripts.append(script);
            kept->ends = lineEnds;
            return kExitOk;
        }
        return saveScript(o, script, lineEnds, err);
    }

    auto encoded = [&](std::string_view piece, const files::PieceWriter& write) {
        return o.outputUtf8 ? write(cp1250ToUtf8(piece)) : write(piece);
    };
    if (o.output) {
        // Replaced whole, as --add-to and --new replace: a failure keeps the former file.
        const files::Outcome written
            = files::replaceFile(files::pathFromUtf8(*o.output), [&](const files::PieceWriter& write) {
                  maker.write([&](std::string_view piece) { encoded(piece, write); });
              });
        reportFindings(err, destination, maker.findings());
        if (!written) {
            writeMessage(err, "quillmark-cli: " + written.message);
            return kExitFileError;
        }
        return kExitOk;
    }
    // A terminal gets the exact bytes too (what is copied from it stays the script), and one note
    // when its letters beyond ASCII are in a one-byte encoding it shows as something else.
    const char* const oneByte = o.outputUtf8 ? nullptr : !sphereX ? "Windows-1250" : !o.book ? "Windows-1252" : nullptr;
    const bool noteTerminal = oneByte && files::isTerminal(out);
    bool beyondAscii = false;
    bool written = true;
    maker.write([&](std::string_view piece) {
        if (noteTerminal && !beyondAscii)
            beyondAscii = std::any_of(piece.begin(), piece.end(), [](char c) { return c & 0x80; });
        written = written && encoded(piece, [&](std::string_view bytes) {
                      return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
                  });
    });
    reportFindings(err, destination, maker.findings());
    if (!written || std::fflush(out) != 0) {
        writeMessage(err, "quillmark-cli: " + message(Msg::CliCannotWriteOutput));
        return kExitFileError;
    }
    if (beyondAscii)
        writeMessage(err, "quillmark-cli: " + message(Msg::CliTerminalEncoding, { oneByte }));
    return kExitOk;
}

int runBook(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err)
{
    return runScriptCommand(true, args, in, out, err);
}

int runScroll(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err)
{
    return runScriptCommand(false, args, in, out, err);
}

} // namespace qm::cli
