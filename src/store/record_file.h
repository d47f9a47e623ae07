#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include <QString>

#include "result.h"
#include "window_paths.h"

namespace qm {

/// Reads the whole regular file at `path` into `out` (read-only). A folder, a pipe, a device or a
/// socket is refused without waiting on it: Missing (no such file), Unreadable (not a regular file,
/// no permission, a read error). `out` is written only on success.
Result readRegularFile(const QString& path, std::string& out);

class TextBuffer;

/// readRegularFile into a text buffer, with room left beyond the file for the text to double (its
/// line breaks spread to CR LF) without a move; `out` holds what was read even on failure. Running
/// out of memory throws std::bad_alloc, as a string would.
Result readRegularFile(const QString& path, TextBuffer& out);

/// Fails (Unreadable) when something other than a regular file stands at `path`: a folder, a pipe,
/// a device or a socket. Success for a regular file and for a path where nothing exists.
Result checkNotSpecialFile(const QString& path);

} // namespace qm

// Helpers shared by the store's files; not part of the layer's interface.
namespace qm::detail {

/// `path` shown to the user.
QString displayPath(const QString& path);

/// "„PATH“ je složka, ne soubor."
QString isFolderMessage(const QString& path);

/// "„PATH“ není obyčejný soubor (roura, zařízení nebo soket)."
QString isSpecialFileMessage(const QString& path);

/// Reads the first `size` bytes of the regular file at `path` (read-only) into `out`. Missing (no
/// such file), Unreadable (a folder, a pipe or a device, cannot open or read), Damaged (shorter than
/// `size`); `out` is written only on success.
Result readRecordFile(const QString& path, unsigned char* out, std::size_t size);

/// Reads a whole regular file (read-only); see readRegularFile.
Result readWholeFile(const QString& path, std::string& out);

} // namespace qm::detail
