/*
 * Connects the in-memory record with its file for loading, editing and saving rows. Both writing
 * operations prepare a separate record, replace the file with it, and update the caller's library
 * only once that has succeeded. The loaded flag links them: a failed load clears it, and saveRows
 * then refuses to write.
 */
#include <QDir>

#include "atomic_write.h"
#include "property_library.h"
#include "record_file.h"
#include "text/messages.h"

// The library record's file, read and replaced whole (its bytes are property_library.cpp's).

namespace qm {

namespace {
QString libraryPath(const QString& folder)
{
    return QDir(folder).filePath(QString::fromLatin1(kLibraryFileName));
}

// The view points into the library's own image, so the library must outlive it.
std::string_view bytesOf(const PropertyLibrary& library)
{
    return { reinterpret_cast<const char*>(library.image().data()), library.image().size() };
}
} // namespace

LibraryLoad nacteni_vlastnosti(PropertyLibrary& library, const QString& folder, LoadSwitches switches)
{
    const QString path = libraryPath(folder);
    PropertyLibrary::Image image;
    Result r = detail::readRecordFile(path, image.data(), image.size());
    if (r.failure == Failure::Missing) {
        // A missing library is created empty.
        library = PropertyLibrary();
        // The write's outcome takes the place of Missing, so a load that creates the file
        // succeeds.
        r = replaceFileAtomically(path, bytesOf(library));
    } else if (r) {
        library = PropertyLibrary(image);
    } else {
        // The record in memory keeps its former bytes; the flag stops saveRows from putting them
        // over a file that could not be read.
        library.setLoaded(false);
    }
    if (!r)
        return { r, {} };
    return { r, libraryControls(library, switches) };
}

LibraryLoad uprava_vlastnosti(PropertyLibrary& library, const QString& folder, const LibraryEdit& edit)
{
    const QString path = libraryPath(folder);
    // The edit works on the file's record, so the rows' stored state passes through.
    PropertyLibrary working;
    PropertyLibrary::Image image;
    // For a missing file working stays all zero, and the edit creates the file.
    if (Result r = detail::readRecordFile(path, image.data(), image.size()); r)
        working = PropertyLibrary(image);
    else if (r.failure != Failure::Missing)
        return { r, {} };
    if (Result r = editLibrary(working, edit); !r)
        return { r, {} };

    if (Result r = replaceFileAtomically(path, bytesOf(working)); !r)
        return { r, {} };
    library = working;
    library.setLoaded(true);
    // Only the item lists are filled, so the panel's row values, ticks and selections get nothing
    // from this reload.
    return { Result::success(), libraryControls(library, { true, false, false, false }) };
}

Result saveRows(PropertyLibrary& library, const QString& folder, const PropertyRows& rows)
{
    const QString path = libraryPath(folder);
    if (!library.isLoaded())
        return Result::fail(Failure::NotLoaded,
                            message(Msg::PropertyLibraryUnread, { detail::displayPath(path).toStdString() }));
    // Starts from the record in memory, not from the file, so the entries written are those of the
    // last load or edit.
    PropertyLibrary next = library;
    writeRows(next, rows);
    if (Result r = replaceFileAtomically(path, bytesOf(next)); !r)
        return r;
    library = next;
    return Result::success();
}

} // namespace qm
