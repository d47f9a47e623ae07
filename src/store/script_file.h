#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "result.h"

// Script files on disk: read, added to and made new under each file's lock. What the bytes become is
// the caller's rule (compile/script_content.h); the store only reads, checks and replaces.

namespace qm {

/// Shown by the add when no file is selected or the selected file no longer exists.
inline constexpr char kNoFileSelectedMessage[]
    = "   Nevybral jsi zadny soubor pro ulozeni\rvytvor novy nebo vyber existujici soubor";

/// Fails (Unreadable) when something other than a regular file stands at `path`: a folder, a pipe,
/// a device or a socket. Success for a regular file and for a path where nothing exists.
Result checkNotSpecialFile(const std::filesystem::path& path);

/// Computes a script file's new bytes from its current ones; a failure leaves the file as it is.
using ScriptRewrite = std::function<Result(std::string_view current, std::string& next)>;

/// Rewrites the existing regular file `path` while holding its lock (files::FileLock: `path` + ".lock"
/// beside it): reads the file, calls `rewrite`, and replaces the file atomically with `next` when
/// `rewrite` succeeds. Writers of the same file (windows and command lines alike) so take turns and
/// each one builds on the result of the one before. A program that dies holding the lock leaves nothing
/// that blocks; when the lock stays held by a running one for scriptLockWait(), or its file may not be
/// opened, the call fails (Unwritable) with a message naming the file, and nothing changes.
Result rewriteScriptFile(const std::filesystem::path& path, const ScriptRewrite& rewrite);

/// How long a writer waits for the lock of a script file (a few seconds).
std::chrono::milliseconds scriptLockWait();
/// Test seam: another wait; a negative value restores the usual one.
void setScriptLockWaitForTesting(std::chrono::milliseconds wait);

/// A script file's new bytes from the bytes read under its lock; nothing refuses the change.
using ScriptContent = std::function<std::optional<std::string>(std::string_view current)>;

/// Replaces the existing file `path` by what `content` makes of it (Button10Click's file work),
/// atomically under the file's lock (rewriteScriptFile). Missing when the path is empty, names no
/// file or a folder (the window then shows kNoFileSelectedMessage; the message itself names the
/// path); Unreadable for a pipe or a device; Exists, the file unchanged, when `content` gives nothing.
Result addToScriptFile(const std::filesystem::path& path, const ScriptContent& content);

/// Writes `bytes` (a whole new file) to `path` atomically under the file's lock; an existing path
/// fails with Exists unless `overwrite` (a folder, a pipe or a device is never overwritten).
Result createScriptFile(const std::filesystem::path& path, std::string_view bytes, bool overwrite);

/// Reads the existing file at `path` with the checks and messages of addToScriptFile.
Result readScriptFile(const std::filesystem::path& path, std::string& bytes);

} // namespace qm
