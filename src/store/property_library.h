#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "result.h"

// The record's bytes are plain C++ (property_library.cpp; the page builds them too); only its file
// needs Qt (property_library_file.cpp).
class QString;

namespace qm {

/// The property library file, kept in the folder the program was started in.
inline constexpr char kLibraryFileName[] = "kni1_3.ynd";

inline constexpr int kPropertyRowCount = 13;   ///< rows 1 ... 13 of the custom properties panel
inline constexpr int kLibraryEntryCount = 101; ///< entries 0 ... 100; keys live in 1 ... 100
inline constexpr int kLibraryMaxKeys = 100;

/// Byte-wise unsigned order of Windows-1250 texts; a prefix orders first.
bool textLess(std::string_view a, std::string_view b);

/// The key library and the saved state of the thirteen property rows, held as the exact 11900-byte
/// image of the library record. All zero when fresh.
class PropertyLibrary {
public:
    static constexpr std::size_t kRecordSize = 11900;
    using Image = std::array<unsigned char, kRecordSize>;

    PropertyLibrary() { m_image.fill(0); }
    explicit PropertyLibrary(const Image& image)
        : m_image(image)
    {
    }

    const Image& image() const { return m_image; }

    /// Entry k = 0 ... 100.
    std::string entry(int k) const;
    void setEntry(int k, std::string_view text);
    /// All 101 entries, in slot order (the editor list and each row's list).
    std::vector<std::string> entries() const;
    /// Number of non-empty entries among 1 ... 100.
    int keyCount() const;
    /// First entry among 1 ... 100 equal to `text`, or -1.
    int indexOfKey(std::string_view text) const;

    /// Row r = 1 ... 13 (the slots of rows 14 ... 16 are kept untouched).
    std::string rowValue(int row) const;
    bool rowEnabled(int row) const;
    std::int32_t rowKeyIndex(int row) const;
    void setRowValue(int row, std::string_view text);
    void setRowEnabled(int row, bool on);
    void setRowKeyIndex(int row, std::int32_t index);

    /// Puts every non-empty entry of 1 ... 100 in ascending byte order into entries 1 ... n (equal
    /// texts side by side) and empties entry 0 and n+1 ... 100.
    void sortEntries();

    /// Moves each row's stored key index to where the key it named in `before` now stands: -1 when
    /// that text is gone, 0 when it named an empty entry; other indexes (no choice) stay.
    void followRowKeys(const PropertyLibrary& before);

    /// False after a failed read of an existing file: such a record must not be written back.
    bool isLoaded() const { return m_loaded; }
    void setLoaded(bool loaded) { m_loaded = loaded; }

private:
    Image m_image;
    bool m_loaded = true;
};

/// The four switches of nacteni_vlastnosti.
struct LoadSwitches {
    bool loadItems = true;
    bool loadValues = true;
    bool loadChecks = true;
    bool loadIndexes = true;
};

/// One row's key choice after a load: the item to select (-1 none; the shown text is then emptied).
struct RowSelection {
    std::int32_t index = -1;
    std::string shownText;
};

/// What the controls receive from a load. `editorItems` always goes to `vla`; the optionals are set
/// only when their switch was on and are what `vla1`...`vla13`, `Edit6`...`Edit18`, `p1`...`p13` get.
struct LibraryControls {
    std::vector<std::string> editorItems; ///< vla: 101 items
    std::optional<std::vector<std::string>>
        rowListItems; ///< loadItems: each row's list (selection removed, shown text kept)
    std::optional<std::array<std::string, kPropertyRowCount>> rowValues;      ///< loadValues
    std::optional<std::array<bool, kPropertyRowCount>> rowTicks;              ///< loadChecks
    std::optional<std::array<RowSelection, kPropertyRowCount>> rowSelections; ///< loadIndexes
};

struct LibraryLoad {
    Result result;
    LibraryControls controls; ///< meaningful only when result is ok
};

/// What each control receives from `library` under `switches` (the reading half of a load).
LibraryControls libraryControls(const PropertyLibrary& library, LoadSwitches switches);

/// nacteni_vlastnosti (loading properties): reads `folder`/kni1_3.ynd read-only into `library` (a
/// missing file is created all zero) and says what each control receives.
LibraryLoad nacteni_vlastnosti(PropertyLibrary& library, const QString& folder, LoadSwitches switches);

/// The three switches of uprava_vlastnosti and the editor's texts they use.
struct LibraryEdit {
    bool saveEntry = false;
    bool deleteEntry = false;
    bool deleteAll = false;
    std::string newText;    ///< Edit19: the text to insert or to put in place of an entry
    bool insertOnly = true; ///< p "Pouze vložit"
    std::string shownText;  ///< vla's shown text: the entry to replace or to delete
};

/// The editing half of uprava_vlastnosti on a record: the switches' changes, the keys ordered, the
/// rows' key indexes remapped. Fails (LibraryFull) only when an insert finds no free entry; `library`
/// is then as it was.
Result editLibrary(PropertyLibrary& library, const LibraryEdit& edit);

/// uprava_vlastnosti (editing properties): edits a copy of the file's record, orders the keys, remaps
/// the rows' key indexes, replaces the file and reloads with loadItems only (vla's shown text is then
/// cleared). On failure nothing changes: not the file, not `library`.
LibraryLoad uprava_vlastnosti(PropertyLibrary& library, const QString& folder, const LibraryEdit& edit);

/// One property row as the panel holds it.
struct RowState {
    std::int32_t keyIndex = -1; ///< selection index of vla r, -1 for none
    std::string value;          ///< Edit6 ... Edit18
    bool enabled = false;       ///< p1 ... p13
};

using PropertyRows = std::array<RowState, kPropertyRowCount>;

/// The rows as the panel holds them after a load: a stored key index outside 0 ... 100 is no choice.
PropertyRows rowsOf(const PropertyLibrary& library);
/// The key text a row shows: its entry, or nothing without a choice.
std::string shownKey(const PropertyLibrary& library, const RowState& row);
/// Writes the rows into the record as the rows save does.
void writeRows(PropertyLibrary& library, const PropertyRows& rows);

/// The rows after script lines ("KEY" immediately followed by the value, as the ticked rows give
/// them) are put back: line i goes to the i-th ticked row, then to the unticked ones in order, and
/// rows left over are unticked. A line a row already shows keeps that row as it is; otherwise its key
/// is the longest key of the library it begins with (none: the whole line is the value). Refused for
/// more than 13 lines or a value longer than a text slot.
struct RowsFromLines {
    Result result;
    PropertyRows rows;
};
RowsFromLines rowsFromLines(const PropertyLibrary& library, const std::vector<std::string>& lines);

/// The rows save (Button19Click): stores the thirteen rows into `library` and replaces the file with
/// it. Refused (NotLoaded) when the library file could not be read; on failure `library` is unchanged.
Result saveRows(PropertyLibrary& library, const QString& folder, const PropertyRows& rows);

} // namespace qm
