/*
 * Interprets and edits the library record in memory: key texts, then the values, ticks and key
 * indexes of the property rows. The class's accessors work on the byte image at fixed offsets, and
 * the free functions go through them. An edit runs on a copy, where entries are changed, sorted,
 * and the row indexes remapped against the old record before the caller's object is replaced. For
 * the panel, rowsOf takes the rows out, rowsFromLines fits script lines to them and writeRows puts
 * them back.
 */
#include "property_library.h"

#include <algorithm>

#include "text/encoding.h"
#include "text/messages.h"
#include "text_slot.h"

namespace qm {

namespace {
// Offsets in the 11900-byte record. Rows 14 ... 16 and the fill at 11833 are carried through untouched.
constexpr std::size_t kRowValuesAt = 10201;
constexpr std::size_t kRowEnabledAt = 11817;
// Sixteen tick bytes from 11817 end at 11833; sixteen 4-byte indexes from 11836 end exactly at
// 11900, the record's size.
constexpr std::size_t kRowKeyIndexAt = 11836;

std::size_t entryAt(int k)
{
    return kTextSlotSize * std::size_t(k);
}
std::size_t rowValueAt(int row)
{
    return kRowValuesAt + kTextSlotSize * std::size_t(row - 1);
}
// Rows count from 1 and are not checked here or in the accessors: row 1 is at 11836, row 13 at
// 11884.
std::size_t rowKeyIndexAt(int row)
{
    return kRowKeyIndexAt + 4 * std::size_t(row - 1);
}

// Stored indexes come from the file and can hold any 32-bit value, so they are tested before they
// select an entry. Index 0 passes although keys live from 1 on.
bool validIndex(std::int32_t index)
{
    return index >= 0 && index < kLibraryEntryCount;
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

LibraryControls libraryControls(const PropertyLibrary& library, LoadSwitches switches)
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
            // An index out of range leaves the default selection: -1 with an empty text.
            if (validIndex(index))
                selection = { index, library.entry(index) };
        }
    }
    return controls;
}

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
    // Only the slot's first byte is looked at, so no string is built for the count.
    for (int k = 1; k < kLibraryEntryCount; ++k)
        count += m_image[entryAt(k)] != 0;
    return count;
}

int PropertyLibrary::indexOfKey(std::string_view text) const
{
    // Entry 0 is skipped. An empty text would match the first empty entry, so followRowKeys
    // handles that case itself.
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
    // The texts are copied out before any slot is written, because the rewrite overwrites slots in
    // place. Entries 1 to 3 holding "b", "" and "a" become "a", "b" and "".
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
        // The old index is read from the earlier record and the new one written to this one, which
        // must already be sorted. If "b" stood at 2 and "a" was inserted, sorting "a", "b" and an
        // older "c" decides where "b" is found now. Among equal keys the row moves to the first.
        const std::int32_t old = before.rowKeyIndex(row);
        if (!validIndex(old))
            continue;
        const std::string key = before.entry(old);
        setRowKeyIndex(row, key.empty() ? 0 : indexOfKey(key));
    }
}

Result editLibrary(PropertyLibrary& library, const LibraryEdit& edit)
{
    // All changes go to a copy, so the early return for a full library leaves the caller's record
    // alone.
    PropertyLibrary next = library;
    if (edit.saveEntry) {
        int target;
        // Without a shown text there is no entry to replace, so the edit becomes an insert even
        // when insertOnly is off.
        if (edit.insertOnly || edit.shownText.empty()) {
            target = freeEntry(next);
            if (target < 0)
                return Result::fail(Failure::LibraryFull, message(Msg::PropertyLibraryFull));
        } else {
            // No entry equal to the shown text: the text goes to entry 0, which the ordering drops.
            target = 0;
            for (int k = 0; k < kLibraryEntryCount; ++k)
                if (next.entry(k) == edit.shownText) {
                    target = k;
                    // Only the first of several equal entries is replaced, whereas a delete clears
                    // them all.
                    break;
                }
        }
        next.setEntry(target, edit.newText);
    }
    // Runs after the save, so with both switches on, an entry just written is removed too if its
    // text equals the shown one.
    if (edit.deleteEntry) {
        for (int k = 0; k < kLibraryEntryCount; ++k)
            if (next.entry(k) == edit.shownText)
                next.setEntry(k, {});
    }
    if (edit.deleteAll) {
        for (int k = 0; k < kLibraryEntryCount; ++k)
            next.setEntry(k, {});
    }
    next.sortEntries();
    // Needs the final order in next and the old one in library, so it stands after the sort and
    // before the assignment.
    next.followRowKeys(library);
    library = next;
    return Result::success();
}

PropertyRows rowsOf(const PropertyLibrary& library)
{
    PropertyRows rows;
    for (int row = 1; row <= kPropertyRowCount; ++row) {
        const std::int32_t index = library.rowKeyIndex(row);
        // An index such as 500 becomes -1 here, and writeRows would then store that -1.
        rows[std::size_t(row - 1)] = { validIndex(index) ? index : -1, library.rowValue(row), library.rowEnabled(row) };
    }
    return rows;
}

std::string shownKey(const PropertyLibrary& library, const RowState& row)
{
    return validIndex(row.keyIndex) ? library.entry(row.keyIndex) : std::string();
}

void writeRows(PropertyLibrary& library, const PropertyRows& rows)
{
    for (int row = 1; row <= kPropertyRowCount; ++row) {
        const RowState& state = rows[std::size_t(row - 1)];
        library.setRowKeyIndex(row, state.keyIndex);
        library.setRowValue(row, state.value);
        library.setRowEnabled(row, state.enabled);
    }
}

RowsFromLines rowsFromLines(const PropertyLibrary& library, const std::vector<std::string>& lines)
{
    // Starts from the stored rows, so whatever no line changes keeps its saved key and value.
    RowsFromLines out { Result::success(), rowsOf(library) };
    if (lines.size() > std::size_t(kPropertyRowCount)) {
        out.result = Result::fail(Failure::Invalid, message(Msg::LibraryTooManyRows, { std::to_string(lines.size()) }));
        return out;
    }
    // The ticked rows first, so that lines taken from a record go back to the rows they came from.
    std::vector<std::size_t> order;
    // With rows 2 and 5 ticked the order is 2, 5, 1, 3, 4, 6 and so on: a third line goes to row
    // 1.
    for (bool ticked : { true, false })
        for (std::size_t r = 0; r < out.rows.size(); ++r)
            if (out.rows[r].enabled == ticked)
                order.push_back(r);
    for (std::size_t i = 0; i < order.size(); ++i) {
        RowState& row = out.rows[order[i]];
        if (i >= lines.size()) {
            // Only the tick is cleared; key and value stay in the row.
            row.enabled = false;
            continue;
        }
        const std::string& line = lines[i];
        row.enabled = true;
        // Key and value are compared joined, so a row that already gives this line keeps its own
        // split between the two.
        if (shownKey(library, row) + row.value == line)
            continue;
        std::string key = shownKey(library, row);
        // The row's present key is kept when the line begins with it, and only the value changes;
        // the search is for the other rows.
        if (key.empty() || !line.starts_with(key)) {
            // The longest key the line begins with, at its first entry (as the row's list finds it).
            key.clear();
            row.keyIndex = -1;
            for (int k = 0; k < kLibraryEntryCount; ++k) {
                const std::string candidate = library.entry(k);
                // The strict comparison keeps the first of equal keys. With keys "a" and "ab", the
                // line "abc" gets "ab" and the value "c".
                if (!candidate.empty() && line.starts_with(candidate) && candidate.size() > key.size()) {
                    key = candidate;
                    row.keyIndex = k;
                }
            }
        }
        row.value = line.substr(key.size());
        if (row.value.size() > kTextSlotCapacity) {
            // Rows handled before this one are already changed in out.rows, so the caller must
            // check result before using them.
            out.result = Result::fail(Failure::Invalid, message(Msg::LibraryValueTooLong, { cp1250ToUtf8(line) }));
            return out;
        }
    }
    return out;
}

} // namespace qm
