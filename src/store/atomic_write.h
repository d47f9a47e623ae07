#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "file_system.h"
#include "result.h"

namespace qm {

/// Replaces the whole file at `path` by `bytes` through the file layer (files::replaceFile): written
/// to a temporary file in the same folder, every byte checked, and renamed over the old one. On any
/// failure (Unwritable, the message naming a full disk as such) the old file stays as it was and no
/// temporary file remains. A read-only file, a folder, a pipe, a device or a loop of links is refused.
Result replaceFileAtomically(const std::filesystem::path& path, std::string_view bytes);

/// Takes one piece of a file's bytes; false once it could not be written.
using PieceWriter = files::PieceWriter;

/// replaceFileAtomically for bytes made piece by piece: `produce` hands each piece to the writer it
/// is given, so the whole content never has to be held at once.
Result replaceFileAtomically(const std::filesystem::path& path, const std::function<void(const PieceWriter&)>& produce);

/// A file layer outcome as a store result: its message, and `failure` when it failed (Missing for a
/// file that is not there).
Result resultOf(const files::Outcome& outcome, Failure failure);

} // namespace qm
