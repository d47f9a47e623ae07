#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "text/line_ends.h"

#include "result.h"

namespace qm {

/// Shown by the add when no file is selected or the selected file no longer exists.
inline constexpr char kNoFileSelectedMessage[]
    = "   Nevybral jsi zadny soubor pro ulozeni\rvytvor novy nebo vyber existujici soubor";

/// Fails (Unreadable) when something other than a regular file stands at `path`: a folder, a pipe,
/// a device or a socket. Success for a regular file and for a path where nothing exists.
Result checkNotSpecialFile(const std::filesystem::path& path);

/// The former content of a file: its bytes cut into lines (a CR ends a line, CR LF is one break, a
/// lone LF stays inside the line, a non-empty last piece is a line), each line followed by one CR.
std::string formerContent(std::string_view fileBytes);

/// The whole file after adding `script` at the top of a file holding `fileBytes`:
/// NormalizeLineBreaks(script + CR CR CR + former content), + CR LF unless the file ended with a line
/// break (so repeated adds never grow its end), a leading UTF-8 mark kept first.
/// With LineEnds::Lf the former content is cut at every CR LF, CR and LF, and every line end of the
/// whole file is a lone LF: a file keeps one style of line ends.
std::string addedFileContent(std::string_view script, std::string_view fileBytes, LineEnds ends = LineEnds::CrLf);

/// The script view's text after the new-file command adds its two breaks: NormalizeLineBreaks(script + CR CR).
std::string withNewFileBreaks(std::string_view script, LineEnds ends = LineEnds::CrLf);

/// The whole new file: withNewFileBreaks(script) + "[eof]" + CR LF.
std::string newFileContent(std::string_view script, LineEnds ends = LineEnds::CrLf);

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

/// Adds `script` at the top of the existing file `path` (Button10Click's file work), replacing it
/// atomically under the file's lock (rewriteScriptFile). Missing when the path is empty, names no
/// file or a folder (the window then shows kNoFileSelectedMessage; the message itself names the
/// path); Unreadable for a pipe or a device.
Result addScriptToFile(const std::filesystem::path& path, std::string_view script, LineEnds ends = LineEnds::CrLf);

/// Writes newFileContent(script) to `path` atomically under the file's lock; an existing path fails
/// with Exists unless `overwrite` (a folder, a pipe or a device is never overwritten).
Result writeNewScriptFile(const std::filesystem::path& path, std::string_view script, bool overwrite,
                          LineEnds ends = LineEnds::CrLf);

/// The former content of a script file as an add leaves it below the new script: every line ended
/// by CR LF, a leading UTF-8 mark left out. Sections are looked for in this form.
std::string scriptFileText(std::string_view fileBytes);

/// A section of a script file that a new script would define again.
struct DuplicateSection {
    std::string name;     ///< "BOOK Kniha_A 2", as the file spells it
    std::size_t line = 0; ///< 1-based, in scriptFileText
};

/// What adding a script to a file would leave twice in it: the file's sections defining a book
/// (header or any page), an item definition or a scroll of the script. The server would keep using
/// those, as they come later in the file than the new script.
struct Duplicates {
    std::vector<DuplicateSection> sections;
    std::vector<std::string> names; ///< for a question: the books and scrolls, else the item definitions

    bool empty() const { return sections.empty(); }
};

Duplicates duplicatesOnAdd(std::string_view script, std::string_view fileBytes);

/// duplicatesOnAdd for the file at `path`; fails as addScriptToFile would on a missing or unreadable file.
Result duplicatesInScriptFile(const std::filesystem::path& path, std::string_view script, Duplicates& found);

/// Reads the file at `path` as scriptFileText; `utf8` tells whether it is UTF-8 (it began with a
/// UTF-8 mark and is well-formed) rather than Windows-1250.
Result readScriptFileText(const std::filesystem::path& path, std::string& text, bool& utf8);

/// The whole file after replacing: the sections of duplicatesOnAdd taken out of the former content,
/// every other byte of it kept, then added to as addedFileContent does.
std::string replacedFileContent(std::string_view script, std::string_view fileBytes, LineEnds ends = LineEnds::CrLf);

/// Like addScriptToFile, but the file's old definitions of the script's books, items and scrolls are
/// taken out in the same atomic rewrite (replacedFileContent).
Result replaceInScriptFile(const std::filesystem::path& path, std::string_view script, LineEnds ends = LineEnds::CrLf);

/// addScriptToFile that adds nothing when the file, as read under its lock, already defines one of
/// the script's books, items or scrolls: then Exists, with what it defines in `found`. Two such adds
/// of one new book at once never both add it.
Result addScriptToFileWithoutDuplicates(const std::filesystem::path& path, std::string_view script, Duplicates& found,
                                        LineEnds ends = LineEnds::CrLf);

} // namespace qm
