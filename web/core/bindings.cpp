#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli/cli.h"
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

} // namespace

EMSCRIPTEN_BINDINGS(quillmark)
{
    emscripten::function("run", &run);
}
