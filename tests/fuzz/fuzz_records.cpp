// The record readers on any bytes: the settings record, the property library and a script file
// (read, added to, rewritten). Whatever a file holds, a load either fails with a message or gives a
// record that is written back byte for byte.
#include <cstring>
#include <string>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "compile/script_content.h"
#include "fuzz_support.h"
#include "store/book_settings.h"
#include "store/property_library.h"
#include "store/record_file.h"
#include "store/script_file.h"
#include "store/window_paths.h"

namespace {

using qm::fuzz::check;

// Truncate matters because the same path is reused from input to input: without it a shorter input
// would keep the tail of the one before. The file closes when it goes out of scope, so buffered
// bytes are written out before a reader opens the path.
void writeFile(const QString& path, std::string_view bytes)
{
    QFile file(path);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "fixture opened");
    check(file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()), "fixture written");
}

std::string readFile(const QString& path)
{
    std::string bytes;
    check(qm::readRegularFile(path, bytes).ok(), "a written file reads back");
    return bytes;
}

// The directory is made on the first call and kept for the whole process. Its XXXXXX is replaced
// by a unique suffix, so fuzzers running side by side do not write over each other's files.
const QString& folder()
{
    // On a memory file system where there is one: the fuzzer writes a few files per input.
    static QTemporaryDir dir(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/qm-fuzz-XXXXXX")
                                                       : QDir::tempPath() + QStringLiteral("/qm-fuzz-XXXXXX"));
    static const QString path = dir.path();
    return path;
}

} // namespace

// The first byte picks the library edit; the remaining bytes go unchanged to three readers in
// turn, each with its own file in the shared folder.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qm::fuzz::Bytes in(data, size);
    const std::uint8_t choice = in.take();
    const std::string_view bytes = in.rest();
    const QString dir = folder();

    {
        const QString path = QDir(dir).filePath(QString::fromLatin1(qm::kSettingsFileName));
        writeFile(path, bytes);
        qm::BookSettings settings;
        const qm::Result loaded = settings.load(dir);
        // Only a file shorter than one record may fail. A longer one loads too, and the bytes
        // after the record are ignored.
        check(loaded.ok() == (bytes.size() >= qm::BookSettings::kRecordSize), "settings load iff one record");
        if (loaded) {
            check(std::memcmp(settings.image().data(), bytes.data(), qm::BookSettings::kRecordSize) == 0,
                  "settings image equals the record");
            const qm::SettingsFields fields = qm::fieldsFrom(settings);
            check(settings.bookTitle().size() <= 100 && settings.scriptName().size() <= 100, "texts hold 100 at most");
            check(settings.save(dir).ok(), "settings saved");
            // Saving writes the record alone: a file five bytes too long comes back without those
            // five.
            check(readFile(path) == std::string(bytes.substr(0, qm::BookSettings::kRecordSize)),
                  "saved settings equal the record read");
            qm::BookSettings copy;
            (void)qm::nacteni(copy, fields);
        }
    }
    {
        const QString path = QDir(dir).filePath(QString::fromLatin1(qm::kLibraryFileName));
        writeFile(path, bytes);
        qm::PropertyLibrary library;
        const qm::LibraryLoad loaded = qm::nacteni_vlastnosti(library, dir, qm::LoadSwitches {});
        check(loaded.result.ok() == (bytes.size() >= qm::PropertyLibrary::kRecordSize), "library load iff one record");
        if (loaded.result) {
            check(loaded.controls.editorItems.size() == 101, "the editor lists 101 entries");
            qm::LibraryEdit edit;
            // The low four bits are independent, so contradictory requests reach the edit
            // together: a choice of 5 asks for both saveEntry and deleteAll, with an empty newText
            // since 5 divides it.
            edit.saveEntry = choice & 1;
            edit.deleteEntry = choice & 2;
            edit.deleteAll = choice & 4;
            edit.insertOnly = choice & 8;
            edit.newText = std::string(bytes.substr(0, choice % 5 == 0 ? 0 : 7)); // empty texts too
            // The remainder stays within 0 to 100, matching the 101 entries checked above; a
            // choice of 255 shows entry 53.
            edit.shownText = library.entry(choice % 101);
            // The edit may be refused, and then nothing is asked of the file. When it succeeds,
            // the library in memory and the file must match over the full record.
            const qm::LibraryLoad edited = qm::uprava_vlastnosti(library, dir, edit);
            if (edited.result)
                check(readFile(path)
                          == std::string(reinterpret_cast<const char*>(library.image().data()),
                                         qm::PropertyLibrary::kRecordSize),
                      "the edited library is what the file holds");
        }
    }
    {
        const QString path = QDir(dir).filePath(QStringLiteral("fuzz.scp"));
        writeFile(path, bytes);
        const std::string script = "[BOOK b]\r\nline\r\n";
        check(qm::addToScriptFile(path, qm::addRule(script)).ok(), "add to any file");
        // The view still holds the input as first written, so the expected content is computed
        // from the former bytes even though the file has since been rewritten.
        check(readFile(path) == qm::addedFileContent(script, bytes), "the file holds what add computes");
        const std::string former = qm::formerContent(bytes);
        std::size_t crLf = 0;
        // Comparing i + 1 with the size keeps the empty input out of the loop, where size() - 1
        // would wrap around.
        for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
            crLf += bytes[i] == '\r' && bytes[i + 1] == '\n';
        const std::size_t kept = bytes.size() - crLf;
        // For "a\r\nb" kept is 4 - 1 = 3, and the former content "a\rb\r" has 4 bytes because the
        // last line gains a CR. "a\r\n" already ends in one, so it stays at kept, 2 bytes.
        check(former.size() == kept || former.size() == kept + 1,
              "former content drops only the LF of each CR LF and adds at most a last CR");
        check(former.empty() == bytes.empty() && (former.empty() || former.back() == '\r'),
              "former content ends each line with a CR");
    }
    return 0;
}
