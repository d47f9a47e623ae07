/*
 * Checks how the user's records folder is made and filled with copies of older records. The
 * fixture points XDG_DATA_HOME at a temporary folder, so userRecordsFolder() resolves inside it,
 * and offers two more folders as sources. The tests place record files in these folders, run the
 * preparation and compare bytes, permissions and snapshots. The variable has to be set before the
 * first call that asks for the user's folder, which is why SetUp does it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <string>

#include <sys/stat.h>

#include "store/records_folder.h"
#include "store_support.h"

namespace qm {
namespace {

using test::readBytes;
using test::snapshot;
using test::writeBytes;

// The two file names the preparation looks for in a source folder. The tests must write them
// exactly so, or nothing would be copied.
const QString kSettings = QStringLiteral("con1_2.ynd");
const QString kLibrary = QStringLiteral("kni1_3.ynd");

/// The user's folder (inside a temporary $XDG_DATA_HOME) and two folders records may come from.
class RecordsFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid() && start.isValid() && program.isValid());
        // Read before the overwrite, because TearDown writes this value back after the test.
        oldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", oldDataHome); }

    // Without a name this gives the folder itself, as needed for stat, mkpath and snapshot.
    QString user(const QString& name = {}) const { return QDir(userRecordsFolder()).filePath(name); }
    // The order of the list is the order of precedence: the start folder is searched before the
    // program's.
    Result prepare() const { return prepareRecordsFolder(userRecordsFolder(), { start.path(), program.path() }); }

    QTemporaryDir home, start, program;
    QByteArray oldDataHome;
};

TEST_F(RecordsFolderTest, LiesInTheUsersDataFolderAndIsPrivate)
{
    EXPECT_EQ(userRecordsFolder(), home.filePath("Quillmark"));
    ASSERT_TRUE(prepare().ok());
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(user()).constData(), &st), 0);
    // The mask drops the file type bits. What remains must be 0700: read, write and enter for the
    // owner, nothing for group and others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(snapshot(user()).empty()) << "nothing to copy, nothing made up";
}

struct Placement {
    const char* name;
    const char* inUser;    ///< the record's bytes already in the user's folder, or nullptr
    const char* inStart;   ///< ... in the start folder
    const char* inProgram; ///< ... beside the program
    const char* expected;  ///< what the user's folder holds afterwards, or nullptr for nothing
};

class RecordPlacement : public RecordsFolderTest, public ::testing::WithParamInterface<Placement> { };

// In StartFolderBeforeProgram both sources get a file and the user's folder none, so the copy must
// hold "start", a NUL, the file name and the byte FF. Because the name is part of the bytes,
// mixing up the two records would show.
TEST_P(RecordPlacement, TheUsersCopyWinsThenTheStartFolderThenTheProgramsFolder)
{
    const Placement& p = GetParam();
    // Made beforehand so that a user's own record can be written into it. The preparation must
    // therefore also accept a folder that already exists.
    ASSERT_TRUE(QDir().mkpath(user()));
    for (const QString& name : { kSettings, kLibrary }) {
        // Bytes no reader would accept: the copy keeps them as they are.
        const auto bytes = [&](const char* text) { return std::string(text) + '\0' + name.toStdString() + "\xFF"; };
        if (p.inUser)
            writeBytes(user(name), bytes(p.inUser));
        if (p.inStart)
            writeBytes(start.filePath(name), bytes(p.inStart));
        if (p.inProgram)
            writeBytes(program.filePath(name), bytes(p.inProgram));
        // Taken after this round's sources are written and before the preparation runs, so a
        // difference can only come from the preparation. In the second round they also cover the
        // first record.
        const auto startBefore = snapshot(start.path()), programBefore = snapshot(program.path());

        ASSERT_TRUE(prepare().ok());
        if (p.expected)
            EXPECT_EQ(readBytes(user(name)), bytes(p.expected)) << name.toStdString();
        else
            EXPECT_FALSE(QFileInfo::exists(user(name))) << name.toStdString();
        EXPECT_EQ(snapshot(start.path()), startBefore) << "the old copies are only read";
        EXPECT_EQ(snapshot(program.path()), programBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(Records, RecordPlacement,
                         ::testing::Values(Placement { "OnlyInTheStartFolder", nullptr, "start", nullptr, "start" },
                                           Placement { "OnlyBesideTheProgram", nullptr, nullptr, "program", "program" },
                                           Placement { "StartFolderBeforeProgram", nullptr, "start", "program",
                                                       "start" },
                                           Placement { "UsersOwnIsKept", "user", "start", "program", "user" },
                                           Placement { "Nowhere", nullptr, nullptr, nullptr, nullptr }),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordsFolderTest, StartedInTheSameFolderCopiesNothingOntoItself)
{
    ASSERT_TRUE(QDir().mkpath(user()));
    writeBytes(user(kSettings), "own");
    // The target is its own source here. Opening the record for writing while it is also the one
    // being read could empty it, so its bytes are checked afterwards.
    EXPECT_TRUE(prepareRecordsFolder(user(), { user() }).ok());
    EXPECT_EQ(readBytes(user(kSettings)), "own");
}

TEST_F(RecordsFolderTest, AnUnusableOldRecordIsReportedAndTheOtherStillCopied)
{
    // A folder where the settings should be, a pipe (never waited on), a file too big to be a record.
    for (const QString& settings : { QStringLiteral("folder"), QStringLiteral("pipe"), QStringLiteral("huge") }) {
        // New folders for each round, since the three obstacles take the same name and could not
        // be created over one another.
        QTemporaryDir fresh, from;
        ASSERT_TRUE(fresh.isValid() && from.isValid());
        // The huge variant is 1,048,577 bytes, one more than 1 MiB, and must be refused like the
        // folder and the pipe.
        if (settings == "folder")
            ASSERT_TRUE(QDir(from.path()).mkdir(kSettings));
        else if (settings == "pipe")
            ASSERT_EQ(::mkfifo(QFile::encodeName(from.filePath(kSettings)).constData(), 0600), 0);
        else
            writeBytes(from.filePath(kSettings), std::string((1 << 20) + 1, 'x'));
        writeBytes(from.filePath(kLibrary), "keys");
        // The search ends at the first folder that has the name, even if the entry there cannot be
        // used. This good copy must not quietly stand in for it.
        writeBytes(program.filePath(kSettings), "not taken: the start folder's copy was found first");

        const QString target = fresh.filePath("Quillmark");
        const Result r = prepareRecordsFolder(target, { from.path(), program.path() });
        // A failed result does not mean that nothing was done: the other record is expected in the
        // target below.
        EXPECT_FALSE(r.ok()) << settings.toStdString();
        EXPECT_TRUE(QString::fromStdString(r.message).contains(kSettings)) << r.message;
        EXPECT_FALSE(QFileInfo::exists(QDir(target).filePath(kSettings)));
        EXPECT_EQ(readBytes(QDir(target).filePath(kLibrary)), "keys");
    }
}

TEST_F(RecordsFolderTest, AFolderThatCannotBeMadeIsReported)
{
    // A plain file with the folder's name blocks its creation even for root, whom permissions
    // would not stop.
    writeBytes(home.filePath("Quillmark"), "a file where the folder belongs");
    const Result r = prepare();
    EXPECT_EQ(r.failure, Failure::Unwritable);
    EXPECT_TRUE(QString::fromStdString(r.message).contains(QStringLiteral("Quillmark"))) << r.message;
}

} // namespace
} // namespace qm
