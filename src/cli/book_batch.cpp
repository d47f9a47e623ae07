#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli.h"
#include "cli/make_script_command.h"
#include "compile/source_text.h"
#include "server/library.h"
#include "server/server_reader.h"
#include "store/file_system.h"
#include "text/encoding.h"
#include "text/messages.h"

// `book --add-to FILE a.txt b.txt …`: many texts at once, one book each, in one write.

namespace qm::cli {

namespace {

/// The texts named: files as they are, a folder as its *.txt files (any case) in the byte order of
/// the name, not its subfolders.
std::vector<std::filesystem::path> textsOf(const ScriptOptions& o)
{
    std::vector<std::string> named { *o.file };
    named.insert(named.end(), o.moreFiles.begin(), o.moreFiles.end());
    std::vector<std::filesystem::path> texts;
    for (const std::string& name : named) {
        const std::filesystem::path path = files::pathFromUtf8(name);
        if (files::kindOf(path) != files::Kind::Folder) {
            texts.push_back(path);
            continue;
        }
        std::vector<std::filesystem::path> inFolder;
        std::error_code error;
        for (std::filesystem::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
            std::string ext = it->path().extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(),
                           [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
            if (ext == ".txt" && files::kindOf(it->path()) == files::Kind::Regular)
                inFolder.push_back(it->path());
        }
        std::sort(inFolder.begin(), inFolder.end());
        texts.insert(texts.end(), inFolder.begin(), inFolder.end());
    }
    return texts;
}

/// Text bytes in UTF-8, as an option would carry them: as they are when they are UTF-8 (or asked
/// to be read so), else from Windows-1250.
std::string optionText(std::string_view bytes, std::optional<TextEncoding> encoding)
{
    return textForTarget(bytes, encoding, TextEncoding::Utf8);
}

/// A text's title and the text below it: its first line when more text follows (the blank lines
/// after the title left out too), else the file's name without its extension and the whole text.
std::pair<std::string, std::string> titleAndBody(const std::filesystem::path& path, std::string bytes,
                                                 std::optional<TextEncoding> encoding)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.erase(0, 3);
    const std::size_t lineEnd = bytes.find_first_of("\r\n");
    if (lineEnd != std::string::npos) {
        const std::string_view first = trimServerBlanks(std::string_view(bytes).substr(0, lineEnd));
        std::size_t rest = lineEnd;
        while (rest < bytes.size() && (bytes[rest] == '\r' || bytes[rest] == '\n'))
            ++rest;
        if (!first.empty() && rest < bytes.size())
            return { optionText(first, encoding), bytes.substr(rest) };
    }
    return { optionText(path.stem().string(), std::nullopt), std::move(bytes) };
}

} // namespace

int runBookBatch(const ScriptOptions& o, std::FILE* out, std::FILE* err)
{
    if (nextFreeName(std::vector<std::string>(), o.script).empty()) {
        writeMessage(err, "quillmark-cli: " + message(Msg::CliBatchNeedsPattern));
        return kExitRefused;
    }
    const std::vector<std::filesystem::path> texts = textsOf(o);
    if (texts.empty()) {
        writeMessage(err, "quillmark-cli: " + message(Msg::CliBatchNoTexts));
        return kExitRefused;
    }
    // Numbers go on from the highest the file has; a book added to it meanwhile makes the write below
    // refuse the name, as it refuses every name the file defines already.
    const std::filesystem::path target = files::pathFromUtf8(*o.addTo);
    std::string existing;
    if (const files::Outcome read = files::readRegularFile(target, existing); !read) {
        writeMessage(err, "quillmark-cli: " + read.message);
        return kExitFileError;
    }
    std::vector<std::string> names;
    const ServerReading reading = readAsServer(existing);
    for (const ServerBook& book : booksOf(reading))
        names.push_back(book.name);

    KeptScripts kept;
    ScriptOptions first;
    for (const std::filesystem::path& path : texts) {
        std::string bytes;
        if (const files::Outcome read = files::readRegularFile(path, bytes); !read) {
            writeMessage(err, "quillmark-cli: " + read.message);
            writeMessage(err, message(Msg::NothingWritten));
            return kExitFileError;
        }
        ScriptOptions one = o;
        one.file.reset();
        one.moreFiles.clear();
        one.script = nextFreeName(names, o.script);
        names.push_back(one.script);
        auto [title, body] = titleAndBody(path, std::move(bytes), o.inputEncoding);
        if (!o.titleGiven)
            one.title = std::move(title);
        // The text reaches the book run as its standard input would.
        const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::tmpfile(), &std::fclose);
        if (!in || std::fwrite(body.data(), 1, body.size(), in.get()) != body.size() || std::fflush(in.get()) != 0) {
            writeMessage(err, "quillmark-cli: " + message(Msg::CliCannotWriteTemporary));
            return kExitFileError;
        }
        std::rewind(in.get());
        if (const int status = runScript(one, in.get(), out, err, &kept); status != kExitOk) {
            writeMessage(err, "quillmark-cli: " + files::displayPath(path) + ": " + message(Msg::NothingWritten));
            return status;
        }
        if (path == texts.front())
            first = one;
    }
    return saveScript(first, kept.scripts, kept.ends, err);
}

} // namespace qm::cli
