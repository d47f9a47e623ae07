#pragma once

#include <cstdint>

namespace qm {

/// The largest script file the server loads; a larger one is skipped and the server then crashes
/// during start-up. Whatever writes a script file keeps below it.
inline constexpr std::uint64_t kServerFileLimit = 5'000'000;

} // namespace qm
