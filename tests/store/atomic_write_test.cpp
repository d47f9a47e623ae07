/*
 * Checks replaceFileAtomically against real files in a fresh temporary folder per case. A snapshot
 * of the folder taken before the call and compared after it shows both a changed file and a
 * leftover temporary one.
 */
#include <string>

#include <gtest/gtest.h>

#include "store/atomic_write.h"
#include "store/window_paths.h"
#include "store_support.h"

namespace qm {
namespace {

using test::readBytes;
using test::snapshot;
using test::writeBytes;

TEST(AtomicWrite, ReplacesTheWholeFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f.bin");
    writeBytes(path, std::string(5000, 'o'));
    ASSERT_TRUE(replaceFileAtomically(path, "new"));
    EXPECT_EQ(readBytes(path), "new");
    EXPECT_EQ(snapshot(dir.path()).size(), 1u);
}

TEST(AtomicWrite, FailureAtAnyPointLeavesTheOldFileAndNoTemporaryFile)
{
    const std::string bytes(4096, 'n');
    // Each limit is below the 4096 bytes to be written, so the write fails at its start, early,
    // half way or one byte short.
    for (qint64 limit : { 0, 1, 2048, 4095 }) {
        SCOPED_TRACE(limit);
        QTemporaryDir dir;
        const QString path = dir.filePath("f.bin");
        writeBytes(path, "old");
        const auto before = snapshot(dir.path());
        // Set up after "old" is written, since the failure is meant for the replacement alone.
        test::WritesFailAfter failing(limit);
        const Result r = replaceFileAtomically(path, bytes);
        EXPECT_EQ(r.failure, Failure::Unwritable);
        EXPECT_TRUE(QString::fromStdString(r.message).contains("f.bin"));
        EXPECT_EQ(snapshot(dir.path()), before);
    }
}

TEST(AtomicWrite, ReadOnlyFileIsNotReplaced)
{
    if (test::runningAsRoot())
        GTEST_SKIP() << "root writes read-only files";
    QTemporaryDir dir;
    const QString path = dir.filePath("f.bin");
    writeBytes(path, "old");
    QFile::setPermissions(path, QFile::ReadOwner);
    EXPECT_EQ(replaceFileAtomically(path, "new").failure, Failure::Unwritable);
    EXPECT_EQ(readBytes(path), "old");
}

} // namespace
} // namespace qm
