#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/client_font.h"

namespace qm {
struct Finding;
class TextBuffer;
struct Unfitted;
}

namespace qm::cli {

/// Writes a message (any language, UTF-8) and a line break to `err`; bytes that are not UTF-8 (a
/// Windows-1250 name, say) go out as U+FFFD, a control byte as "\xHH".
void writeMessage(std::FILE* err, std::string_view utf8);

/// Prints "quillmark-cli: problem" and a line naming the command's --help (the command named in the
/// first line of its `usage`, "Usage: quillmark-cli book …"); returns the usage-error status.
int usageError(std::FILE* err, std::string_view usage, std::string_view problem);

/// The client font of the player's game folder `folder` (--client-fonts), the built-in one without a
/// folder; false, with the reason said on `err`, when the folder's fonts cannot be read.
bool clientFontOf(const std::optional<std::string>& folder, std::shared_ptr<const ClientFont>& font, std::FILE* err);

/// Prints server check findings, one a line: "where:LINE: error|warning: message" (in Czech
/// "chyba|varování").
void reportFindings(std::FILE* err, std::string_view where, const std::vector<Finding>& findings);

/// Reads standard input (`in`, nothing read through it yet) into `bytes`, with room for its line
/// breaks to double it: a regular file, a pipe or a terminal, never a folder or another device. On
/// failure writes the reason to `err` and returns false.
bool readStandardInput(std::FILE* in, TextBuffer& bytes, std::FILE* err);

/// Runs `run`, turning an exception that leaves it (running out of memory, say) into a message and
/// kExitFileError. The message goes out without any allocation: memory may be what ran out.
int runCatching(std::FILE* err, const std::function<int()>& run);

/// True when a value holds a CR or an LF: on a script line it would start a line (or a section) of
/// its own.
bool hasLineBreak(std::string_view value);

} // namespace qm::cli
