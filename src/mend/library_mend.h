#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/library.h"

#include "store/result.h"

// Mending a shard's library on disk: renaming, retitling and moving its books and scrolls, taking out
// the copies the server never shows, renumbering a series. Each script file is rewritten whole under
// its lock, as an add rewrites it, and only the bytes a change needs are touched. A move spans two
// files: it writes the target first and takes the copy out of the source second, with a journal beside
// the files from before the first write until after the last, so that whatever stops the program, every
// book stays in at least one file and the next run finishes the move (finishUnfinishedMove).

namespace qm {

/// What a change writes where, in order, and what follows from it for the players (in the language of
/// messages): the question before a change, the output of a dry run.
struct MendPlan {
    std::vector<std::string> steps;
    std::vector<std::string> notes;
    /// The script files the change writes, each once, in the order it writes them (a new one among them).
    std::vector<std::filesystem::path> files;
};

/// Why a script file path for a move is refused (in the language of messages), or empty. The path is
/// hostile text: it must name a .scp file inside `root` (relative to it, or absolute below it), its
/// parts free of control bytes, "." and "..", Windows device names (CON, NUL, COM1…) and names over
/// 255 bytes, and none starting with "." (the server skips such files).
std::string scriptPathProblem(const std::filesystem::path& root, std::string_view path);

/// Changes `library`, the reading of a folder as it is on disk. A copy is found again in its file by its
/// line and name under the file's lock; a file changed since the reading fails (Invalid) for it, and
/// nothing of that file changes. With `dryRun` no file is touched and plan() says what would be written.
class LibraryMender {
public:
    explicit LibraryMender(const Library& library, bool dryRun = false);

    const MendPlan& plan() const { return m_plan; }

    /// Renames the copy `entry` (and the item that carries it) to `newName`; refused when a book or
    /// scroll the server loads has that name already, or the item's new name is an item of a loaded file.
    Result rename(const LibraryEntry& entry, std::string_view newName);
    /// New TITLE= and/or AUTHOR= of the book `entry` (UTF-8, written in the file's encoding).
    Result retitle(const LibraryEntry& entry, const std::optional<std::string>& title,
                   const std::optional<std::string>& author);
    /// Moves the copy `entry` with its item into `target` (a path as scriptPathProblem takes it; a new
    /// file is made), added above the target's end-of-file line.
    Result move(const LibraryEntry& entry, std::string_view target);
    /// Takes out every copy the server hides behind a later one (with its item, when the later copy brings
    /// an item of the same name), one rewrite per file.
    Result removeHidden();
    /// Closes the gaps of a numbered series (renumberPlan), renaming every copy of each name.
    Result renumber(std::string_view pattern);

private:
    Result renameCopies(const std::vector<const LibraryEntry*>& copies, std::string_view newName);

    const Library& m_library;
    bool m_dryRun = false;
    MendPlan m_plan;
};

/// What an unfinished move in `root` is, for the question that offers to finish it (in the language of
/// messages); empty when there is none. A damaged journal says so.
std::string unfinishedMove(const std::filesystem::path& root);

/// Finishes a move that a run before cut short, from the journal in `root`: the copy is put into the
/// target unless it is there, taken out of the source unless it is gone, and the journal removed.
/// `said`: what was finished, empty when there was nothing to finish.
Result finishUnfinishedMove(const std::filesystem::path& root, std::string& said);

namespace testing {
/// Ends the process at once, as a kill does, right after write step `step` of the next changes (counted
/// from 1 across the process: a move writes its journal, the target, the source, then removes the
/// journal; a one-file change writes each file once); 0 never.
void stopAfterMendStep(int step);
} // namespace testing

} // namespace qm
