#include "atomic_write.h"

namespace qm {

Result resultOf(const files::Outcome& outcome, Failure failure)
{
    if (outcome)
        return Result::success();
    return Result::fail(outcome.problem == files::Problem::Missing ? Failure::Missing : failure, outcome.message);
}

Result replaceFileAtomically(const std::filesystem::path& path, std::string_view bytes)
{
    return replaceFileAtomically(path, [bytes](const PieceWriter& write) { write(bytes); });
}

Result replaceFileAtomically(const std::filesystem::path& path, const std::function<void(const PieceWriter&)>& produce)
{
    // A missing folder on the way is a write that failed, not a file the caller must pick anew.
    const files::Outcome outcome = files::replaceFile(path, produce);
    return outcome ? Result::success() : Result::fail(Failure::Unwritable, outcome.message);
}

} // namespace qm
