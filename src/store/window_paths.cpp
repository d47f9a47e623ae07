/*
 * Lets the window's QString paths reach the store functions that take std::filesystem::path. The
 * wrappers convert through nativePath and return the store's answer; the type of the converted
 * argument picks the other overload, so a wrapper does not call itself. createScriptFileIn adds
 * name checks, builds the path with newScriptFilePath and goes on through createScriptFile.
 */
#include "window_paths.h"

#include "text/messages.h"
#include <QDir>
#include <QFile>

namespace qm {

namespace {
constexpr qsizetype kMaxFileNameBytes = 255;
}

std::filesystem::path nativePath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

bool isExistingFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    // Asked once, so both comparisons below judge the same answer.
    const files::Kind kind = files::kindOf(nativePath(path));
    return kind != files::Kind::Nothing && kind != files::Kind::Folder;
}

Result replaceFileAtomically(const QString& path, std::string_view bytes)
{
    return replaceFileAtomically(nativePath(path), bytes);
}

Result replaceFileAtomically(const QString& path, const std::function<void(const PieceWriter&)>& produce)
{
    return replaceFileAtomically(nativePath(path), produce);
}

Result rewriteScriptFile(const QString& path, const ScriptRewrite& rewrite)
{
    return rewriteScriptFile(nativePath(path), rewrite);
}

Result addToScriptFile(const QString& path, const ScriptContent& content)
{
    return addToScriptFile(nativePath(path), content);
}

Result createScriptFile(const QString& path, std::string_view bytes, bool overwrite)
{
    return createScriptFile(nativePath(path), bytes, overwrite);
}

Result readScriptFile(const QString& path, std::string& bytes)
{
    return readScriptFile(nativePath(path), bytes);
}

QString newScriptFilePath(const QString& folder, const QString& name)
{
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QChar(0)))
        return {};
    return QDir(folder).filePath(name + QStringLiteral(".scp"));
}

Result createScriptFileIn(const QString& folder, const QString& name, std::string_view bytes, bool overwrite)
{
    if (name.contains(u'/') || name.contains(u'\\'))
        return Result::fail(Failure::Invalid, message(Msg::FileNameHasSeparator, { name.toStdString() }));
    const QString fileName = name + QStringLiteral(".scp");
    // The suffix counts towards the limit: 251 ASCII letters plus .scp make 255 bytes and pass,
    // 252 do not. A NUL must stop here, or newScriptFilePath would return an empty path and
    // createScriptFile would be called with it.
    if (name.contains(QChar(0)) || fileName.toUtf8().size() > kMaxFileNameBytes)
        return Result::fail(Failure::Invalid, message(Msg::FileNameRefused, { name.toStdString() }));
    return createScriptFile(newScriptFilePath(folder, name), bytes, overwrite);
}

} // namespace qm
