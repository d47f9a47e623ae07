/*
 * Checks how the store reads and replaces files when the path holds a folder, a pipe, a device or
 * an unreadable file, and how it reads ordinary ones. The parameterized fixture puts one such
 * obstacle at x.scp in a temporary folder. The test then sends the readers and the writers against
 * it and compares snapshots of the folder from before and after. A separate plain test covers
 * missing, short, overlong and binary content.
 */
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "compile/script_content.h"
#include "store/atomic_write.h"
#include "store/read_into.h"
#include "store/record_file.h"
#include "store/script_file.h"
#include "store/window_paths.h"
#include "store_support.h"

namespace qm {
namespace {

using test::snapshot;
using test::writeBytes;

// What may stand where a file is expected. Each is refused at once (nothing waits on a pipe), with
// a message naming it, and nothing in the folder changes.
struct SpecialCase {
    // Selects the branch in SetUp and is also the gtest case name, so it must match a string
    // compared there and hold only letters, digits and underscores. An unknown name would set up
    // nothing.
    const char* name;
    Failure readFailure;
    const char* messagePart;
};

class NotARegularFile : public ::testing::TestWithParam<SpecialCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const std::string kind = GetParam().name;
        if (kind == "folder")
            ASSERT_TRUE(QDir(dir.path()).mkdir("x.scp"));
        else if (kind == "pipe")
            ASSERT_EQ(::mkfifo(QFile::encodeName(path()).constData(), 0644), 0);
        else if (kind == "device")
            ASSERT_TRUE(QFile::link("/dev/null", path()));
        else if (kind == "unreadable") {
            if (test::runningAsRoot())
                GTEST_SKIP() << "root reads any file";
            writeBytes(path(), "[old]\r\n");
            // Only the owner's write bit is left, so opening for reading fails. The content has to
            // be written before this.
            QFile::setPermissions(path(), QFileDevice::WriteOwner);
        }
    }
    QString path() const { return dir.filePath("x.scp"); }
    QTemporaryDir dir;
};

TEST_P(NotARegularFile, IsNeitherReadNorReplaced)
{
    const SpecialCase& c = GetParam();
    // Taken after SetUp, so the obstacle itself is part of what must stay unchanged.
    const auto before = snapshot(dir.path());

    // A sentinel: a failed read must leave the caller's string alone, not clear it.
    std::string bytes = "untouched";
    Result r = readRegularFile(path(), bytes);
    EXPECT_EQ(r.failure, c.readFailure);
    EXPECT_TRUE(QString::fromStdString(r.message).contains("x.scp")) << r.message;
    EXPECT_TRUE(QString::fromStdString(r.message).contains(QString::fromUtf8(c.messagePart))) << r.message;
    EXPECT_EQ(bytes, "untouched");

    // The record reader must pass on the same failure here, not the Damaged it gives for a file
    // that is too short.
    std::array<unsigned char, 4> record {};
    EXPECT_EQ(detail::readRecordFile(path(), record.data(), record.size()).failure, c.readFailure);

    TextBuffer buffer; // the quiet reading of the command line refuses the same
    EXPECT_FALSE(readRegularFileInto(QFile::encodeName(path()).toStdString(), buffer));

    const std::string kind = c.name;
    if (kind != "unreadable") { // a file one may not read can still be replaced, as the owner wishes
        r = replaceFileAtomically(path(), "new");
        EXPECT_EQ(r.failure, Failure::Unwritable);
        EXPECT_TRUE(QString::fromStdString(r.message).contains("x.scp"));
        EXPECT_FALSE(createScriptFile(path(), newFileContent("[BOOK b]\r\n"), true));
    }
    // An add builds on the old content, so it is refused for the unreadable file too, unlike the
    // plain replacement above.
    EXPECT_FALSE(addToScriptFile(path(), addRule("[BOOK b]\r\n")));
    EXPECT_EQ(snapshot(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Store, NotARegularFile,
                         ::testing::Values(SpecialCase { "folder", Failure::Unreadable, "složka" },
                                           SpecialCase { "pipe", Failure::Unreadable, "není obyčejný soubor" },
                                           SpecialCase { "device", Failure::Unreadable, "není obyčejný soubor" },
                                           SpecialCase { "unreadable", Failure::Unreadable, "nelze přečíst" }),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RegularFile, ReadsEveryByteAndTellsMissingFromShort)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f.bin");
    std::string bytes;
    EXPECT_EQ(readRegularFile(path, bytes).failure, Failure::Missing);

    // The explicit length 3 keeps the NUL inside the string. The content is 200,003 bytes, so the
    // buffer below must have a capacity of at least 400,006.
    const std::string content = std::string("a\0b", 3) + std::string(200000, 'z');
    writeBytes(path, content);
    ASSERT_TRUE(readRegularFile(path, bytes));
    EXPECT_EQ(bytes, content);
    TextBuffer buffer;
    ASSERT_TRUE(readRegularFileInto(QFile::encodeName(path).toStdString(), buffer));
    EXPECT_EQ(buffer.view(), content);
    EXPECT_GE(buffer.capacity(), 2 * content.size()) << "room for the line breaks to double";
    EXPECT_FALSE(readRegularFileInto(QFile::encodeName(dir.filePath("none")).toStdString(), buffer));

    std::array<unsigned char, 4> record {};
    // Three bytes cannot fill the four-byte record and count as Damaged. Six bytes are accepted,
    // and only the first four are taken.
    writeBytes(path, "abc");
    EXPECT_EQ(detail::readRecordFile(path, record.data(), record.size()).failure, Failure::Damaged);
    writeBytes(path, "abcdef");
    ASSERT_TRUE(detail::readRecordFile(path, record.data(), record.size()));
    EXPECT_EQ(std::string(record.begin(), record.end()), "abcd");
}

} // namespace
} // namespace qm
