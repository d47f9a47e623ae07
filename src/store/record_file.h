#pragma once

#include <cstddef>
#include <string>

#include <QString>

#include "result.h"

// Helpers shared by the store's files; not part of the layer's interface.
namespace qm::detail {

/// `path` shown to the user.
QString displayPath(const QString& path);

/// "„PATH“ je složka, ne soubor."
QString isFolderMessage(const QString& path);

/// Reads the first `size` bytes of the file at `path` (read-only) into `out`. Missing (no such
/// file), Unreadable (a folder, cannot open or read), Damaged (shorter than `size`); `out` is
/// written only on success.
Result readRecordFile(const QString& path, unsigned char* out, std::size_t size);

/// Reads a whole file (read-only). Unreadable on failure.
Result readWholeFile(const QString& path, std::string& out);

} // namespace qm::detail
