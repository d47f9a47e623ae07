#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "result.h"

// The record's bytes are plain C++ (book_settings.cpp; the page builds them too); only its file needs
// Qt (book_settings_file.cpp).
class QString;

namespace qm {

/// The settings file, kept in the folder the program was started in.
inline constexpr char kSettingsFileName[] = "con1_2.ynd";

/// Shown when the settings file is missing at start; the window then shows the settings panel.
inline constexpr char kSettingsMissingMessage[] = "Nemuzu nalest soubor s parametry prosim nastavte parametry rucne";

/// The ten settings fields as the window holds them, Windows-1250 text.
struct SettingsFields {
    std::string lineWidth = "110";                ///< Edit1 "Délka řádky ="
    std::string linesPerPage = "5";               ///< Edit2 "Počet řádek ="
    std::string scriptName = "Kniha_001_kestrin"; ///< Edit3
    std::string bookTitle = "Bezejmeny";          ///< Edit4
    std::string author = "Bezejmeny";             ///< Edit5
    std::array<std::string, 5> rowValues;         ///< Edit6 ... Edit10: values of property rows 1 ... 5
};

/// The book settings, held as the exact 920-byte image of the settings record so that bytes the
/// program does not interpret go back to the file as they came. All zero when fresh.
class BookSettings {
public:
    static constexpr std::size_t kRecordSize = 920;
    using Image = std::array<unsigned char, kRecordSize>;

    BookSettings() { m_image.fill(0); }
    explicit BookSettings(const Image& image)
        : m_image(image)
    {
    }

    const Image& image() const { return m_image; }

    std::int32_t linesPerPage() const;
    std::int32_t lineWidth() const;
    std::string scriptName() const;
    std::string bookTitle() const;
    std::string author() const;
    /// Value of property row 1 ... 5 (stored in reverse row order).
    std::string rowValue(int row) const;

    void setLinesPerPage(std::int32_t value);
    void setLineWidth(std::int32_t value);
    /// Texts keep their first 100 characters.
    void setScriptName(std::string_view text);
    void setBookTitle(std::string_view text);
    void setAuthor(std::string_view text);
    void setRowValue(int row, std::string_view text);

    /// Reads the first record of `folder`/con1_2.ynd (read-only). Missing, Damaged (shorter than one
    /// record) and Unreadable (a folder, no permission) are distinct failures; on failure the image
    /// stays as it was.
    Result load(const QString& folder);

    /// Replaces `folder`/con1_2.ynd by exactly one record, atomically.
    Result save(const QString& folder) const;

private:
    Image m_image;
};

/// The fields as the window's creation fills them from a loaded record.
SettingsFields fieldsFrom(const BookSettings& settings);

/// nacteni (loading): copies all ten fields into `settings` in the fixed order (line width, lines per
/// page, title, script name, author, rows 1 ... 5). A field that is no integer stops the copy there;
/// the fields copied before it keep their new values.
Result nacteni(BookSettings& settings, const SettingsFields& fields);

/// The copy of "podtvrdit nast.." (Button7Click): line width, lines per page, title, script name,
/// author; row values are not copied. Stops at a field that is no integer, as nacteni does.
Result copyConfirmedFields(BookSettings& settings, const SettingsFields& fields);

} // namespace qm
