/*
 * Turns the arguments of a book or scroll command into a game script and sends it to standard
 * output, a replaced file, a new file or the top of an existing one. The arguments become a
 * ScriptOptions, which goes either to the batch run or to runScript. There the text is read,
 * brought to the target's encoding, checked for length and, for a book, wrapped; a `produce`
 * function then yields the script in pieces. The server check runs either on the whole script
 * before any output or on the pieces as they leave. What needs the store goes through the
 * ScriptFiles pointer, which may be null, so the runs that need it are turned back before it is
 * used.
 */
#include "cli/make_script.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <new>
#include <optional>
#include <span>
#include <string_view>

#include "cli/cli.h"
#include "cli/common.h"
#include "compile/book.h"
#include "compile/safe_forms.h"
#include "server/server_check.h"
#include "compile/target.h"
#include "text/text_width.h"
#include "compile/wrap.h"
#include "text/encoding.h"
#include "store/file_system.h"
#include "store/number.h"
#include "store/text_buffer.h"

namespace qm::cli {

namespace {

// Printed by --help and handed to usageError. The defaults in brackets and the limit of 13 rows
// are typed in by hand: they have to follow the initializers of ScriptOptions and the --row check
// below.
constexpr char kUsage[] = R"(Usage: quillmark-cli book [options] [FILE]
       quillmark-cli book --add-to SCRIPT [options] TEXT... | FOLDER
       quillmark-cli scroll [options] [FILE]
Turns prose into a script for the game: a book (word-wrapped pages, a header and an item
definition) or a scroll. FILE, or standard input when it is absent or "-", is the source text;
the line break that ends its last line ends that line and starts no other.

Input and output:
  --target T            sphere-055 (default): Sphere 0.55-1.00 and the clients of that time;
                        sphere-x: today's maintained server and client (books in UTF-8,
                        scrolls in Windows-1252, LF line ends, the "ON=@DClick" trigger)
  --input-encoding E    auto (default), utf-8 or windows-1250
  --output FILE         write the script to FILE instead of standard output
  --output-encoding E   windows-1250 (default) or utf-8; only with --target sphere-055
  --ascii               strip diacritics from every input text first
  --add-to FILE         add the script at the top of an existing script file; refused when
                        the file already defines one of its books, items or scrolls (the
                        server would keep using the old one)
                        With several texts, or a folder of *.txt, a book each: named by a
                        numbered --script (Kniha_{NNN}_kestrin) from the next number free in
                        FILE, titled by its first line (or its file name); one write for all,
                        nothing written when one is refused
  --replace             with --add-to: take the old definitions out in the same rewrite
  --keep-duplicates     with --add-to: add all the same, leaving the old ones in the file
  --new FILE            write a new script file ending with "[eof]"
  --force               with --new: replace an existing file
  --fix                 give lines the server would misread their safe form: a leading "["
                        and its "]" become round brackets, over-long lines are broken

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

The script is checked the way the server reads it; findings go to standard error as
DESTINATION:LINE: message. A fatal finding (the server would lose more than the line) stops
the command before anything is written, unless --fix made the script safe.

Exit status: 0 done, 1 a file could not be read or written, 2 bad options, a text the
program refuses, a fatal finding, or an add refused for old definitions.
Example:
  printf 'Once upon a time there was a quill.' | quillmark-cli book --title "Quill" --lines 8
)";

/// Parses the arguments; returns an exit status when the run ends here (help or a usage error).
std::optional<int> parseOptions(const std::vector<std::string>& args, ScriptOptions& o, std::FILE* out, std::FILE* err)
{

    // Tested before the option's value is looked at, so `scroll --width` is answered as a
    // misplaced book option even when its value is absent.
    const std::vector<std::string_view> bookOnly
        = { "--width", "--lines", "--script", "--title", "--author", "--look", "--more1", "--dclick" };
    // The index also moves inside the body: an option with a value takes the next argument
    // whatever it looks like, so `--title --fix` sets the title to "--fix" and does not turn
    // fixing on.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Ends the run where it stands: arguments after it are not examined, while a bad one
        // before it has already been reported.
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, out);
            return kExitOk;
        }
        // Anything without a leading dash is a source, and so are "-" and an empty argument. The
        // first goes to `file`, later ones to `moreFiles`; whether several are allowed is settled
        // after the loop, because --add-to may come behind them.
        if (arg.size() < 2 || arg[0] != '-' || arg == "-") {
            (o.file ? o.moreFiles.emplace_back(arg) : o.file.emplace(arg));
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
        if (arg == "--fix") {
            o.fix = true;
            continue;
        }
        if (arg == "--replace" || arg == "--keep-duplicates") {
            (arg == "--replace" ? o.replace : o.keepDuplicates) = true;
            continue;
        }
        // The options that take a value. An unknown option has to be refused here, before the next
        // argument is consumed as its value.
        static const std::vector<std::string_view> withValue
            = { "--target", "--input-encoding", "--output-encoding", "--output",     "--add-to",      "--new",
                "--width",  "--lines",          "--script",          "--title",      "--author",      "--look",
                "--more1",  "--number",         "--category",        "--subsection", "--description", "--row" };
        if (std::find(withValue.begin(), withValue.end(), arg) == withValue.end())
            return usageError(err, kUsage, "unknown option " + arg);
        if (i + 1 >= args.size())
            return usageError(err, kUsage, arg + " needs a value");
        const std::string& value = args[++i];
        // Values that end up on a script line: a break in one would start lines (or sections) of its own.
        static const std::vector<std::string_view> oneLine
            = { "--script", "--title",    "--author",     "--look",        "--more1",
                "--number", "--category", "--subsection", "--description", "--row" };
        // The list names the options whose values ScriptOptions::texts() returns; an option added
        // to one belongs in the other. Paths are left out, as they never become a script line. The
        // exit status is that of a refused text, not of a usage error.
        if (hasLineBreak(value) && std::find(oneLine.begin(), oneLine.end(), arg) != oneLine.end()) {
            writeMessage(err,
                         "quillmark-cli: hodnota volby " + arg
                             + " obsahuje konec řádku, ale ve skriptu musí zůstat na jednom řádku.");
            return kExitRefused;
        }
        // Returns nothing on success and the exit status on failure, leaving `target` as it was.
        // Only the form of the number is judged here; whether lines and width make sense is asked
        // by settingsNotSet in runScript.
        auto number = [&](std::int32_t& target) -> std::optional<int> {
            if (const auto parsed = parseInt32(value)) {
                target = *parsed;
                return std::nullopt;
            }
            return usageError(err, kUsage, arg + ": \"" + value + "\" is not a whole number");
        };
        if (arg == "--target") {
            const auto target = targetFromName(value);
            if (!target)
                return usageError(err, kUsage, "unknown target \"" + value + "\"");
            o.target = *target;
        } else if (arg == "--input-encoding") {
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
            // Kept apart from the encoding itself: an explicit "windows-1250" leaves outputUtf8 at
            // its default, yet must still be refused together with sphere-x.
            o.outputEncodingGiven = true;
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
            o.script = value;
        } else if (arg == "--title") {
            o.title = value;
            // Tells a title that was given from the default one, even when both read "Bezejmeny".
            o.titleGiven = true;
        } else if (arg == "--author") {
            o.author = value;
        } else if (arg == "--look") {
            o.look = value;
        } else if (arg == "--more1") {
            o.more1 = value;
        } else if (arg == "--number") {
            o.number = value;
        } else if (arg == "--category") {
            o.category = value;
        } else if (arg == "--subsection") {
            o.subsection = value;
        } else if (arg == "--description") {
            o.description = value;
        } else if (arg == "--row") {
            // Tested before the row is added: with 12 rows held the 13th is accepted, with 13 held
            // the next one is refused.
            if (o.rows.size() == 13)
                return usageError(err, kUsage, "at most 13 --row options");
            o.rows.push_back(value);
        } else {
            // Reached only if a name is put into `withValue` without a branch of its own here.
            return usageError(err, kUsage, "unknown option " + arg);
        }
    }
    // The rules between options wait until the loop is over, so the order of the arguments does
    // not matter.
    if (!o.moreFiles.empty() && !(o.book && o.addTo))
        return usageError(err, kUsage, "more than one source file (several go with book --add-to)");
    // Counts kinds of destination, not uses: --output given twice counts once and the later path
    // wins.
    const int destinations = (o.output ? 1 : 0) + (o.addTo ? 1 : 0) + (o.newFile ? 1 : 0);
    if (destinations > 1)
        return usageError(err, kUsage, "--output, --add-to and --new exclude each other");
    if (o.force && !o.newFile)
        return usageError(err, kUsage, "--force goes with --new");
    if ((o.replace || o.keepDuplicates) && !o.addTo)
        return usageError(err, kUsage, "--replace and --keep-duplicates go with --add-to");
    if (o.replace && o.keepDuplicates)
        return usageError(err, kUsage, "--replace and --keep-duplicates exclude each other");
    if (o.outputEncodingGiven && o.target == Target::SphereX)
        return usageError(err, kUsage,
                          "--output-encoding goes with --target sphere-055 (sphere-x fixes the encodings)");
    return std::nullopt;
}

} // namespace

// Gives pointers into this object so that a caller can re-encode the texts in place. They hold
// only while the object stays where it is, `rows` does not grow and `more1` is not reset.
std::vector<std::string*> ScriptOptions::texts()
{
    std::vector<std::string*> texts
        = { &script, &title, &author, &look, &number, &category, &subsection, &description };
    // An unset MORE1 is left out and stays unset; runScript later fills it with the script name,
    // which has been converted by then.
    if (more1)
        texts.push_back(&*more1);
    for (std::string& row : rows)
        texts.push_back(&row);
    return texts;
}

// Help and usage errors return before `files` is looked at, so they work without the store. The
// null test then comes before any input is consumed, which lets the caller repeat the run with
// `files` and the same `in`.
int runScriptCommand(bool book, const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err,
                     const ScriptFiles* files)
{
    ScriptOptions o;
    o.book = book;
    if (auto status = parseOptions(args, o, out, err))
        return *status;
    // The guard behind the unchecked uses of `files` further on: the sphere-x decoding, counting
    // and wrapping, replaceOutput, save and the batch. A new use of `files` needs its condition
    // added here or a test of its own, as the source file reading has.
    if (!files && (o.target == Target::SphereX || o.output || o.addTo || o.newFile))
        return kNeedsScriptFiles;
    std::error_code error;
    // The overload with an error code does not throw: a path that is missing or cannot be examined
    // counts as no folder and goes on to runScript, which reports it when reading fails.
    if (o.book && o.addTo && (!o.moreFiles.empty() || (o.file && std::filesystem::is_directory(*o.file, error))))
        return runBookBatch(o, out, err, *files);
    return runScript(std::move(o), in, out, err, files);
}

// Takes the options by value because their texts are re-encoded in place. With null `files` it
// relies on the test in runScriptCommand; a direct caller has to rule out the same cases.
int runScript(ScriptOptions o, std::FILE* in, std::FILE* out, std::FILE* err, const ScriptFiles* files)
{

    TextBuffer input;
    if (o.file && *o.file != "-") {
        // Read as it is named; only a file that cannot be read needs the store, to say why.
        if (!readRegularFileInto(*o.file, input)) {
            if (!files)
                return kNeedsScriptFiles;
            // Drops whatever the failed attempt left, so the second reading starts from an empty
            // buffer. Should that one succeed, the run goes on with its bytes.
            input.resize(0);
            if (!files->readSource(*o.file, input, err))
                return kExitFileError;
        }
    } else if (!readStandardInput(in, input, err)) {
        return kExitFileError;
    }

    // Options arrive in UTF-8. The default target works in Windows-1250 throughout; Sphere X keeps
    // a book in UTF-8 and puts a scroll into Windows-1252.
    const Target scriptTarget = o.target;
    const bool sphereX = scriptTarget == Target::SphereX;
    // A book of the default target is made in the buffer it was read into, without a copy; other
    // scripts (and --fix, which may lengthen the text) work on `source`.
    const bool inPlace = o.book && !sphereX && !o.fix;
    std::string source;
    // A text file's last line ends with a line break, which ends that line and starts no other: a
    // text `extract` wrote makes the same script again.
    const auto lastBreak = [](std::string_view text) { return text.ends_with("\r\n") ? std::size_t { 2 } : 0; };
    if (!sphereX) {
        if (!decodeSourceInPlace(input, o.inputEncoding))
            throw std::bad_alloc();
        // Takes off one break at most: "Ahoj\r\n" shrinks from 6 bytes to 4, while "Ahoj\r\n\r\n"
        // keeps its first break and so its empty last line. This has to precede the copy into
        // `source`.
        input.resize(input.size() - lastBreak(input.view()));
        if (o.ascii)
            stripDiacriticsInPlace(input.span());
        if (!inPlace)
            source.assign(input.view());
        // Has to come before the item or scroll fields are built, since those copy the option
        // texts and must match the encoding of the body.
        for (std::string* text : o.texts()) {
            *text = argumentText(*text);
            if (o.ascii)
                *text = stripDiacritics(*text);
        }
    } else {
        files->decodeUtf8Texts(o, input.view(), source);
        source.resize(source.size() - lastBreak(source));
    }
    // The text of a book, wherever it lives.
    const auto bookText = [&] { return inPlace ? input.span() : std::span<char>(source); };
    // Asked anew at each use instead of being kept: --fix may lengthen `source` and move its
    // storage, which would leave an older view dangling.
    const auto bookView = [&] { return inPlace ? input.view() : std::string_view(source); };
    const LineEnds lineEnds = scriptLineEnds(scriptTarget);
    CheckOptions checkOptions = checkOptionsFor(scriptTarget);
    // A long book with one fault on every page would bury the terminal; `check` keeps ten too.
    checkOptions.findingsPerRule = 10;

    // The script is produced by `produce`, which hands it to a sink piece by piece: a book goes
    // straight to its destination while it is paginated, without holding the whole script.
    std::function<void(const ScriptSink&)> produce;
    // The wrap counts the line breaks it leaves, which spares pagination a pass for the page count.
    std::optional<std::uint64_t> crs;
    ItemFields item;
    ScrollFields scroll;
    if (o.book) {
        if (settingsNotSet(o.lines, o.width)) {
            std::fputs("nejsou nastaveny hodnoty pro formatovani\n", err);
            return kExitRefused;
        }
        // UTF-8 needs a count of characters, not bytes: "éé" is four bytes but two characters, and
        // is refused.
        if (sphereX ? files->codePointCount(bookView()) < 3 : textTooShort(bookView())) {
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
        // The UTF-8 wrap reports no number of breaks, so `crs` stays empty for sphere-x.
        if (sphereX)
            files->wrapUtf8(source, o.width);
        else
            crs = wrapTextInPlace(bookText(), o.width, TextWidthMeasurer());
        // Captures by reference and runs later, so it sees the text after --fix and a `crs` that
        // was reset in between. It must not outlive this call.
        produce = [&](const ScriptSink& sink) {
            strankovani(bookView(),
                        pageSettingsFor(scriptTarget, PageSettings { o.lines, o.script, o.title, o.author }),
                        bookItemBlock(item, scriptTarget), nullptr, lineEnds, sink, crs);
        };
    } else {
        // A scroll is never made in place, so its text is in `source` for both targets.
        if (textTooShort(source)) {
            std::fputs("Neni vlozen zadny text k formatovani !!\n", err);
            return kExitRefused;
        }
        scroll.number = o.number;
        // `source` is given up here; from now on the scroll's text is read and fixed in
        // `scroll.text`.
        scroll.text = std::move(source);
        scroll.category = o.category;
        scroll.subsection = o.subsection;
        scroll.description = o.description;
        scroll.rowLines = o.rows;
        produce = [&](const ScriptSink& sink) { sink(withLineEnds(scrollScriptFor(scroll, scriptTarget), lineEnds)); };
    }

    // Every header in the script other than its own sections is a line of the text.
    checkOptions.own = o.book ? bookSections(PageSettings { o.lines, o.script, o.title, o.author },
                                             bookItemBlock(item, scriptTarget))
                              : scrollSections(scroll);
    // The server check. A fatal finding can only come from a line of the text, so a book whose text
    // lines are all safe is checked on its way out (warnings only); anything else is checked whole
    // before a byte is written.
    if (o.fix && makeTextSafe(o.book ? source : scroll.text, o.book ? "\r" : "\r\n", o.book && sphereX).any())
        crs.reset(); // the safe forms may have added line breaks
    // Taken only after --fix has had its turn, which may reallocate the string behind it.
    const std::string_view text = o.book ? bookView() : std::string_view(scroll.text);
    const std::string destination
        = o.addTo ? files::displayPath(*o.addTo) : o.newFile ? files::displayPath(*o.newFile)
        : o.output ? files::displayPath(*o.output) : "-";
    // Holds a value exactly when the script is checked whole. While it is empty, the output paths
    // below feed `checker` instead.
    std::optional<std::string> checkedScript;
    // Scrolls take this way every time, books only when a line of their text needs a safe form.
    if (!o.book || needsSafeForm(text)) {
        checkedScript.emplace();
        produce([&](std::string_view piece) { checkedScript->append(piece); });
        const std::vector<Finding> findings = checkScript(*checkedScript, checkOptions);
        reportFindings(err, destination, findings);
        // Lesser findings have been reported and the run continues. A fatal one refuses the script
        // even with --fix; the hint is then left out, as the option has already been used.
        if (hasFatal(findings)) {
            if (!o.fix)
                writeMessage(err, std::string_view("Nic nebylo zapsáno. Volba --fix dá řádkům bezpečnou podobu."));
            return kExitRefused;
        }
        // Hands out the very bytes that were checked, in one piece, and spares a second
        // pagination.
        produce = [&](const ScriptSink& sink) { sink(*checkedScript); };
    }
    ServerChecker checker(checkOptions);
    // Call it once, after the last piece: finish() closes the check. A script checked whole has
    // had its findings printed, so nothing is repeated here.
    const auto reportWarnings = [&] {
        if (!checkedScript)
            reportFindings(err, destination, checker.finish());
    };

    if (o.addTo || o.newFile) {
        std::string script;
        // Adding and creating need the script as one string, because save takes it whole.
        produce([&](std::string_view piece) {
            script.append(piece);
            if (!checkedScript)
                checker.feed(piece);
        });
        reportWarnings();
        // Comes after the check, which reads the script in its own encoding. Sphere-x text, a book
        // of which is already UTF-8, is not converted twice, since parseOptions refuses
        // --output-encoding with that target.
        if (o.outputUtf8)
            script = cp1250ToUtf8(script);
        return files->save(o, script, lineEnds, err);
    }

    // Feeds the check first, then converts and writes. Converting piece by piece is sound because
    // Windows-1250 has one byte per character, so the edge of a piece cannot split one. The result
    // is the writer's own: false once writing failed.
    auto encoded = [&](std::string_view piece, const ScriptFiles::PieceWriter& write) {
        if (!checkedScript)
            checker.feed(piece);
        return o.outputUtf8 ? write(cp1250ToUtf8(piece)) : write(piece);
    };
    if (o.output) {
        // Replaced whole, as --add-to and --new replace: a failure keeps the former file.
        const std::string failure = files->replaceOutput(*o.output, [&](const ScriptFiles::PieceWriter& write) {
            // The result of a single write is dropped here; a failure comes back as the text
            // replaceOutput returns.
            produce([&](std::string_view piece) { encoded(piece, write); });
        });
        reportWarnings();
        if (!failure.empty()) {
            writeMessage(err, "quillmark-cli: " + failure);
            return kExitFileError;
        }
        return kExitOk;
    }
    bool written = true;
    produce([&](std::string_view piece) {
        // Once a write has failed, `written` stays false and the remaining pieces are skipped,
        // though `produce` itself runs to its end.
        written = written && encoded(piece, [&](std::string_view bytes) {
                      return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
                  });
    });
    reportWarnings();
    // Output may still sit in the stream's buffer, so a full disk can show only at the flush;
    // without it a short script could be lost with exit status 0.
    if (!written || std::fflush(out) != 0) {
        std::fputs("quillmark-cli: cannot write standard output\n", err);
        return kExitFileError;
    }
    return kExitOk;
}

} // namespace qm::cli
