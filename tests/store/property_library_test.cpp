/*
 * Checks the fixed-size library record of keys and property rows, in memory and in its file. The
 * first tests pin the byte layout and the way script lines map to rows without touching a disk.
 * The others run in a temporary folder, where loads, key edits and row saves work on one in-memory
 * record and one file. After a successful edit or save the two must agree, and after a refused or
 * failed write both must be as before. A row save needs a record that was loaded first, while a
 * key edit starts from what the file holds.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "store/property_library.h"
#include "store_support.h"
#include "text/messages.h"

namespace qm {
namespace {

using test::readBytes;
using test::snapshot;
using test::writeBytes;

constexpr std::size_t kSize = PropertyLibrary::kRecordSize;

// The whole image as a string, so that it can be compared with the file's content in one step.
std::string bytesOf(const PropertyLibrary& library)
{
    return std::string(library.image().begin(), library.image().end());
}

/// The keys of entries 1 ... 100 up to the first empty one.
std::vector<std::string> keysOf(const PropertyLibrary& library)
{
    std::vector<std::string> keys;
    for (int k = 1; k <= kLibraryMaxKeys && !library.entry(k).empty(); ++k)
        keys.push_back(library.entry(k));
    return keys;
}

// Leaves insertOnly at its default, which makes the edit add a key whatever text is shown.
LibraryEdit insert(std::string text)
{
    LibraryEdit edit;
    edit.saveEntry = true;
    edit.newText = std::move(text);
    return edit;
}

// With insertOnly off, the shown text picks the key that gives way to the new one. An empty shown
// text picks none, and the edit then inserts.
LibraryEdit replace(std::string shown, std::string text)
{
    LibraryEdit edit = insert(std::move(text));
    edit.insertOnly = false;
    edit.shownText = std::move(shown);
    return edit;
}

// The key to delete is found by its text, not by its position.
LibraryEdit remove(std::string shown)
{
    LibraryEdit edit;
    edit.deleteEntry = true;
    edit.insertOnly = false;
    edit.shownText = std::move(shown);
    return edit;
}

// Each test gets its own empty folder and a fresh record, so no library file exists until the test
// stores one or an operation creates it.
class LibraryFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    PropertyLibrary library;

    // The library functions are given only the folder, so this name must be the one they use
    // inside it.
    QString path() const { return dir.filePath("kni1_3.ynd"); }

    // Writes the raw image directly and leaves the fixture's record alone, so a test can prepare a
    // file without the code it checks.
    void store(const PropertyLibrary& record) { writeBytes(path(), bytesOf(record)); }

    // For edits that must succeed. A failed assertion leaves only this helper, and the calling
    // test runs on.
    void edit(const LibraryEdit& edit)
    {
        const LibraryLoad load = uprava_vlastnosti(library, dir.path(), edit);
        ASSERT_TRUE(load.result) << load.result.message;
    }

    void insertAll(const std::vector<std::string>& texts)
    {
        for (const std::string& text : texts)
            edit(insert(text));
    }
};

// Entries and row values are slots of 101 bytes: a length byte, then up to 100 bytes of text.
// Entry k starts at k * 101, so entry 100 is at 10100. Row values start at 10201, which puts row
// 13 at 10201 + 12 * 101 = 11413. One tick byte per row follows from 11817, and four-byte key
// indexes from 11836, so row 13 has its index at 11836 + 12 * 4 = 11884.
TEST(PropertyLibraryLayout, OffsetsOfEntriesAndRows)
{
    PropertyLibrary library;
    library.setEntry(0, "a");
    library.setEntry(100, "b");
    library.setRowValue(1, "c");
    library.setRowValue(13, "d");
    library.setRowEnabled(1, true);
    library.setRowEnabled(13, true);
    library.setRowKeyIndex(1, 0x01020304);
    library.setRowKeyIndex(13, -1);

    PropertyLibrary::Image expected {};
    // The length byte is 1, as each text here has one character.
    auto slot = [&](std::size_t at, char c) { expected[at] = 1, expected[at + 1] = static_cast<unsigned char>(c); };
    slot(0, 'a');
    slot(10100, 'b');
    slot(10201, 'c');
    slot(11413, 'd');
    expected[11817] = 1;
    expected[11829] = 1;
    // Key indexes are stored with the lowest byte first.
    expected[11836] = 0x04, expected[11837] = 0x03, expected[11838] = 0x02, expected[11839] = 0x01;
    for (std::size_t i = 11884; i < 11888; ++i)
        expected[i] = 0xFF;
    EXPECT_EQ(library.image(), expected);

    // The same offsets in the other direction: a record built from the bytes must give back what
    // was set.
    const PropertyLibrary read(expected);
    EXPECT_EQ(read.entry(100), "b");
    EXPECT_EQ(read.rowValue(13), "d");
    EXPECT_TRUE(read.rowEnabled(13));
    EXPECT_FALSE(read.rowEnabled(12));
    EXPECT_EQ(read.rowKeyIndex(1), 0x01020304);
    EXPECT_EQ(read.rowKeyIndex(13), -1);
}

TEST(PropertyLibraryLayout, AnyNonZeroTickByteIsOn)
{
    PropertyLibrary::Image image {};
    // Row 5 has the fifth tick byte. A value other than 1 shows that the reader does not compare
    // with 1.
    image[11817 + 4] = 0x80;
    EXPECT_TRUE(PropertyLibrary(image).rowEnabled(5));
}

// Script lines put back into the rows (the page's import and export): a record whose ticked rows are
// not side by side, one stored key index no entry has, and bytes past each text.
TEST(PropertyRowsFromLines, LinesGoBackToTheirRowsAndOnlyChangesWrite)
{
    // A pattern in every byte makes a stray write visible when whole images are compared.
    PropertyLibrary::Image image;
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<unsigned char>(i * 7 + 3);
    PropertyLibrary record(image);
    for (int k = 0; k <= 100; ++k)
        record.setEntry(k, {});
    record.setEntry(1, "COLOR=");
    record.setEntry(2, "COLOR=0");
    record.setEntry(3, "NAME=");
    // Row 1 is unticked, so lines go to rows 2, 3 and 4 first. Index 500 lies outside the entries
    // and stands for a stored choice that no key matches.
    const RowState rows[] = { { 1, "x", false }, { 3, "K\xF9\xF2", true }, { 1, "red", true }, { 500, "v", true } };
    for (int row = 1; row <= kPropertyRowCount; ++row) {
        // The index is capped at the last of the four states so that it stays inside the array;
        // rows above 4 then get blank values instead.
        const RowState& state = rows[std::min(row, 4) - 1];
        record.setRowKeyIndex(row, row <= 4 ? state.keyIndex : 0);
        record.setRowValue(row, row <= 4 ? state.value : "");
        record.setRowEnabled(row, row <= 4 && state.enabled);
    }
    PropertyLibrary saved = record; // the window saves a key index no entry has as no choice
    saved.setRowKeyIndex(4, -1);
    // Works on a copy of the record, so each case starts from the same rows and no case sees the
    // changes of another.
    const auto written = [&](const std::vector<std::string>& lines) {
        const RowsFromLines r = rowsFromLines(record, lines);
        EXPECT_TRUE(r.result) << r.result.message;
        PropertyLibrary out = record;
        writeRows(out, r.rows);
        return out;
    };

    // The ticked rows 2, 3 and 4 as lines, each key followed by its value. Row 4 has no valid key
    // and shows its value alone. Putting them back unchanged must alter nothing but that row's key
    // index.
    const std::vector<std::string> shown = { "NAME=K\xF9\xF2", "COLOR=red", "v" };
    EXPECT_EQ(written(shown).image(), saved.image());

    struct Case {
        std::vector<std::string> lines;
        // The row to check, counted from 1.
        int row;
        RowState expected;
    };
    // A row's own key is tried before the library's. In the second case row 3 has COLOR=, so
    // "COLOR=0x" gives the value "0x" although the longer COLOR=0 also fits. In the fourth case
    // three lines fill the ticked rows 2, 3 and 4, and the fourth line goes to row 1. In the last
    // case row 3 loses its tick but keeps its key and value.
    const Case cases[] = {
        { { "NAME=Pes", "COLOR=red", "v" }, 2, { 3, "Pes", true } },      // the row's own key stays
        { { "NAME=K\xF9\xF2", "COLOR=0x", "v" }, 3, { 1, "0x", true } },  // a prefix of its own key too
        { { "NAME=K\xF9\xF2", "NAME=red", "v" }, 3, { 3, "red", true } }, // another key: the library's
        { { "a", "b", "v", "COLOR=0z" }, 1, { 1, "0z", true } },          // then the unticked rows
        { { "a", "b", "v", "NAME=" }, 1, { 3, "", true } },               // the longest key it begins with
        { { "zzz", "COLOR=red", "v" }, 2, { -1, "zzz", true } },          // no key: the whole line is the value
        { { "NAME=K\xF9\xF2" }, 3, { 1, "red", false } },                 // rows left over are unticked
    };
    for (const Case& c : cases) {
        const PropertyLibrary out = written(c.lines);
        EXPECT_EQ(out.rowKeyIndex(c.row), c.expected.keyIndex) << c.lines[0];
        EXPECT_EQ(out.rowValue(c.row), c.expected.value) << c.lines[0];
        EXPECT_EQ(out.rowEnabled(c.row), c.expected.enabled) << c.lines[0];
    }

    // One line more than the 13 rows can take is refused as a whole.
    EXPECT_EQ(rowsFromLines(record, std::vector<std::string>(14, "v")).result.failure, Failure::Invalid);
    // The value after the key is 101 bytes long, one more than a slot holds.
    const RowsFromLines tooLong = rowsFromLines(record, { "NAME=\x8E" + std::string(100, 'a') });
    EXPECT_EQ(tooLong.result.failure, Failure::Invalid);
    EXPECT_NE(tooLong.result.message.find("NAME=\xC5\xBD"), std::string::npos) << "the line in UTF-8";
    // The limit applies to the value alone: 100 bytes fit, although the line with its key is
    // longer.
    EXPECT_TRUE(rowsFromLines(record, { "NAME=" + std::string(100, 'a') }).result);
}

TEST_F(LibraryFile, MissingFileIsCreatedEmptyAndDistributed)
{
    // Empty braces leave the switches at their defaults, which fill every control.
    const LibraryLoad load = nacteni_vlastnosti(library, dir.path(), {});
    ASSERT_TRUE(load.result);
    EXPECT_EQ(readBytes(path()), std::string(kSize, '\0'));
    const LibraryControls& c = load.controls;
    // The empty item 0 and one item for each of the 100 possible keys; unused ones are empty
    // strings.
    EXPECT_EQ(c.editorItems, std::vector<std::string>(101));
    ASSERT_TRUE(c.rowListItems && c.rowValues && c.rowTicks && c.rowSelections);
    EXPECT_EQ(*c.rowListItems, c.editorItems);
    for (int r = 0; r < kPropertyRowCount; ++r) {
        EXPECT_EQ((*c.rowValues)[r], "");
        EXPECT_FALSE((*c.rowTicks)[r]);
        EXPECT_EQ((*c.rowSelections)[r].index, 0) << "an all-zero record selects the empty item 0";
    }
}

TEST_F(LibraryFile, LoadGivesEachControlWhatItsSwitchAllows)
{
    // Row 1 points at a real key. Rows 2, 3 and 4 hold an index above the entries, a negative one
    // and -1, and all three must show as no selection.
    PropertyLibrary record;
    record.setEntry(1, "COLOR=");
    record.setEntry(2, "MORE2=");
    record.setRowValue(1, "0481");
    record.setRowEnabled(1, true);
    record.setRowKeyIndex(1, 2);
    record.setRowKeyIndex(2, 150);
    record.setRowKeyIndex(3, -7);
    record.setRowKeyIndex(4, -1);
    store(record);
    QFile::setPermissions(path(), QFile::ReadOwner); // a read-only library loads

    const LibraryLoad all = nacteni_vlastnosti(library, dir.path(), {});
    ASSERT_TRUE(all.result) << all.result.message;
    // The odd indexes 150 and -7 stay in the record as stored; only the selections given to the
    // controls become -1.
    EXPECT_EQ(library.image(), record.image());
    const auto& selections = *all.controls.rowSelections;
    EXPECT_EQ(selections[0].index, 2);
    EXPECT_EQ(selections[0].shownText, "MORE2=");
    // Selections count from 0, so these are rows 2, 3 and 4.
    for (int r : { 1, 2, 3 }) {
        EXPECT_EQ(selections[r].index, -1) << "row " << r + 1;
        EXPECT_EQ(selections[r].shownText, "");
    }
    EXPECT_EQ((*all.controls.rowValues)[0], "0481");
    EXPECT_TRUE((*all.controls.rowTicks)[0]);

    // Only the first switch is on, so the row lists get their items while values, ticks and
    // selections stay unset, which differs from being empty.
    const LibraryLoad itemsOnly = nacteni_vlastnosti(library, dir.path(), { true, false, false, false });
    ASSERT_TRUE(itemsOnly.result);
    EXPECT_EQ(itemsOnly.controls.editorItems[2], "MORE2=");
    EXPECT_TRUE(itemsOnly.controls.rowListItems);
    EXPECT_FALSE(itemsOnly.controls.rowValues || itemsOnly.controls.rowTicks || itemsOnly.controls.rowSelections);
}

struct OrderCase {
    const char* name;
    std::vector<std::string> inserted;
    std::vector<std::string> ordered;
};

// Bytes compare as unsigned values: Z (5A) comes before a (61), and E1 before E8. With signed
// characters the bytes from 80 up would sort before the letters.
TEST_F(LibraryFile, InsertsKeepKeysInUnsignedByteOrder)
{
    const std::vector<OrderCase> cases = {
        { "two keys", { "MORE2=", "COLOR=" }, { "COLOR=", "MORE2=" } },
        { "capitals, small, accented", { "\xE8", "a", "\xE1", "Z" }, { "Z", "a", "\xE1", "\xE8" } },
        { "prefix first", { "abc", "ab" }, { "ab", "abc" } },
        { "equal texts side by side", { "b", "a", "b" }, { "a", "b", "b" } },
        { "any first byte", { "\xFFy", "\x01x", " ", "\x80", "\xC8" }, { "\x01x", " ", "\x80", "\xC8", "\xFFy" } },
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An edit starts from the file, so without this the keys of the previous case would still
        // be there.
        QFile::remove(path());
        insertAll(c.inserted);
        EXPECT_EQ(keysOf(library), c.ordered);
        EXPECT_EQ(library.keyCount(), int(c.ordered.size()));
        EXPECT_EQ(library.entry(0), "");
        EXPECT_EQ(readBytes(path()), bytesOf(library)) << "memory and file agree";
    }
}

TEST_F(LibraryFile, EditorListAfterAnEditHoldsAnEmptyItemThenTheKeys)
{
    // An edit returns the new item lists but no row values, ticks or selections, so what the rows
    // show is not replaced.
    const LibraryLoad load = uprava_vlastnosti(library, dir.path(), insert("MORE2="));
    ASSERT_TRUE(load.result);
    std::vector<std::string> expected(101);
    expected[1] = "MORE2=";
    EXPECT_EQ(load.controls.editorItems, expected);
    EXPECT_EQ(load.controls.rowListItems, expected);
    EXPECT_FALSE(load.controls.rowValues || load.controls.rowTicks || load.controls.rowSelections);
}

TEST_F(LibraryFile, ReplaceDeleteAndUnmatchedShownText)
{
    insertAll({ "MORE2=", "COLOR=", "b", "b" });

    edit(replace("COLOR=", "HUE="));
    EXPECT_EQ(keysOf(library), (std::vector<std::string> { "HUE=", "MORE2=", "b", "b" }));

    // A shown text that matches no key makes replace and delete succeed without a change; in
    // particular, "X" is not inserted.
    edit(replace("nothing", "X"));
    edit(remove("nothing"));
    edit(remove(""));
    EXPECT_EQ(keysOf(library), (std::vector<std::string> { "HUE=", "MORE2=", "b", "b" }));

    LibraryEdit emptyShown = insert("A=");
    emptyShown.insertOnly = false; // edit mode with nothing shown inserts
    edit(emptyShown);
    EXPECT_EQ(keysOf(library), (std::vector<std::string> { "A=", "HUE=", "MORE2=", "b", "b" }));

    // Both entries with this text go, not just the first.
    edit(remove("b"));
    EXPECT_EQ(keysOf(library), (std::vector<std::string> { "A=", "HUE=", "MORE2=" }));

    // Replacing a key with empty text removes it, and the keys behind it move up.
    edit(replace("HUE=", ""));
    EXPECT_EQ(keysOf(library), (std::vector<std::string> { "A=", "MORE2=" }));
}

// Rows refer to keys by position, so an edit that moves keys must renumber them. Row 1 starts at 2
// (MORE2=), becomes 3 when "A=" is inserted, and stays 3 when COLOR= gives way to HUE=. Row 2
// loses its key in that replacement and gets -1, although HUE= takes the same position.
TEST_F(LibraryFile, RowKeyIndexesFollowTheirKeysAndUntouchedBytesStay)
{
    // 10201 + 13 * 101 = 11514. The record has space for 16 rows of which 13 are used, and the
    // patterns below fill the space of the other three.
    constexpr std::size_t kRows14At = 10201 + 13 * 101;
    PropertyLibrary::Image image {};
    std::fill(image.begin() + kRows14At, image.begin() + 11817, 0xA5); // values of rows 14 ... 16
    std::fill(image.begin() + 11830, image.begin() + 11836, 0x5A);     // their ticks and the fill
    std::fill(image.begin() + 11888, image.end(), 0x3C);               // their key indexes
    PropertyLibrary record(image);
    record.setEntry(1, "COLOR=");
    record.setEntry(2, "MORE2=");
    record.setEntry(3, "TAG=");
    record.setRowValue(1, "v1");
    record.setRowEnabled(1, true);
    record.setRowKeyIndex(1, 2);   // MORE2= moves to 3 after inserting "A="
    record.setRowKeyIndex(2, 1);   // COLOR= is replaced: gone
    record.setRowKeyIndex(3, 0);   // the empty item stays the empty item
    record.setRowKeyIndex(4, 57);  // an empty entry becomes the empty item
    record.setRowKeyIndex(5, -1);  // no choice stays
    record.setRowKeyIndex(6, 150); // no choice stays
    record.setRowKeyIndex(7, 3);   // TAG= moves to 4
    store(record);
    edit(insert("A="));
    edit(replace("COLOR=", "HUE="));

    EXPECT_EQ(keysOf(library), (std::vector<std::string> { "A=", "HUE=", "MORE2=", "TAG=" }));
    const std::vector<std::int32_t> expected = { 3, -1, 0, 0, -1, 150, 4 };
    for (int row = 1; row <= int(expected.size()); ++row)
        EXPECT_EQ(library.rowKeyIndex(row), expected[std::size_t(row - 1)]) << "row " << row;
    EXPECT_EQ(library.rowValue(1), "v1");
    EXPECT_TRUE(library.rowEnabled(1));
    // Read from the file rather than from memory, to show that the unused areas survive the trip
    // through load, edit and save.
    const std::string file = readBytes(path());
    EXPECT_EQ(file.substr(kRows14At, 11817 - kRows14At), std::string(11817 - kRows14At, '\xA5'));
    EXPECT_EQ(file.substr(11830, 6), std::string(6, '\x5A'));
    EXPECT_EQ(file.substr(11888), std::string(12, '\x3C'));

    // Clears the keys only: row values and ticks stay, and a row that pointed at a key is left
    // with no choice.
    LibraryEdit deleteAll;
    deleteAll.deleteAll = true;
    edit(deleteAll);
    EXPECT_EQ(library.keyCount(), 0);
    EXPECT_EQ(library.rowKeyIndex(1), -1) << "its key is gone";
    EXPECT_EQ(library.rowValue(1), "v1");
    EXPECT_TRUE(library.rowEnabled(1));
}

TEST_F(LibraryFile, FullLibraryRefusesAnInsertAndKeepsItsKeys)
{
    PropertyLibrary record;
    // The keys run from K101 to K199. Three digits each keep them in byte order, as the library
    // expects, and Z then sorts last and takes the hundredth place.
    for (int k = 1; k <= 99; ++k)
        record.setEntry(k, "K" + std::to_string(100 + k));
    store(record);
    edit(insert("Z"));
    EXPECT_EQ(library.keyCount(), 100);

    const std::string before = readBytes(path());
    const PropertyLibrary inMemory = library;
    // The second edit is a replace with nothing shown, which counts as an insert and must hit the
    // same limit.
    for (const LibraryEdit& e : { insert("ZZ"), replace("", "ZZ") }) {
        const LibraryLoad load = uprava_vlastnosti(library, dir.path(), e);
        EXPECT_EQ(load.result.failure, Failure::LibraryFull);
        EXPECT_EQ(load.result.message, message(Msg::PropertyLibraryFull));
        EXPECT_EQ(readBytes(path()), before);
        EXPECT_EQ(library.image(), inMemory.image());
    }
    // The old key frees its place, so the count stays at 100. The new key sorts to the front.
    edit(replace("Z", "A")); // replacing a key in a full library still works
    EXPECT_EQ(library.entry(1), "A");
}

TEST_F(LibraryFile, EditWithoutAFileStartsFromAnEmptyRecord)
{
    // Stands for a record still in memory after its file has gone. Neither its key nor its row
    // value may return in the new file.
    PropertyLibrary loaded;
    loaded.setEntry(1, "OLD=");
    loaded.setRowValue(1, "v");
    library = loaded;
    edit(insert("NEW="));
    PropertyLibrary expected;
    expected.setEntry(1, "NEW=");
    EXPECT_EQ(readBytes(path()), bytesOf(expected));
    EXPECT_EQ(library.image(), expected.image());
}

TEST_F(LibraryFile, RowsSaveStoresRowsOverTheLoadedEntries)
{
    PropertyLibrary record;
    record.setEntry(1, "COLOR=");
    // Row 14 is beyond the rows that are saved, so its text must come through unchanged.
    record.setRowValue(14, "kept");
    store(record);
    ASSERT_TRUE(nacteni_vlastnosti(library, dir.path(), {}).result);

    // The eleven rows not set below keep the defaults of RowState: no key, an empty value and no
    // tick.
    std::array<RowState, kPropertyRowCount> rows;
    rows[0] = { 1, "0481", true };
    // Twenty bytes too long for a slot. Saving cuts the value to 100, whereas rowsFromLines
    // refuses a value that does not fit.
    rows[12] = { -1, std::string(120, 'v'), false };
    ASSERT_TRUE(saveRows(library, dir.path(), rows));

    PropertyLibrary expected = record;
    // Rows without a choice are saved as -1, not as the 0 that the stored record had.
    for (int row = 1; row <= kPropertyRowCount; ++row)
        expected.setRowKeyIndex(row, -1);
    expected.setRowKeyIndex(1, 1);
    expected.setRowValue(1, "0481");
    expected.setRowEnabled(1, true);
    expected.setRowValue(13, std::string(100, 'v'));
    EXPECT_EQ(readBytes(path()), bytesOf(expected));
    EXPECT_EQ(library.image(), expected.image());
}

TEST_F(LibraryFile, DamagedLibraryIsNeverOverwritten)
{
    // One byte short of a full record, which is enough to count as damaged.
    const std::string shortRecord(kSize - 1, '\x07');
    writeBytes(path(), shortRecord);

    const LibraryLoad load = nacteni_vlastnosti(library, dir.path(), {});
    EXPECT_EQ(load.result.failure, Failure::Damaged);
    EXPECT_TRUE(QString::fromStdString(load.result.message).contains("kni1_3.ynd"));
    EXPECT_FALSE(library.isLoaded());

    // The failed load left nothing in memory to save. The edit fails for another reason: it reads
    // the file again and finds it damaged.
    EXPECT_EQ(saveRows(library, dir.path(), {}).failure, Failure::NotLoaded);
    EXPECT_EQ(uprava_vlastnosti(library, dir.path(), insert("A")).result.failure, Failure::Damaged);
    EXPECT_EQ(readBytes(path()), shortRecord);
    // Only the damaged file is there: no copy and no temporary file beside it.
    EXPECT_EQ(snapshot(dir.path()).size(), 1u);
}

TEST_F(LibraryFile, FolderInPlaceOfTheLibraryIsReported)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("kni1_3.ynd"));
    // A folder is neither taken for a missing file, which would be created, nor for a damaged one.
    EXPECT_EQ(nacteni_vlastnosti(library, dir.path(), {}).result.failure, Failure::Unreadable);
    EXPECT_EQ(uprava_vlastnosti(library, dir.path(), insert("A")).result.failure, Failure::Unreadable);
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

TEST_F(LibraryFile, FailedWritesLeaveFileAndMemoryAlone)
{
    // The insert also puts a loaded record in memory, which saveRows needs to get as far as
    // writing.
    insertAll({ "COLOR=" });
    const std::string before = readBytes(path());
    const PropertyLibrary inMemory = library;
    {
        // Writing breaks off halfway through the record. The block ends the failure before the
        // file is examined.
        test::WritesFailAfter failing(kSize / 2);
        EXPECT_EQ(uprava_vlastnosti(library, dir.path(), insert("MORE2=")).result.failure, Failure::Unwritable);
        std::array<RowState, kPropertyRowCount> rows;
        rows[0] = { 1, "v", true };
        EXPECT_EQ(saveRows(library, dir.path(), rows).failure, Failure::Unwritable);
    }
    EXPECT_EQ(readBytes(path()), before);
    EXPECT_EQ(library.image(), inMemory.image());
    EXPECT_EQ(snapshot(dir.path()).size(), 1u);
}

TEST_F(LibraryFile, ReadOnlyFolderRefusesEveryWrite)
{
    if (test::runningAsRoot())
        GTEST_SKIP() << "root ignores folder permissions";
    // The library must exist and be loaded before the folder is closed to writes; otherwise the
    // row save would fail as not loaded.
    insertAll({ "COLOR=" });
    const auto before = snapshot(dir.path());
    test::ReadOnlyFolder readOnly(dir.path());
    EXPECT_EQ(uprava_vlastnosti(library, dir.path(), insert("MORE2=")).result.failure, Failure::Unwritable);
    EXPECT_EQ(saveRows(library, dir.path(), {}).failure, Failure::Unwritable);
    EXPECT_EQ(snapshot(dir.path()), before);
}

} // namespace
} // namespace qm
