#include "property_library.h"

#include <algorithm>

#include <QDir>

#include "atomic_write.h"
#include "record_file.h"
#include "text/messages.h"
#include "text_slot.h"

namespace qm {

namespace {
// Offsets in the 11900-byte record. Rows 14 ... 16 and the fill at 11833 are carried through untouched.
constexpr std::size_t kRowValuesAt = 10201;
constexpr std::size_t kRowEnabledAt = 11817;
constexpr std::size_t kRowKeyIndexAt = 11836;

std::size_t entryAt(int k)
{
    return kTextSlotSize * std::size_t(k);
}
std::size_t rowValueAt(int row)
{
    return kRowValuesAt + kTextSlotSize * std::size_t(row - 1);
}
std::size_t rowKeyIndexAt(int row)
{
    return kRowKeyIndexAt + 4 * std::size_t(row - 1);
}

QString libraryPath(const QString& folder)
{
    return QDir(folder).filePath(QString::fromLatin1(kLibraryFileName));
}

bool validIndex(std::int32_t index)
{
    return index >= 0 && index < kLibraryEntryCount;
}

std::string_view bytesOf(const PropertyLibrary& library)
{
    return { reinterpret_cast<const char*>(library.image().data()), library.image().size() };
}

LibraryControls distribute(const PropertyLibrary& library, LoadSwitches switches)
{
    LibraryControls controls;
    controls.editorItems = library.entries();
    if (switches.loadItems)
        controls.rowListItems = controls.editorItems;
    if (switches.loadValues) {
        controls.rowValues.emplace();
        for (int row = 1; row <= kPropertyRowCount; ++row)
            (*controls.rowValues)[row - 1] = library.rowValue(row);
    }
    if (switches.loadChecks) {
        controls.rowTicks.emplace();
        for (int row = 1; row <= kPropertyRowCount; ++row)
            (*controls.rowTicks)[row - 1] = library.rowEnabled(row);
    }
    if (switches.loadIndexes) {
        controls.rowSelections.emplace();
        for (int row = 1; row <= kPropertyRowCount; ++row) {
            const std::int32_t index = library.rowKeyIndex(row);
            RowSelection& selection = (*controls.rowSelections)[row - 1];
            if (validIndex(index))
                selection = { index, library.entry(index) };
        }
    }
    return controls;
}

/// The entry an insert writes: the first empty one among 1 ... 100, or -1 when all are taken.
int freeEntry(const PropertyLibrary& library)
{
    for (int k = 1; k < kLibraryEntryCount; ++k)
        if (library.entry(k).empty())
            return k;
    return -1;
}
} // namespace

bool textLess(std::string_view a, std::string_view b)
{
    // std::string_view compares chars through char_traits<char>, which orders as unsigned char.
    return a < b;
}

std::string PropertyLibrary::entry(int k) const
{
    return readTextSlot(m_image, entryAt(k));
}
void PropertyLibrary::setEntry(int k, std::string_view text)
{
    writeTextSlot(m_image, entryAt(k), text);
}

std::vector<std::string> PropertyLibrary::entries() const
{
    std::vector<std::string> all;
    all.reserve(kLibraryEntryCount);
    for (int k = 0; k < kLibraryEntryCount; ++k)
        all.push_back(entry(k));
    return all;
}

int PropertyLibrary::keyCount() const
{
    int count = 0;
    for (int k = 1; k < kLibraryEntryCount; ++k)
        count += m_image[entryAt(k)] != 0;
    return count;
}

int PropertyLibrary::indexOfKey(std::string_view text) const
{
    for (int k = 1; k < kLibraryEntryCount; ++k)
        if (entry(k) == text)
            return k;
    return -1;
}

std::string PropertyLibrary::rowValue(int row) const
{
    return readTextSlot(m_image, rowValueAt(row));
}
bool PropertyLibrary::rowEnabled(int row) const
{
    return m_image[kRowEnabledAt + std::size_t(row - 1)] != 0;
}
std::int32_t PropertyLibrary::rowKeyIndex(int row) const
{
    return readInt32LE(m_image, rowKeyIndexAt(row));
}
void PropertyLibrary::setRowValue(int row, std::string_view text)
{
    writeTextSlot(m_image, rowValueAt(row), text);
}
void PropertyLibrary::setRowEnabled(int row, bool on)
{
    m_image[kRowEnabledAt + std::size_t(row - 1)] = on ? 1 : 0;
}
void PropertyLibrary::setRowKeyIndex(int row, std::int32_t index)
{
    writeInt32LE(m_image, rowKeyIndexAt(row), index);
}

void PropertyLibrary::sortEntries()
{
    std::vector<std::string> keys;
    for (int k = 1; k < kLibraryEntryCount; ++k)
        if (std::string text = entry(k); !text.empty())
            keys.push_back(std::move(text));
    std::stable_sort(keys.begin(), keys.end(), textLess);
    setEntry(0, {});
    for (int k = 1; k < kLibraryEntryCount; ++k)
        setEntry(k, std::size_t(k) <= keys.size() ? std::string_view(keys[std::size_t(k) - 1]) : std::string_view());
}

void PropertyLibrary::followRowKeys(const PropertyLibrary& before)
{
    for (int row = 1; row <= kPropertyRowCount; ++row) {
        const std::int32_t old = before.rowKeyIndex(row);
        if (!validIndex(old))
            continue;
        const std::string key = before.entry(old);
        setRowKeyIndex(row, key.empty() ? 0 : indexOfKey(key));
    }
}

LibraryLoad nacteni_vlastnosti(PropertyLibrary& library, const QString& folder, LoadSwitches switches)
{
    const QString path = libraryPath(folder);
    PropertyLibrary::Image image;
    Result r = detail::readRecordFile(path, image.data(), image.size());
    if (r.failure == Failure::Missing) {
        // A missing library is created empty.
        library = PropertyLibrary();
        r = replaceFileAtomically(path, bytesOf(library));
    } else if (r) {
        library = PropertyLibrary(image);
    } else {
        library.setLoaded(false);
    }
    if (!r)
        return { r, {} };
    return { r, distribute(library, switches) };
}

LibraryLoad uprava_vlastnosti(PropertyLibrary& library, const QString& folder, const LibraryEdit& edit)
{
    const QString path = libraryPath(folder);
    // The edit works on the file's record, so the rows' stored state passes through.
    PropertyLibrary working;
    PropertyLibrary::Image image;
    if (Result r = detail::readRecordFile(path, image.data(), image.size()); r)
        working = PropertyLibrary(image);
    else if (r.failure != Failure::Missing)
        return { r, {} };
    const PropertyLibrary before = working;

    if (edit.saveEntry) {
        int target;
        if (edit.insertOnly || edit.shownText.empty()) {
            target = freeEntry(working);
            if (target < 0)
                return { Result::fail(Failure::LibraryFull, message(Msg::PropertyLibraryFull)), {} };
        } else {
            // No entry equal to the shown text: the text goes to entry 0, which the ordering drops.
            target = 0;
            for (int k = 0; k < kLibraryEntryCount; ++k)
                if (working.entry(k) == edit.shownText) {
                    target = k;
                    break;
                }
        }
        working.setEntry(target, edit.newText);
    }
    if (edit.deleteEntry) {
        for (int k = 0; k < kLibraryEntryCount; ++k)
            if (working.entry(k) == edit.shownText)
                working.setEntry(k, {});
    }
    if (edit.deleteAll) {
        for (int k = 0; k < kLibraryEntryCount; ++k)
            working.setEntry(k, {});
    }
    working.sortEntries();
    working.followRowKeys(before);

    if (Result r = replaceFileAtomically(path, bytesOf(working)); !r)
        return { r, {} };
    library = working;
    library.setLoaded(true);
    return { Result::success(), distribute(library, { true, false, false, false }) };
}

Result saveRows(PropertyLibrary& library, const QString& folder, const std::array<RowState, kPropertyRowCount>& rows)
{
    const QString path = libraryPath(folder);
    if (!library.isLoaded())
        return Result::fail(Failure::NotLoaded,
                            message(Msg::PropertyLibraryUnread, { detail::displayPath(path).toStdString() }));
    PropertyLibrary next = library;
    for (int row = 1; row <= kPropertyRowCount; ++row) {
        const RowState& state = rows[std::size_t(row - 1)];
        next.setRowKeyIndex(row, state.keyIndex);
        next.setRowValue(row, state.value);
        next.setRowEnabled(row, state.enabled);
    }
    if (Result r = replaceFileAtomically(path, bytesOf(next)); !r)
        return r;
    library = next;
    return Result::success();
}

} // namespace qm
