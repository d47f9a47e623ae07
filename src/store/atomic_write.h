#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include <QString>

#include "result.h"

class QIODevice;

namespace qm {

/// Replaces the whole file at `path` by `bytes`: written to a temporary file in the same folder and
/// renamed over the old one. On any failure the old file stays as it was and no temporary file
/// remains. An existing read-only file, a folder, a pipe or a device at `path` is refused.
Result replaceFileAtomically(const QString& path, std::string_view bytes);

/// Takes one piece of a file's bytes; false once it could not be written.
using PieceWriter = std::function<bool(std::string_view piece)>;

/// replaceFileAtomically for bytes made piece by piece: `produce` hands each piece to the writer it
/// is given, so the whole content never has to be held at once.
Result replaceFileAtomically(const QString& path, const std::function<void(const PieceWriter&)>& produce);

/// Test seam: when set, every atomic write goes through the device this returns for the open
/// temporary file (e.g. one that fails after N bytes). An empty function restores direct writes.
using WriteDeviceWrapper = std::function<std::unique_ptr<QIODevice>(QIODevice& target)>;
void setWriteDeviceWrapperForTesting(WriteDeviceWrapper wrapper);

/// The message for a file that cannot be written, naming it.
QString cannotWriteMessage(const QString& path);

} // namespace qm
