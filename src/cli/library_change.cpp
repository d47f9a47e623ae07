/*
 * Applies one requested change to a server's library and turns the outcome into an exit status.
 * The option callbacks fill a LibraryChange through set(), problem() then checks that the options
 * fit together, and changeLibrary() does the work. That order matters, since changeLibrary()
 * dereferences `what`, and for rename and move also `to`, without testing them. It reads the
 * library, lets LibraryMender make or plan the change, and prints the plan's steps and notes.
 */
#include "cli/library_change.h"

#include <algorithm>

#include "cli/cli.h"
#include "cli/common.h"
#include "mend/library_mend.h"
#include "server/library.h"
#include "store/file_system.h"
#include "text/ascii.h"
#include "text/messages.h"

namespace qm::cli {

Problem LibraryChange::set(const std::string& change, const std::string& value)
{
    if (what)
        return message(Msg::UsageOneChange);
    what = change;
    name = value;
    return {};
}

std::string LibraryChange::problem() const
{
    if (!what)
        return (to || title || author || at || dryRun) ? message(Msg::UsageChangeOptions) : std::string();
    const bool needsTo = *what == "rename" || *what == "move";
    // Three rules in one test: rename and move need --to and the others refuse it; retitle needs
    // --title or --author and the others refuse both; --at goes only with the three that name one
    // entry. So rename with --to and --title fails on the second rule.
    if (needsTo != to.has_value() || (*what == "retitle") != (title || author)
        || (at && !needsTo && *what != "retitle"))
        return message(Msg::UsageChangeOptions);
    return {};
}

namespace {

/// The copy of `name` a change means: the one at `at` ("FILE:LINE", FILE below the folder as the
/// listing shows it) when given, else the one the server shows, else the last one listed.
const LibraryEntry* entryNamed(const Library& library, const std::string& name, const std::optional<std::string>& at)
{
    if (at) {
        // The last colon splits FILE from LINE, so a drive letter as in "C:/s/a.scp:12" stays with
        // the file.
        const std::size_t colon = at->rfind(':');
        if (colon == std::string::npos)
            return nullptr;
        const std::string lineText = at->substr(colon + 1);
        // Digits only and at most nine of them: 999999999 fits even a 32-bit unsigned long, so
        // std::stoul below cannot throw.
        if (lineText.empty() || lineText.find_first_not_of("0123456789") != std::string::npos || lineText.size() > 9)
            return nullptr;
        const std::size_t line = std::stoul(lineText);
        const std::filesystem::path file = files::pathFromUtf8(at->substr(0, colon));
        // Both sides are normalized as text, so "x/../a.scp" matches "a.scp" under the root; the
        // disk is not asked and links are not resolved.
        const std::filesystem::path full = (file.is_absolute() ? file : library.root / file).lexically_normal();
        for (const LibraryEntry& entry : library.entries) {
            if (entry.line == line && entry.file.lexically_normal() == full
                && equalsIgnoringAsciiCase(entry.name, name))
                return &entry;
        }
        return nullptr;
    }
    const LibraryEntry* found = nullptr;
    for (const LibraryEntry& entry : library.entries) {
        if (!equalsIgnoringAsciiCase(entry.name, name))
            continue;
        if (entry.shown())
            return &entry;
        // Overwritten by each later match, which leaves the last copy when none is shown, and null
        // when the name is not there at all.
        found = &entry;
    }
    return found;
}

int exitFor(const Result& result)
{
    switch (result.failure) {
    case Failure::Invalid:
    case Failure::Exists:
        return kExitRefused;
    default:
        return kExitFileError;
    }
}

} // namespace

int changeLibrary(const std::filesystem::path& root, const LibraryChange& change, std::FILE* out, std::FILE* err)
{
    // Finishing an earlier move writes files, so a dry run leaves it alone. It has to come before
    // readLibrary(), or the change would be planned on the state from before the move was
    // finished.
    if (!change.dryRun) {
        std::string said;
        if (Result r = finishUnfinishedMove(root, said); !r) {
            writeMessage(err, "quillmark-cli: " + r.message);
            return exitFor(r);
        }
        if (!said.empty())
            writeMessage(err, "quillmark-cli: " + said);
    }
    LibraryReadOptions reading;
    reading.searchable = false;
    const std::optional<Library> library = readLibrary(root, reading);
    if (!library)
        return kExitFileError;
    LibraryMender mender(*library, change.dryRun);
    Result result;
    // These two work on the whole library or a pattern, so they are settled before the lookup;
    // `entry` stays in scope for the branches after it and points into `library`.
    if (*change.what == "remove-hidden") {
        result = mender.removeHidden();
    } else if (*change.what == "renumber") {
        result = mender.renumber(change.name);
    } else if (const LibraryEntry* entry = entryNamed(*library, change.name, change.at); !entry) {
        result = Result::fail(
            Failure::Invalid,
            change.at ? message(Msg::CliNoSuchCopy, { printableBytes(change.name), printableBytes(*change.at) })
                      : message(Msg::CliNoSuchEntry, { printableBytes(change.name) }));
    } else if (*change.what == "rename") {
        result = mender.rename(*entry, *change.to);
    } else if (*change.what == "move") {
        result = mender.move(*entry, *change.to);
    } else {
        result = mender.retitle(*entry, change.title, change.author);
    }
    if (!result) {
        writeMessage(err, "quillmark-cli: " + result.message);
        writeMessage(err, message(Msg::NothingWritten));
        return exitFor(result);
    }
    // What was written where (or would be), then what follows from it for the players.
    std::string text;
    if (change.dryRun)
        text += message(Msg::CliDryRun) + '\n';
    for (const std::string& step : mender.plan().steps)
        text += step + '\n';
    for (const std::string& note : mender.plan().notes)
        text += note + '\n';
    if (mender.plan().steps.empty())
        text += message(Msg::MendNothingToChange) + '\n';
    // The mender has already succeeded here, so this failure concerns the report alone. The flush
    // matters because buffered output may fail only then.
    if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0) {
        writeMessage(err, "quillmark-cli: " + message(Msg::CliCannotWriteOutput));
        return kExitFileError;
    }
    return kExitOk;
}

} // namespace qm::cli
