#include <QFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <string_view>

#include "cli/book_source.h"
#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/common.h"
#include "compile/book.h"
#include "compile/text_width.h"
#include "compile/wrap.h"
#include "store/encoding.h"
#include "store/line_breaks.h"
#include "store/number.h"
#include "store/script_file.h"

// The two commands that make scripts, `book` and `scroll`: they share their options and their way out.

namespace qm::cli {

namespace {

constexpr char kUsage[] = R"(Usage: quillmark-cli book [options] [FILE]
       quillmark-cli scroll [options] [FILE]
Turns prose into a script for the game: a book (word-wrapped pages, a header and an item
definition) or a scroll. FILE, or standard input when it is absent or "-", is the source text.

Input and output:
  --input-encoding E    auto (default), utf-8 or windows-1250
  --output FILE         write the script to FILE instead of standard output
  --output-encoding E   windows-1250 (default) or utf-8
  --ascii               strip diacritics from every input text first
  --add-to FILE         add the script at the top of an existing script file
  --new FILE            write a new script file ending with "[eof]"
  --force               with --new: replace an existing file

Book options:
  --width N             line width in pixels (110)
  --lines N             lines per page (5)
  --script NAME         script name (Kniha_001_kestrin)
  --title T             book title (Bezejmeny)
  --author A            author (Bezejmeny)
  --look ID             item look, written as "ID=" ID (i_book_lg)
  --more1 M             MORE1 value (the script name)
  --dclick              add the "ON=@userDCLICK" line

Scroll options:
  --number N            scroll number (0001)

Both:
  --category C          (Knihy)
  --subsection S        (Numenor Knihy)
  --description D       (Kralove Numeronu (orig))
  --row TEXT            a property line, key immediately followed by value; up to 13

Exit status: 0 done, 1 a file could not be read or written, 2 bad options or a text the
program refuses.
Example:
  printf 'Once upon a time there was a quill.' | quillmark-cli book --title "Quill" --lines 8
)";

struct Options {
    bool book = true;
    std::optional<std::string> file;
    Encoding inputEncoding = Encoding::Auto;
    bool outputUtf8 = false;
    bool ascii = false;
    std::optional<std::string> output;
    std::optional<std::string> addTo;
    std::optional<std::string> newFile;
    bool force = false;
    std::int32_t width = 110;
    std::int32_t lines = 5;
    std::string script = "Kniha_001_kestrin";
    std::string title = "Bezejmeny";
    std::string author = "Bezejmeny";
    std::string look = "i_book_lg";
    std::optional<std::string> more1;
    bool dclick = false;
    std::string number = "0001";
    std::string category = "Knihy";
    std::string subsection = "Numenor Knihy";
    std::string description = "Kralove Numeronu (orig)";
    std::vector<std::string> rows;
};

/// Parses the arguments; returns an exit status when the run ends here (help or a usage error).
std::optional<int> parseOptions(const std::vector<std::string>& args, Options& o, std::FILE* out, std::FILE* err)
{

    const std::vector<std::string_view> bookOnly = { "--width", "--lines", "--script", "--title", "--author",
                                                     "--look", "--more1", "--dclick" };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, out);
            return kExitOk;
        }
        if (arg.size() < 2 || arg[0] != '-' || arg == "-") {
            if (o.file)
                return usageError(err, kUsage, "more than one source file");
            o.file = arg;
            continue;
        }
        if (!o.book && std::find(bookOnly.begin(), bookOnly.end(), arg) != bookOnly.end())
            return usageError(err, kUsage, arg + " is a book option");
        if (o.book && arg == "--number")
            return usageError(err, kUsage, arg + " is a scroll option");

        if (arg == "--ascii") {
            o.ascii = true;
            continue;
        }
        if (arg == "--dclick") {
            o.dclick = true;
            continue;
        }
        if (arg == "--force") {
            o.force = true;
            continue;
        }
        static const std::vector<std::string_view> withValue
            = { "--input-encoding", "--output-encoding", "--output", "--add-to", "--new", "--width", "--lines",
                "--script", "--title", "--author", "--look", "--more1", "--number", "--category", "--subsection",
                "--description", "--row" };
        if (std::find(withValue.begin(), withValue.end(), arg) == withValue.end())
            return usageError(err, kUsage, "unknown option " + arg);
        if (i + 1 >= args.size())
            return usageError(err, kUsage, arg + " needs a value");
        const std::string& value = args[++i];
        auto number = [&](std::int32_t& target) -> std::optional<int> {
            if (const auto parsed = parseInt32(value)) {
                target = *parsed;
                return std::nullopt;
            }
            return usageError(err, kUsage, arg + ": \"" + value + "\" is not a whole number");
        };
        if (arg == "--input-encoding") {
            if (value == "auto")
                o.inputEncoding = Encoding::Auto;
            else if (value == "utf-8")
                o.inputEncoding = Encoding::Utf8;
            else if (value == "windows-1250")
                o.inputEncoding = Encoding::Windows1250;
            else
                return usageError(err, kUsage, "unknown input encoding \"" + value + "\"");
        } else if (arg == "--output-encoding") {
            if (value != "utf-8" && value != "windows-1250")
                return usageError(err, kUsage, "unknown output encoding \"" + value + "\"");
            o.outputUtf8 = value == "utf-8";
        } else if (arg == "--output") {
            o.output = value;
        } else if (arg == "--add-to") {
            o.addTo = value;
        } else if (arg == "--new") {
            o.newFile = value;
        } else if (arg == "--width") {
            if (auto status = number(o.width))
                return status;
        } else if (arg == "--lines") {
            if (auto status = number(o.lines))
                return status;
        } else if (arg == "--script") {
            o.script = argumentText(value);
        } else if (arg == "--title") {
            o.title = argumentText(value);
        } else if (arg == "--author") {
            o.author = argumentText(value);
        } else if (arg == "--look") {
            o.look = argumentText(value);
        } else if (arg == "--more1") {
            o.more1 = argumentText(value);
        } else if (arg == "--number") {
            o.number = argumentText(value);
        } else if (arg == "--category") {
            o.category = argumentText(value);
        } else if (arg == "--subsection") {
            o.subsection = argumentText(value);
        } else if (arg == "--description") {
            o.description = argumentText(value);
        } else if (arg == "--row") {
            if (o.rows.size() == 13)
                return usageError(err, kUsage, "at most 13 --row options");
            o.rows.push_back(argumentText(value));
        } else {
            return usageError(err, kUsage, "unknown option " + arg);
        }
    }
    const int destinations = (o.output ? 1 : 0) + (o.addTo ? 1 : 0) + (o.newFile ? 1 : 0);
    if (destinations > 1)
        return usageError(err, kUsage, "--output, --add-to and --new exclude each other");
    if (o.force && !o.newFile)
        return usageError(err, kUsage, "--force goes with --new");
    return std::nullopt;
}

void stripAll(Options& o, std::string& source)
{
    for (std::string* text : { &source, &o.script, &o.title, &o.author, &o.look, &o.number, &o.category,
                               &o.subsection, &o.description })
        *text = stripDiacritics(*text);
    if (o.more1)
        *o.more1 = stripDiacritics(*o.more1);
    for (std::string& row : o.rows)
        row = stripDiacritics(row);
}

} // namespace

namespace {

int runScriptCommand(bool book, const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err)
{
    Options o;
    o.book = book;
    if (auto status = parseOptions(args, o, out, err))
        return *status;

    // A book works in one buffer of its own from reading to writing; a scroll is small.
    std::string bytes;
    SourceBuffer bookSource;
    auto readInput = [&](std::FILE* file) { return o.book ? bookSource.read(file) : readAll(file, bytes); };
    if (o.file && *o.file != "-") {
        std::FILE* file = std::fopen(o.file->c_str(), "rb");
        if (!file) {
            std::fprintf(err, "quillmark-cli: cannot read %s: %s\n", o.file->c_str(), std::strerror(errno));
            return kExitFileError;
        }
        const bool ok = readInput(file);
        std::fclose(file);
        if (!ok) {
            std::fprintf(err, "quillmark-cli: cannot read %s\n", o.file->c_str());
            return kExitFileError;
        }
    } else if (!readInput(in)) {
        std::fputs("quillmark-cli: cannot read standard input\n", err);
        return kExitFileError;
    }

    std::string source;
    if (o.book && !decodeBookSource(bookSource, o.inputEncoding, o.ascii)) {
        std::fputs("quillmark-cli: not enough memory for the text\n", err);
        return kExitFileError;
    }
    if (!o.book)
        source = decodeSource(std::move(bytes), o.inputEncoding);
    if (o.ascii)
        stripAll(o, source);

    // The script is produced by `produce`, which hands it to a sink piece by piece: a book goes
    // straight to its destination while it is paginated, without holding the whole script.
    std::function<void(const ScriptSink&)> produce;
    ItemFields item;
    ScrollFields scroll;
    if (o.book) {
        if (settingsNotSet(o.lines, o.width)) {
            std::fputs("nejsou nastaveny hodnoty pro formatovani\n", err);
            return kExitRefused;
        }
        if (textTooShort(bookSource.view())) {
            std::fputs("Neni vlozen zadny text k formatovani\n", err);
            return kExitRefused;
        }
        item.itemdefLine = itemdefLineFor(o.script);
        item.idLine = "ID=" + o.look;
        item.category = o.category;
        item.subsection = o.subsection;
        item.description = o.description;
        item.more1 = o.more1.value_or(o.script);
        item.userDclick = o.dclick;
        item.rowLines = o.rows;
        const std::uint64_t crs = wrapTextInPlace(bookSource.bytes(), o.width, TextWidthMeasurer());
        produce = [&, crs](const ScriptSink& sink) {
            strankovani(bookSource.view(), PageSettings { o.lines, o.script, o.title, o.author }, zahlavi(item),
                        nullptr, LineEnds::CrLf, sink, crs);
        };
    } else {
        if (textTooShort(source)) {
            std::fputs("Neni vlozen zadny text k formatovani !!\n", err);
            return kExitRefused;
        }
        scroll.number = o.number;
        scroll.text = std::move(source);
        scroll.category = o.category;
        scroll.subsection = o.subsection;
        scroll.description = o.description;
        scroll.rowLines = o.rows;
        produce = [&](const ScriptSink& sink) { sink(NormalizeLineBreaks(scrollScript(scroll))); };
    }

    if (o.addTo || o.newFile) {
        std::string script;
        produce([&](std::string_view piece) { script.append(piece); });
        const Result result = o.addTo ? addScriptToFile(pathArgument(*o.addTo), script)
                                      : writeNewScriptFile(pathArgument(*o.newFile), script, o.force);
        if (!result) {
            writeMessage(err, result.message);
            return kExitFileError;
        }
        return kExitOk;
    }

    std::FILE* target = out;
    if (o.output) {
        target = std::fopen(o.output->c_str(), "wb");
        if (!target) {
            std::fprintf(err, "quillmark-cli: cannot write %s: %s\n", o.output->c_str(), std::strerror(errno));
            return kExitFileError;
        }
    }
    bool written = true;
    produce([&](std::string_view piece) {
        if (o.outputUtf8) {
            const std::string utf8 = cp1250ToUtf8(piece);
            written = written && std::fwrite(utf8.data(), 1, utf8.size(), target) == utf8.size();
        } else {
            written = written && std::fwrite(piece.data(), 1, piece.size(), target) == piece.size();
        }
    });
    const bool closed = o.output ? std::fclose(target) == 0 : std::fflush(target) == 0;
    if (!written || !closed) {
        std::fprintf(err, "quillmark-cli: cannot write %s\n", o.output ? o.output->c_str() : "standard output");
        return kExitFileError;
    }
    return kExitOk;
}

} // namespace

int runBook(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err)
{
    return runScriptCommand(true, args, in, out, err);
}

int runScroll(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err)
{
    return runScriptCommand(false, args, in, out, err);
}

} // namespace qm::cli
