#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/common.h"
#include "compile/source_text.h"
#include "store/book_settings.h"
#include "text/encoding.h"
#include "text/language.h"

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

} // namespace

EMSCRIPTEN_BINDINGS(quillmark)
{
    emscripten::function("run", &run);
    emscripten::function("settingsOfRecord", &settingsOfRecord);
    emscripten::function("recordWithSettings", &recordWithSettings);
}
