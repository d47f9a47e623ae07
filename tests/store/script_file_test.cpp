/*
 * Checks creating, extending, rewriting and reading script files on disk, with refused names,
 * failing writes and the lock between writers. The tests share a fixture that gives each a fresh
 * temporary folder, and they compare exact bytes or whole snapshots, so a stray lock or temporary
 * file is noticed too. The expected contents follow one layout: an added script goes on top, three
 * line breaks follow, and the former content with its [eof] stays below. In the lock tests the
 * other writer is a second thread, a lock held by the test itself or a forked child.
 */
#include <string>
#include <thread>
#include <vector>

#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "compile/script_content.h"
#include "store/script_file.h"
#include "store/window_paths.h"
#include "store_support.h"

namespace qm {
namespace {

using namespace std::string_literals;
using test::readBytes;
using test::snapshot;
using test::writeBytes;

// A script as the script view holds it: CR LF breaks, ending with its own break.
const std::string kScript = "[BOOK b]\r\nradek\r\n";
const std::string kBreak = "\r\n";

struct FormerCase {
    const char* name;
    std::string bytes;
    std::string lines;
};

class ScriptFolder : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file(const char* name = "knihy.scp") const { return dir.filePath(name); }
};

TEST_F(ScriptFolder, ReadingAFileInItsOwnBufferGivesItsText)
{
    // The shapes mix every kind of line break with and without a UTF-8 mark. The s suffix in the
    // last one keeps the bytes after the NUL, which a plain literal would lose.
    const std::vector<FormerCase> shapes = {
        { "empty file", "", "" },
        { "CR LF lines", "a\r\nb\r\n", "" },
        { "last line without a break", "a\r\nb", "" },
        { "LF lines", "a\nb\n", "" },
        { "lone CR", "a\rb\r", "" },
        { "CR LF LF", "a\r\n\nb\r\n", "" },
        { "LF CR", "a\n\rb\r\n", "" },
        { "CR at the very end", "a\r\nb\r", "" },
        { "UTF-8 mark and CR LF", "\xEF\xBB\xBF\xC5\xA1\r\n", "" },
        { "UTF-8 mark alone", "\xEF\xBB\xBF", "" },
        { "Windows-1250 after a mark", "\xEF\xBB\xBF\x9A\n", "" },
        { "NUL is text", "x\0y\r\n"s, "" },
    };
    for (const FormerCase& c : shapes) {
        test::writeBytes(file(), c.bytes);
        // Leftover text shows that reading replaces the string and does not append to it.
        std::string text = "left over";
        ASSERT_TRUE(readScriptFile(file(), text)) << c.name;
        // Converts within the string just read. The result must equal what scriptFileText makes of
        // the original bytes, so the two ways cannot drift apart.
        const bool utf8 = toScriptFileText(text);
        EXPECT_EQ(text, scriptFileText(c.bytes)) << c.name;
        // True needs both the mark at the start and valid UTF-8 after it. The byte 9A cannot begin
        // a UTF-8 character, so the file with EF BB BF 9A gives false in spite of its mark.
        EXPECT_EQ(utf8, c.bytes.starts_with("\xEF\xBB\xBF") && c.bytes.find('\x9A') == std::string::npos) << c.name;
    }
}

TEST_F(ScriptFolder, NewFileThenTwoAddsKeepTheEndAfterEof)
{
    ASSERT_TRUE(createScriptFile(file(), newFileContent(kScript), false));
    EXPECT_EQ(readBytes(file()), kScript + "\r\n\r\n[eof]\r\n");

    ASSERT_TRUE(addToScriptFile(file(), addRule(kScript)));
    ASSERT_TRUE(addToScriptFile(file(), addRule(kScript)));
    const std::string gap = "\r\n\r\n\r\n";
    // Each add puts its script and three breaks before the old content. The two breaks and the
    // [eof] from the creation move down unchanged, so after two adds there are three scripts and
    // still a single [eof] at the end.
    EXPECT_EQ(readBytes(file()), kScript + gap + kScript + gap + kScript + "\r\n\r\n[eof]\r\n");
}

TEST_F(ScriptFolder, NewFileNameGetsScpAppended)
{
    struct Case {
        QString name;
        const char* file;
    };
    // The ending is appended without looking at the name: "a.scp" becomes "a.scp.scp" and an empty
    // name becomes ".scp".
    for (const Case& c : { Case { "kniha", "kniha.scp" }, Case { "a.scp", "a.scp.scp" }, Case { "", ".scp" },
                           Case { "kn\u00EDha", "kn\u00EDha.scp" } }) {
        ASSERT_TRUE(createScriptFileIn(dir.path(), c.name, newFileContent(kScript), false)) << c.file;
        EXPECT_EQ(readBytes(dir.filePath(QString::fromUtf8(c.file))), kScript + "\r\n\r\n[eof]\r\n");
    }
}

TEST_F(ScriptFolder, NewFileRefusesAnExistingFileUnlessForced)
{
    writeBytes(file(), "[old]\r\n");
    const Result refused = createScriptFileIn(dir.path(), "knihy", newFileContent(kScript), false);
    EXPECT_EQ(refused.failure, Failure::Exists);
    EXPECT_TRUE(QString::fromStdString(refused.message).contains("knihy.scp"));
    EXPECT_EQ(readBytes(file()), "[old]\r\n");

    // With force the file is replaced as a whole. Nothing of the old content is kept, unlike in an
    // add.
    ASSERT_TRUE(createScriptFile(file(), newFileContent(kScript), true));
    EXPECT_EQ(readBytes(file()), kScript + "\r\n\r\n[eof]\r\n");
}

TEST_F(ScriptFolder, BadNamesAndFoldersAreRefusedBeforeAnythingIsWritten)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("slozka.scp"));
    const auto before = snapshot(dir.path());
    // Separators of either kind, an absolute path, a NUL and a name of 300 characters, which is
    // over the usual limit of 255 bytes. Force is on, so it must not override the check of the
    // name. The NUL is added as a QChar because a literal would end there.
    for (const QString& name : { QString("sub/kniha"), QString("..\\kniha"), QString("/tmp/x"),
                                 QString("a") + QChar(0) + "b", QString(300, 'n') }) {
        const Result r = createScriptFileIn(dir.path(), name, newFileContent(kScript), true);
        EXPECT_EQ(r.failure, Failure::Invalid) << name.toStdString();
        EXPECT_FALSE(r.message.empty());
    }
    // "slozka" is a valid name but leads to the folder slozka.scp, so the call gets past the name
    // check and fails as Unwritable. For an add, a folder counts as no file at all, hence Missing.
    EXPECT_EQ(createScriptFileIn(dir.path(), "slozka", newFileContent(kScript), true).failure, Failure::Unwritable);
    EXPECT_EQ(addToScriptFile(dir.filePath("slozka.scp"), addRule(kScript)).failure, Failure::Missing);
    EXPECT_EQ(snapshot(dir.path()), before);
    EXPECT_TRUE(snapshot(dir.path() + "/sub").empty());
}

TEST_F(ScriptFolder, AddNeedsAnExistingFile)
{
    // An empty path and a path without a file both give Missing. Only the message tells them
    // apart: a fixed text for no selection, the file's name for a file that is gone.
    const Result none = addToScriptFile(QString(), addRule(kScript));
    EXPECT_EQ(none.failure, Failure::Missing);
    EXPECT_EQ(none.message, kNoFileSelectedMessage);

    const Result missing = addToScriptFile(file(), addRule(kScript));
    EXPECT_EQ(missing.failure, Failure::Missing);
    EXPECT_TRUE(QString::fromStdString(missing.message).contains("knihy.scp"));
    EXPECT_TRUE(snapshot(dir.path()).empty());
}

TEST_F(ScriptFolder, ExistenceTestWantsAFileThatIsNotAFolder)
{
    // An empty file still counts as existing; its size plays no part.
    writeBytes(file(), "");
    EXPECT_TRUE(isExistingFile(file()));
    EXPECT_FALSE(isExistingFile(dir.path()));
    EXPECT_FALSE(isExistingFile(file("jina.scp")));
    EXPECT_FALSE(isExistingFile(QString()));
}

TEST_F(ScriptFolder, WriteFailingHalfWayKeepsEveryBookOfTheOldFile)
{
    const std::string old = kScript + "\r\n\r\n[eof]\r\n";
    writeBytes(file(), old);
    const auto before = snapshot(dir.path());
    {
        // The inner scope confines the failing writes to an add, a forced replacement and a new
        // file. The last must not leave a nova.scp behind.
        test::WritesFailAfter failing(5);
        EXPECT_EQ(addToScriptFile(file(), addRule(kScript)).failure, Failure::Unwritable);
        EXPECT_EQ(createScriptFile(file(), newFileContent("x"), true).failure, Failure::Unwritable);
        EXPECT_EQ(createScriptFile(file("nova.scp"), newFileContent("x"), false).failure, Failure::Unwritable);
    }
    EXPECT_EQ(snapshot(dir.path()), before) << "old file intact, no new or temporary file";
}

TEST_F(ScriptFolder, ReadOnlyFolderRefusesAddAndNew)
{
    if (test::runningAsRoot())
        GTEST_SKIP() << "root ignores folder permissions";
    // The file and the first snapshot have to be made before the folder becomes read-only.
    writeBytes(file(), "[old]\r\n");
    const auto before = snapshot(dir.path());
    test::ReadOnlyFolder readOnly(dir.path());
    EXPECT_EQ(addToScriptFile(file(), addRule(kScript)).failure, Failure::Unwritable);
    EXPECT_EQ(createScriptFileIn(dir.path(), "nova", newFileContent(kScript), false).failure, Failure::Unwritable);
    EXPECT_EQ(snapshot(dir.path()), before);
}

// ---- the lock ------------------------------------------------------------------------------------

/// While alive, a writer gives up on a held lock at once instead of after a few seconds.
class NoLockWait {
public:
    NoLockWait() { setScriptLockWaitForTesting(std::chrono::milliseconds(0)); }
    // The wait is set through a free function and not kept in this object, so it has to be reset
    // here. Otherwise later tests in the same process would not wait for a lock either.
    ~NoLockWait() { setScriptLockWaitForTesting(std::chrono::milliseconds(-1)); }
};

TEST_F(ScriptFolder, ConcurrentAddsTakeTurnsAndLoseNothing)
{
    ASSERT_TRUE(createScriptFile(file(), newFileContent(kScript), false));
    constexpr int kEach = 40;
    // Each add reads the file, changes the text and writes it back. If two writers read the same
    // state, the later write would drop the other's section. NoLockWait is not used here, because
    // the writers must wait for each other.
    auto writer = [this](char who) {
        for (int i = 0; i < kEach; ++i)
            ASSERT_TRUE(addToScriptFile(file(), addRule("[BOOK " + std::string(1, who) + std::to_string(i) + "]\r\n")));
    };
    std::thread a(writer, 'a');
    std::thread b(writer, 'b');
    a.join();
    b.join();
    const std::string result = readBytes(file());
    for (char who : { 'a', 'b' })
        for (int i = 0; i < kEach; ++i) {
            // The closing bracket makes the search exact: "[BOOK a1]" is not found inside "[BOOK
            // a10]".
            const std::string section = "[BOOK " + std::string(1, who) + std::to_string(i) + "]\r\n";
            const auto first = result.find(section);
            ASSERT_NE(first, std::string::npos) << section << " lost";
            EXPECT_EQ(result.find(section, first + 1), std::string::npos) << section << " twice";
        }
    EXPECT_EQ(snapshot(dir.path()).size(), 1u) << "no lock or temporary file left";
}

TEST_F(ScriptFolder, AHeldLockRefusesAddAndNewAndChangesNothing)
{
    writeBytes(file(), "[old]\r\n");
    // The name must be the one the writers use, the script's path plus ".lock", or the test would
    // hold a lock nobody asks for.
    QLockFile held(file() + ".lock");
    ASSERT_TRUE(held.tryLock(0));
    // Taken while the lock is held, so it includes the lock file. The comparison therefore has to
    // come before the unlock, which removes that file.
    const auto before = snapshot(dir.path());
    NoLockWait noWait;
    // Both calls run while the list is being built, before the first check in the loop.
    for (const Result& r :
         { addToScriptFile(file(), addRule(kScript)), createScriptFile(file(), newFileContent(kScript), true) }) {
        EXPECT_EQ(r.failure, Failure::Unwritable);
        EXPECT_TRUE(QString::fromStdString(r.message).contains("knihy.scp")) << r.message;
        EXPECT_TRUE(QString::fromStdString(r.message).contains("jiný program")) << r.message;
    }
    EXPECT_EQ(snapshot(dir.path()), before);
    held.unlock();
    ASSERT_TRUE(addToScriptFile(file(), addRule(kScript)));
}

TEST_F(ScriptFolder, TheLockOfAProgramThatDiedIsTakenOver)
{
    writeBytes(file(), "[old]\r\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) { // takes the lock and dies holding it, as a killed writer would
        // _exit runs no destructors, so the QLockFile cannot remove its file on the way out. The
        // exit code tells the parent whether the lock was obtained.
        QLockFile lock(file() + ".lock");
        ::_exit(lock.tryLock(0) ? 0 : 1);
    }
    int status = 0;
    // Waiting also reaps the child. Until then its process id would still exist, and the lock's
    // owner could pass for alive.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFile::exists(file() + ".lock")) << "the dead writer's lock stays behind";

    NoLockWait noWait; // a stale lock needs no waiting
    ASSERT_TRUE(addToScriptFile(file(), addRule(kScript)));
    EXPECT_EQ(readBytes(file()), kScript + "\r\n\r\n\r\n[old]\r\n");
    EXPECT_FALSE(QFile::exists(file() + ".lock"));
}

// A replace and an add that refuses to leave duplicates go through the add's checks and lock: the
// rule's bytes, or Exists and the file as it was.
TEST_F(ScriptFolder, AddWritesWhatTheRuleMakesOrNothing)
{
    const std::string former = "[BOOK a]\r\nPAGES=1\r\n\r\n[BOOK a 1]\r\nstara\r\n\r\n[BOOK b 1]\r\nx\r\n";
    const std::string script = "[BOOK a]\r\nPAGES=1\r\n\r\n[BOOK a 1]\r\nnova\r\n";
    writeBytes(file(), former);
    Duplicates found;
    // The script defines [BOOK a] and [BOOK a 1], which the file has too, while [BOOK b 1] is only
    // in the file. That makes two duplicates, and they are reported through found even though the
    // add is refused.
    EXPECT_EQ(addToScriptFile(file(), addWithoutDuplicatesRule(script, found)).failure, Failure::Exists);
    EXPECT_EQ(found.sections.size(), 2u);
    EXPECT_EQ(readBytes(file()), former);

    ASSERT_TRUE(addToScriptFile(file(), replaceRule(script)));
    EXPECT_EQ(readBytes(file()), replacedFileContent(script, former));
    for (const QString& path : { dir.filePath("chybi.scp"), dir.path(), QString() })
        EXPECT_EQ(addToScriptFile(path, replaceRule(script)).failure, Failure::Missing);
}

TEST_F(ScriptFolder, AFailedRewriteLeavesTheFile)
{
    writeBytes(file(), "[old]\r\n");
    const auto before = snapshot(dir.path());
    std::string seen;
    // The callback gets the current text and fills in the next one. When it fails, its failure is
    // passed on and the "half" already put into next is dropped.
    const Result r = rewriteScriptFile(file(), [&](std::string_view current, std::string& next) {
        seen = current;
        next = "half";
        return Result::fail(Failure::Invalid, "no");
    });
    EXPECT_EQ(r.failure, Failure::Invalid);
    EXPECT_EQ(seen, "[old]\r\n");
    EXPECT_EQ(snapshot(dir.path()), before);
    // Even a callback that would succeed does not create a file that is missing.
    EXPECT_EQ(
        rewriteScriptFile(file("chybi.scp"), [](std::string_view, std::string&) { return Result::success(); }).failure,
        Failure::Missing);
}

} // namespace
} // namespace qm
