#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "store/file_system.h"
#include "store/record_file.h"
#include "store_support.h"
#include "text/encoding.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::snapshot;
using test::writeBytes;

class FileLayer : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    fs::path at(const std::string& name) const { return fs::path(dir.path().toStdString()) / name; }
    QString q(const fs::path& path) const { return QString::fromStdString(path.native()); }

    QTemporaryDir dir;
};

// A disk that fills up at any point of the write: before the first byte, within it, at its very last
// byte, and on the flush. The former file stays byte for byte and nothing is left beside it.
TEST_F(FileLayer, AWriteFailingAnywhereKeepsTheOldFileAndSaysWhy)
{
    struct Case {
        const char* name;
        long long limit;
        int error;
        files::Problem problem;
        const char* says;
    };
    const std::string bytes(70000, 'n'); // more than one piece of any buffer
    const std::vector<Case> cases = {
        { "full before the first byte", 0, ENOSPC, files::Problem::DiskFull, "disk je plný" },
        { "full after one byte", 1, ENOSPC, files::Problem::DiskFull, "disk je plný" },
        { "full midway", 40000, ENOSPC, files::Problem::DiskFull, "disk je plný" },
        { "full at the last byte", 69999, ENOSPC, files::Problem::DiskFull, "disk je plný" },
        { "quota used up", 100, EDQUOT, files::Problem::DiskFull, "disk je plný" },
        { "device error", 100, EIO, files::Problem::Failed, "nelze zapsat" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(q(at("f.scp")), "old bytes");
        const auto before = snapshot(dir.path());
        files::Outcome o;
        {
            test::WritesFailAfter failing(c.limit, c.error);
            o = files::replaceFile(at("f.scp"), [&](const files::PieceWriter& write) {
                // In pieces, as a book is written: every piece after the failure is refused too.
                for (std::size_t i = 0; i < bytes.size(); i += 7000)
                    write(std::string_view(bytes).substr(i, 7000));
            });
        }
        EXPECT_EQ(o.problem, c.problem);
        EXPECT_NE(o.message.find(c.says), std::string::npos) << o.message;
        EXPECT_NE(o.message.find("f.scp"), std::string::npos) << o.message;
        EXPECT_EQ(snapshot(dir.path()), before);
    }
    ASSERT_TRUE(files::replaceFile(at("f.scp"), bytes)) << "writes work again once the seam is gone";
    EXPECT_EQ(readBytes(q(at("f.scp"))), bytes);
}

// A real disk that fills up during the write: a tiny tmpfs, mounted where the test may.
TEST_F(FileLayer, ARealFullDiskKeepsTheOldFile)
{
    if (!test::runningAsRoot())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    const fs::path disk = at("disk");
    fs::create_directory(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no tmpfs may be mounted here";
    struct Unmount {
        fs::path path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount { disk };
    const std::string old(20000, 'o');
    ASSERT_TRUE(files::replaceFile(disk / "knihy.scp", old));
    // Leaves less room than the new file needs, but more than one block.
    {
        const std::string filler(32 * 1024, 'f');
        ASSERT_TRUE(files::replaceFile(disk / "filler", filler));
    }
    const files::Outcome o = files::replaceFile(disk / "knihy.scp", std::string(30000, 'n'));
    EXPECT_EQ(o.problem, files::Problem::DiskFull) << o.message;
    EXPECT_EQ(readBytes(q(disk / "knihy.scp")), old);
    EXPECT_EQ(snapshot(q(disk)).size(), 2u) << "no temporary file left";
}

TEST_F(FileLayer, ALinkKeepsPointingAtTheFileThatIsReplaced)
{
    fs::create_directory(at("real"));
    writeBytes(q(at("real/knihy.scp")), "old");
    ::chmod(at("real/knihy.scp").c_str(), 0640);
    fs::create_symlink("real/knihy.scp", at("link.scp")); // relative
    fs::create_symlink(at("link.scp"), at("link2.scp"));  // a chain, absolute
    ASSERT_TRUE(files::replaceFile(at("link2.scp"), "new"));
    EXPECT_TRUE(fs::is_symlink(at("link.scp")));
    EXPECT_TRUE(fs::is_symlink(at("link2.scp")));
    EXPECT_EQ(readBytes(q(at("real/knihy.scp"))), "new");
    struct stat info = {};
    ASSERT_EQ(::stat(at("real/knihy.scp").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u) << "the old file's permissions";
    EXPECT_EQ(snapshot(q(at("real"))).size(), 1u);
}

TEST_F(FileLayer, WhatIsNoRegularFileIsRefusedAndLeftAlone)
{
    fs::create_directory(at("folder"));
    ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);
    fs::create_symlink("loop_b", at("loop_a"));
    fs::create_symlink("loop_a", at("loop_b"));
    fs::create_symlink("pipe", at("to_pipe"));
    struct Case {
        fs::path path;
        files::Problem problem;
    };
    const std::vector<Case> cases = {
        { at("folder"), files::Problem::IsFolder },    { at("pipe"), files::Problem::NotRegular },
        { at("to_pipe"), files::Problem::NotRegular }, { "/dev/null", files::Problem::NotRegular },
        { at("loop_a"), files::Problem::SymlinkLoop },
    };
    const auto before = snapshot(dir.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.native());
        EXPECT_EQ(files::replaceFile(c.path, "new").problem, c.problem);
        std::string bytes;
        const files::Outcome read = files::readRegularFile(c.path, bytes);
        EXPECT_FALSE(read) << "read without waiting on a pipe";
    }
    std::string bytes;
    EXPECT_EQ(files::readRegularFile("/dev/zero", bytes).problem, files::Problem::NotRegular);
    EXPECT_EQ(files::readRegularFile(at("none"), bytes).problem, files::Problem::Missing);
    EXPECT_EQ(snapshot(dir.path()), before);
    EXPECT_TRUE(fs::is_symlink(at("loop_a"))) << "a loop never becomes a regular file";
}

TEST_F(FileLayer, ANewFileGetsTheUsualPermissions)
{
    const mode_t mask = ::umask(022);
    const bool written = bool(files::replaceFile(at("new.scp"), "x"));
    ::umask(mask);
    ASSERT_TRUE(written);
    struct stat info = {};
    ASSERT_EQ(::stat(at("new.scp").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(FileLayer, AReplaceAsRootKeepsTheOwnerAndGroup)
{
    if (!test::runningAsRoot())
        GTEST_SKIP() << "only root may give a file to another user";
    writeBytes(q(at("knihy.scp")), "old");
    ASSERT_EQ(::chown(at("knihy.scp").c_str(), 65534, 65534), 0);
    ASSERT_TRUE(files::replaceFile(at("knihy.scp"), "new"));
    struct stat info = {};
    ASSERT_EQ(::stat(at("knihy.scp").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
}

TEST_F(FileLayer, AReadOnlyFileOrFolderIsAPermissionProblem)
{
    if (test::runningAsRoot())
        GTEST_SKIP() << "root writes read-only files";
    writeBytes(q(at("f.scp")), "old");
    ::chmod(at("f.scp").c_str(), 0444);
    EXPECT_EQ(files::replaceFile(at("f.scp"), "new").problem, files::Problem::Permission);
    test::ReadOnlyFolder readOnly(dir.path());
    EXPECT_EQ(files::replaceFile(at("g.scp"), "new").problem, files::Problem::Permission);
    EXPECT_EQ(readBytes(q(at("f.scp"))), "old");
}

// What a lock file holds means nothing: a crash, a copy from another machine or another program's
// lock never blocks. Only a live holder does.
TEST_F(FileLayer, OnlyALiveHolderBlocksTheLock)
{
    writeBytes(q(at("f.scp")), "x");
    for (const char* content : { "", "12345\nquillmark\nother-host\n", "\xFF\xFE garbage" }) {
        writeBytes(q(at("f.scp.lock")), content);
        files::FileLock lock;
        ASSERT_TRUE(lock.lock(at("f.scp"), std::chrono::milliseconds(0))) << content;
        EXPECT_EQ(lock.lockPath(), at("f.scp.lock"));
        files::FileLock second;
        const files::Outcome busy = second.lock(at("f.scp"), std::chrono::milliseconds(0));
        EXPECT_EQ(busy.problem, files::Problem::Busy);
        EXPECT_NE(busy.message.find("jiný program"), std::string::npos) << busy.message;
    }
    EXPECT_FALSE(fs::exists(at("f.scp.lock"))) << "a released lock leaves no file";

    // A writer killed while holding it leaves a lock file, never a lock.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        files::FileLock lock;
        ::_exit(lock.lock(at("f.scp"), std::chrono::milliseconds(0)) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(fs::exists(at("f.scp.lock")));
    files::FileLock after;
    EXPECT_TRUE(after.lock(at("f.scp"), std::chrono::milliseconds(0)));
}

TEST_F(FileLayer, ALockFileThatMayNotBeOpenedIsAPermissionProblem)
{
    if (test::runningAsRoot())
        GTEST_SKIP() << "root opens every file";
    writeBytes(q(at("f.scp")), "x");
    writeBytes(q(at("f.scp.lock")), "");
    ::chmod(at("f.scp.lock").c_str(), 0);
    files::FileLock lock;
    const files::Outcome o = lock.lock(at("f.scp"), std::chrono::milliseconds(0));
    EXPECT_EQ(o.problem, files::Problem::Permission);
    EXPECT_NE(o.message.find("oprávnění"), std::string::npos) << o.message;
    EXPECT_EQ(o.message.find("jiný program"), std::string::npos) << o.message;
    // Readable but not writable (another user's lock): enough to lock it.
    ::chmod(at("f.scp.lock").c_str(), 0444);
    EXPECT_TRUE(lock.lock(at("f.scp"), std::chrono::milliseconds(0)));
}

// A name in a message: a path's bytes, or a UTF-8 argument shown without becoming a path first.
TEST(DisplayPath, ShowsBytesThatAreNotUtf8Escaped)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        { "kniha_\xe8.scp", "kniha_\\xE8.scp" },    // Windows-1250 "č"
        { "kniha_č.scp", "kniha_č.scp" },           // UTF-8 stays
        { "a\nb\x1b[2J", "a\\x0Ab\\x1B[2J" },       // no line break, no terminal control
        { "\xC3", "\\xC3" },                        // a cut sequence
        { "\xE0\x80\x80", "\\xE0\\x80\\x80" },      // an overlong form
        { "\xF0\x9F\x93\x9A", "\xF0\x9F\x93\x9A" }, // beyond the BMP
        { "\xED\xA0\x80", "\\xED\\xA0\\x80" },      // a surrogate
        { "\x7F\t", "\\x7F\\x09" },
        { "a\xC2\x9B"
          "2J",
          "a\\xC2\\x9B"
          "2J" }, // C1 CSI, an escape sequence to a terminal
    };
    for (const auto& [bytes, shown] : cases) {
        EXPECT_EQ(files::displayPath(std::filesystem::path(bytes)), shown);
        EXPECT_EQ(printableBytes(bytes), shown);
    }
}

} // namespace
} // namespace qm
