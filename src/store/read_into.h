#pragma once

#include <cstddef>
#include <string>

#include "text/text_buffer.h"

namespace qm {

/// Reads what is left of the descriptor `fd` (a file, a pipe, a terminal) into `out`, after what it
/// holds; false on a read error (std::bad_alloc when no memory is left).
bool readDescriptor(int fd, TextBuffer& out);

/// Reads the open regular file `fd` of `size` bytes (a first guess: it may grow or shrink meanwhile)
/// into `out`, after what it holds, with room beyond it for the text to double (its line breaks
/// spread to CR LF) without a move; false on a read error (std::bad_alloc when no memory is left).
bool readFileDescriptor(int fd, std::size_t size, TextBuffer& out);

/// Reads the regular file at `nativePath` (its bytes as the system names it; UTF-8 on Windows) into `out`, with room
/// beyond it for the text to double (its line breaks spread to CR LF) without a move. False, with
/// nothing said, when anything else stands there or the file cannot be opened or read: readRegularFile
/// with a QString path tells why. std::bad_alloc when no memory is left.
bool readRegularFileInto(const std::string& nativePath, TextBuffer& out);

} // namespace qm
