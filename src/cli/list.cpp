/*
 * Prints the books and scrolls of a single script file as tab-separated lines in UTF-8. runList()
 * parses the options, reads the file whole, stops if the server would skip it, settles which
 * client the texts are meant for, and writes one line for each entry that forEachScriptEntry()
 * reports. The client must be settled before the walk, because it decides how the bytes of names
 * and titles are decoded.
 */
#include <filesystem>
#include <optional>
#include <string>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/common.h"
#include "cli/options.h"
#include "compile/script_texts.h"
#include "server/script_sections.h"
#include "server/server_reader.h"
#include "store/file_system.h"
#include "text/encoding.h"

// `list`: the books and scrolls of a script file, one a line.

namespace qm::cli {

namespace {

// Both stay empty until given. A missing file is a usage error, while a missing target means it is
// worked out from the script's text.
struct ListOptions {
    std::optional<std::string> file;
    std::optional<Target> target;
};

// Said() takes the English and the Czech wording of the same help. The text spells out how the
// client is chosen without --target, so a change to scriptTargetOf() has to be carried into both.
const Option<ListOptions> kOptions[] = {
    { "--target", "T", false,
      Said("the client that reads the texts: sphere-055 (books and scrolls in\n"
           "Windows-1250) or sphere-x (books in UTF-8, scrolls in Windows-1252).\n"
           "Without it: sphere-x when the books' text is UTF-8 with letters\n"
           "beyond ASCII, or, with none such, when an item opens with ON=@DClick;\n"
           "else sphere-055",
           "klient, který texty čte: sphere-055 (knihy i svitky ve Windows-1250)\n"
           "nebo sphere-x (knihy v UTF-8, svitky ve Windows-1252). Bez ní:\n"
           "sphere-x, když je text knih v UTF-8 s písmeny mimo ASCII, nebo, když\n"
           "takové nemá, když se předmět otevírá přes ON=@DClick; jinak sphere-055"),
      [](ListOptions& o, std::string_view, const std::string& v) -> Problem {
          // targetFromName() gives an empty optional for a name it does not know, which becomes
          // the usage message.
          o.target = targetFromName(v);
          return o.target ? Problem() : message(Msg::UsageUnknownTarget, { v });
      } },
};

// In these raw strings each line break is part of the output: the closing text opens with one,
// while the head starts right after the bracket. The output format and exit statuses described
// here must be kept in step with runList(), in both languages.
const CommandSyntax<ListOptions> kSyntax {
    Said(R"(Usage: quillmark-cli list [options] FILE
Lists the books and scrolls of a script file, one a line, the fields separated by tabs:
kind (book or scroll), name, pages (- for a scroll), title, author (empty for a scroll),
in UTF-8. A name the file defines twice is listed once, as the server uses it (the later
definition). Line ends are read as an add writes them (CR, LF and CR LF all end a line).
)",
         R"(Použití: quillmark-cli list [volby] SOUBOR
Vypíše knihy a svitky souboru skriptů, jednu na řádek, pole oddělená tabulátory: druh
(book nebo scroll), jméno, počet stran (- u svitku), název, autor (u svitku prázdný),
v UTF-8. Jméno, které soubor definuje dvakrát, se vypíše jednou, tak, jak ho server
použije (pozdější definice). Konce řádků se čtou tak, jak je zapisuje přidání (CR, LF
i CR LF ukončí řádek).
)"),
    kOptions,
    Said(R"(
The file is read as the server reads it (lines end at LF only); a file the server skips whole
(a NUL byte, a line over 4,096 bytes, over 5,000,000 bytes) lists nothing.

Exit status: 0 done, 1 the file could not be read, 2 bad options, 3 the server skips the file.
)",
         R"(
Soubor se čte tak, jak ho čte server (řádky končí jen na LF); ze souboru, který server celý
vynechá (bajt NUL, řádek nad 4 096 bajtů, víc než 5 000 000 bajtů), se nevypíše nic.

Návratový kód: 0 hotovo, 1 soubor nešlo přečíst, 2 chybné volby, 3 server soubor vynechá.
)"),
    24,
    [](ListOptions& o, const std::string& arg) -> Problem {
        if (o.file)
            return message(Msg::UsageNameOneScript);
        o.file = arg;
        return {};
    },
};

} // namespace

std::vector<OptionName> listOptionNames()
{
    return optionNames<ListOptions>(kOptions);
}

int runList(const std::vector<std::string>& args, std::FILE*, std::FILE* out, std::FILE* err)
{
    ListOptions o;
    if (auto status = parseArguments(kSyntax, args, o, out, err))
        return *status;
    if (!o.file)
        return usageError(err, usageText(kSyntax), message(Msg::UsageNameScript));
    const std::string& file = *o.file;
    const std::optional<Target> target = o.target;

    std::string text;
    if (const files::Outcome read = files::readRegularFile(files::pathFromUtf8(file), text); !read) {
        writeMessage(err, "quillmark-cli: " + read.message);
        return kExitFileError;
    }
    // A file the server skips as a whole gives no lines at all, just the reason on `err`. It has a
    // status of its own, so a caller can tell it from a file that could not be read.
    if (const std::string skipped = fileSkipReason(text); !skipped.empty()) {
        writeMessage(err, "quillmark-cli: " + printableBytes(file) + ": " + skipped);
        return kExitFindings;
    }
    // An explicit --target wins. scriptTargetOf() runs in either case, since the argument of
    // value_or is evaluated first, but its answer counts only without the option.
    const Target client = target.value_or(scriptTargetOf(text));
    const TextEncoding bookBytes = bookEncoding(client);
    // A line at a time, as each entry is found: a file of many books needs no copy of its listing.
    bool written = true;
    // Set by the callback below, which captures both flags by reference: `written` remembers
    // whether every write so far went through, `any` whether there was an entry at all.
    bool any = false;
    std::string line;
    forEachScriptEntry(text, [&](const ScriptEntry& entry) {
        any = true;
        const bool book = entry.kind == ScriptEntry::Kind::Book;
        // Assigned and not appended, so each entry starts afresh while the string's buffer can be
        // reused.
        line = book ? "book\t" : "scroll\t";
        // A field never holds a control byte: a tab would shift the columns, an escape steer the terminal.
        line += printableBytes(shownText(entry.name, book ? bookBytes : scrollEncoding(client))) + '\t';
        // Scrolls get "-" so that every line has the same number of columns.
        line += (book ? std::to_string(entry.pages) : std::string("-")) + '\t';
        line += printableBytes(shownText(entry.title, bookBytes)) + '\t'
            + printableBytes(shownText(entry.author, bookBytes)) + '\n';
        // Once a write has failed, the && keeps later entries from being written, so no line
        // follows a gap. The walk itself runs on, and the failure is reported after it.
        written = written && std::fwrite(line.data(), 1, line.size(), out) == line.size();
    });
    // Buffered lines may fail only when flushed, so both results are needed before the listing
    // counts as written.
    if (!written || std::fflush(out) != 0) {
        writeMessage(err, "quillmark-cli: " + message(Msg::CliCannotWriteOutput));
        return kExitFileError;
    }
    // An empty listing alone would look like a failure to read: say what the file holds.
    if (!any)
        writeMessage(err, "quillmark-cli: " + message(Msg::CliListNothing, { printableBytes(file) }));
    return kExitOk;
}

} // namespace qm::cli
