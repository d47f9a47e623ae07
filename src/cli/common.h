#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QString>

namespace qm {
struct Finding;
class TextBuffer;
}

namespace qm::cli {

/// How the bytes of a source text are to be read.
enum class Encoding { Auto, Utf8, Windows1250 };

/// Writes a message (any language) and a line break to `err`.
void writeMessage(std::FILE* err, const QString& message);
void writeMessage(std::FILE* err, std::string_view utf8);

/// Prints "quillmark-cli: problem", a blank line and the command's `usage`; returns the usage-error status.
int usageError(std::FILE* err, std::string_view usage, std::string_view problem);

/// A command-line text in the program's Windows-1250: arguments arrive in UTF-8 on these systems.
std::string argumentText(const std::string& arg);

/// A path argument as Qt names it.
QString pathArgument(const std::string& path);

/// Reads the whole of `file` into `bytes`; false on a read error (a folder as standard input too).
bool readAll(std::FILE* file, std::string& bytes);

/// Prints server check findings, one a line: "where:LINE: chyba|varování: message".
void reportFindings(std::FILE* err, std::string_view where, const std::vector<Finding>& findings);

/// Reads the source text into `bytes`, with room for its line breaks to double it: the regular file
/// `path`, or `in` when there is no path or it is "-" (a regular file, a pipe or a terminal; never a
/// folder or another device), nothing having been read through `in` yet. On failure writes
/// a Czech message naming what could not be read to `err` and returns false.
bool readSource(const std::optional<std::string>& path, std::FILE* in, TextBuffer& bytes, std::FILE* err);

/// "quillmark-cli: " + message, for a file that could not be read or written.
void writeFileError(std::FILE* err, const QString& message);

/// True when a value holds a CR or an LF: on a script line it would start a line (or a section) of
/// its own.
bool hasLineBreak(std::string_view value);

/// The source as the editor would hold it, in place: Windows-1250 with CR LF breaks (UTF-8 when
/// asked, or automatically when the bytes are well-formed UTF-8, a leading mark dropped). False when
/// no memory is left.
bool decodeSourceInPlace(TextBuffer& text, Encoding encoding);

} // namespace qm::cli
