/*
 * Finds one named book or scroll in a script file and writes its text to standard output. The file
 * is read whole and refused if the server would skip it; then the target, given or worked out from
 * the text, settles the encodings and the wrapping options. Books are searched first and scrolls
 * only if no book was found. Both searches hand their text in small parts to one callback, which
 * gathers them into pieces that are converted and written as they fill. Write errors are
 * remembered and reported at the end.
 */
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/common.h"
#include "cli/options.h"
#include "compile/load_book.h"
#include "compile/script_texts.h"
#include "server/script_sections.h"
#include "server/server_reader.h"
#include "store/file_system.h"
#include "store/number.h"
#include "text/encoding.h"
#include "text/messages.h"
#include "text/unicode_text.h"

// `extract`: the text of one book or scroll of a script file, as it would be formatted again.

namespace qm::cli {

namespace {

// Filled in by the option callbacks below. The optional members keep "not given" apart from a
// value, because their defaults depend on the file or on the target.
struct ExtractArgs {
    std::vector<std::string> operands;
    bool outputUtf8 = true;
    // Empty means that runExtract asks scriptTargetOf to judge by the script's text.
    std::optional<Target> target;
    // Empty is passed on as it is to bookTextOptionsFor, as the default width differs with the
    // target and the layout.
    std::optional<std::int32_t> width;
    bool clientLayout = false;
};

const Option<ExtractArgs> kOptions[] = {
    { "--width", "N", false,
      Said("the book's line width in pixels, as it was made (110; in pixels of\n"
           "today's client's font with sphere-x or --client-layout: 147)",
           "šířka řádku knihy v pixelech, s jakou vznikla (110; se sphere-x nebo\n"
           "--client-layout v pixelech písma dnešního klienta: 147)"),
      [](ExtractArgs& o, std::string_view name, const std::string& v) {
          // Parsed into a local, so a refused value leaves o.width as it was.
          std::int32_t width = 0;
          Problem problem = wholeNumberAtLeast(name, v, 1, width);
          if (problem.empty())
              o.width = width;
          return problem;
      } },
    { "--target", "T", false,
      Said("the client that reads the texts: sphere-055 (books and scrolls in\n"
           "Windows-1250, an empty line after each page section) or sphere-x\n"
           "(books in UTF-8, scrolls in Windows-1252). Without it: sphere-x when\n"
           "the books' text is UTF-8 with letters beyond ASCII, or, with none\n"
           "such, when an item opens with ON=@DClick; else sphere-055",
           "klient, který texty čte: sphere-055 (knihy i svitky ve Windows-1250,\n"
           "za každou sekcí stránky prázdný řádek) nebo sphere-x (knihy v UTF-8,\n"
           "svitky ve Windows-1252). Bez ní: sphere-x, když je text knih v UTF-8\n"
           "s písmeny mimo ASCII, nebo, když takové nemá, když se předmět otevírá\n"
           "přes ON=@DClick; jinak sphere-055"),
      [](ExtractArgs& o, std::string_view, const std::string& v) -> Problem {
          o.target = targetFromName(v);
          // An empty Problem means success; an unknown name gives a message that quotes the value.
          return o.target ? Problem() : message(Msg::UsageUnknownTarget, { v });
      } },
    { "--client-layout", "", false,
      Said("with sphere-055: the book was wrapped in today's client's font",
           "se sphere-055: kniha je zalomená v písmu dnešního klienta"),
      [](ExtractArgs& o, std::string_view, const std::string&) -> Problem {
          // The comma expression sets the flag first and then yields an empty Problem, that is,
          // success.
          return o.clientLayout = true, Problem();
      } },
    { "--output-encoding", "E", false,
      Said("utf-8 (default) or windows-1250 (letters it lacks by the best fit)",
           "utf-8 (výchozí) nebo windows-1250 (písmena, která nemá, co nejpodobněji)"),
      [](ExtractArgs& o, std::string_view, const std::string& v) -> Problem {
          // The spelling must match exactly: "UTF-8" is refused. Past this test one comparison is
          // enough to tell the two encodings apart.
          if (v != "utf-8" && v != "windows-1250")
              return message(Msg::UsageUnknownOutputEncoding, { v });
          o.outputUtf8 = v == "utf-8";
          return {};
      } },
};

// The last member takes each operand without counting them; runExtract checks that there are
// exactly two, FILE and then NAME.
const CommandSyntax<ExtractArgs> kSyntax {
    Said(R"(Usage: quillmark-cli extract [options] FILE NAME
Writes the text of the book or scroll NAME (any case; a book first when both have it) of a
script file to standard output, with CR LF line breaks, the last line ended by one too. A
line break of a book is the wrap's where the next line's first word would not have fitted
on the line at the book's width: it becomes a space again. Every other break is the
author's and stays, so short lines, indented lines and empty lines come back as written,
and formatting the text again with the book's settings gives the same script. A scroll's
lines come as they are.
)",
         R"(Použití: quillmark-cli extract [volby] SOUBOR JMÉNO
Vypíše text knihy nebo svitku JMÉNO (jakkoli velkými písmeny; když ho mají obě, nejdřív
knihu) ze souboru skriptů na standardní výstup, s konci řádků CR LF, i za posledním
řádkem. Konec řádku v knize pochází ze zalomení tam, kde by se první slovo dalšího řádku
na řádek v šířce knihy nevešlo: stane se z něj zase mezera. Každý jiný konec řádku je
autorův a zůstane, takže krátké, odsazené i prázdné řádky se vrátí, jak byly napsány,
a nové formátování textu s nastavením knihy dá týž skript. Řádky svitku zůstanou, jak jsou.
)"),
    kOptions,
    Said(R"(
The file is read as the server reads it (lines end at LF only); from a file the server skips whole
(a NUL byte, a line over 4,096 bytes, over 5,000,000 bytes) nothing is extracted.

Exit status: 0 done, 1 the file could not be read, 2 bad options or no book or scroll NAME,
3 the server skips the file.
)",
         R"(
Soubor se čte tak, jak ho čte server (řádky končí jen na LF); ze souboru, který server celý
vynechá (bajt NUL, řádek nad 4 096 bajtů, víc než 5 000 000 bajtů), se nevypíše nic.

Návratový kód: 0 hotovo, 1 soubor nešlo přečíst, 2 chybné volby nebo není kniha ani svitek
JMÉNO, 3 server soubor vynechá.
)"),
    24,
    [](ExtractArgs& o, const std::string& arg) -> Problem { return o.operands.push_back(arg), Problem(); },
};

} // namespace

std::vector<OptionName> extractOptionNames()
{
    return optionNames<ExtractArgs>(kOptions);
}

int runExtract(const std::vector<std::string>& args, std::FILE*, std::FILE* out, std::FILE* err)
{
    ExtractArgs o;
    // A status here means that the run is already over, so it is returned untouched; otherwise `o`
    // is filled in and work goes on.
    if (auto status = parseArguments(kSyntax, args, o, out, err))
        return *status;
    const std::vector<std::string>& operands = o.operands;
    const bool outputUtf8 = o.outputUtf8;
    const std::optional<Target> target = o.target;
    if (operands.size() != 2)
        return usageError(err, usageText(kSyntax), message(Msg::UsageNameScriptAndName));

    std::string text;
    if (const files::Outcome read = files::readRegularFile(files::pathFromUtf8(operands[0]), text); !read) {
        writeMessage(err, "quillmark-cli: " + read.message);
        return kExitFileError;
    }
    // Tested before any search, so that no text is given out from a file the server would not
    // load. An empty reason means the file is read.
    if (const std::string skipped = fileSkipReason(text); !skipped.empty()) {
        writeMessage(err, "quillmark-cli: " + printableBytes(operands[0]) + ": " + skipped);
        return kExitFindings;
    }
    const Target client = target.value_or(scriptTargetOf(text));
    // Not const on purpose: `flush` captures it by reference, and it changes to the scroll
    // encoding when no book is found. Text already gathered in `piece` would then be converted by
    // the wrong encoding, so a book search that returns false must have passed nothing to `write`.
    TextEncoding encoding = bookEncoding(client);
    // The text goes out as it is made, converted a piece at a time, so a large book needs no second
    // copy of itself. A piece ends before a line break or a space (ASCII) and so never inside a letter
    // or at a byte order mark.
    std::string piece;
    bool written = true;
    // After a failed write the && skips further fwrite calls, yet each piece is still cleared, so
    // memory stays bounded while the search runs to its end. A short count is treated as a failure
    // too.
    const auto flush = [&] {
        const std::string bytes
            = outputUtf8 ? shownText(piece, encoding) : convertText(piece, encoding, TextEncoding::Windows1250);
        written = written && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
        piece.clear();
    };
    const auto write = [&](std::string_view part) {
        // 65,536 bytes is a threshold, not a limit: a longer piece keeps growing until a part is
        // exactly a line break or a space. With 65,536 bytes gathered and " " arriving, those
        // bytes go out and the space opens the next piece; with 65,535 the space is just appended.
        if (piece.size() >= 1 << 16 && (part == "\r\n" || part == " "))
            flush();
        piece += part;
    };
    const BookTextOptions options = bookTextOptionsFor(client, o.width, o.clientLayout);
    // The typed name is brought into the encoding of the texts being searched, since the script is
    // held as raw bytes. For sphere-x a name with letters beyond ASCII has different bytes in
    // books and in scrolls, which is why it is converted again for the second search.
    bool found = writeBookText(text, typedNameIn(operands[1], encoding), options, write);
    if (!found) {
        // Must be set before the scroll search, because both the name conversion and a flush in
        // the middle of the text read it.
        encoding = scrollEncoding(client);
        found = writeScrollText(text, typedNameIn(operands[1], encoding), write);
    }
    // The name was neither a book nor a scroll. This counts as refused input (2), not as a file
    // error, for the file itself was read.
    if (!found) {
        writeMessage(
            err, "quillmark-cli: " + message(Msg::CliExtractNoSuchName, { printableBytes(operands[0]), operands[1] }));
        return kExitRefused;
    }
    // Ends the last line, which the searches leave open; an empty text therefore comes out as a
    // single CR LF. The flush after it is needed for whatever is still below the threshold, which
    // for a short text is all of it.
    write("\r\n");
    flush();
    // fwrite may only have filled the stream's buffer, so a full disk can first show up in fflush.
    // Earlier pieces may already have reached the output when this fails.
    if (!written || std::fflush(out) != 0) {
        writeMessage(err, "quillmark-cli: " + message(Msg::CliCannotWriteOutput));
        return kExitFileError;
    }
    return kExitOk;
}

} // namespace qm::cli
