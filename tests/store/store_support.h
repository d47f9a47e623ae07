#pragma once

// Helpers for the store tests: files in temporary folders, folder snapshots, writes that fail.

#include <algorithm>
#include <cerrno>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>
#include <unistd.h>

#include "store/file_system.h"

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace qm::test {

inline std::string readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    const QByteArray data = file.readAll();
    return std::string(data.constData(), std::size_t(data.size()));
}

inline void writeBytes(const QString& path, std::string_view bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
        throw std::runtime_error("cannot write test fixture");
}

/// Every entry of a folder (hidden ones too) with its bytes; folders map to "<dir>", pipes and
/// devices to "<not a file>".
inline std::map<QString, std::string> snapshot(const QString& folder)
{
    std::map<QString, std::string> entries;
    const QDir dir(folder);
    for (const QFileInfo& info :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        entries[info.fileName()] = info.isDir() ? std::string("<dir>")
            : info.isFile()                     ? readBytes(info.filePath())
                                                : std::string("<not a file>"); // never opened: a pipe would wait
    return entries;
}

inline bool runningAsRoot()
{
    return ::geteuid() == 0;
}

/// While alive, the file layer's writes fail with `error` (a full disk, say) after `limit` more bytes.
class WritesFailAfter {
public:
    explicit WritesFailAfter(long long limit, int error = ENOSPC) { files::testing::failWritesAfter(limit, error); }
    ~WritesFailAfter() { files::testing::failWritesAfter(-1, 0); }
    WritesFailAfter(const WritesFailAfter&) = delete;
    WritesFailAfter& operator=(const WritesFailAfter&) = delete;
};

/// Makes a folder read-only while alive.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path)
        : m_path(path)
    {
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ExeOwner);
    }
    ~ReadOnlyFolder() { QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }

private:
    QString m_path;
};

} // namespace qm::test
