/*
 * Lists, searches, exports or changes the books and scrolls in a server folder's scripts.
 * runLibrary() has parseOptions() fill one Options value and refuse combinations that make no
 * sense, then takes one path: a change goes to changeLibrary(), --next-name prints a single name,
 * --export writes book files, and otherwise selected() picks entry indices that rows() or json()
 * turns into text. The indices and entry pointers refer to the Library read at the start of the
 * run, which is not altered meanwhile. Results go to `out` and remarks to `err`, so the output
 * stays fit for other programs.
 */
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/common.h"
#include "cli/library_change.h"
#include "cli/options.h"
#include "mend/library_mend.h"
#include "server/library.h"
#include "store/file_system.h"
#include "text/ascii.h"
#include "text/encoding.h"
#include "text/messages.h"

// `library`: every book and scroll of a server's script files, in the order the server loads them.

namespace qm::cli {

namespace {

// What the command line asked for. An empty optional means the option was not given, which differs
// from one given with an empty value; parseOptions() relies on this to test combinations.
struct Options {
    std::optional<std::string> path;
    std::optional<std::string> search;
    bool duplicates = false;
    bool json = false;
    std::optional<std::string> nextName;
    std::optional<std::string> exportDir;
    bool force = false;
    LibraryChange change;
};

// The callbacks only store what they are given, as options may come in any order; whether they fit
// together is judged in parseOptions() once all are read. The exception is LibraryChange::set(),
// which refuses a second change at once.
const Option<Options> kOptions[] = {
    { "--search", "TEXT", false, Msg::HelpLibrarySearch,
      [](Options& o, std::string_view, const std::string& v) -> Problem {
          o.search = v;
          return {};
      } },
    { "--duplicates", "", false, Msg::HelpLibraryDuplicates,
      [](Options& o, std::string_view, const std::string&) -> Problem {
          o.duplicates = true;
          return {};
      } },
    { "--json", "", false, Msg::HelpLibraryJson,
      [](Options& o, std::string_view, const std::string&) -> Problem {
          o.json = true;
          return {};
      } },
    { "--next-name", "PATTERN", false, Msg::HelpLibraryNextName,
      [](Options& o, std::string_view, const std::string& v) -> Problem {
          o.nextName = v;
          return {};
      } },
    { "--export", "DIR", false, Msg::HelpLibraryExport,
      [](Options& o, std::string_view, const std::string& v) -> Problem {
          o.exportDir = v;
          return {};
      } },
    { "--force", "", false, Msg::HelpLibraryForce,
      [](Options& o, std::string_view, const std::string&) -> Problem {
          o.force = true;
          return {};
      } },
    { "--rename", "NAME", false, Msg::HelpLibraryRename,
      [](Options& o, std::string_view, const std::string& v) -> Problem { return o.change.set("rename", v); } },
    { "--move", "NAME", false, Msg::HelpLibraryMove,
      [](Options& o, std::string_view, const std::string& v) -> Problem { return o.change.set("move", v); } },
    { "--retitle", "NAME", false, Msg::HelpLibraryRetitle,
      [](Options& o, std::string_view, const std::string& v) -> Problem { return o.change.set("retitle", v); } },
    { "--remove-hidden", "", false, Msg::HelpLibraryRemoveHidden,
      [](Options& o, std::string_view, const std::string&) -> Problem { return o.change.set("remove-hidden", {}); } },
    { "--renumber", "PATTERN", false, Msg::HelpLibraryRenumber,
      [](Options& o, std::string_view, const std::string& v) -> Problem { return o.change.set("renumber", v); } },
    { "--to", "NEW", false, Msg::HelpLibraryTo,
      [](Options& o, std::string_view, const std::string& v) -> Problem {
          o.change.to = v;
          return {};
      } },
    { "--title", "TEXT", false, Msg::HelpLibraryTitle,
      [](Options& o, std::string_view, const std::string& v) -> Problem {
          o.change.title = v;
          return {};
      } },
    { "--author", "TEXT", false, Msg::HelpLibraryAuthor,
      [](Options& o, std::string_view, const std::string& v) -> Problem {
          o.change.author = v;
          return {};
      } },
    { "--at", "FILE:LINE", false, Msg::HelpLibraryAt,
      [](Options& o, std::string_view, const std::string& v) -> Problem {
          o.change.at = v;
          return {};
      } },
    { "--dry-run", "", false, Msg::HelpLibraryDryRun,
      [](Options& o, std::string_view, const std::string&) -> Problem {
          o.change.dryRun = true;
          return {};
      } },
};

const CommandSyntax<Options> kSyntax {
    Msg::HelpLibraryHead,
    kOptions,
    Msg::HelpLibraryTail,
    24,
    [](Options& o, const std::string& arg) -> Problem {
        // Only one free argument is taken, the server folder; a second one is refused rather than
        // replacing the first.
        if (o.path)
            return message(Msg::UsageNameOneFolder);
        o.path = arg;
        return {};
    },
};

// Gives an exit status when the run must end here, and nullopt when it may go on. After nullopt
// `o.path` is set, which runLibrary() relies on when it dereferences it.
std::optional<int> parseOptions(const std::vector<std::string>& args, Options& o, std::FILE* out, std::FILE* err)
{
    if (auto status = parseArguments(kSyntax, args, o, out, err))
        return status;
    const std::string usage = usageText(kSyntax);
    if (!o.path)
        return usageError(err, usage, message(Msg::UsageNameServerFolder));
    if (o.force && !o.exportDir)
        return usageError(err, usage, message(Msg::UsageForceWithExport));
    // A change together with --next-name is not tested here but caught by the last check below.
    if (o.nextName && (o.exportDir || o.json || o.search || o.duplicates))
        return usageError(err, usage, message(Msg::UsageNextNameAlone));
    if (o.exportDir && o.json)
        return usageError(err, usage, message(Msg::UsageExportOrJson));
    // Checked even when no change is named, so that a stray --to or --dry-run is refused. The
    // check after it covers what problem() cannot see: "--rename A --to B --json" is a complete
    // change, yet --json has no place beside it.
    if (const std::string problem = o.change.problem(); !problem.empty())
        return usageError(err, usage, problem);
    if (o.change.what && (o.exportDir || o.json || o.search || o.duplicates || o.nextName))
        return usageError(err, usage, message(Msg::UsageChangeAlone));
    return std::nullopt;
}

/// A JSON string: quotes, backslashes and control bytes escaped; each byte that is not part of
/// well-formed UTF-8 as \udcXX, the way Python keeps such bytes of a file name.
std::string jsonString(std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    std::size_t at = 0;
    while (at < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (c >= 0x80) {
            // The lead byte tells the length. Continuation bytes, C0, C1 and F5 upwards cannot
            // start a character and give 0.
            std::size_t length = c >= 0xC2 && c <= 0xDF ? 2
                : c >= 0xE0 && c <= 0xEF                ? 3
                : c >= 0xF0 && c <= 0xF4                ? 4
                                                        : 0;
            // The length is tested against the end first, so a sequence cut short is not read past
            // the text. isValidUtf8() then judges the whole sequence, since a fitting lead byte
            // says nothing of the bytes after it.
            if (length && at + length <= text.size() && isValidUtf8(text.substr(at, length))) {
                out.append(text.substr(at, length));
                at += length;
                continue;
            }
            out += "\\udc";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
        // Steps over the single byte handled above; a well-formed sequence has already moved on by
        // its own length and does not get here.
        ++at;
    }
    return out + '"';
}

std::string relativeTo(const std::filesystem::path& root, const std::filesystem::path& path)
{
    // Worked out from the text of the paths alone. The result is empty when no relative form
    // exists, as between two Windows drives, and then the full path is used.
    const std::filesystem::path relative = path.lexically_relative(root);
    // UTF-8 on Windows too, where the narrow form would be in the code page.
    const std::u8string text = (relative.empty() ? path : relative).generic_u8string();
    // u8string holds char8_t in C++20, which does not convert to std::string, so the bytes are
    // copied over one by one.
    return std::string(text.begin(), text.end());
}

// The words are part of the JSON output, so programs reading it depend on their spelling.
std::string_view stateName(LibraryFile::State state)
{
    // There is no default case, which lets a compiler warn when a new state is added without a
    // word of its own.
    switch (state) {
    case LibraryFile::State::Loaded:
        return "loaded";
    case LibraryFile::State::NotListed:
        return "not-listed";
    case LibraryFile::State::DuplicateName:
        return "duplicate-name";
    case LibraryFile::State::AfterStop:
        return "after-stop";
    case LibraryFile::State::Skipped:
        break;
    }
    return "skipped";
}

/// The entries to show, in library order.
std::vector<std::size_t> selected(const Library& library, const Options& o)
{
    // Holds indices into library.entries rather than copies, so rows() and json() need the same
    // Library.
    std::vector<std::size_t> chosen;
    if (o.search) {
        chosen = findEntries(library, *o.search);
    } else {
        chosen.resize(library.entries.size());
        for (std::size_t i = 0; i < chosen.size(); ++i)
            chosen[i] = i;
    }
    if (o.duplicates) {
        // Copies are counted over the whole library, not just the search hits. If a key occurs
        // twice and the search matches one of the two, its count is still 2 and that entry stays.
        std::map<std::string, std::size_t> copies;
        for (const LibraryEntry& entry : library.entries)
            ++copies[entryKey(entry)];
        std::erase_if(chosen, [&](std::size_t i) { return copies[entryKey(library.entries[i])] < 2; });
    }
    return chosen;
}

// One line for each chosen entry, eight fields parted by tabs: kind, name, pages, title, author,
// file and line, state, number of findings. Scripts may split on the tabs, so a new field belongs
// at the end.
std::string rows(const Library& library, const std::vector<std::size_t>& chosen)
{
    std::string text;
    for (const std::size_t i : chosen) {
        const LibraryEntry& entry = library.entries[i];
        const bool book = entry.kind == LibraryEntry::Kind::Book;
        text += book ? "book\t" : "scroll\t";
        text += printableBytes(entry.name) + '\t';
        text += (book ? std::to_string(entry.pages) : std::string("-")) + '\t';
        text += printableBytes(entry.title) + '\t' + printableBytes(entry.author) + '\t';
        text += printableBytes(relativeTo(library.root, entry.file)) + ':' + std::to_string(entry.line) + '\t';
        // Tested before hiddenBy, so an entry that is not loaded is reported as such and never as
        // hidden.
        if (!entry.loaded)
            text += "not-loaded";
        else if (entry.hiddenBy)
            text += "hidden " + printableBytes(relativeTo(library.root, entry.hiddenBy->first)) + ':'
                + std::to_string(entry.hiddenBy->second);
        else
            text += "shown";
        text += '\t' + std::to_string(entry.findings.size()) + '\n';
    }
    return text;
}

// Builds the JSON by hand, one entry and one file to a line. Text from scripts and paths must pass
// through jsonString(), or a quote in a title would end the string early.
std::string json(const Library& library, const std::vector<std::size_t>& chosen)
{
    std::string text = "{\"root\":" + jsonString(library.root.string())
        + ",\"orderAssumed\":" + (library.orderAssumed ? "true" : "false") + ",\"entries\":[";
    bool first = true;
    for (const std::size_t i : chosen) {
        const LibraryEntry& entry = library.entries[i];
        // The separator goes before each entry, which leaves no trailing comma; JSON does not
        // permit one.
        text += first ? "\n" : ",\n";
        first = false;
        text += "{\"kind\":";
        text += entry.kind == LibraryEntry::Kind::Book ? "\"book\"" : "\"scroll\"";
        text += ",\"name\":" + jsonString(entry.name) + ",\"title\":" + jsonString(entry.title) + ",\"author\":"
            + jsonString(entry.author) + ",\"file\":" + jsonString(relativeTo(library.root, entry.file))
            + ",\"line\":" + std::to_string(entry.line) + ",\"pages\":" + std::to_string(entry.pages) + ",\"loaded\":"
            + (entry.loaded ? "true" : "false") + ",\"shown\":" + (entry.shown() ? "true" : "false") + ",\"hiddenBy\":";
        if (entry.hiddenBy)
            text += "{\"file\":" + jsonString(relativeTo(library.root, entry.hiddenBy->first))
                + ",\"line\":" + std::to_string(entry.hiddenBy->second) + "}";
        else
            text += "null";
        text += ",\"findings\":[";
        for (std::size_t f = 0; f < entry.findings.size(); ++f) {
            const LibraryFinding& finding = entry.findings[f];
            // std::string is needed here because two plain character pointers cannot be added.
            text += (f ? "," : "") + std::string("{\"line\":") + std::to_string(finding.line) + ",\"fatal\":"
                + (finding.fatal ? "true" : "false") + ",\"message\":" + jsonString(finding.message) + "}";
        }
        text += "]}";
    }
    text += "\n],\"files\":[";
    for (std::size_t f = 0; f < library.files.size(); ++f) {
        const LibraryFile& file = library.files[f];
        text += (f ? ",\n" : "\n") + std::string("{\"path\":") + jsonString(relativeTo(library.root, file.path))
            + ",\"state\":\"" + std::string(stateName(file.state)) + "\",\"reason\":" + jsonString(file.reason) + "}";
    }
    return text + "\n]}\n";
}

/// A file name for a book's name, safe on every system: letters, digits, "_", "-" and "." of ASCII
/// kept, every other byte "_", no dot at the start, and never a name Windows reserves for a device.
std::string safeFileName(std::string_view name)
{
    std::string out;
    // At most 100 bytes are looked at. They are bytes and not characters, so a letter of two bytes
    // in UTF-8 turns into "__".
    for (const char c : name.substr(0, 100)) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
            || c == '-' || c == '.';
        out += plain ? c : '_';
    }
    // Dots go from both ends, one each round: ".a.." becomes "a..", "a." and then "a". A name of
    // dots alone ends up empty and becomes "_".
    while (!out.empty() && (out.front() == '.' || out.back() == '.'))
        out.erase(out.front() == '.' ? out.begin() : out.end() - 1);
    if (out.empty())
        return "_";
    // Must follow the trimming, since that can produce such a name: ".con" becomes "con", which
    // Windows reserves even with an extension added.
    if (files::isWindowsDeviceName(out))
        out.insert(0, "_");
    return out;
}

// Writes each shown book to a text file of its own in `dir`, with all names settled before the
// first write. Gives kExitOk or kExitFileError; a library with no shown book succeeds and writes
// no file, though the folder is still created.
int exportBooks(const Library& library, const std::filesystem::path& dir, bool force, std::FILE* err)
{
    if (files::kindOf(dir) == files::Kind::Nothing) {
        std::error_code error;
        std::filesystem::create_directories(dir, error);
        if (error) {
            writeMessage(err, "quillmark-cli: " + message(Msg::CliFolderUncreatable, { files::displayPath(dir) }));
            return kExitFileError;
        }
    }
    // Asked again rather than in an else branch, so it covers both the folder just made and a path
    // that was there already but is, for instance, a plain file.
    if (files::kindOf(dir) != files::Kind::Folder) {
        writeMessage(err, "quillmark-cli: " + message(Msg::CliNotFolder, { files::displayPath(dir) }));
        return kExitFileError;
    }
    // Every name first: two books whose names differ only in case or in bytes made safe get
    // names of their own (a folder on Windows or macOS tells no case), and nothing is written when a
    // file would be replaced without --force.
    std::vector<std::pair<std::filesystem::path, const LibraryEntry*>> planned;
    std::set<std::string> taken;
    bool clash = false;
    for (const LibraryEntry& entry : library.entries) {
        if (entry.kind != LibraryEntry::Kind::Book || !entry.shown())
            continue;
        const std::string base = safeFileName(entry.name);
        std::string name = base + ".txt";
        // insert() reports false while the upper-case form is taken, so "Tales" and then "tales"
        // give "Tales.txt" and "tales~2.txt". safeFileName() never leaves a "~" in a base, so a
        // numbered name cannot meet the plain name of another book.
        for (int n = 2; !taken.insert(asciiUpper(name)).second; ++n)
            name = base + "~" + std::to_string(n) + ".txt";
        const std::filesystem::path path = dir / name;
        if (!force && files::kindOf(path) != files::Kind::Nothing) {
            writeMessage(err, "quillmark-cli: " + message(Msg::CliExportExists, { files::displayPath(path) }));
            // The loop goes on after a clash so that one run names every file in the way.
            clash = true;
        }
        planned.emplace_back(path, &entry);
    }
    if (clash) {
        writeMessage(err, message(Msg::NothingWritten));
        return kExitFileError;
    }
    for (const auto& [path, entry] : planned) {
        // Title, author, an empty line, then the text; the first two lines are there even when
        // they are empty.
        const std::string text = entry->title + '\n' + entry->author + "\n\n" + entry->text + '\n';
        // Stops at the first failure; books written before it stay in the folder.
        if (const files::Outcome written = files::replaceFile(path, text); !written) {
            writeMessage(err, "quillmark-cli: " + written.message);
            return kExitFileError;
        }
    }
    return kExitOk;
}

bool writeAll(std::FILE* out, std::string_view text)
{
    // The flush is part of the test: on a full disk fwrite may only fill the buffer and the error
    // show up later.
    return std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
}

} // namespace

std::vector<OptionName> libraryOptionNames()
{
    return optionNames<Options>(kOptions);
}

// Gives the exit status of the whole command. kExitFindings does not mean a failed run: the output
// is complete, but something in the library deserves a look.
int runLibrary(const std::vector<std::string>& args, std::FILE*, std::FILE* out, std::FILE* err)
{
    Options o;
    if (const auto status = parseOptions(args, o, out, err))
        return *status;
    const std::filesystem::path root = files::pathFromUtf8(*o.path);
    if (files::kindOf(root) != files::Kind::Folder) {
        writeMessage(err, "quillmark-cli: " + message(Msg::CliNotFolder, { files::displayPath(root) }));
        return kExitFileError;
    }
    // Leaves before the warning about an unfinished move, because changeLibrary() deals with that
    // itself.
    if (o.change.what)
        return changeLibrary(root, o.change, out, err);
    // Listing and exporting only report such a move and go on; they do not finish it.
    if (const std::string unfinished = unfinishedMove(root); !unfinished.empty())
        writeMessage(err, "quillmark-cli: " + unfinished);
    // One search at most: each entry folded as it is matched costs no more than a prepared fold.
    LibraryReadOptions reading;
    reading.searchable = false;
    const std::optional<Library> library = readLibrary(root, reading);
    if (!library)
        return kExitFileError; // never cancelled here
    if (o.nextName) {
        const std::string name = nextFreeName(*library, *o.nextName);
        // An empty name is treated as a pattern that cannot be used, hence the usage error.
        if (name.empty())
            return usageError(err, usageText(kSyntax), message(Msg::UsageNextNamePattern));
        if (!writeAll(out, name + '\n')) {
            writeMessage(err, "quillmark-cli: " + message(Msg::CliCannotWriteOutput));
            return kExitFileError;
        }
        return kExitOk;
    }

    // Named as the user named the folder: "shard/scripts/a.scp" for "shard".
    const auto shown = [&](const std::filesystem::path& path) {
        // library->root need not be spelled as the user typed it, so the path is first made
        // relative to it and then put under `root`.
        const std::filesystem::path below = path.lexically_relative(library->root);
        return files::displayPath(below.empty() ? path : root / below);
    };
    bool trouble = false;
    std::size_t quiet = 0;
    for (const LibraryFile& file : library->files) {
        if (file.state == LibraryFile::State::Loaded)
            continue;
        // Files whose absence does not matter are only counted and get one line together; they do
        // not affect the exit status. The others are named with their reason and do.
        if (!unloadedFileMatters(file)) {
            ++quiet;
            continue;
        }
        trouble = true;
        writeMessage(err, "quillmark-cli: " + shown(file.path) + ": " + file.reason);
    }
    if (quiet)
        writeMessage(err, "quillmark-cli: " + message(Msg::LibraryQuietUnloaded, { std::to_string(quiet) }));
    // A hidden entry counts as trouble too, even if --search leaves it out of the listing, since
    // all entries are looked at.
    trouble = trouble || std::any_of(library->entries.begin(), library->entries.end(), [](const LibraryEntry& entry) {
                  return entry.hiddenBy.has_value();
              });

    if (o.exportDir) {
        // A failed export returns its own status at once, so it is not masked by kExitFindings.
        if (const int status = exportBooks(*library, files::pathFromUtf8(*o.exportDir), o.force, err))
            return status;
    } else {
        const std::vector<std::size_t> chosen = selected(*library, o);
        if (!writeAll(out, o.json ? json(*library, chosen) : rows(*library, chosen))) {
            writeMessage(err, "quillmark-cli: " + message(Msg::CliCannotWriteOutput));
            return kExitFileError;
        }
    }
    return trouble ? kExitFindings : kExitOk;
}

} // namespace qm::cli
