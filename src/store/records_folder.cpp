#include "records_folder.h"

#include <string>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "atomic_write.h"
#include "book_settings.h"
#include "property_library.h"
#include "record_file.h"
#include "text/messages.h"

namespace qm {

namespace {

// Far above both records (920 and 11,900 bytes): a bigger file is no record and is not copied whole.
constexpr qint64 kLargestRecordFile = 1 << 20;

} // namespace

QString userRecordsFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Quillmark"));
}

Result prepareRecordsFolder(const QString& folder, const QStringList& oldFolders)
{
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        return Result::fail(Failure::Unwritable,
                            message(Msg::RecordsFolderUncreatable, { detail::displayPath(folder).toStdString() }));
    // Settings and keys are the user's own: others on the machine need not read them.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    Result outcome = Result::success();
    for (const char* name : { kSettingsFileName, kLibraryFileName }) {
        const QString target = QDir(folder).filePath(QString::fromLatin1(name));
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            continue;
        for (const QString& old : oldFolders) {
            const QString source = QDir(old).filePath(QString::fromLatin1(name));
            const QFileInfo info(source);
            if (!info.exists() || QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
                continue;
            Result r;
            std::string bytes;
            if (info.isFile() && info.size() > kLargestRecordFile)
                r = Result::fail(Failure::Damaged,
                                 message(Msg::RecordFileTooLarge, { detail::displayPath(source).toStdString() }));
            else if (r = detail::readWholeFile(source, bytes); r)
                r = replaceFileAtomically(target, bytes);
            if (!r && outcome)
                outcome = r;
            break; // the first old copy found is the one taken, even when it could not be
        }
    }
    return outcome;
}

} // namespace qm
