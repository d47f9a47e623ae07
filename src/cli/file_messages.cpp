/*
 * Sends store messages to an error stream as one line each, and reads a source file so that a
 * failure is reported here and the caller only tests a bool.
 */
#include "cli/file_messages.h"

#include "cli/common.h"
#include "store/file_system.h"

namespace qm::cli {

void writeMessage(std::FILE* err, const QString& message)
{
    // Converted first, because the length written is in bytes, not QString characters.
    const QByteArray bytes = message.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), err);
    std::fputc('\n', err);
}

void writeFileError(std::FILE* err, const QString& message)
{
    writeMessage(err, QStringLiteral("quillmark-cli: ") + message);
}

bool readSourceFile(const std::string& path, TextBuffer& bytes, std::FILE* err)
{
    const files::Outcome read = files::readRegularFile(path, bytes);
    if (!read)
        writeMessage(err, "quillmark-cli: " + read.message);
    return read.ok();
}

} // namespace qm::cli
