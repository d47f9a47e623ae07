#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/common.h"
#include "text/line_ends.h"
#include "compile/target.h"

namespace qm {
class TextBuffer;
}

// `book` and `scroll`: they share their options and their way out. Making a script needs nothing but
// plain C++; what QtCore brings (the store's locked and atomic file writes, Unicode decomposition for
// today's server) comes through ScriptFiles, so that a book written to standard output can be made
// by a program that does not load QtCore at all (see main.cpp).

namespace qm::cli {

struct ScriptOptions {
    bool book = true;
    std::optional<std::string> file;
    std::vector<std::string> moreFiles; ///< the texts after the first (book --add-to only)
    Encoding inputEncoding = Encoding::Auto;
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
    std::int32_t lines = 5;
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

/// What the commands do through QtCore.
class ScriptFiles {
public:
    virtual ~ScriptFiles() = default;

    /// Reads the source file `path`; on failure writes the Czech reason to `err` and returns false.
    virtual bool readSource(const std::string& path, TextBuffer& bytes, std::FILE* err) const = 0;

    /// For today's server: the source `bytes` into `source` and the option texts of `o`, in UTF-8
    /// for a book and in Windows-1252 for a scroll.
    virtual void decodeUtf8Texts(ScriptOptions& o, std::string_view bytes, std::string& source) const = 0;
    /// Characters of UTF-8 text.
    virtual std::size_t codePointCount(std::string_view utf8) const = 0;
    /// The word wrap of a UTF-8 book.
    virtual void wrapUtf8(std::string& text, std::int32_t lineWidth) const = 0;

    /// --add-to (with its refusal of old definitions) or --new; returns the exit status.
    virtual int save(const ScriptOptions& o, std::string_view script, LineEnds ends, std::FILE* err) const = 0;
    /// --output, replaced whole: `produce` hands the script's pieces to the writer it is given, which
    /// returns false once writing failed. Returns the Czech reason of a failure, else nothing.
    using PieceWriter = std::function<bool(std::string_view piece)>;
    virtual std::string replaceOutput(const std::string& path,
                                      const std::function<void(const PieceWriter&)>& produce) const = 0;
};

/// The ScriptFiles of the store.
const ScriptFiles& storeScriptFiles();

/// What a run without `files` returns when it needs them: before anything was read or written.
inline constexpr int kNeedsScriptFiles = -1;

/// Runs `book` (or `scroll`) with its arguments. Without `files` a run that needs them (another
/// target, a file to write, a source file that cannot be read as it is) ends at once with
/// kNeedsScriptFiles.
int runScriptCommand(bool book, const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err,
                     const ScriptFiles* files);

/// Makes the script `o` asks for (one source text), as runScriptCommand does after its options.
int runScript(ScriptOptions o, std::FILE* in, std::FILE* out, std::FILE* err, const ScriptFiles* files);

/// `book --add-to FILE` with several texts (or a folder of *.txt): one book per text, named by the
/// numbered pattern of --script from the next number free in FILE, titled by the text's first line
/// (or its file name), all added in one locked, atomic write; any text refused writes nothing.
int runBookBatch(const ScriptOptions& o, std::FILE* out, std::FILE* err, const ScriptFiles& files);

} // namespace qm::cli
