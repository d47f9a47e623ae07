#pragma once

namespace qm {

/// Gives the process a private runtime folder when the session has none ($XDG_RUNTIME_DIR unset, as
/// over ssh or su), before Qt starts: Qt would make the same folder itself, but warn on every start.
/// Call before the application object exists; does nothing where the variable is set.
void ensureRuntimeFolder();

} // namespace qm
