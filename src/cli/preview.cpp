#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/common.h"
#include "cli/picture.h"
#include "server/book_pages.h"
#include "server/server_reader.h"
#include "text/encoding.h"
#include "store/file_system.h"
#include "store/number.h"
#include "store/script_texts.h"

// `preview`: a book or scroll of a script file as the server will send it, page by page.

namespace qm::cli {

namespace {

constexpr char kUsage[] = R"(Usage: quillmark-cli preview FILE.scp NAME [options]
Shows the book or scroll NAME (any case) of a script file the way the game server will send
it to the player, in UTF-8: a line "Strana N/M" before each page of a book, then the page's
lines; a scroll is one sheet, its lines alone. A page the server ends early at a line that
begins with "[" shows only what the player gets; a note on standard error says what is lost.

Options:
  --page N              only page N (with --png: the spread that shows it)
  --png OUT.png         also draw the open book (or the scroll) into a picture, as the window
                        shows it; no display is needed
  --width N             mark lines wider than N pixels in the picture (the wrap's line width)
  --target T            the client that reads the texts: sphere-055 (books and scrolls in
                        Windows-1250) or sphere-x (books in UTF-8, scrolls in Windows-1252).
                        Without it: sphere-x when the books' text is UTF-8 with letters
                        beyond ASCII, or, with none such, when an item opens with ON=@DClick;
                        else sphere-055. ("--encoding windows-1250|utf-8", its older
                        spelling, names sphere-055 or sphere-x.)

A file the server skips whole (a NUL byte, a line over 4,096 bytes, over 5,000,000 bytes) shows
nothing.

Exit status: 0 done, 1 a file could not be read or written, 2 bad options or no book or
scroll NAME in the file, 3 the server skips the file.
)";

struct Options {
    std::string file;
    std::string name;
    std::optional<std::size_t> page;
    std::optional<std::string> png;
    std::int32_t width = 0;
    std::optional<Target> target;
};

std::optional<int> parseOptions(const std::vector<std::string>& args, Options& o, std::FILE* out, std::FILE* err)
{
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, out);
            return kExitOk;
        }
        if (arg.size() < 2 || arg[0] != '-') {
            positional.push_back(arg);
            continue;
        }
        if (arg != "--page" && arg != "--png" && arg != "--width" && arg != "--target" && arg != "--encoding")
            return usageError(err, kUsage, "unknown option " + arg);
        if (i + 1 >= args.size())
            return usageError(err, kUsage, arg + " needs a value");
        const std::string& value = args[++i];
        if (arg == "--png") {
            o.png = value;
        } else if (arg == "--target") {
            o.target = targetFromName(value);
            if (!o.target)
                return usageError(err, kUsage, "unknown target \"" + value + "\"");
        } else if (arg == "--encoding") {
            if (value != "windows-1250" && value != "utf-8")
                return usageError(err, kUsage, "unknown encoding \"" + value + "\"");
            o.target = value == "utf-8" ? Target::SphereX : Target::Sphere055;
        } else {
            const auto number = parseInt32(value);
            if (!number || *number < (arg == "--page" ? 1 : 0))
                return usageError(err, kUsage, arg + ": \"" + value + "\" is not a page number or width");
            if (arg == "--page")
                o.page = static_cast<std::size_t>(*number);
            else
                o.width = *number;
        }
    }
    if (positional.size() != 2)
        return usageError(err, kUsage, "name a script file and a book or scroll in it");
    o.file = positional[0];
    o.name = positional[1];
    return std::nullopt;
}

bool writeLine(std::FILE* out, std::string_view line)
{
    return std::fwrite(line.data(), 1, line.size(), out) == line.size() && std::fputc('\n', out) != EOF;
}

} // namespace

int runPreview(const std::vector<std::string>& args, std::FILE*, std::FILE* out, std::FILE* err)
{
    Options o;
    if (auto status = parseOptions(args, o, out, err))
        return *status;

    // A regular file only: a pipe would hang the run and a device (/dev/zero) never end.
    std::string script;
    if (const files::Outcome read = files::readRegularFile(o.file, script); !read) {
        writeMessage(err, "quillmark-cli: " + read.message);
        return kExitFileError;
    }
    if (const std::string skipped = fileSkipReason(script); !skipped.empty()) {
        writeMessage(err, "quillmark-cli: " + files::displayPath(o.file) + ": " + skipped);
        return kExitFindings;
    }

    // Script bytes to the UTF-8 printed here and to the letters drawn, as the client decodes them.
    const Target client = o.target.value_or(scriptTargetOf(script));
    TextEncoding encoding = bookEncoding(client);
    const auto toUtf8 = [&](std::string_view bytes) { return shownText(bytes, encoding); };
    PictureRequest picture;
    picture.lineWidth = o.width;
    picture.path = o.png.value_or(std::string());
    PreviewOptions options;
    options.lineWidth = o.width;
    options.measuring = measuringFor(encoding);

    bool written = true;
    const std::optional<BookPages> book = bookPagesOf(script, typedNameIn(o.name, encoding), options);
    if (!book) {
        encoding = scrollEncoding(client);
        options.measuring = measuringFor(encoding);
    }
    const std::optional<ScrollSheet> sheet
        = book ? std::nullopt : scrollSheetOf(script, typedNameIn(o.name, encoding), options);
    picture.encoding = encoding;
    if (book) {
        if (o.page && *o.page > book->pageCount())
            return usageError(err, kUsage,
                              "the book has " + std::to_string(book->pageCount()) + " pages, no page "
                                  + std::to_string(*o.page));
        const std::size_t last = o.page.value_or(book->pageCount());
        for (std::size_t number = o.page.value_or(1); number <= last; ++number) {
            const PreviewPage& page = *book->page(number);
            written = written && writeLine(out, pageHeading(number, book->pageCount()));
            for (const PreviewLine& line : page.lines)
                written = written && writeLine(out, toUtf8(line.bytes));
            if (page.cut)
                writeMessage(err,
                             "Strana " + std::to_string(number) + ": řádek " + std::to_string(page.cut->scriptLine)
                                 + " „" + toUtf8(page.cut->bytes) + "“ stránku ukončí; hráč nedostane "
                                 + std::to_string(page.cut->lostLines) + " ř. od něj dál.");
        }
        picture.book = &*book;
        picture.spread = o.page ? BookPages::spreadOfPage(*o.page) : 0;
    } else if (sheet) {
        if (o.page)
            return usageError(err, kUsage, "--page goes with a book; a scroll is one sheet");
        for (const PreviewLine& line : sheet->lines)
            written = written && writeLine(out, toUtf8(line.bytes));
        picture.sheet = &*sheet;
    } else {
        std::string message
            = "quillmark-cli: " + files::displayPath(o.file) + ": kniha ani svitek „" + o.name + "“ v souboru není";
        const std::vector<std::string> names = previewNamesOf(script);
        encoding = bookEncoding(client);
        for (std::size_t i = 0; i < names.size(); ++i)
            message += (i ? ", " : "; jsou tu: ") + toUtf8(names[i]);
        writeMessage(err, std::string_view(message));
        return kExitRefused;
    }
    if (!written || std::fflush(out) != 0) {
        std::fputs("quillmark-cli: cannot write standard output\n", err);
        return kExitFileError;
    }
    if (!o.png)
        return kExitOk;
    std::string problem;
    if (const PictureDrawer draw = pictureDrawer(problem))
        problem = draw(picture);
    if (problem.empty())
        return kExitOk;
    writeMessage(err, "quillmark-cli: " + problem);
    return kExitFileError;
}

} // namespace qm::cli
