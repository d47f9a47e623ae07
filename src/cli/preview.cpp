/*
 * Runs `preview`: it reads one script file, finds a book or scroll by name, prints it in UTF-8
 * and, with --png, hands the same content to a picture drawer. The option table fills an Options,
 * from which runPreview sets up the reading and a PictureRequest. Arguments, script, picture path,
 * name and page are checked in that order, before a page is printed. One encoding variable follows
 * the kind of text found and serves both printing and drawing. The picture comes last, once the
 * text output has been flushed without error.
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

struct Options {
    std::vector<std::string> operands;
    std::string file;
    std::string name;
    // Counted from 1. Unset means the whole book; with a scroll, a set page ends the run in a
    // usage error.
    std::optional<std::size_t> page;
    std::optional<std::string> png;
    std::int32_t width = 0;
    std::optional<Target> target;
    bool clientLayout = false;
    std::optional<std::string> clientFonts;
};

constexpr Said kOptionsGroup("Options", "Volby");

// Each handler writes into Options and returns a Problem, empty when the value was accepted. Both
// --target and --encoding write o.target.
const Option<Options> kOptions[] = {
    { "--page", "N", false,
      Said("only page N (with --png: the spread that shows it)", "jen strana N (s --png: dvojstrana, na které je)"),
      [](Options& o, std::string_view name, const std::string& v) -> Problem {
          // Parsed into a local first, so a refused value such as 0 leaves o.page unset. The
          // minimum of 1 also means the cast to std::size_t never sees a negative number.
          std::int32_t page = 0;
          Problem problem = wholeNumberAtLeast(name, v, 1, page);
          if (problem.empty())
              o.page = static_cast<std::size_t>(page);
          return problem;
      },
      kOptionsGroup },
    { "--png", "OUT.png", false,
      Said("also draw the open book (or the scroll) into a picture, as the window\n"
           "shows it; no display is needed",
           "nakreslí otevřenou knihu (nebo svitek) i do obrázku, jak ji ukazuje\n"
           "okno; displej není potřeba"),
      [](Options& o, std::string_view, const std::string& v) -> Problem { return o.png = v, Problem(); },
      kOptionsGroup },
    { "--width", "N", false,
      Said("mark lines wider than N pixels in the picture (the wrap's line width)",
           "vyznačí v obrázku řádky širší než N pixelů (šířka řádku zalomení)"),
      [](Options& o, std::string_view name, const std::string& v) { return wholeNumberAtLeast(name, v, 0, o.width); },
      kOptionsGroup },
    { "--target", "T", false,
      Said("the client that reads the texts: sphere-055 (books and scrolls in\n"
           "Windows-1250) or sphere-x (books in UTF-8, scrolls in Windows-1252).\n"
           "Without it: sphere-x when the books' text is UTF-8 with letters\n"
           "beyond ASCII, or, with none such, when an item opens with ON=@DClick;\n"
           "else sphere-055. (\"--encoding windows-1250|utf-8\", its older\n"
           "spelling, names sphere-055 or sphere-x.)",
           "klient, který texty čte: sphere-055 (knihy i svitky ve Windows-1250)\n"
           "nebo sphere-x (knihy v UTF-8, svitky ve Windows-1252). Bez ní:\n"
           "sphere-x, když je text knih v UTF-8 s písmeny mimo ASCII, nebo, když\n"
           "takové nemá, když se předmět otevírá přes ON=@DClick; jinak sphere-055.\n"
           "(\"--encoding windows-1250|utf-8\", její starší podoba, znamená\n"
           "sphere-055 nebo sphere-x.)"),
      [](Options& o, std::string_view, const std::string& v) -> Problem {
          o.target = targetFromName(v);
          return o.target ? Problem() : message(Msg::UsageUnknownTarget, { v });
      },
      kOptionsGroup },
    { "--client-layout", "", false,
      Said("with sphere-055: show a book's pages as today's client lays them out\n"
           "(sphere-x always does)",
           "se sphere-055: ukáže strany knihy tak, jak je rozloží dnešní klient\n"
           "(sphere-x vždy)"),
      [](Options& o, std::string_view, const std::string&) -> Problem { return o.clientLayout = true, Problem(); },
      kOptionsGroup },
    { "--client-fonts", "DIR", false,
      Said("the player's game folder: lay pages out in its unifont1.mul (or\n"
           "unifont.mul), and draw them in its glyphs",
           "herní složka hráče: rozloží strany v jejím unifont1.mul (nebo\n"
           "unifont.mul) a nakreslí je jeho znaky"),
      [](Options& o, std::string_view, const std::string& v) -> Problem { return o.clientFonts = v, Problem(); },
      kOptionsGroup },
    // The older spelling of --target, which its help mentions.
    { "--encoding",
      "E",
      false,
      {},
      [](Options& o, std::string_view, const std::string& v) -> Problem {
          // Other spellings are refused here, so the choice below can take anything but utf-8 as
          // windows-1250.
          if (v != "windows-1250" && v != "utf-8")
              return message(Msg::UsageUnknownEncoding, { v });
          o.target = v == "utf-8" ? Target::SphereX : Target::Sphere055;
          return {};
      },
      kOptionsGroup },
};

const CommandSyntax<Options> kSyntax {
    Said(R"(Usage: quillmark-cli preview FILE.scp NAME [options]
Shows the book or scroll NAME (any case) of a script file the way the game server will send
it to the player, in UTF-8: a line "Strana N/M" before each page of a book, then the page's
lines; a scroll is one sheet, its lines alone. A page the server ends early at a line that
begins with "[" shows only what the player gets; a note on standard error says what is lost.
For today's server (sphere-x, or with --client-layout) a book's pages are the ones today's
client shows: it lays the lines out again in its own font, 8 to a page; a page it shows
otherwise than the script has it is marked "*" after its heading.
)",
         R"(Použití: quillmark-cli preview SOUBOR.scp JMÉNO [volby]
Ukáže knihu nebo svitek JMÉNO (jakkoli velkými písmeny) ze souboru skriptů tak, jak ho herní
server pošle hráči, v UTF-8: před každou stranou knihy řádek "Strana N/M", pak řádky strany;
svitek je jeden list, jen jeho řádky. Strana, kterou server ukončí dřív na řádku začínajícím
"[", ukáže jen to, co hráč dostane; poznámka na standardním chybovém výstupu řekne, co se ztratí.
Pro dnešní server (sphere-x, nebo s --client-layout) jsou strany knihy ty, které ukáže dnešní
klient: řádky znovu rozloží ve svém písmu, 8 na stranu; strana, kterou ukáže jinak, než ji má
skript, má za nadpisem "*".
)"),
    kOptions,
    Said(R"(
A file the server skips whole (a NUL byte, a line over 4,096 bytes, over 5,000,000 bytes) shows
nothing.

Exit status: 0 done, 1 a file could not be read or written, 2 bad options or no book or
scroll NAME in the file, 3 the server skips the file.
)",
         R"(
Soubor, který server celý vynechá (bajt NUL, řádek nad 4 096 bajtů, víc než 5 000 000
bajtů), neukáže nic.

Návratový kód: 0 hotovo, 1 soubor nešlo přečíst nebo zapsat, 2 chybné volby nebo v souboru
není kniha ani svitek JMÉNO, 3 server soubor vynechá.
)"),
    24,
    [](Options& o, const std::string& arg) -> Problem { return o.operands.push_back(arg), Problem(); },
};

// Returns an exit status when the run should end at once, or nullopt when it should go on with `o`
// filled. Exactly two operands are needed, the script file and then the name; one or three give a
// usage error.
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

// Returns false when the bytes or the newline fall short. An empty line works too: fwrite returns
// 0, which equals its size, and just the newline goes out. Since stdio buffers, true does not
// prove that the bytes arrived; runPreview learns that from fflush.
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
        // The path is checked even without a drawer, but `draw &&` keeps its message from
        // replacing the one pictureDrawer gave. When both fail, the user reads about the drawer.
        if (const files::Outcome writable = files::checkReplaceable(files::pathFromUtf8(*o.png)); draw && !writable)
            problem = writable.message;
        if (!problem.empty()) {
            writeMessage(err, "quillmark-cli: " + problem);
            return kExitFileError;
        }
    }

    // Script bytes to the UTF-8 printed here and to the letters drawn, as the client decodes them.
    const Target client = o.target.value_or(scriptTargetOf(script));
    // Starts as the book's encoding and changes below when no book is found or the client's layout
    // is used. toUtf8 holds it by reference, so a change takes effect from the next line
    // converted; a captured copy would decode scrolls as book text.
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
    // Once a write fails, `written` stays false and the && skips later writes, though reading goes
    // on. The failure is reported once, after the branches.
    const auto print = [&](const PreviewLine& line) { written = written && writeLine(out, toUtf8(line.bytes)); };
    std::optional<BookPages> spread;
    std::optional<ScrollSheet> sheet;
    // One reading finds the book or the scroll; the pages, the sheet and the picture are read from
    // where it found them.
    const PreviewSource found
        = findPreviewSource(script, typedNameIn(o.name, encoding), typedNameIn(o.name, scrollEncoding(client)));
    const std::optional<ServerBook>& book = found.book;
    const std::optional<SectionPlace>& scroll = found.scroll;
    // A scroll may be in another encoding than a book: with sphere-x, books are UTF-8 and scrolls
    // Windows-1252. Decoding and measuring must both switch before any line is read, but after the
    // search, which needs the book's encoding for its first name.
    if (!book) {
        encoding = scrollEncoding(client);
        options.measuring = measuringFor(encoding);
    }
    if (book) {
        if (o.page && *o.page > book->pageCount())
            return usageError(
                err, usageText(kSyntax),
                message(Msg::UsageNoSuchPage, { std::to_string(book->pageCount()), std::to_string(*o.page) }));
        // With --page 2 the loops below start and end at 2. Without it they run from 1 to the page
        // count, so a book of no pages prints nothing.
        const std::size_t last = o.page.value_or(book->pageCount());
        if (client == Target::SphereX || o.clientLayout) {
            // The client lays the whole book out at once: every page is read, then shown as it shows it.
            std::shared_ptr<const ClientFont> font;
            // clientFontOf gets `err`, so the run ends here without a message of its own.
            // --client-fonts is used in this branch alone and changes nothing when the book is
            // shown as the script has it.
            if (!clientFontOf(o.clientFonts, font, err))
                return kExitFileError;
            // No spread is passed, so the whole book is read even for a single --page. The lines
            // that come back are written without toUtf8, and `encoding` becomes Utf8 after the
            // loop so that the drawer reads them the same way.
            const BookPages shown = clientPagesOf(bookPagesFrom(script, *book, options), *font);
            picture.clientFont = font;
            for (std::size_t number = o.page.value_or(1); number <= last; ++number) {
                const PreviewPage* page = shown.page(number);
                written = written
                    && writeLine(out, pageHeading(number, book->pageCount()) + (page && page->relaid ? " *" : ""));
                for (const PreviewLine& line : page ? page->lines : std::vector<PreviewLine> {})
                    written = written && writeLine(out, line.bytes);
            }
            picture.spread = o.page ? BookPages::spreadOfPage(*o.page) : 0;
            picture.clientLayout = true;
            // `shown` ends with this block, while picture.book must stay valid until draw returns,
            // so the pages are copied out.
            if (o.png)
                spread = shown;
            picture.book = spread ? &*spread : nullptr;
            encoding = TextEncoding::Utf8;
        }
        for (std::size_t number = o.page.value_or(1); !picture.clientLayout && number <= last; ++number) {
            written = written && writeLine(out, pageHeading(number, book->pageCount()));
            const ServerPage* page = book->page(number);
            const std::optional<PageCut> cut
                = page ? forEachPreviewLine(script, page->section(), options, print) : std::nullopt;
            // Set when the page ends early, and reported with the page number, the script line and
            // the count of lost lines. The note goes to `err` and leaves the exit status as it is.
            if (cut)
                writeMessage(err,
                             message(Msg::CliPreviewPageCut,
                                     { std::to_string(number), std::to_string(cut->scriptLine), toUtf8(cut->bytes),
                                       std::to_string(cut->lostLines) }));
        }
        // picture.spread has to be set before bookPagesFrom is called, which takes it to read that
        // spread instead of the whole book.
        if (!picture.clientLayout) {
            picture.spread = o.page ? BookPages::spreadOfPage(*o.page) : 0;
            if (o.png)
                spread = bookPagesFrom(script, *book, options, picture.spread);
            picture.book = spread ? &*spread : nullptr;
        }
    } else if (scroll) {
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
        // One name more than is shown is asked for, to learn whether the list goes on. With 21
        // names, 20 are shown and an ellipsis follows; with exactly 20 there is none.
        const std::vector<std::string> names = previewNamesOf(script, kNamesShown + 1);
        // Finding no book switched `encoding` to the scroll's above. The names are decoded as book
        // text, so it is switched back before toUtf8 is used.
        encoding = bookEncoding(client);
        for (std::size_t i = 0; i < std::min(names.size(), kNamesShown); ++i)
            refusal += (i ? std::string(", ") : message(Msg::CliPreviewNamesHere)) + toUtf8(names[i]);
        if (names.size() > kNamesShown)
            refusal += ", …";
        writeMessage(err, std::string_view(refusal));
        return kExitRefused;
    }
    // Set only now because the branches change it: a book in the script's layout keeps the book's
    // encoding, a scroll has its own, and the client's layout leaves Utf8.
    picture.encoding = encoding;
    if (!written || std::fflush(out) != 0) {
        writeMessage(err, "quillmark-cli: " + message(Msg::CliCannotWriteOutput));
        return kExitFileError;
    }
    if (!o.png)
        return kExitOk;
    // An empty string means success. On failure the text is already out in full, yet the run still
    // ends with a file error.
    const std::string problem = draw(picture);
    if (problem.empty())
        return kExitOk;
    writeMessage(err, "quillmark-cli: " + problem);
    return kExitFileError;
}

} // namespace qm::cli
