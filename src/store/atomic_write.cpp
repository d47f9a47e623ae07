#include "atomic_write.h"

#include <QFileInfo>
#include <QSaveFile>

#include "record_file.h"

namespace qm {

namespace {
WriteDeviceWrapper& deviceWrapper()
{
    static WriteDeviceWrapper wrapper;
    return wrapper;
}

bool writeAll(QIODevice& device, std::string_view bytes)
{
    const char* data = bytes.data();
    qint64 left = static_cast<qint64>(bytes.size());
    while (left > 0) {
        const qint64 n = device.write(data, left);
        if (n <= 0)
            return false;
        data += n;
        left -= n;
    }
    return true;
}
} // namespace

void setWriteDeviceWrapperForTesting(WriteDeviceWrapper wrapper) { deviceWrapper() = std::move(wrapper); }

QString cannotWriteMessage(const QString& path)
{
    return QStringLiteral("Soubor „%1“ nelze zapsat.").arg(detail::displayPath(path));
}

Result replaceFileAtomically(const QString& path, std::string_view bytes)
{
    const QFileInfo info(path);
    if (info.isDir())
        return Result::fail(Failure::Unwritable, detail::isFolderMessage(path));
    // QSaveFile writes a temporary file next to the target and renames it over the target on
    // commit(); when it is destroyed without a commit the temporary file is removed.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (info.exists() && !info.isWritable())
            return Result::fail(Failure::Unwritable,
                                QStringLiteral("Soubor „%1“ je jen pro čtení, nelze do něj zapsat.")
                                    .arg(detail::displayPath(path)));
        return Result::fail(Failure::Unwritable, cannotWriteMessage(path));
    }
    bool written;
    if (const auto& wrap = deviceWrapper()) {
        const std::unique_ptr<QIODevice> device = wrap(file);
        written = writeAll(*device, bytes);
    } else {
        written = writeAll(file, bytes);
    }
    if (!written) {
        file.cancelWriting();
        return Result::fail(Failure::Unwritable, cannotWriteMessage(path));
    }
    if (!file.commit())
        return Result::fail(Failure::Unwritable, cannotWriteMessage(path));
    return Result::success();
}

} // namespace qm
