/*
 * Turns the arguments of `preview` into one printed book or scroll and, on request, a picture of
 * it. parseOptions fills an Options from the kOptions table; runPreview then loads the script,
 * searches it once and takes one of three branches: book, scroll, or a refusal that suggests
 * names. A book has two ways out, page by page from the script or relaid as a whole in the
 * client's font. The branches leave their result in a PictureRequest, which is drawn only after
 * the text has been written.
 */
#include <algorithm>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/common.h"
#include "cli/options.h"
#include "cli/picture.h"
#include "compile/script_texts.h"
#include "server/book_pages.h"
#include "server/client_check.h"
#include "server/server_reader.h"
#include "store/file_system.h"
#include "store/number.h"
#include "text/encoding.h"
#include "text/messages.h"

// `preview`: a book or scroll of a script file as the server will send it, page by page.

namespace qm::cli {

namespace {

// Filled by the option handlers and read by runPreview. An empty optional means the option was not
// given: no target, for example, lets scriptTargetOf choose from the script.
struct Options {
    std::vector<std::string> operands;
    std::string file;
    std::string name;
    std::optional<std::size_t> page;
    std::optional<std::string> png;
    std::int32_t width = 0;
    std::optional<Target> target;
    bool clientLayout = false;
    std::optional<std::string> clientFonts;
};

constexpr HelpText kOptionsGroup(Msg::HelpGroupOptions);

// The parser and previewOptionNames both read this table, so a new row reaches both. A handler
// that returns a comma expression stores the value first and then yields an empty Problem.
const Option<Options> kOptions[] = {
    { "--page", "N", false, Msg::HelpPreviewPage,
      [](Options& o, std::string_view name, const std::string& v) -> Problem {
          std::int32_t page = 0;
          Problem problem = wholeNumberAtLeast(name, v, 1, page);
          if (problem.empty())
              o.page = static_cast<std::size_t>(page);
          return problem;
      },
      kOptionsGroup },
    { "--png", "OUT.png", false, Msg::HelpPreviewPng,
      [](Options& o, std::string_view, const std::string& v) -> Problem { return o.png = v, Problem(); },
      kOptionsGroup },
    { "--width", "N", false, Msg::HelpPreviewWidth,
      [](Options& o, std::string_view name, const std::string& v) { return wholeNumberAtLeast(name, v, 0, o.width); },
      kOptionsGroup },
    targetOption<Options, &Options::target>(Msg::HelpPreviewTarget, kOptionsGroup),
    { "--client-layout", "", false, Msg::HelpPreviewClientLayout,
      [](Options& o, std::string_view, const std::string&) -> Problem { return o.clientLayout = true, Problem(); },
      kOptionsGroup },
    { "--client-fonts", "DIR", false, Msg::HelpPreviewClientFonts,
      [](Options& o, std::string_view, const std::string& v) -> Problem { return o.clientFonts = v, Problem(); },
      kOptionsGroup },
    // The older spelling of --target, which its help mentions.
    { "--encoding",
      "E",
      false,
      {},
      [](Options& o, std::string_view, const std::string& v) -> Problem {
          if (v != "windows-1250" && v != "utf-8")
              return message(Msg::UsageUnknownEncoding, { v });
          o.target = v == "utf-8" ? Target::SphereX : Target::Sphere055;
          return {};
      },
      kOptionsGroup },
};

// Operands are only collected here, however many there are; parseOptions checks their count after
// parsing.
const CommandSyntax<Options> kSyntax {
    Msg::HelpPreviewHead,
    kOptions,
    Msg::HelpPreviewTail,
    24,
    [](Options& o, const std::string& arg) -> Problem { return o.operands.push_back(arg), Problem(); },
};

// A returned status ends the run; nullopt lets it go on. The order of the operands matters: the
// file comes first, then the name.
std::optional<int> parseOptions(const std::vector<std::string>& args, Options& o, std::FILE* out, std::FILE* err)
{
    if (auto status = parseArguments(kSyntax, args, o, out, err))
        return status;
    if (o.operands.size() != 2)
        return usageError(err, usageText(kSyntax), message(Msg::UsageNameScriptAndNameIn));
    o.file = o.operands[0];
    o.name = o.operands[1];
    return std::nullopt;
}

// Both the bytes and the newline must go out for true. For an empty line fwrite returns 0, equal
// to the size, so the newline is still written.
bool writeLine(std::FILE* out, std::string_view line)
{
    return std::fwrite(line.data(), 1, line.size(), out) == line.size() && std::fputc('\n', out) != EOF;
}

} // namespace

std::vector<OptionName> previewOptionNames()
{
    return optionNames<Options>(kOptions);
}

int runPreview(const std::vector<std::string>& args, std::FILE*, std::FILE* out, std::FILE* err)
{
    Options o;
    if (auto status = parseOptions(args, o, out, err))
        return *status;

    // A regular file only: a pipe would hang the run and a device (/dev/zero) never end.
    std::string script;
    if (const files::Outcome read = files::readRegularFile(files::pathFromUtf8(o.file), script); !read) {
        writeMessage(err, "quillmark-cli: " + read.message);
        return kExitFileError;
    }
    if (const std::string skipped = fileSkipReason(script); !skipped.empty()) {
        writeMessage(err, "quillmark-cli: " + printableBytes(o.file) + ": " + skipped);
        return kExitFindings;
    }

    // A picture that cannot be drawn or written is refused before the pages are printed, not after.
    PictureDrawer draw = nullptr;
    if (o.png) {
        std::string problem;
        draw = pictureDrawer(problem);
        // A missing drawer has already filled `problem`; testing `draw` first keeps that reason
        // when the path cannot be written either.
        if (const files::Outcome writable = files::checkReplaceable(files::pathFromUtf8(*o.png)); draw && !writable)
            problem = writable.message;
        if (!problem.empty()) {
            writeMessage(err, "quillmark-cli: " + problem);
            return kExitFileError;
        }
    }

    // Script bytes to the UTF-8 printed here and to the letters drawn, as the client decodes them.
    const Target client = o.target.value_or(scriptTargetOf(script));
    // The lambda below refers to this variable rather than to a copy, so the later assignments to
    // it also change how lines are decoded.
    TextEncoding encoding = bookEncoding(client);
    const auto toUtf8 = [&](std::string_view bytes) { return shownText(bytes, encoding); };
    PictureRequest picture;
    picture.lineWidth = o.width;
    picture.path = o.png.value_or(std::string());
    PreviewOptions options;
    options.lineWidth = o.width;
    options.measuring = measuringFor(encoding);

    // Pages and the sheet are printed a line at a time as they are read, so a large book needs no copy
    // of its lines; the picture reads only the spread it shows.
    bool written = true;
    const auto print = [&](const PreviewLine& line) { written = written && writeLine(out, toUtf8(line.bytes)); };
    std::optional<BookPages> spread;
    std::optional<ScrollSheet> sheet;
    // One reading finds the book or the scroll; the pages, the sheet and the picture are read from
    // where it found them.
    const PreviewSource found
        = findPreviewSource(script, typedNameIn(o.name, encoding), typedNameIn(o.name, scrollEncoding(client)));
    // These refer into `found`, which must stay alive and unchanged while they are used.
    const std::optional<ServerBook>& book = found.book;
    const std::optional<SectionPlace>& scroll = found.scroll;
    // Without a book the text can only be a scroll's, so decoding and measuring both move to the
    // scroll's encoding before its lines are read.
    if (!book) {
        encoding = scrollEncoding(client);
        options.measuring = measuringFor(encoding);
    }
    if (book) {
        // In a book of 4 pages, --page 5 is refused and the message gets 4 and 5. Parsing has
        // already refused numbers below 1.
        if (o.page && *o.page > book->pageCount())
            return usageError(
                err, usageText(kSyntax),
                message(Msg::UsageNoSuchPage, { std::to_string(book->pageCount()), std::to_string(*o.page) }));
        const std::size_t last = o.page.value_or(book->pageCount());
        if (client == Target::SphereX || o.clientLayout) {
            // The client lays the whole book out at once: every page is read, then shown as it shows it.
            std::shared_ptr<const ClientFont> font;
            if (!clientFontOf(o.clientFonts, font, err))
                return kExitFileError;
            const BookPages shown = clientPagesOf(bookPagesFrom(script, *book, options), *font);
            picture.clientFont = font;
            for (std::size_t number = o.page.value_or(1); number <= last; ++number) {
                // May be null, which both uses below test: such a page gets its heading, without a
                // star or lines.
                const PreviewPage* page = shown.page(number);
                written = written
                    && writeLine(out, pageHeading(number, book->pageCount()) + (page && page->relaid ? " *" : ""));
                for (const PreviewLine& line : page ? page->lines : std::vector<PreviewLine> {})
                    written = written && writeLine(out, line.bytes);
            }
            picture.spread = o.page ? BookPages::spreadOfPage(*o.page) : 0;
            picture.clientLayout = true;
            if (o.png)
                spread = shown;
            // Points into `spread`, which is declared outside the branches so that it lasts until
            // the drawing. Without --png it is empty and the pointer null.
            picture.book = spread ? &*spread : nullptr;
            encoding = TextEncoding::Utf8;
        }
        // Does not run after the client's layout, since picture.clientLayout is then true and the
        // pages have been printed above.
        for (std::size_t number = o.page.value_or(1); !picture.clientLayout && number <= last; ++number) {
            written = written && writeLine(out, pageHeading(number, book->pageCount()));
            const ServerPage* page = book->page(number);
            const std::optional<PageCut> cut
                = page ? forEachPreviewLine(script, page->section(), options, print) : std::nullopt;
            // The note goes to `err`, so `out` holds nothing but the preview. Its bytes are
            // decoded with the book's encoding, still in force here.
            if (cut)
                writeMessage(err,
                             message(Msg::CliPreviewPageCut,
                                     { std::to_string(number), std::to_string(cut->scriptLine), toUtf8(cut->bytes),
                                       std::to_string(cut->lostLines) }));
        }
        if (!picture.clientLayout) {
            picture.spread = o.page ? BookPages::spreadOfPage(*o.page) : 0;
            if (o.png)
                spread = bookPagesFrom(script, *book, options, picture.spread);
            picture.book = spread ? &*spread : nullptr;
        }
    } else if (scroll) {
        // A scroll is one sheet, so a page number is refused before any of it is printed.
        if (o.page)
            return usageError(err, usageText(kSyntax), message(Msg::UsagePageWithBook));
        forEachPreviewLine(script, *scroll, sheetOptions(options), print);
        if (o.png)
            sheet = scrollSheetAt(script, *scroll, options);
        picture.sheet = sheet ? &*sheet : nullptr;
    } else {
        std::string refusal
            = "quillmark-cli: " + message(Msg::CliPreviewNoSuchName, { printableBytes(o.file), o.name });
        // Some names to choose from, not all of a file with thousands (`list` gives them all).
        constexpr std::size_t kNamesShown = 20;
        // The extra name is never shown; it only tells whether to add the ellipsis. A file with 20
        // names lists them all without one.
        const std::vector<std::string> names = previewNamesOf(script, kNamesShown + 1);
        encoding = bookEncoding(client);
        for (std::size_t i = 0; i < std::min(names.size(), kNamesShown); ++i)
            refusal += (i ? std::string(", ") : message(Msg::CliPreviewNamesHere)) + toUtf8(names[i]);
        if (names.size() > kNamesShown)
            refusal += ", …";
        writeMessage(err, std::string_view(refusal));
        return kExitRefused;
    }
    picture.encoding = encoding;
    // Buffered output may fail only when flushed, on a full disk for example. Returning here also
    // means that no picture is drawn after failed text.
    if (!written || std::fflush(out) != 0) {
        writeMessage(err, "quillmark-cli: " + message(Msg::CliCannotWriteOutput));
        return kExitFileError;
    }
    if (!o.png)
        return kExitOk;
    // `draw` was set at the start, as --png was given. It returns the reason for a failure, or an
    // empty string.
    const std::string problem = draw(picture);
    if (problem.empty())
        return kExitOk;
    writeMessage(err, "quillmark-cli: " + problem);
    return kExitFileError;
}

} // namespace qm::cli
