#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace qm {

/// Exit statuses of quillmark-cli.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFileError = 1; ///< a file could not be read or written
inline constexpr int kExitRefused = 2;   ///< bad options, or input the window would refuse too
inline constexpr int kExitFindings = 3;  ///< `check`: a fatal finding in a script file

/// Runs the command line with `args` (without the program name). The source text is read from
/// `in` when no file is named; the script goes to `out`, messages to `err`. No exception leaves it: one
/// (running out of memory, say) ends the run with a message and kExitFileError.
int runCli(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err);

} // namespace qm
