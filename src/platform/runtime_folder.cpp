#include "runtime_folder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qm {

#ifdef Q_OS_UNIX
namespace {

/// A folder of this user alone, as Qt demands of a runtime folder: not a link someone planted in the
/// shared temporary folder, not another user's folder.
bool isPrivateFolder(const QByteArray& path)
{
    struct stat st;
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    return (st.st_mode & 07777) == 0700 || ::chmod(path.constData(), 0700) == 0;
}

} // namespace
#endif

void ensureRuntimeFolder()
{
#ifdef Q_OS_UNIX
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QByteArray base = QFile::encodeName(QDir::tempPath()) + "/quillmark-runtime-";
    // The same folder on every start, as long as it is still this user's own.
    QByteArray path = base + QByteArray::number(::geteuid());
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return; // Qt then says why
    if (!isPrivateFolder(path)) {
        QByteArray fresh = base + "XXXXXX";
        if (!::mkdtemp(fresh.data()))
            return;
        path = fresh;
    }
    qputenv("XDG_RUNTIME_DIR", path);
#endif
}

} // namespace qm
