#include "cli/file_messages.h"

#include <QFile>

#include "cli/common.h"
#include "store/record_file.h"

namespace qm::cli {

void writeMessage(std::FILE* err, const QString& message)
{
    const QByteArray bytes = message.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), err);
    std::fputc('\n', err);
}

QString pathArgument(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

void writeFileError(std::FILE* err, const QString& message)
{
    writeMessage(err, QStringLiteral("quillmark-cli: ") + message);
}

bool readSourceFile(const std::string& path, TextBuffer& bytes, std::FILE* err)
{
    const Result read = readRegularFile(pathArgument(path), bytes);
    if (!read)
        writeFileError(err, read.message);
    return read.ok();
}

} // namespace qm::cli
