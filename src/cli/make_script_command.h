#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/common.h"
#include "cli/options.h"
#include "compile/target.h"
#include "text/line_ends.h"

namespace qm {
class TextBuffer;
}

// `book` and `scroll`: they share their options and their way out.

namespace qm::cli {

struct ScriptOptions {
    bool book = true;
    std::optional<std::string> file;
    std::vector<std::string> moreFiles;        ///< the texts after the first (book --add-to only)
    std::optional<TextEncoding> inputEncoding; ///< nothing: UTF-8 when well-formed, else Windows-1250
    Target target = Target::Sphere055;
    bool outputUtf8 = false;
    bool outputEncodingGiven = false;
    bool ascii = false;
    std::optional<std::string> output;
    std::optional<std::string> addTo;
    std::optional<std::string> newFile;
    bool force = false;
    bool fix = false;
    bool replace = false;
    bool keepDuplicates = false;
    std::int32_t width = 110;
    bool widthGiven = false;
    std::int32_t lines = 5;
    bool clientLayout = false;
    std::optional<std::string> clientFonts;
    std::string script = "Kniha_001_kestrin";
    std::string title = "Bezejmeny";
    bool titleGiven = false;
    std::string author = "Bezejmeny";
    std::string look = "i_book_lg";
    std::optional<std::string> more1;
    bool dclick = false;
    std::string number = "0001";
    std::string category = "Knihy";
    std::string subsection = "Numenor Knihy";
    std::string description = "Kralove Numeronu (orig)";
    std::vector<std::string> rows;

    /// Every text of the options.
    std::vector<std::string*> texts();
};

/// Parses the arguments; returns an exit status when the run ends here (help or a usage error).
std::optional<int> parseOptions(const std::vector<std::string>& args, ScriptOptions& o, std::FILE* out, std::FILE* err);

/// Runs `book` (or `scroll`) with its arguments.
int runScriptCommand(bool book, const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err);

/// Scripts an add keeps instead of writing them, to write them all at once.
struct KeptScripts {
    std::string scripts;
    LineEnds ends = LineEnds::CrLf;
};

/// Makes the script `o` asks for (one source text, from o.file or `in`), as runScriptCommand does
/// after its options; with `kept`, an add is kept there instead of written.
int runScript(ScriptOptions o, std::FILE* in, std::FILE* out, std::FILE* err, KeptScripts* kept = nullptr);

/// --add-to (with its refusal of old definitions) or --new; returns the exit status.
int saveScript(const ScriptOptions& o, std::string_view script, LineEnds ends, std::FILE* err);

/// `book --add-to FILE` with several texts (or a folder of *.txt): one book per text, named by the
/// numbered pattern of --script from the next number free in FILE, titled by the text's first line
/// (or its file name), all added in one locked, atomic write; any text refused writes nothing.
int runBookBatch(const ScriptOptions& o, std::FILE* out, std::FILE* err);

} // namespace qm::cli
