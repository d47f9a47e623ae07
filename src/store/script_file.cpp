#include "script_file.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include "atomic_write.h"
#include "line_breaks.h"
#include "record_file.h"

namespace qm {

namespace {
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr qsizetype kMaxFileNameBytes = 255;
constexpr std::chrono::milliseconds kLockWait{5000};

std::chrono::milliseconds& lockWait()
{
    static std::chrono::milliseconds wait = kLockWait;
    return wait;
}

QString existsMessage(const QString& path)
{
    return QStringLiteral("Soubor „%1“ už existuje.").arg(detail::displayPath(path));
}

/// Receives the current bytes (empty when `mayBeMissing`), or nullptr when no file exists yet.
using LockedRewrite = std::function<Result(const std::string* current, std::string& next)>;

/// The lock, the read and the atomic replacement shared by add and new.
Result rewriteUnderLock(const QString& path, bool mayBeMissing, const LockedRewrite& rewrite)
{
    // Writers through different links to one file must meet at one lock.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    QLockFile lock((canonical.isEmpty() ? path : canonical) + QStringLiteral(".lock"));
    // Only a lock whose program no longer runs is stale: a long add of a running one is never broken.
    lock.setStaleLockTime(0);
    if (!lock.tryLock(static_cast<int>(lockWait().count()))) {
        if (lock.error() == QLockFile::LockFailedError)
            return Result::fail(Failure::Unwritable,
                                QStringLiteral("Soubor „%1“ právě zapisuje jiný program (zámek „%2“). "
                                               "Nic nebylo změněno; zkus to za chvíli znovu.")
                                    .arg(detail::displayPath(path), detail::displayPath(lock.fileName())));
        return Result::fail(Failure::Unwritable, cannotWriteMessage(path));
    }
    std::string current;
    bool exists = true;
    if (mayBeMissing) {
        // A new file does not need the old bytes, only whether there are any.
        if (Result r = checkNotSpecialFile(path); !r)
            return Result::fail(Failure::Unwritable, r.message);
        exists = QFileInfo::exists(path);
    } else if (Result r = detail::readWholeFile(path, current); !r) {
        return r;
    }
    std::string next;
    if (Result r = rewrite(exists ? &current : nullptr, next); !r)
        return r;
    current = std::string(); // the memory back before the new bytes are written
    return replaceFileAtomically(path, next);
}
} // namespace

std::chrono::milliseconds scriptLockWait() { return lockWait(); }

void setScriptLockWaitForTesting(std::chrono::milliseconds wait) { lockWait() = wait.count() < 0 ? kLockWait : wait; }

Result rewriteScriptFile(const QString& path, const ScriptRewrite& rewrite)
{
    return rewriteUnderLock(path, false, [&](const std::string* current, std::string& next) {
        return rewrite(*current, next);
    });
}

bool isExistingFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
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

std::string addedFileContent(std::string_view script, std::string_view fileBytes)
{
    // A UTF-8 mark is only skipped at the very start of a file, so it stays there, before the new script.
    const bool marked = fileBytes.starts_with(kUtf8Mark);
    if (marked)
        fileBytes.remove_prefix(kUtf8Mark.size());
    std::string combined(script);
    combined += "\r\r\r";
    combined += formerContent(fileBytes);
    std::string content = marked ? std::string(kUtf8Mark) : std::string();
    content += NormalizeLineBreaks(combined);
    content += "\r\n";
    return content;
}

std::string withNewFileBreaks(std::string_view script)
{
    std::string text(script);
    text += "\r\r";
    return NormalizeLineBreaks(text);
}

std::string newFileContent(std::string_view script) { return withNewFileBreaks(script) + "[eof]\r\n"; }

Result addScriptToFile(const QString& path, std::string_view script)
{
    if (path.isEmpty())
        return Result::fail(Failure::Missing, QString::fromLatin1(kNoFileSelectedMessage));
    const QFileInfo info(path);
    if (info.isDir())
        return Result::fail(Failure::Missing, detail::isFolderMessage(path));
    if (!info.exists())
        return Result::fail(Failure::Missing,
                            QStringLiteral("Soubor „%1“ neexistuje.").arg(detail::displayPath(path)));
    if (Result r = checkNotSpecialFile(path); !r)
        return r;
    return rewriteScriptFile(path, [&](std::string_view current, std::string& next) {
        next = addedFileContent(script, current);
        return Result::success();
    });
}

Result writeNewScriptFile(const QString& path, std::string_view script, bool overwrite)
{
    const QFileInfo info(path);
    if (info.isDir())
        return Result::fail(Failure::Unwritable, detail::isFolderMessage(path));
    if ((info.exists() || info.isSymLink()) && !overwrite)
        return Result::fail(Failure::Exists, existsMessage(path));
    if (Result r = checkNotSpecialFile(path); !r)
        return Result::fail(Failure::Unwritable, r.message);
    return rewriteUnderLock(path, true, [&](const std::string* current, std::string& next) {
        // Another writer may have made the file while this one waited for the lock.
        if (current && !overwrite)
            return Result::fail(Failure::Exists, existsMessage(path));
        next = newFileContent(script);
        return Result::success();
    });
}

QString newScriptFilePath(const QString& folder, const QString& name)
{
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QChar(0)))
        return {};
    return QDir(folder).filePath(name + QStringLiteral(".scp"));
}

Result writeNewScriptFileIn(const QString& folder, const QString& name, std::string_view script, bool overwrite)
{
    if (name.contains(u'/') || name.contains(u'\\'))
        return Result::fail(Failure::Invalid,
                            QStringLiteral("Jméno souboru „%1“ nesmí obsahovat oddělovač složek (/ nebo \\).").arg(name));
    const QString fileName = name + QStringLiteral(".scp");
    if (name.contains(QChar(0)) || fileName.toUtf8().size() > kMaxFileNameBytes)
        return Result::fail(Failure::Invalid,
                            QStringLiteral("Jméno souboru „%1“ systém souborů nepřijme.").arg(name));
    return writeNewScriptFile(newScriptFilePath(folder, name), script, overwrite);
}

} // namespace qm
