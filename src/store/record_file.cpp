/*
 * Lets callers that hold QString paths use the file layer, which takes native ones. The readers
 * convert the path, leave the reading to that layer and turn its outcome into a Result, passing
 * Unreadable as the failure kind. Message texts are built as UTF-8 and become QString on return.
 */
#include "record_file.h"

#include <cstring>

#include "atomic_write.h"
#include "file_system.h"
#include "text/messages.h"
#include "text/text_buffer.h"
#include "window_paths.h"

namespace qm::detail {

QString displayPath(const QString& path)
{
    return QString::fromStdString(files::displayPath(nativePath(path)));
}

QString isFolderMessage(const QString& path)
{
    return QString::fromStdString(message(Msg::FileIsFolder, { displayPath(path).toStdString() }));
}

QString isSpecialFileMessage(const QString& path)
{
    return QString::fromStdString(message(Msg::FileNotRegular, { displayPath(path).toStdString() }));
}

Result readRecordFile(const QString& path, unsigned char* out, std::size_t size)
{
    std::string data;
    if (Result r = resultOf(files::readFileStart(nativePath(path), size, data), Failure::Unreadable); !r)
        return r;
    // A short file is caught here: with `size` 920 and 919 bytes read, the copy below would run
    // past the end of `data`.
    if (data.size() < size)
        return Result::fail(Failure::Damaged,
                            message(Msg::RecordDamaged, { displayPath(path).toStdString(), std::to_string(size) }));
    std::memcpy(out, data.data(), size);
    return Result::success();
}

Result readWholeFile(const QString& path, std::string& out)
{
    return resultOf(files::readRegularFile(nativePath(path), out), Failure::Unreadable);
}

} // namespace qm::detail

namespace qm {

Result readRegularFile(const QString& path, std::string& out)
{
    return detail::readWholeFile(path, out);
}

Result readRegularFile(const QString& path, TextBuffer& out)
{
    return resultOf(files::readRegularFile(nativePath(path), out), Failure::Unreadable);
}

Result checkNotSpecialFile(const QString& path)
{
    // The converted path selects the std::filesystem::path overload; with the QString this would
    // call itself.
    return checkNotSpecialFile(nativePath(path));
}

} // namespace qm
