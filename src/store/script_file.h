#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include <QString>

#include "result.h"

namespace qm {

/// Shown by the add when no file is selected or the selected file no longer exists.
inline constexpr char kNoFileSelectedMessage[] =
    "   Nevybral jsi zadny soubor pro ulozeni\rvytvor novy nebo vyber existujici soubor";

/// True when `path` names an existing file that is not a folder.
bool isExistingFile(const QString& path);

/// The former content of a file: its bytes cut into lines (a CR ends a line, CR LF is one break, a
/// lone LF stays inside the line, a non-empty last piece is a line), each line followed by one CR.
std::string formerContent(std::string_view fileBytes);

/// The whole file after adding `script` at the top of a file holding `fileBytes`:
/// NormalizeLineBreaks(script + CR CR CR + former content) + CR LF, a leading UTF-8 mark kept first.
std::string addedFileContent(std::string_view script, std::string_view fileBytes);

/// The script view's text after the new-file command adds its two breaks: NormalizeLineBreaks(script + CR CR).
std::string withNewFileBreaks(std::string_view script);

/// The whole new file: withNewFileBreaks(script) + "[eof]" + CR LF.
std::string newFileContent(std::string_view script);

/// Computes a script file's new bytes from its current ones; a failure leaves the file as it is.
using ScriptRewrite = std::function<Result(std::string_view current, std::string& next)>;

/// Rewrites the existing regular file `path` while holding its lock (`path` + ".lock", a QLockFile
/// beside it): reads the file, calls `rewrite`, and replaces the file atomically with `next` when
/// `rewrite` succeeds. Writers of the same file (windows and command lines alike) so take turns and
/// each one builds on the result of the one before. A lock left by a program that no longer runs is
/// taken over; when the lock stays held by a running one for scriptLockWait(), the call fails
/// (Unwritable) with a message naming the file, and nothing changes.
Result rewriteScriptFile(const QString& path, const ScriptRewrite& rewrite);

/// How long a writer waits for the lock of a script file (a few seconds).
std::chrono::milliseconds scriptLockWait();
/// Test seam: another wait; a negative value restores the usual one.
void setScriptLockWaitForTesting(std::chrono::milliseconds wait);

/// Adds `script` at the top of the existing file `path` (Button10Click's file work), replacing it
/// atomically under the file's lock (rewriteScriptFile). Missing when the path is empty, names no
/// file or a folder (the window then shows kNoFileSelectedMessage; the message itself names the
/// path); Unreadable for a pipe or a device.
Result addScriptToFile(const QString& path, std::string_view script);

/// Writes newFileContent(script) to `path` atomically under the file's lock; an existing path fails
/// with Exists unless `overwrite` (a folder, a pipe or a device is never overwritten).
Result writeNewScriptFile(const QString& path, std::string_view script, bool overwrite);

/// The path of a new script file: `folder`/`name`.scp ("scp" always appended). Empty when the name
/// holds a path separator or a NUL.
QString newScriptFilePath(const QString& folder, const QString& name);

/// Button11Click's file work: checks the typed name, then writeNewScriptFile on
/// newScriptFilePath(folder, name). A name with a path separator is refused (Invalid).
Result writeNewScriptFileIn(const QString& folder, const QString& name, std::string_view script, bool overwrite);

} // namespace qm
