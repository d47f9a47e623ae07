/*
 * Reads and writes the fields of the settings record straight in its byte image, and copies them
 * to and from the text form a window edits. The getters and setters pair a fixed offset with a
 * helper for a little-endian integer or a text slot, so the image is the single place the values
 * live. The copy functions build on each other: nacteni runs copyConfirmedFields, which runs
 * copyNumbers first.
 */
#include "book_settings.h"

#include "number.h"
#include "text_slot.h"

namespace qm {

namespace {
// Offsets in the 920-byte record. Bytes 8 ... 108 (a text slot the program never uses) and
// 917 ... 919 are carried through untouched.
constexpr std::size_t kLinesPerPageAt = 0;
constexpr std::size_t kLineWidthAt = 4;
constexpr std::size_t kScriptNameAt = 109;
constexpr std::size_t kBookTitleAt = 210;
constexpr std::size_t kRow5At = 311; // rows 5 ... 1 follow one another
constexpr std::size_t kAuthorAt = 816;

// The row must be 1 ... 5; nothing here checks it. With slots 101 bytes apart, row 5 is at 311,
// row 4 at 412 and row 1 at 311 + 4 * 101 = 715, which ends just where the author's slot begins,
// at 816.
std::size_t rowAt(int row)
{
    return kRow5At + kTextSlotSize * std::size_t(5 - row);
}

Result copyNumbers(BookSettings& settings, const SettingsFields& fields)
{
    std::int32_t value = 0;
    if (Result r = convertInt32(fields.lineWidth, value); !r)
        return r;
    // Stored before the second number is looked at, so a bad lines-per-page text still leaves the
    // new width in place.
    settings.setLineWidth(value);
    if (Result r = convertInt32(fields.linesPerPage, value); !r)
        return r;
    settings.setLinesPerPage(value);
    return Result::success();
}
} // namespace

std::int32_t BookSettings::linesPerPage() const
{
    return readInt32LE(m_image, kLinesPerPageAt);
}
std::int32_t BookSettings::lineWidth() const
{
    return readInt32LE(m_image, kLineWidthAt);
}
std::string BookSettings::scriptName() const
{
    return readTextSlot(m_image, kScriptNameAt);
}
std::string BookSettings::bookTitle() const
{
    return readTextSlot(m_image, kBookTitleAt);
}
std::string BookSettings::author() const
{
    return readTextSlot(m_image, kAuthorAt);
}
std::string BookSettings::rowValue(int row) const
{
    return readTextSlot(m_image, rowAt(row));
}

void BookSettings::setLinesPerPage(std::int32_t value)
{
    writeInt32LE(m_image, kLinesPerPageAt, value);
}
void BookSettings::setLineWidth(std::int32_t value)
{
    writeInt32LE(m_image, kLineWidthAt, value);
}
void BookSettings::setScriptName(std::string_view text)
{
    writeTextSlot(m_image, kScriptNameAt, text);
}
void BookSettings::setBookTitle(std::string_view text)
{
    writeTextSlot(m_image, kBookTitleAt, text);
}
void BookSettings::setAuthor(std::string_view text)
{
    writeTextSlot(m_image, kAuthorAt, text);
}
void BookSettings::setRowValue(int row, std::string_view text)
{
    writeTextSlot(m_image, rowAt(row), text);
}

SettingsFields fieldsFrom(const BookSettings& settings)
{
    SettingsFields fields;
    fields.lineWidth = std::to_string(settings.lineWidth());
    fields.linesPerPage = std::to_string(settings.linesPerPage());
    fields.scriptName = settings.scriptName();
    fields.bookTitle = settings.bookTitle();
    fields.author = settings.author();
    // Rows count from 1 and the array from 0: row 1 goes to rowValues[0].
    for (int row = 1; row <= 5; ++row)
        fields.rowValues[row - 1] = settings.rowValue(row);
    return fields;
}

Result nacteni(BookSettings& settings, const SettingsFields& fields)
{
    if (Result r = copyConfirmedFields(settings, fields); !r)
        return r;
    for (int row = 1; row <= 5; ++row)
        settings.setRowValue(row, fields.rowValues[row - 1]);
    return Result::success();
}

Result copyConfirmedFields(BookSettings& settings, const SettingsFields& fields)
{
    // The numbers are the one part that can fail, so a refused number leaves the texts as they
    // were.
    if (Result r = copyNumbers(settings, fields); !r)
        return r;
    settings.setBookTitle(fields.bookTitle);
    settings.setScriptName(fields.scriptName);
    settings.setAuthor(fields.author);
    return Result::success();
}

} // namespace qm
