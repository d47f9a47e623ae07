#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "cli/options.h"

// `library` options that change a shard's library: --rename, --move, --retitle, --remove-hidden,
// --renumber, with --to, --title, --author, --at and --dry-run.

namespace qm::cli {

struct LibraryChange {
    std::optional<std::string> what; ///< "rename", "move", "retitle", "remove-hidden", "renumber"
    std::string name;                ///< the book or scroll, or the pattern of --renumber
    std::optional<std::string> to, title, author;
    std::optional<std::string> at; ///< "FILE:LINE" as the listing gives it: the copy meant
    bool dryRun = false;

    /// Takes one change; a second one is a problem.
    Problem set(const std::string& change, const std::string& value);
    /// What the options lack or have too many of, for the usage message; empty when they fit.
    std::string problem() const;
};

/// Makes the change on the library of `root` (a move cut short before is finished first) and says
/// what it wrote where, or with --dry-run what it would write; an exit status.
int changeLibrary(const std::filesystem::path& root, const LibraryChange& change, std::FILE* out, std::FILE* err);

} // namespace qm::cli
