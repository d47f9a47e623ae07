/*
 * Loads the settings record from its file in a given folder and saves it back whole, turning the
 * outcome of the file helpers into a Result.
 */
#include <QDir>

#include "atomic_write.h"
#include "book_settings.h"
#include "record_file.h"

// The settings record's file, read and replaced whole (its bytes are book_settings.cpp's).

namespace qm {

namespace {
QString settingsPath(const QString& folder)
{
    return QDir(folder).filePath(QString::fromLatin1(kSettingsFileName));
}
} // namespace

Result BookSettings::load(const QString& folder)
{
    // Read into a local image first, and copied to m_image on success, so a failed read cannot
    // leave a half-filled record.
    Image image;
    Result r = detail::readRecordFile(settingsPath(folder), image.data(), image.size());
    if (r.failure == Failure::Missing)
        r.message = kSettingsMissingMessage;
    if (r)
        m_image = image;
    return r;
}

Result BookSettings::save(const QString& folder) const
{
    return replaceFileAtomically(settingsPath(folder),
                                 std::string_view(reinterpret_cast<const char*>(m_image.data()), m_image.size()));
}

} // namespace qm
