/*
 * Provokes six failures in the store while English is set and searches their messages for Czech
 * fragments. The language is set before the first failing call and changed back only after the
 * messages are held as strings.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "compile/script_content.h"
#include "store/property_library.h"
#include "store/record_file.h"
#include "store/records_folder.h"
#include "store/window_paths.h"
#include "text/language.h"

namespace qm {
namespace {

/// The store's failures as the window shows them: in English, not a Czech word of them.
TEST(StoreMessages, AnEnglishWindowReadsThemInEnglish)
{
    setMessageLanguage(Language::English);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString shortFile = QDir(dir.path()).filePath(QStringLiteral("con1_2.ynd"));
    {
        QFile file(shortFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Three bytes cannot fill the 16-byte record asked for below. The same file also stands in
        // as a parent path, under which no folder can be made.
        file.write("abc");
    }
    unsigned char record[16];
    PropertyLibrary unloaded;
    unloaded.setLoaded(false); // its file could not be read at start
    // A name with a slash and one of 300 characters are both refused as script names.
    const std::vector<std::string> said = {
        detail::readRecordFile(shortFile, record, sizeof record).message,
        detail::readRecordFile(dir.path(), record, sizeof record).message,
        prepareRecordsFolder(QDir(shortFile).filePath(QStringLiteral("below")), {}).message,
        createScriptFileIn(dir.path(), QStringLiteral("a/b"), newFileContent("x", LineEnds::Lf), false).message,
        createScriptFileIn(dir.path(), QString(300, u'n'), newFileContent("x", LineEnds::Lf), false).message,
        saveRows(unloaded, dir.path(), {}).message,
    };
    // The strings are already built, so this cannot alter them; tests that run later find Czech
    // set.
    setMessageLanguage(Language::Czech);
    for (std::size_t i = 0; i < said.size(); ++i) {
        const std::string& message = said[i];
        // An empty message would pass the search below unnoticed.
        EXPECT_FALSE(message.empty()) << "failure " << i;
        for (const char* czech : { "„", "soubor", "složk", "Jméno", "Knihovn", "nelze" })
            EXPECT_EQ(message.find(czech), std::string::npos) << message;
    }
}

} // namespace
} // namespace qm
