#include "record_file.h"

#include <cstring>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qm::detail {

QString displayPath(const QString& path) { return QDir::toNativeSeparators(path); }

QString isFolderMessage(const QString& path)
{
    return QStringLiteral("„%1“ je složka, ne soubor.").arg(displayPath(path));
}

static Result cannotRead(const QString& path)
{
    return Result::fail(Failure::Unreadable, QStringLiteral("Soubor „%1“ nelze přečíst.").arg(displayPath(path)));
}

Result readRecordFile(const QString& path, unsigned char* out, std::size_t size)
{
    const QFileInfo info(path);
    if (info.isDir())
        return Result::fail(Failure::Unreadable, isFolderMessage(path));
    if (!info.exists())
        return Result::fail(Failure::Missing, QStringLiteral("Soubor „%1“ neexistuje.").arg(displayPath(path)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return cannotRead(path);
    const QByteArray data = file.read(static_cast<qint64>(size));
    if (file.error() != QFileDevice::NoError)
        return cannotRead(path);
    if (static_cast<std::size_t>(data.size()) < size)
        return Result::fail(Failure::Damaged,
                            QStringLiteral("Soubor „%1“ je poškozený: je kratší než jeden záznam (%2 bajtů).")
                                .arg(displayPath(path))
                                .arg(size));
    std::memcpy(out, data.constData(), size);
    return Result::success();
}

Result readWholeFile(const QString& path, std::string& out)
{
    if (QFileInfo(path).isDir())
        return Result::fail(Failure::Unreadable, isFolderMessage(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return cannotRead(path);
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return cannotRead(path);
    out.assign(data.constData(), static_cast<std::size_t>(data.size()));
    return Result::success();
}

} // namespace qm::detail
