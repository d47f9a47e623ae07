#pragma once

#include <cstdio>
#include <string>

#include <QString>

namespace qm {
class TextBuffer;
}

// The messages of files that cannot be read or written, as the store (QtCore) gives them. Paths stay
// the bytes the command line was given (std::string, std::filesystem::path), never a QString.

namespace qm::cli {

/// Writes a message (any language) and a line break to `err`.
void writeMessage(std::FILE* err, const QString& message);

/// "quillmark-cli: " + message, for a file that could not be read or written.
void writeFileError(std::FILE* err, const QString& message);

/// Reads the source file `path` into `bytes`, with room for its line breaks to double it; on failure
/// writes a Czech message naming what could not be read to `err` and returns false.
bool readSourceFile(const std::string& path, TextBuffer& bytes, std::FILE* err);

} // namespace qm::cli
