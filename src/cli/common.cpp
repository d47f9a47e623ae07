#include "cli/common.h"

#include <QFile>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/cli.h"
#include "compile/server_check.h"
#include "store/encoding.h"
#include "store/line_breaks.h"
#include "store/record_file.h"
#include "store/text_buffer.h"

namespace qm::cli {

void writeMessage(std::FILE* err, const QString& message)
{
    const QByteArray bytes = message.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), err);
    std::fputc('\n', err);
}

void writeMessage(std::FILE* err, std::string_view utf8)
{
    writeMessage(err, QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

int usageError(std::FILE* err, std::string_view usage, std::string_view problem)
{
    std::fprintf(err, "quillmark-cli: %.*s\n\n%.*s", static_cast<int>(problem.size()), problem.data(),
                 static_cast<int>(usage.size()), usage.data());
    return kExitRefused;
}

std::string argumentText(const std::string& arg)
{
    return strictUtf8ToCp1250(arg).value_or(arg);
}

QString pathArgument(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

bool readAll(std::FILE* file, std::string& bytes)
{
    struct stat info = {};
    if (::fstat(::fileno(file), &info) != 0 || S_ISDIR(info.st_mode))
        return false;
    // A regular file is read into a buffer of its size; a pipe grows as it comes.
    if (S_ISREG(info.st_mode) && info.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, got);
    return !std::ferror(file);
}

void reportFindings(std::FILE* err, std::string_view where, const std::vector<Finding>& findings)
{
    for (const Finding& f : findings) {
        std::string line(where);
        line += ':' + std::to_string(f.line) + (f.kind == FindingKind::Fatal ? ": chyba: " : ": varování: ");
        line += f.message;
        writeMessage(err, std::string_view(line));
    }
}

void writeFileError(std::FILE* err, const QString& message)
{
    writeMessage(err, QStringLiteral("quillmark-cli: ") + message);
}

namespace {

/// Standard input as a source: anything but a folder or a device other than a terminal (a disk,
/// /dev/zero), which has no end worth waiting for. On failure writes the Czech message.
bool checkSourceStdin(std::FILE* in, std::FILE* err)
{
    struct stat info = {};
    if (::fstat(::fileno(in), &info) != 0) {
        writeFileError(err, QStringLiteral("Standardní vstup nelze přečíst."));
        return false;
    }
    const bool device = S_ISBLK(info.st_mode) || (S_ISCHR(info.st_mode) && !::isatty(::fileno(in)));
    if (S_ISDIR(info.st_mode) || device) {
        writeFileError(err, S_ISDIR(info.st_mode) ? QStringLiteral("Standardní vstup je složka, ne soubor.")
                                                  : QStringLiteral("Standardní vstup je zařízení, ne soubor."));
        return false;
    }
    return true;
}

} // namespace

bool readSource(const std::optional<std::string>& path, std::FILE* in, TextBuffer& bytes, std::FILE* err)
{
    if (path && *path != "-") {
        const Result read = readRegularFile(pathArgument(*path), bytes);
        if (!read)
            writeFileError(err, read.message);
        return read.ok();
    }
    if (!checkSourceStdin(in, err))
        return false;
    // Nothing has been read through the stream yet: its descriptor gives all of it.
    if (!readDescriptor(::fileno(in), bytes)) {
        writeFileError(err, QStringLiteral("Standardní vstup nelze přečíst."));
        return false;
    }
    return true;
}

bool hasLineBreak(std::string_view value) { return value.find_first_of("\r\n") != std::string_view::npos; }

bool decodeSourceInPlace(TextBuffer& text, Encoding encoding)
{
    if (encoding != Encoding::Windows1250) {
        const bool bom = text.view().starts_with("\xEF\xBB\xBF");
        const std::size_t body = bom ? 3 : 0;
        // Automatic: UTF-8 when the bytes are well-formed UTF-8, else Windows-1250 (the mark included).
        if (encoding == Encoding::Utf8 || isValidUtf8(text.view().substr(body))) {
            const std::size_t size = utf8ToCp1250InPlace(text.span().subspan(body));
            if (bom)
                std::memmove(text.data(), text.data() + body, size);
            text.resize(size);
        }
    }
    return normalizeLineBreaksInPlace(text);
}

} // namespace qm::cli
