#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include <QString>

#include "atomic_write.h"
#include "script_file.h"

// The store for the window, which holds paths as QStrings: each converted once to the system's name
// and handed to the plain store the command line uses too.

namespace qm {

/// The system's name of a path the window holds as text.
std::filesystem::path nativePath(const QString& path);

/// True when `path` names an existing file that is not a folder.
bool isExistingFile(const QString& path);

Result replaceFileAtomically(const QString& path, std::string_view bytes);
Result replaceFileAtomically(const QString& path, const std::function<void(const PieceWriter&)>& produce);
Result rewriteScriptFile(const QString& path, const ScriptRewrite& rewrite);
Result addToScriptFile(const QString& path, const ScriptContent& content);
Result createScriptFile(const QString& path, std::string_view bytes, bool overwrite);
Result readScriptFile(const QString& path, std::string& bytes);

/// The path of a new script file: `folder`/`name`.scp ("scp" always appended). Empty when the name
/// holds a path separator or a NUL.
QString newScriptFilePath(const QString& folder, const QString& name);

/// Button11Click's file work: checks the typed name, then createScriptFile on
/// newScriptFilePath(folder, name). A name with a path separator is refused (Invalid).
Result createScriptFileIn(const QString& folder, const QString& name, std::string_view bytes, bool overwrite);

} // namespace qm
