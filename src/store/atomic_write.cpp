#include "atomic_write.h"

#include <QFile>

namespace qm {

std::filesystem::path nativePath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

Result resultOf(const files::Outcome& outcome, Failure failure)
{
    if (outcome)
        return Result::success();
    return Result::fail(outcome.problem == files::Problem::Missing ? Failure::Missing : failure,
                        QString::fromStdString(outcome.message));
}

Result replaceFileAtomically(const QString& path, std::string_view bytes)
{
    return replaceFileAtomically(nativePath(path), bytes);
}

Result replaceFileAtomically(const std::filesystem::path& path, std::string_view bytes)
{
    return replaceFileAtomically(path, [bytes](const PieceWriter& write) { write(bytes); });
}

Result replaceFileAtomically(const QString& path, const std::function<void(const PieceWriter&)>& produce)
{
    return replaceFileAtomically(nativePath(path), produce);
}

Result replaceFileAtomically(const std::filesystem::path& path, const std::function<void(const PieceWriter&)>& produce)
{
    // A missing folder on the way is a write that failed, not a file the caller must pick anew.
    const files::Outcome outcome = files::replaceFile(path, produce);
    return outcome ? Result::success() : Result::fail(Failure::Unwritable, QString::fromStdString(outcome.message));
}

} // namespace qm
