#include <QCoreApplication>
#include <QGuiApplication>
#include <QImageWriter>

#include <cerrno>
#include <cstring>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/common.h"
#include "compile/book_pages.h"
#include "paint/preview_painter.h"
#include "store/encoding.h"
#include "store/number.h"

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
  --encoding E          the script's text: windows-1250 (default) or utf-8

Exit status: 0 done, 1 a file could not be read or written, 2 bad options or no book or
scroll NAME in the file.
)";

    struct Options
    {
        std::string file;
        std::string name;
        std::optional<std::size_t> page;
        std::optional<std::string> png;
        std::int32_t width = 0;
        bool utf8 = false;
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
            if (arg != "--page" && arg != "--png" && arg != "--width" && arg != "--encoding")
                return usageError(err, kUsage, "unknown option " + arg);
            if (i + 1 >= args.size())
                return usageError(err, kUsage, arg + " needs a value");
            const std::string& value = args[++i];
            if (arg == "--png") {
                o.png = value;
            } else if (arg == "--encoding") {
                if (value != "windows-1250" && value != "utf-8")
                    return usageError(err, kUsage, "unknown encoding \"" + value + "\"");
                o.utf8 = value == "utf-8";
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

    /// Drawing text needs a GUI application; the command makes an offscreen one, which needs no
    /// display, and keeps it until the process ends.
    bool ensurePainting()
    {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return true;
        if (QCoreApplication::instance())
            return false;
        static int argc = 3;
        static char program[] = "quillmark-cli", option[] = "-platform", platform[] = "offscreen";
        static char* argv[] = { program, option, platform, nullptr };
        new QGuiApplication(argc, argv);
        return true;
    }

    bool writeLine(std::FILE* out, std::string_view line)
    {
        return std::fwrite(line.data(), 1, line.size(), out) == line.size() && std::fputc('\n', out) != EOF;
    }

    int writePicture(const QImage& image, const std::string& path, std::FILE* err)
    {
        QImageWriter writer(pathArgument(path), "png");
        if (!writer.write(image)) {
            writeMessage(err,
                "quillmark-cli: " + QString::fromStdString(path) + ": obrázek nelze zapsat (" + writer.errorString()
                    + ")");
            return kExitFileError;
        }
        return kExitOk;
    }

} // namespace

int runPreview(const std::vector<std::string>& args, std::FILE*, std::FILE* out, std::FILE* err)
{
    Options o;
    if (auto status = parseOptions(args, o, out, err))
        return *status;

    std::string script;
    std::FILE* file = std::fopen(o.file.c_str(), "rb");
    if (!file || !readAll(file, script)) {
        std::fprintf(err, "quillmark-cli: cannot read %s: %s\n", o.file.c_str(), std::strerror(errno));
        if (file)
            std::fclose(file);
        return kExitFileError;
    }
    std::fclose(file);

    // Script bytes to the UTF-8 printed here and to the letters drawn.
    const auto toUtf8 = [&](std::string_view bytes) { return o.utf8 ? std::string(bytes) : cp1250ToUtf8(bytes); };
    PreviewLook look;
    look.lineWidth = o.width;
    if (o.utf8)
        look.decode = [](std::string_view bytes) {
            return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
        };
    PreviewOptions options;
    options.lineWidth = o.width;
    const std::string name = o.utf8 ? o.name : argumentText(o.name);

    bool written = true;
    std::optional<QImage> picture;
    if (const std::optional<BookPages> book = bookPagesOf(script, name, options)) {
        if (o.page && *o.page > book->pageCount())
            return usageError(err, kUsage,
                "the book has " + std::to_string(book->pageCount()) + " pages, no page " + std::to_string(*o.page));
        for (const PreviewPage& page : book->pages) {
            if (o.page && page.number != *o.page)
                continue;
            written = written && writeLine(out, pageHeading(page.number, book->pageCount()));
            for (const PreviewLine& line : page.lines)
                written = written && writeLine(out, toUtf8(line.bytes));
            if (page.cut)
                writeMessage(err,
                    "Strana " + std::to_string(page.number) + ": řádek " + std::to_string(page.cut->scriptLine) + " „"
                        + toUtf8(page.cut->bytes) + "“ stránku ukončí; hráč nedostane "
                        + std::to_string(page.cut->lostLines) + " ř. od něj dál.");
        }
        if (o.png) {
            if (!ensurePainting()) {
                writeMessage(err, std::string_view("quillmark-cli: obrázek nelze kreslit"));
                return kExitFileError;
            }
            picture = spreadImage(*book, o.page ? BookPages::spreadOfPage(*o.page) : 0, look);
        }
    } else if (const std::optional<ScrollSheet> sheet = scrollSheetOf(script, name, options)) {
        if (o.page)
            return usageError(err, kUsage, "--page goes with a book; a scroll is one sheet");
        for (const PreviewLine& line : sheet->lines)
            written = written && writeLine(out, toUtf8(line.bytes));
        if (o.png) {
            if (!ensurePainting()) {
                writeMessage(err, std::string_view("quillmark-cli: obrázek nelze kreslit"));
                return kExitFileError;
            }
            picture = sheetImage(*sheet, kSpreadSize.width(), look);
        }
    } else {
        std::string message = "quillmark-cli: " + o.file + ": kniha ani svitek „" + o.name + "“ v souboru není";
        const std::vector<std::string> names = previewNamesOf(script);
        for (std::size_t i = 0; i < names.size(); ++i)
            message += (i ? ", " : "; jsou tu: ") + toUtf8(names[i]);
        writeMessage(err, std::string_view(message));
        return kExitRefused;
    }
    if (!written || std::fflush(out) != 0) {
        std::fputs("quillmark-cli: cannot write standard output\n", err);
        return kExitFileError;
    }
    return picture ? writePicture(*picture, *o.png, err) : kExitOk;
}

} // namespace qm::cli
