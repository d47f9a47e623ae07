#include "script_file.h"

#include "atomic_write.h"
#include "file_system.h"
#include "server/script_sections.h"
#include "server/server_reader.h"
#include "text/encoding.h"
#include "text/line_breaks.h"
#include "text/line_ends.h"
#include "text/messages.h"

namespace qm {

namespace {
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::chrono::milliseconds kLockWait { 5000 };

std::chrono::milliseconds& lockWait()
{
    static std::chrono::milliseconds wait = kLockWait;
    return wait;
}

std::string shown(const std::filesystem::path& path)
{
    return files::displayPath(path);
}

std::string existsMessage(const std::filesystem::path& path)
{
    return message(Msg::ScriptExists, { shown(path) });
}

/// Receives the current bytes (empty when `mayBeMissing`), or nullptr when no file exists yet.
using LockedRewrite = std::function<Result(const std::string* current, std::string& next)>;

/// The lock, the read and the atomic replacement shared by add and new. Everything a rewrite
/// decides, it decides on the bytes read under the lock: those are the bytes it replaces.
Result rewriteUnderLock(const std::filesystem::path& path, bool mayBeMissing, const LockedRewrite& rewrite)
{
    files::FileLock lock;
    if (const files::Outcome locked = lock.lock(path, lockWait()); !locked)
        return Result::fail(Failure::Unwritable, locked.message);
    std::string current;
    bool exists = true;
    if (mayBeMissing) {
        // A new file does not need the old bytes, only whether there are any.
        if (Result r = checkNotSpecialFile(path); !r)
            return Result::fail(Failure::Unwritable, r.message);
        exists = files::kindOf(path) != files::Kind::Nothing;
    } else if (Result r = resultOf(files::readRegularFile(path, current), Failure::Unreadable); !r) {
        return r;
    }
    std::string next;
    if (Result r = rewrite(exists ? &current : nullptr, next); !r)
        return r;
    // The server skips a larger script file and then crashes while it starts.
    if (next.size() > kServerFileLimit)
        return Result::fail(Failure::TooLarge,
                            message(Msg::ScriptTooLarge,
                                    { shown(path), std::to_string(next.size()), std::to_string(kServerFileLimit) }));
    current = std::string(); // the memory back before the new bytes are written
    return replaceFileAtomically(path, next);
}
} // namespace

Result checkNotSpecialFile(const std::filesystem::path& path)
{
    switch (files::kindOf(path)) {
    case files::Kind::Folder:
        return Result::fail(Failure::Unreadable, message(Msg::FileIsFolder, { shown(path) }));
    case files::Kind::Special:
        return Result::fail(Failure::Unreadable, message(Msg::FileNotRegular, { shown(path) }));
    default:
        return Result::success();
    }
}

std::chrono::milliseconds scriptLockWait()
{
    return lockWait();
}

void setScriptLockWaitForTesting(std::chrono::milliseconds wait)
{
    lockWait() = wait.count() < 0 ? kLockWait : wait;
}

Result rewriteScriptFile(const std::filesystem::path& path, const ScriptRewrite& rewrite)
{
    return rewriteUnderLock(path, false,
                            [&](const std::string* current, std::string& next) { return rewrite(*current, next); });
}

std::string formerContent(std::string_view fileBytes)
{
    std::string lines;
    lines.reserve(fileBytes.size() + 1);
    for (std::size_t i = 0; i < fileBytes.size(); ++i) {
        lines += fileBytes[i];
        if (fileBytes[i] == '\r' && i + 1 < fileBytes.size() && fileBytes[i + 1] == '\n')
            ++i;
    }
    // The piece after the last break is a line of its own.
    if (!lines.empty() && lines.back() != '\r')
        lines += '\r';
    return lines;
}

std::string addedFileContent(std::string_view script, std::string_view fileBytes, LineEnds ends)
{
    // A UTF-8 mark is only skipped at the very start of a file, so it stays there, before the new script.
    const bool marked = fileBytes.starts_with(kUtf8Mark);
    if (marked)
        fileBytes.remove_prefix(kUtf8Mark.size());
    std::string combined(script);
    combined += "\r\r\r";
    std::string content = marked ? std::string(kUtf8Mark) : std::string();
    // The file's last line keeps the one break it had: a break added below it on every add would
    // grow the file's end by an empty line each time.
    const bool endsWithBreak = !fileBytes.empty() && (fileBytes.back() == '\r' || fileBytes.back() == '\n');
    if (ends == LineEnds::Lf) {
        // Every line end of the former content ends a line, a lone LF too: that is how the server
        // reads it, and an LF file keeps its lines.
        combined += fileBytes;
        if (!fileBytes.empty() && fileBytes.back() != '\r' && fileBytes.back() != '\n')
            combined += '\n';
        LineEndWriter(content, ends).append(combined);
        if (!endsWithBreak)
            content += '\n';
        return content;
    }
    combined += formerContent(fileBytes);
    content += NormalizeLineBreaks(combined);
    if (!endsWithBreak)
        content += "\r\n";
    return content;
}

std::string withNewFileBreaks(std::string_view script, LineEnds ends)
{
    std::string text(script);
    text += "\r\r";
    if (ends == LineEnds::Lf) {
        std::string lf;
        LineEndWriter(lf, ends).append(text);
        return lf;
    }
    return NormalizeLineBreaks(text);
}

std::string newFileContent(std::string_view script, LineEnds ends)
{
    return withNewFileBreaks(script, ends) + (ends == LineEnds::Lf ? "[eof]\n" : "[eof]\r\n");
}

namespace {

/// An add's target: an existing regular file (the window shows kNoFileSelectedMessage for a missing one).
Result checkAddTarget(const std::filesystem::path& path)
{
    if (path.empty())
        return Result::fail(Failure::Missing, kNoFileSelectedMessage);
    switch (files::kindOf(path)) {
    case files::Kind::Folder:
        return Result::fail(Failure::Missing, message(Msg::FileIsFolder, { shown(path) }));
    case files::Kind::Nothing:
        return Result::fail(Failure::Missing, message(Msg::FileMissing, { shown(path) }));
    default:
        return checkNotSpecialFile(path);
    }
}

// Reads an existing script file with the checks and messages of addScriptToFile.
Result readExistingScriptFile(const std::filesystem::path& path, std::string& bytes)
{
    if (Result r = checkAddTarget(path); !r)
        return r;
    return resultOf(files::readRegularFile(path, bytes), Failure::Unreadable);
}

} // namespace

Result addScriptToFile(const std::filesystem::path& path, std::string_view script, LineEnds ends)
{
    if (Result r = checkAddTarget(path); !r)
        return r;
    return rewriteScriptFile(path, [&](std::string_view current, std::string& next) {
        next = addedFileContent(script, current, ends);
        return Result::success();
    });
}

Result addScriptToFileWithoutDuplicates(const std::filesystem::path& path, std::string_view script, Duplicates& found,
                                        LineEnds ends)
{
    found = {};
    if (Result r = checkAddTarget(path); !r)
        return r;
    return rewriteScriptFile(path, [&](std::string_view current, std::string& next) {
        // Decided on the bytes this add replaces: a writer that added the same book a moment ago is seen.
        found = duplicatesOnAdd(script, current);
        if (!found.empty())
            return Result::fail(Failure::Exists, message(Msg::ScriptHasAll, { shown(path) }));
        next = addedFileContent(script, current, ends);
        return Result::success();
    });
}

std::string scriptFileText(std::string_view fileBytes)
{
    if (fileBytes.starts_with(kUtf8Mark))
        fileBytes.remove_prefix(kUtf8Mark.size());
    return NormalizeLineBreaks(formerContent(fileBytes));
}

Duplicates duplicatesOnAdd(std::string_view script, std::string_view fileBytes)
{
    const std::string text = scriptFileText(fileBytes);
    const ServerReading reading = readAsServer(text);
    const std::vector<const ServerSection*> found
        = sectionsDefining(reading, resourcesDefinedBy(NormalizeLineBreaks(script)));
    Duplicates duplicates;
    for (const ServerSection* section : found)
        duplicates.sections.push_back(DuplicateSection { std::string(section->name), section->header.number });
    duplicates.names = duplicateNames(found);
    return duplicates;
}

Result duplicatesInScriptFile(const std::filesystem::path& path, std::string_view script, Duplicates& found)
{
    std::string bytes;
    if (Result r = readExistingScriptFile(path, bytes); !r)
        return r;
    found = duplicatesOnAdd(script, bytes);
    return Result::success();
}

namespace {

/// scriptFileText in the file's own buffer: a file of CR LF lines (what an add writes) is left as it
/// is, any other costs one copy at most, so a large file never lies in memory three times.
void toScriptFileText(std::string& text)
{
    if (text.starts_with(kUtf8Mark))
        text.erase(0, kUtf8Mark.size());
    const char* p = text.data();
    const char* const end = p + text.size();
    bool pairsOnly = true;
    while ((p = findLineEnd(p, end)) != end) {
        if (*p == '\n' || p + 1 == end || p[1] != '\n') {
            pairsOnly = false;
            break;
        }
        p += 2;
    }
    if (pairsOnly && (text.empty() || text.ends_with("\r\n")))
        return; // every CR LF would become a CR and then CR LF again
    // formerContent, then NormalizeLineBreaks, as scriptFileText does.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[kept++] = text[i];
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
    }
    text.resize(kept);
    if (!text.empty() && text.back() != '\r')
        text += '\r';
    NormalizeLineBreaksInPlace(text);
}

} // namespace

Result readScriptFileText(const std::filesystem::path& path, std::string& text, bool& utf8)
{
    if (Result r = readExistingScriptFile(path, text); !r) {
        text.clear();
        return r;
    }
    utf8 = text.starts_with(kUtf8Mark) && isValidUtf8(std::string_view(text).substr(kUtf8Mark.size()));
    toScriptFileText(text);
    return Result::success();
}

std::string replacedFileContent(std::string_view script, std::string_view fileBytes, LineEnds ends)
{
    // Sections are cut from the content in the form the add writes it, so what stays is byte for
    // byte what a plain add would have written below the script.
    const std::string text = scriptFileText(fileBytes);
    const ServerReading reading = readAsServer(text);
    std::string kept = fileBytes.starts_with(kUtf8Mark) ? std::string(kUtf8Mark) : std::string();
    kept += withoutSections(text, sectionsDefining(reading, resourcesDefinedBy(NormalizeLineBreaks(script))));
    return addedFileContent(script, kept, ends);
}

Result replaceInScriptFile(const std::filesystem::path& path, std::string_view script, LineEnds ends)
{
    // The same checks as an add, and the same lock: the old copies are found in the bytes read under
    // it, so a writer that came in between is not undone.
    if (Result r = checkAddTarget(path); !r)
        return r;
    return rewriteScriptFile(path, [&](std::string_view current, std::string& next) {
        next = replacedFileContent(script, current, ends);
        return Result::success();
    });
}

Result writeNewScriptFile(const std::filesystem::path& path, std::string_view script, bool overwrite, LineEnds ends)
{
    const files::Kind kind = files::kindOf(path);
    if (kind == files::Kind::Folder)
        return Result::fail(Failure::Unwritable, message(Msg::FileIsFolder, { shown(path) }));
    if (kind != files::Kind::Nothing && !overwrite)
        return Result::fail(Failure::Exists, existsMessage(path));
    if (Result r = checkNotSpecialFile(path); !r)
        return Result::fail(Failure::Unwritable, r.message);
    return rewriteUnderLock(path, true, [&](const std::string* current, std::string& next) {
        // Another writer may have made the file while this one waited for the lock.
        if (current && !overwrite)
            return Result::fail(Failure::Exists, existsMessage(path));
        next = newFileContent(script, ends);
        return Result::success();
    });
}

} // namespace qm
