#include "script_file.h"

#include "atomic_write.h"
#include "file_system.h"
#include "text/messages.h"
#include "text/script_file_limit.h"

namespace qm {

namespace {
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

} // namespace

Result addToScriptFile(const std::filesystem::path& path, const ScriptContent& content)
{
    if (Result r = checkAddTarget(path); !r)
        return r;
    return rewriteScriptFile(path, [&](std::string_view current, std::string& next) {
        std::optional<std::string> made = content(current);
        if (!made)
            return Result::fail(Failure::Exists, message(Msg::ScriptHasAll, { shown(path) }));
        next = std::move(*made);
        return Result::success();
    });
}

Result readScriptFile(const std::filesystem::path& path, std::string& bytes)
{
    if (Result r = checkAddTarget(path); !r)
        return r;
    return resultOf(files::readRegularFile(path, bytes), Failure::Unreadable);
}

Result createScriptFile(const std::filesystem::path& path, std::string_view bytes, bool overwrite)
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
        next = bytes;
        return Result::success();
    });
}

} // namespace qm
