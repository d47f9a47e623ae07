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
    return replaceFileAtomically(path, [bytes](const PieceWriter& write) { write(bytes); });
}

Result replaceFileAtomically(const QString& path, const std::function<void(const PieceWriter&)>& produce)
{
    const QFileInfo info(path);
    // Only a regular file is replaced: a pipe or a device would be swapped for a plain file (or,
    // opened for writing, wait forever).
    if (Result r = checkNotSpecialFile(path); !r)
        return Result::fail(Failure::Unwritable, r.message);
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
    std::unique_ptr<QIODevice> wrapped;
    if (const auto& wrap = deviceWrapper())
        wrapped = wrap(file);
    QIODevice& device = wrapped ? *wrapped : file;
    bool written = true;
    produce([&](std::string_view piece) {
        written = written && writeAll(device, piece);
        return written;
    });
    wrapped.reset();
    if (!written) {
        file.cancelWriting();
        return Result::fail(Failure::Unwritable, cannotWriteMessage(path));
    }
    if (!file.commit())
        return Result::fail(Failure::Unwritable, cannotWriteMessage(path));
    return Result::success();
}

} // namespace qm
