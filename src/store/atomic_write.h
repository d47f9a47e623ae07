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
/// remains. An existing read-only file or a folder at `path` is refused.
Result replaceFileAtomically(const QString& path, std::string_view bytes);

/// Test seam: when set, every atomic write goes through the device this returns for the open
/// temporary file (e.g. one that fails after N bytes). An empty function restores direct writes.
using WriteDeviceWrapper = std::function<std::unique_ptr<QIODevice>(QIODevice& target)>;
void setWriteDeviceWrapperForTesting(WriteDeviceWrapper wrapper);

/// The message for a file that cannot be written, naming it.
QString cannotWriteMessage(const QString& path);

} // namespace qm
