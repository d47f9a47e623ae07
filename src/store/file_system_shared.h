#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "file_system.h"
#include "text/messages.h"

// What the two system halves of the file layer (file_system_posix.cpp, file_system_windows.cpp) have
// in common, kept once in file_system.cpp, and the little each half gives that shared code.

namespace qm::files::shared {

/// The message `id` about `path` (and `other`), each shown as displayPath shows it.
std::string about(Msg id, const std::filesystem::path& path);
std::string about(Msg id, const std::filesystem::path& path, const std::filesystem::path& other);

/// A failed outcome: the system's error number (errno, or a Windows error code) and the message.
Outcome fail(Problem problem, int error, std::string message);

/// How many of `size` bytes the next write may take under the write seam (testing::failWritesAfter):
/// all of them unless a test limits writes; none, with `error` the errno to fail with, once the
/// limit is reached.
std::optional<std::size_t> writeAllowance(std::size_t size, int& error);
/// Counts `bytes` written against the seam's limit.
void countWritten(std::size_t bytes);

/// The ending that makes a temporary file's name new: "." and 12 hex digits mixed from the process,
/// a clock reading and a count of the names made.
std::string temporarySuffix(unsigned long long process, unsigned long long clock);

// Each system's half defines what follows.

/// Reads up to `size` bytes (to the end when npos) from the start of the regular file at `path`
/// into `out`, which is written only on success.
Outcome readRegularStart(const std::filesystem::path& path, std::size_t size, std::string& out);

} // namespace qm::files::shared
