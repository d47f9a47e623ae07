#include "script_file.h"

#include <QDir>
#include <QFileInfo>

#include "atomic_write.h"
#include "compile/script_sections.h"
#include "encoding.h"
#include "line_breaks.h"
#include "record_file.h"

namespace qm {

namespace {
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr qsizetype kMaxFileNameBytes = 255;
} // namespace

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

std::string addedFileContent(std::string_view script, std::string_view fileBytes, LineEnds ends)
{
    // A UTF-8 mark is only skipped at the very start of a file, so it stays there, before the new script.
    const bool marked = fileBytes.starts_with(kUtf8Mark);
    if (marked)
        fileBytes.remove_prefix(kUtf8Mark.size());
    std::string combined(script);
    combined += "\r\r\r";
    std::string content = marked ? std::string(kUtf8Mark) : std::string();
    if (ends == LineEnds::Lf) {
        // Every line end of the former content ends a line, a lone LF too: that is how the server
        // reads it, and an LF file keeps its lines.
        combined += fileBytes;
        if (!fileBytes.empty() && fileBytes.back() != '\r' && fileBytes.back() != '\n')
            combined += '\n';
        LineEndWriter(content, ends).append(combined);
        content += '\n';
        return content;
    }
    combined += formerContent(fileBytes);
    content += NormalizeLineBreaks(combined);
    content += "\r\n";
    return content;
}

std::string withNewFileBreaks(std::string_view script, LineEnds ends)
{
    std::string text(script);
    text += "\r\r";
    if (ends == LineEnds::Lf) {
        std::string lf;
        LineEndWriter(lf, ends).append(text);
        return lf;
    }
    return NormalizeLineBreaks(text);
}

std::string newFileContent(std::string_view script, LineEnds ends)
{
    return withNewFileBreaks(script, ends) + (ends == LineEnds::Lf ? "[eof]\n" : "[eof]\r\n");
}

Result addScriptToFile(const QString& path, std::string_view script, LineEnds ends)
{
    if (path.isEmpty())
        return Result::fail(Failure::Missing, QString::fromLatin1(kNoFileSelectedMessage));
    const QFileInfo info(path);
    if (info.isDir())
        return Result::fail(Failure::Missing, detail::isFolderMessage(path));
    if (!info.exists())
        return Result::fail(Failure::Missing,
                            QStringLiteral("Soubor „%1“ neexistuje.").arg(detail::displayPath(path)));
    std::string former;
    if (Result r = detail::readWholeFile(path, former); !r)
        return r;
    return replaceFileAtomically(path, addedFileContent(script, former, ends));
}

namespace {
    // Reads an existing script file with the checks and messages of addScriptToFile.
    Result readExistingScriptFile(const QString& path, std::string& bytes)
    {
        if (path.isEmpty())
            return Result::fail(Failure::Missing, QString::fromLatin1(kNoFileSelectedMessage));
        const QFileInfo info(path);
        if (info.isDir())
            return Result::fail(Failure::Missing, detail::isFolderMessage(path));
        if (!info.exists())
            return Result::fail(
                Failure::Missing, QStringLiteral("Soubor „%1“ neexistuje.").arg(detail::displayPath(path)));
        return detail::readWholeFile(path, bytes);
    }
} // namespace

std::string scriptFileText(std::string_view fileBytes)
{
    if (fileBytes.starts_with(kUtf8Mark))
        fileBytes.remove_prefix(kUtf8Mark.size());
    return NormalizeLineBreaks(formerContent(fileBytes));
}

Duplicates duplicatesOnAdd(std::string_view script, std::string_view fileBytes)
{
    const std::string text = scriptFileText(fileBytes);
    const ServerReading reading = readAsServer(text);
    const std::vector<const ServerSection*> found
        = sectionsDefining(reading, resourcesDefinedBy(NormalizeLineBreaks(script)));
    Duplicates duplicates;
    for (const ServerSection* section : found)
        duplicates.sections.push_back(DuplicateSection { std::string(section->name), section->header.number });
    duplicates.names = duplicateNames(found);
    return duplicates;
}

Result duplicatesInScriptFile(const QString& path, std::string_view script, Duplicates& found)
{
    std::string bytes;
    if (Result r = readExistingScriptFile(path, bytes); !r)
        return r;
    found = duplicatesOnAdd(script, bytes);
    return Result::success();
}

Result readScriptFileText(const QString& path, std::string& text, bool& utf8)
{
    std::string bytes;
    if (Result r = readExistingScriptFile(path, bytes); !r)
        return r;
    utf8 = bytes.starts_with(kUtf8Mark) && isValidUtf8(std::string_view(bytes).substr(kUtf8Mark.size()));
    text = scriptFileText(bytes);
    return Result::success();
}

std::string replacedFileContent(std::string_view script, std::string_view fileBytes, LineEnds ends)
{
    // Sections are cut from the content in the form the add writes it, so what stays is byte for
    // byte what a plain add would have written below the script.
    const std::string text = scriptFileText(fileBytes);
    const ServerReading reading = readAsServer(text);
    std::string kept = fileBytes.starts_with(kUtf8Mark) ? std::string(kUtf8Mark) : std::string();
    kept += withoutSections(text, sectionsDefining(reading, resourcesDefinedBy(NormalizeLineBreaks(script))));
    return addedFileContent(script, kept, ends);
}

Result replaceInScriptFile(const QString& path, std::string_view script, LineEnds ends)
{
    std::string former;
    if (Result r = readExistingScriptFile(path, former); !r)
        return r;
    return replaceFileAtomically(path, replacedFileContent(script, former, ends));
}

Result writeNewScriptFile(const QString& path, std::string_view script, bool overwrite, LineEnds ends)
{
    const QFileInfo info(path);
    if (info.isDir())
        return Result::fail(Failure::Unwritable, detail::isFolderMessage(path));
    if ((info.exists() || info.isSymLink()) && !overwrite)
        return Result::fail(Failure::Exists, QStringLiteral("Soubor „%1“ už existuje.").arg(detail::displayPath(path)));
    return replaceFileAtomically(path, newFileContent(script, ends));
}

QString newScriptFilePath(const QString& folder, const QString& name)
{
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QChar(0)))
        return {};
    return QDir(folder).filePath(name + QStringLiteral(".scp"));
}

Result writeNewScriptFileIn(
    const QString& folder, const QString& name, std::string_view script, bool overwrite, LineEnds ends)
{
    if (name.contains(u'/') || name.contains(u'\\'))
        return Result::fail(Failure::Invalid,
                            QStringLiteral("Jméno souboru „%1“ nesmí obsahovat oddělovač složek (/ nebo \\).").arg(name));
    const QString fileName = name + QStringLiteral(".scp");
    if (name.contains(QChar(0)) || fileName.toUtf8().size() > kMaxFileNameBytes)
        return Result::fail(Failure::Invalid,
                            QStringLiteral("Jméno souboru „%1“ systém souborů nepřijme.").arg(name));
    return writeNewScriptFile(newScriptFilePath(folder, name), script, overwrite, ends);
}

} // namespace qm
