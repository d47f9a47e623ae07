#pragma once

#include <string>
#include <string_view>

#include <QString>

#include "compile/line_ends.h"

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
/// With LineEnds::Lf the former content is cut at every CR LF, CR and LF, and every line end of the
/// whole file is a lone LF: a file keeps one style of line ends.
std::string addedFileContent(std::string_view script, std::string_view fileBytes, LineEnds ends = LineEnds::CrLf);

/// The script view's text after the new-file command adds its two breaks: NormalizeLineBreaks(script + CR CR).
std::string withNewFileBreaks(std::string_view script, LineEnds ends = LineEnds::CrLf);

/// The whole new file: withNewFileBreaks(script) + "[eof]" + CR LF.
std::string newFileContent(std::string_view script, LineEnds ends = LineEnds::CrLf);

/// Adds `script` at the top of the existing file `path` (Button10Click's file work), replacing it
/// atomically. Missing when the path is empty, names no file or a folder (the window then shows
/// kNoFileSelectedMessage; the message itself names the path).
Result addScriptToFile(const QString& path, std::string_view script, LineEnds ends = LineEnds::CrLf);

/// Writes newFileContent(script) to `path` atomically; an existing path fails with Exists unless
/// `overwrite` (a folder is never overwritten).
Result writeNewScriptFile(const QString& path, std::string_view script, bool overwrite, LineEnds ends = LineEnds::CrLf);

/// The path of a new script file: `folder`/`name`.scp ("scp" always appended). Empty when the name
/// holds a path separator or a NUL.
QString newScriptFilePath(const QString& folder, const QString& name);

/// Button11Click's file work: checks the typed name, then writeNewScriptFile on
/// newScriptFilePath(folder, name). A name with a path separator is refused (Invalid).
Result writeNewScriptFileIn(const QString& folder, const QString& name, std::string_view script, bool overwrite,
    LineEnds ends = LineEnds::CrLf);

} // namespace qm
