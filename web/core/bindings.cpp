#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/common.h"
#include "compile/source_text.h"
#include "store/book_settings.h"
#include "store/property_library.h"
#include "text/encoding.h"
#include "text/language.h"
#include "text/messages.h"

// The page runs the command line's own commands: the same parsing, the same preparation of the
// text and the same writes, on files the page puts into the module's memory file system.

namespace {

using emscripten::val;

std::string readWhole(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

val bytesOf(const std::string& bytes)
{
    return val::global("Uint8Array")
        .new_(emscripten::typed_memory_view(bytes.size(), reinterpret_cast<const unsigned char*>(bytes.data())));
}

/// Runs `quillmark-cli ARGS` with `input` as its standard input and messages in Czech or English;
/// answers { status, out, err } with the two outputs as bytes.
val run(val args, const std::string& input, bool czech)
{
    const std::vector<std::string> arguments = emscripten::vecFromJSArray<std::string>(args);
    constexpr const char* kIn = "/tmp/quillmark-in";
    constexpr const char* kOut = "/tmp/quillmark-out";
    constexpr const char* kErr = "/tmp/quillmark-err";
    {
        std::ofstream(kIn, std::ios::binary).write(input.data(), static_cast<std::streamsize>(input.size()));
    }
    std::FILE* in = std::fopen(kIn, "rb");
    std::FILE* out = std::fopen(kOut, "wb");
    std::FILE* err = std::fopen(kErr, "wb");
    qm::setMessageLanguage(czech ? qm::Language::Czech : qm::Language::English);
    const int status = in && out && err ? qm::runCli(arguments, in, out, err) : qm::kExitFileError;
    for (std::FILE* file : { in, out, err })
        if (file)
            std::fclose(file);
    val result = val::object();
    result.set("status", status);
    result.set("out", bytesOf(readWhole(kOut)));
    result.set("err", bytesOf(readWhole(kErr)));
    std::remove(kIn);
    std::remove(kOut);
    std::remove(kErr);
    return result;
}

/// The book settings of a settings record (the window's con1_2.ynd) as the window fills its fields,
/// texts in UTF-8; null for bytes shorter than one record (the window calls such a file damaged).
val settingsOfRecord(const std::string& bytes)
{
    if (bytes.size() < qm::BookSettings::kRecordSize)
        return val::null();
    qm::BookSettings::Image image;
    std::copy_n(bytes.begin(), image.size(), image.begin());
    const qm::SettingsFields fields = qm::fieldsFrom(qm::BookSettings(image));
    val out = val::object();
    out.set("width", fields.lineWidth);
    out.set("lines", fields.linesPerPage);
    out.set("script", qm::cp1250ToUtf8(fields.scriptName));
    out.set("title", qm::cp1250ToUtf8(fields.bookTitle));
    out.set("author", qm::cp1250ToUtf8(fields.author));
    return out;
}

/// `record` (one the page imported, or none for a fresh one) with the creator's fields copied in as
/// "podtvrdit nast.." copies them: { bytes } of one whole record, or { error } for a field that is no
/// number. Every byte the fields do not hold stays as it came.
val recordWithSettings(const std::string& record, val fields)
{
    qm::BookSettings::Image image {};
    if (record.size() >= image.size())
        std::copy_n(record.begin(), image.size(), image.begin());
    qm::BookSettings settings(image);
    qm::SettingsFields given;
    given.lineWidth = fields["width"].as<std::string>();
    given.linesPerPage = fields["lines"].as<std::string>();
    given.scriptName
        = qm::textForTarget(fields["script"].as<std::string>(), std::nullopt, qm::TextEncoding::Windows1250);
    given.bookTitle = qm::textForTarget(fields["title"].as<std::string>(), std::nullopt, qm::TextEncoding::Windows1250);
    given.author = qm::textForTarget(fields["author"].as<std::string>(), std::nullopt, qm::TextEncoding::Windows1250);
    val out = val::object();
    if (const qm::Result copied = qm::copyConfirmedFields(settings, given); !copied) {
        out.set("error", copied.message);
        return out;
    }
    const auto& bytes = settings.image();
    out.set("bytes", bytesOf(std::string(bytes.begin(), bytes.end())));
    return out;
}

/// A property library record (the window's kni1_3.ynd) of exactly one record's bytes, or the refusal
/// naming `name` for any other size.
std::optional<qm::PropertyLibrary> libraryOf(const std::string& bytes, const std::string& name, val& out)
{
    if (bytes.size() != qm::PropertyLibrary::kRecordSize) {
        out.set("error",
                qm::message(qm::Msg::LibraryRecordWrongSize,
                            { name, std::to_string(bytes.size()), std::to_string(qm::PropertyLibrary::kRecordSize) }));
        return std::nullopt;
    }
    qm::PropertyLibrary::Image image;
    std::copy_n(bytes.begin(), image.size(), image.begin());
    return qm::PropertyLibrary(image);
}

/// The thirteen property rows of a library record as the window's panel shows them after a load:
/// { rows: [{ key, value, ticked }] } with texts in UTF-8, or { error } (in Czech or English) for a
/// record of the wrong size.
val rowsOfLibrary(const std::string& bytes, const std::string& name, bool czech)
{
    qm::setMessageLanguage(czech ? qm::Language::Czech : qm::Language::English);
    val out = val::object();
    const std::optional<qm::PropertyLibrary> library = libraryOf(bytes, name, out);
    if (!library)
        return out;
    val rows = val::array();
    for (const qm::RowState& row : qm::rowsOf(*library)) {
        val shown = val::object();
        shown.set("key", qm::cp1250ToUtf8(qm::shownKey(*library, row)));
        shown.set("value", qm::cp1250ToUtf8(row.value));
        shown.set("ticked", row.enabled);
        rows.call<void>("push", shown);
    }
    out.set("rows", rows);
    return out;
}

/// `record` with the page's property lines written into its rows as the window's rows save writes
/// them: { bytes } of the whole record, every byte the rows do not hold as it came, or { error }.
val libraryWithLines(const std::string& record, const std::string& name, val lines, bool czech)
{
    qm::setMessageLanguage(czech ? qm::Language::Czech : qm::Language::English);
    val out = val::object();
    const std::optional<qm::PropertyLibrary> library = libraryOf(record, name, out);
    if (!library)
        return out;
    std::vector<std::string> given;
    for (const std::string& line : emscripten::vecFromJSArray<std::string>(lines))
        given.push_back(qm::textForTarget(line, std::nullopt, qm::TextEncoding::Windows1250));
    const qm::RowsFromLines rows = qm::rowsFromLines(*library, given);
    if (!rows.result) {
        out.set("error", rows.result.message);
        return out;
    }
    qm::PropertyLibrary next = *library;
    qm::writeRows(next, rows.rows);
    const auto& bytes = next.image();
    out.set("bytes", bytesOf(std::string(bytes.begin(), bytes.end())));
    return out;
}

} // namespace

EMSCRIPTEN_BINDINGS(quillmark)
{
    emscripten::function("run", &run);
    emscripten::function("settingsOfRecord", &settingsOfRecord);
    emscripten::function("recordWithSettings", &recordWithSettings);
    emscripten::function("rowsOfLibrary", &rowsOfLibrary);
    emscripten::function("libraryWithLines", &libraryWithLines);
}
