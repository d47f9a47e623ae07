#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "result.h"

// A record of a change that spans two files, kept beside them from before its first write until after
// its last: a run that finds one knows a change was cut short and can finish it. The record holds named
// fields of any bytes; what they mean is the caller's.

namespace qm {

struct MendJournal {
    std::string operation;                                   ///< one word: "move"
    std::vector<std::pair<std::string, std::string>> fields; ///< keys are words, values any bytes

    /// The value of `key`, or nothing.
    std::optional<std::string> field(const std::string& key) const;
};

/// Where the journal of a server folder lives: a hidden file in it, which neither the server nor the
/// library reads as a script.
std::filesystem::path mendJournalPath(const std::filesystem::path& root);

/// Writes the journal whole (replaced atomically: a reader finds the old state or the new one).
Result writeMendJournal(const std::filesystem::path& path, const MendJournal& journal);

/// Reads the journal at `path` into `journal`; nothing when there is none. Damaged when its bytes are
/// not a journal (it is then left as it is for the user to look at).
Result readMendJournal(const std::filesystem::path& path, std::optional<MendJournal>& journal);

/// Removes the journal; success when there is none.
Result removeMendJournal(const std::filesystem::path& path);

} // namespace qm
