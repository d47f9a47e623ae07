/*
 * Exercises the settings record on three levels: the byte layout of its image in memory, loading
 * and saving that image through a file in a temporary folder, and copying text fields into it with
 * number parsing. Layout tests compare whole images, so a stray write outside the intended bytes
 * fails them too. File tests compare the file or a folder snapshot before and after, and check
 * that a failed load leaves the settings as constructed.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "store/book_settings.h"
#include "store_support.h"

namespace qm {
namespace {

using test::readBytes;
using test::snapshot;
using test::writeBytes;

constexpr std::size_t kSize = BookSettings::kRecordSize;

/// A record whose every byte is set, so a byte moved or lost shows.
BookSettings::Image patternImage()
{
    BookSettings::Image image;
    // The value is kept modulo 256: byte 36 is 255 and byte 37 wraps to 6. As 7 is odd, 256 bytes
    // in a row all differ, so a shift by a few bytes cannot go unnoticed.
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<unsigned char>(i * 7 + 3);
    return image;
}

std::string bytesOf(const BookSettings::Image& image)
{
    return std::string(image.begin(), image.end());
}

class SettingsFile : public ::testing::Test {
protected:
    // Made anew for each test with the fixture, and removed with its contents when the fixture is
    // destroyed.
    QTemporaryDir dir;
    // The file that load and save use when they are given the folder alone.
    QString path() const { return dir.filePath("con1_2.ynd"); }
};

// One text of the record with its place in the image. The std::function members let plain member
// functions and lambdas that fix a row number share one table.
struct SlotField {
    const char* name;
    std::size_t offset;
    std::function<void(BookSettings&, std::string_view)> set;
    std::function<std::string(const BookSettings&)> get;
};

TEST(BookSettingsLayout, EachTextLivesInItsSlot)
{
    // Slots follow each other at a distance of 101 bytes: one length byte and room for 100
    // characters. The rows lie in reverse, row r at 311 + 101 * (5 - r), so row 5 is at 311 and
    // row 1 at 311 + 404 = 715.
    const std::vector<SlotField> fields = {
        { "scriptName", 109, &BookSettings::setScriptName, &BookSettings::scriptName },
        { "bookTitle", 210, &BookSettings::setBookTitle, &BookSettings::bookTitle },
        { "row 5", 311, [](BookSettings& s, std::string_view t) { s.setRowValue(5, t); },
          [](const BookSettings& s) { return s.rowValue(5); } },
        { "row 4", 412, [](BookSettings& s, std::string_view t) { s.setRowValue(4, t); },
          [](const BookSettings& s) { return s.rowValue(4); } },
        { "row 3", 513, [](BookSettings& s, std::string_view t) { s.setRowValue(3, t); },
          [](const BookSettings& s) { return s.rowValue(3); } },
        { "row 2", 614, [](BookSettings& s, std::string_view t) { s.setRowValue(2, t); },
          [](const BookSettings& s) { return s.rowValue(2); } },
        { "row 1", 715, [](BookSettings& s, std::string_view t) { s.setRowValue(1, t); },
          [](const BookSettings& s) { return s.rowValue(1); } },
        { "author", 816, &BookSettings::setAuthor, &BookSettings::author },
    };
    for (const SlotField& field : fields) {
        SCOPED_TRACE(field.name);
        // Writing: only the length byte and the characters at the slot change.
        BookSettings written;
        // Three bytes, the middle one outside ASCII: it must be stored as the single byte 0xE1,
        // not recoded to UTF-8, which would make the length 4.
        field.set(written, "K\xE1z");
        // Starts as all zeros, so the comparison also requires that a fresh record is zero
        // everywhere outside the slot.
        BookSettings::Image expected {};
        expected[field.offset] = 3;
        expected[field.offset + 1] = 'K';
        expected[field.offset + 2] = 0xE1;
        expected[field.offset + 3] = 'z';
        EXPECT_EQ(written.image(), expected);

        // Reading a hand-built image.
        EXPECT_EQ(field.get(BookSettings(expected)), "K\xE1z");
    }
}

TEST(BookSettingsLayout, NumbersAreLittleEndianAtTheStart)
{
    BookSettings::Image image {};
    image[0] = 0x05;                                        // linesPerPage = 5
    image[4] = 0xFE, image[5] = image[6] = image[7] = 0xFF; // lineWidth = -2
    const BookSettings settings(image);
    EXPECT_EQ(settings.linesPerPage(), 5);
    EXPECT_EQ(settings.lineWidth(), -2);

    BookSettings written;
    // Four different bytes, so that any wrong byte order shows.
    written.setLinesPerPage(0x01020304);
    written.setLineWidth(110);
    // The explicit length 9 is needed because the literal contains zero bytes, at which a plain C
    // string would end. 110 is 0x6E, and the ninth byte, just after the two numbers, stays zero.
    EXPECT_EQ(bytesOf(written.image()).substr(0, 9), std::string("\x04\x03\x02\x01\x6E\x00\x00\x00\x00", 9));
}

TEST(BookSettingsLayout, FieldsFromARecordReadRowsInRowOrder)
{
    BookSettings settings;
    settings.setLineWidth(110);
    settings.setLinesPerPage(-5);
    settings.setScriptName("Kniha");
    settings.setBookTitle("Titul");
    settings.setAuthor("Autor");
    for (int row = 1; row <= 5; ++row)
        settings.setRowValue(row, "v" + std::to_string(row));
    const SettingsFields fields = fieldsFrom(settings);
    EXPECT_EQ(fields.lineWidth, "110");
    EXPECT_EQ(fields.linesPerPage, "-5");
    EXPECT_EQ(fields.scriptName, "Kniha");
    EXPECT_EQ(fields.bookTitle, "Titul");
    EXPECT_EQ(fields.author, "Autor");
    // Index 0 holds row 1, although the record stores row 5 first.
    EXPECT_EQ(fields.rowValues, (std::array<std::string, 5> { "v1", "v2", "v3", "v4", "v5" }));
}

TEST_F(SettingsFile, RoundTripKeepsEveryUninterpretedByteAndShortensALongerFile)
{
    const BookSettings::Image original = patternImage();
    // The 80 extra bytes must be ignored by the load and gone after the save, as the last
    // comparison is of the complete file.
    writeBytes(path(), bytesOf(original) + std::string(80, 'X'));

    BookSettings settings;
    ASSERT_TRUE(settings.load(dir.path()));
    EXPECT_EQ(settings.image(), original) << "only the first record is read";
    settings.setBookTitle("Nova");
    ASSERT_TRUE(settings.save(dir.path()));

    BookSettings::Image expected = original;
    // Only the length byte and four characters change. The rest of the title's slot keeps its old
    // pattern bytes, so the setter must not clear what follows a shorter text.
    expected[210] = 4;
    std::copy_n("Nova", 4, expected.begin() + 211);
    EXPECT_EQ(readBytes(path()), bytesOf(expected));
}

TEST_F(SettingsFile, FreshSettingsSaveTo920BytesAndComeBack)
{
    BookSettings settings;
    const std::string title120(120, 't');
    SettingsFields fields;
    fields.bookTitle = title120;
    // Only the title is given, so the numbers and other texts read back below are defaults. The
    // title of 120 characters comes back cut to the 100 that fit its slot.
    ASSERT_TRUE(nacteni(settings, fields));
    ASSERT_TRUE(settings.save(dir.path()));
    EXPECT_EQ(readBytes(path()).size(), kSize);

    BookSettings loaded;
    ASSERT_TRUE(loaded.load(dir.path()));
    const SettingsFields back = fieldsFrom(loaded);
    EXPECT_EQ(back.lineWidth, "110");
    EXPECT_EQ(back.linesPerPage, "5");
    EXPECT_EQ(back.scriptName, "Kniha_001_kestrin");
    EXPECT_EQ(back.bookTitle, title120.substr(0, 100));
    EXPECT_EQ(back.author, "Bezejmeny");
    EXPECT_EQ(loaded.image()[8], 0) << "the unused slot of a fresh record is zero";
}

TEST_F(SettingsFile, MissingFileIsItsOwnResult)
{
    BookSettings settings;
    const Result r = settings.load(dir.path());
    EXPECT_EQ(r.failure, Failure::Missing);
    EXPECT_EQ(r.message, kSettingsMissingMessage);
    EXPECT_EQ(settings.image(), BookSettings().image());
}

TEST_F(SettingsFile, ShortRecordIsDamagedAndChangesNothing)
{
    // One byte short of a record is already enough to be refused.
    writeBytes(path(), bytesOf(patternImage()).substr(0, kSize - 1));
    const auto before = snapshot(dir.path());
    BookSettings settings;
    const Result r = settings.load(dir.path());
    EXPECT_EQ(r.failure, Failure::Damaged);
    EXPECT_TRUE(QString::fromStdString(r.message).contains("con1_2.ynd"));
    EXPECT_EQ(settings.image(), BookSettings().image()) << "nothing of a damaged record is taken";
    EXPECT_EQ(snapshot(dir.path()), before);
}

TEST_F(SettingsFile, FolderInPlaceOfTheFileIsReportedOnLoadAndSave)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("con1_2.ynd"));
    BookSettings settings;
    const Result load = settings.load(dir.path());
    EXPECT_EQ(load.failure, Failure::Unreadable);
    EXPECT_TRUE(QString::fromStdString(load.message).contains("složka"));
    const Result save = settings.save(dir.path());
    EXPECT_EQ(save.failure, Failure::Unwritable);
    EXPECT_TRUE(QFileInfo(path()).isDir());
    // The folder standing in for the file is the sole entry, so the failed save left no temporary
    // file beside it.
    EXPECT_EQ(snapshot(dir.path()).size(), 1u);
}

TEST_F(SettingsFile, ReadOnlyFileLoadsAndOnlyTheSaveFails)
{
    writeBytes(path(), bytesOf(patternImage()));
    QFile::setPermissions(path(), QFile::ReadOwner);
    BookSettings settings;
    // The second load runs only when the assertion fails, to supply the message.
    ASSERT_TRUE(settings.load(dir.path())) << settings.load(dir.path()).message;
    // Skipped only here, so that the loading half is still tested for root.
    if (test::runningAsRoot())
        GTEST_SKIP() << "root writes read-only files";
    settings.setAuthor("Jiny");
    EXPECT_EQ(settings.save(dir.path()).failure, Failure::Unwritable);
    EXPECT_EQ(readBytes(path()), bytesOf(patternImage()));
}

TEST_F(SettingsFile, SaveIntoReadOnlyFolderFailsAndLeavesIt)
{
    if (test::runningAsRoot())
        GTEST_SKIP() << "root ignores folder permissions";
    writeBytes(path(), bytesOf(patternImage()));
    const auto before = snapshot(dir.path());
    // Comes after the file and snapshot are made, which need a writable folder. Being a local, it
    // is destroyed before the fixture's dir.
    test::ReadOnlyFolder readOnly(dir.path());
    BookSettings settings;
    EXPECT_EQ(settings.save(dir.path()).failure, Failure::Unwritable);
    EXPECT_EQ(snapshot(dir.path()), before);
}

TEST_F(SettingsFile, WriteFailingHalfWayKeepsTheOldFile)
{
    writeBytes(path(), bytesOf(patternImage()));
    const auto before = snapshot(dir.path());
    // Lets half a record through, so the failure falls in the middle of the write. The settings
    // saved are fresh ones, which differ from the pattern, so an overwritten file would show in
    // the snapshot.
    test::WritesFailAfter failing(kSize / 2);
    BookSettings settings;
    EXPECT_EQ(settings.save(dir.path()).failure, Failure::Unwritable);
    EXPECT_EQ(snapshot(dir.path()), before);
}

// Input texts for the two numbers and the state expected afterwards; textsCopied tells whether the
// copy got past both numbers.
struct CopyCase {
    const char* name;
    std::string lineWidth;
    std::string linesPerPage;
    bool ok;
    std::int32_t expectedWidth;
    std::int32_t expectedLines;
    bool textsCopied;
};

TEST(SettingsCopy, StopsAtTheFirstBadNumberKeepingWhatWasCopied)
{
    // The copy goes line width, lines per page, then texts. With "abc" nothing is stored and the
    // initial 1 and 2 remain; with an empty line count the width is already 120 while the lines
    // stay 2. " $20" shows that a leading blank is accepted and that $ marks hexadecimal: 2 * 16 =
    // 32.
    const std::vector<CopyCase> cases = {
        { "both good", "120", "6", true, 120, 6, true },
        { "line width bad", "abc", "6", false, 1, 2, false },
        { "lines bad", "120", "", false, 120, 2, false },
        { "hex and blanks", " $20", "+3", true, 32, 3, true },
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both entry points must treat the numbers and shared texts alike; they differ in the row
        // values.
        for (bool full : { true, false }) {
            BookSettings settings;
            // Start values that no successful case produces, so an untouched number can be told
            // from a copied one.
            settings.setLineWidth(1);
            settings.setLinesPerPage(2);
            SettingsFields fields;
            fields.lineWidth = c.lineWidth;
            fields.linesPerPage = c.linesPerPage;
            fields.rowValues = { "r1", "r2", "r3", "r4", "r5" };
            const Result r = full ? nacteni(settings, fields) : copyConfirmedFields(settings, fields);
            EXPECT_EQ(r.ok(), c.ok);
            if (!c.ok) {
                // The message must quote the rejected text itself, even when it is empty.
                EXPECT_TRUE(QString::fromStdString(r.message).contains(
                    QString::fromStdString(c.lineWidth == "abc" ? "„abc“" : "„“")));
            }
            EXPECT_EQ(settings.lineWidth(), c.expectedWidth);
            EXPECT_EQ(settings.linesPerPage(), c.expectedLines);
            // The fields' texts were left at their defaults, so a copied title is "Bezejmeny",
            // while an empty one means the copy stopped earlier.
            EXPECT_EQ(settings.bookTitle(), c.textsCopied ? "Bezejmeny" : "");
            EXPECT_EQ(settings.scriptName(), c.textsCopied ? "Kniha_001_kestrin" : "");
            // Only nacteni copies the row values.
            EXPECT_EQ(settings.rowValue(1), c.textsCopied && full ? "r1" : "");
            EXPECT_EQ(settings.rowValue(5), c.textsCopied && full ? "r5" : "");
        }
    }
}

} // namespace
} // namespace qm
