// The file layer as both systems have it (file_system_posix.cpp, file_system_windows.cpp): no Qt, so
// that the Windows build runs the same cases under Wine. Two programs meet at one lock through
// file_layer_helper.

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "child_process.h"
#include "store/file_system.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

#if defined(_WIN32)
constexpr std::string_view kSystemLineEnd = "\r\n";
constexpr const char* kDevice = "NUL";
#else
constexpr std::string_view kSystemLineEnd = "\n";
constexpr const char* kDevice = "/dev/null";
#endif

constexpr const char* kCzechName = "Příliš žluťoučký kůň.scp";
constexpr const char* kCzechFolder = "úpěl ďábelské ódy";

class FileLayerAnywhere : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device random;
        m_dir = fs::temp_directory_path() / ("quillmark-files-" + std::to_string(random()));
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    fs::path at(const std::string& utf8) const { return m_dir / files::pathFromUtf8(utf8); }

    static void write(const fs::path& path, std::string_view bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush())
            throw std::runtime_error("cannot write the fixture " + files::displayPath(path));
    }
    static std::string read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return "<unreadable>";
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    /// Every name in `folder`, hidden ones too, in UTF-8.
    static std::set<std::string> names(const fs::path& folder)
    {
        std::set<std::string> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            found.insert(files::displayPath(entry.path().filename()));
        return found;
    }

    fs::path m_dir;
};

// Over an existing file, whole, in a plain folder and where the file or its folder has Czech letters;
// nothing stays beside it.
TEST_F(FileLayerAnywhere, ReplacesAnExistingFileWhole)
{
    fs::create_directory(at(kCzechFolder));
    const std::string big(300000, 'k'); // more than one piece of any buffer
    struct Case {
        std::string name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        { "knihy.scp", "[BOOK 1]\r\nPAGE=1\r\n" },
        { kCzechName, "Příliš žluťoučký kůň\r\n" },
        { std::string(kCzechFolder) + "/" + kCzechName, big },
        { "empty.scp", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(at(c.name), "old bytes, longer than some of the new ones");
        const std::set<std::string> before = names(at(c.name).parent_path());
        const files::Outcome o = files::replaceFile(at(c.name), c.bytes);
        ASSERT_TRUE(o) << o.message;
        EXPECT_EQ(read(at(c.name)), c.bytes);
        EXPECT_EQ(names(at(c.name).parent_path()), before) << "no temporary file left";
        std::string back;
        ASSERT_TRUE(files::readRegularFile(at(c.name), back));
        EXPECT_EQ(back, c.bytes);
    }
    // A name relative to the current folder, as a user types it (Windows' replace wants full paths).
    {
        const fs::path was = fs::current_path();
        fs::current_path(m_dir);
        write(m_dir / "relative.scp", "old");
        const files::Outcome o = files::replaceFile(fs::path("relative.scp"), "new");
        fs::current_path(was);
        ASSERT_TRUE(o) << o.message;
        EXPECT_EQ(read(m_dir / "relative.scp"), "new");
    }
    // A message names a file with Czech letters in UTF-8.
    std::string none;
    const files::Outcome missing = files::readRegularFile(at("chybí kůň.scp"), none);
    EXPECT_EQ(missing.problem, files::Problem::Missing);
    EXPECT_NE(missing.message.find("chybí kůň.scp"), std::string::npos) << missing.message;
}

// A disk that fills up (or fails) during the write: the former file stays byte for byte.
TEST_F(FileLayerAnywhere, AFailedWriteKeepsTheOldFile)
{
    struct Case {
        const char* name;
        long long limit;
        int error;
        files::Problem problem;
        const char* says;
    };
    const std::vector<Case> cases = {
        { "full before the first byte", 0, ENOSPC, files::Problem::DiskFull, "disk je plný" },
        { "full midway", 40000, ENOSPC, files::Problem::DiskFull, "disk je plný" },
        { "device error", 100, EIO, files::Problem::Failed, "nelze zapsat" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(at(kCzechName), "old");
        files::testing::failWritesAfter(c.limit, c.error);
        const files::Outcome o = files::replaceFile(at(kCzechName), std::string(70000, 'n'));
        files::testing::failWritesAfter(-1, 0);
        EXPECT_EQ(o.problem, c.problem);
        EXPECT_NE(o.message.find(c.says), std::string::npos) << o.message;
        EXPECT_NE(o.message.find(kCzechName), std::string::npos) << o.message;
        EXPECT_EQ(read(at(kCzechName)), "old");
        EXPECT_EQ(names(m_dir), std::set<std::string> { kCzechName });
    }
}

TEST_F(FileLayerAnywhere, WhatIsNoRegularFileIsRefusedAndLeftAlone)
{
    fs::create_directory(at("folder"));
    struct Case {
        fs::path path;
        files::Problem problem;
        files::Kind kind;
    };
    const std::vector<Case> cases = {
        { at("folder"), files::Problem::IsFolder, files::Kind::Folder },
        { kDevice, files::Problem::NotRegular, files::Kind::Special },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(files::displayPath(c.path));
        EXPECT_EQ(files::kindOf(c.path), c.kind);
        EXPECT_EQ(files::checkReplaceable(c.path).problem, c.problem);
        EXPECT_EQ(files::replaceFile(c.path, "new").problem, c.problem);
        std::string bytes;
        EXPECT_EQ(files::readRegularFile(c.path, bytes).problem, c.problem);
    }
    EXPECT_TRUE(fs::is_directory(at("folder")));
    EXPECT_TRUE(fs::is_empty(at("folder")));
    EXPECT_EQ(files::kindOf(at("none")), files::Kind::Nothing);
}

// Whether a replace would go ahead is known before anything is made: the answer the replace itself
// gives, and the folder left as it was.
TEST_F(FileLayerAnywhere, AReplaceIsCheckedWithoutATrace)
{
    write(at("old.png"), "old");
    for (const std::string name : { "old.png", "new.png", "n\xC3\xA1zev.png" }) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(files::checkReplaceable(at(name)));
    }
    const files::Outcome missing = files::checkReplaceable(at("no/such/folder/x.png"));
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.problem, files::replaceFile(at("no/such/folder/x.png"), "x").problem);
    EXPECT_EQ(names(m_dir), std::set<std::string> { "old.png" });
    EXPECT_EQ(read(at("old.png")), "old");
}

TEST_F(FileLayerAnywhere, AReadOnlyFileIsRefusedAndAHiddenOneStaysHidden)
{
#if !defined(_WIN32)
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes read-only files";
#endif
    write(at("f.scp"), "old");
    fs::permissions(at("f.scp"), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_EQ(files::replaceFile(at("f.scp"), "new").problem, files::Problem::Permission);
    EXPECT_EQ(read(at("f.scp")), "old");
#if defined(_WIN32)
    // What belongs to the file beyond its bytes goes over to the new one.
    write(at("hidden.scp"), "old");
    ASSERT_TRUE(::SetFileAttributesW(at("hidden.scp").c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(files::replaceFile(at("hidden.scp"), "new"));
    EXPECT_EQ(read(at("hidden.scp")), "new");
    EXPECT_TRUE(::GetFileAttributesW(at("hidden.scp").c_str()) & FILE_ATTRIBUTE_HIDDEN);
#endif
}

// Two programs meet at one lock, named with Czech letters: one holds it, the other waits its turn;
// a holder that is killed leaves a lock file but no lock.
TEST_F(FileLayerAnywhere, TheLockIsHeldByOneProgramAndWaitedForByAnother)
{
    const fs::path helper = test::programBeside("file_layer_helper");
    const std::string file = files::displayPath(at(kCzechName)); // in UTF-8, as a user types it
    write(at(kCzechName), "x");
    {
        test::ChildProcess holder(helper, { "hold", file });
        ASSERT_EQ(holder.readLine().substr(0, 4), "held");
        files::FileLock lock;
        const files::Outcome busy = lock.lock(at(kCzechName), 0ms);
        EXPECT_EQ(busy.problem, files::Problem::Busy);
        EXPECT_NE(busy.message.find("jiný program"), std::string::npos) << busy.message;
        EXPECT_EQ(files::displayPath(lock.lockPath().filename()), std::string(kCzechName) + ".lock");

        files::Outcome waited;
        std::thread waiter([&] { waited = lock.lock(at(kCzechName), 60s); });
        holder.closeInput(); // the holder lets go and ends
        waiter.join();
        EXPECT_TRUE(waited) << waited.message;
        EXPECT_EQ(holder.wait(), 0);
        EXPECT_TRUE(lock.locked());
    }
    EXPECT_FALSE(fs::exists(at(std::string(kCzechName) + ".lock"))) << "a released lock leaves no file";

    test::ChildProcess killed(helper, { "hold", file });
    ASSERT_EQ(killed.readLine().substr(0, 4), "held");
    killed.kill();
    files::FileLock after;
    // The system drops the lock with the process; how soon is up to it, so the test waits.
    EXPECT_TRUE(after.lock(at(kCzechName), 30s));
}

// A program started with arguments in UTF-8 finds the file they name and writes the text they hold.
TEST_F(FileLayerAnywhere, AProgramTakesItsArgumentsAsUtf8)
{
    fs::create_directory(at(kCzechFolder));
    const std::string name = std::string(kCzechFolder) + "/" + kCzechName;
    write(at(name), "old");
    test::ChildProcess writer(test::programBeside("file_layer_helper"),
                              { "replace", files::displayPath(at(name)), "Kůň úpěl ďábelské ódy" });
    EXPECT_EQ(writer.readOutput().substr(0, 8), "replaced");
    EXPECT_EQ(writer.wait(), 0);
    EXPECT_EQ(read(at(name)), "Kůň úpěl ďábelské ódy");
}

// Script bytes go through standard input and output as they are (CR LF stays CR LF, a Ctrl+Z is a
// byte like any other); a message on the error stream ends in the system's line end.
TEST_F(FileLayerAnywhere, TheConsoleCarriesBytesAsTheyAreAndMessagesInTheSystemsLines)
{
    const std::string script = "[BOOK 1]\r\nNAME=kůň\r\nLF only\n\x1A after Ctrl+Z\r\n";
    test::ChildProcess console(test::programBeside("file_layer_helper"), { "console" });
    console.write(script);
    console.closeInput();
    EXPECT_EQ(console.readOutput(), script);
    EXPECT_EQ(console.readErrors(), "zpráva" + std::string(kSystemLineEnd));
    EXPECT_EQ(console.wait(), 0);
}

TEST(WindowsDeviceNames, AreKnownWithAnyExtensionAndCase)
{
    for (const char* name : { "CON", "con.scp", "Nul.txt.scp", "aux", "PRN.x", "COM1", "com9.scp", "LPT0", "lpt5.txt",
                              "CONIN$", "conout$.scp" })
        EXPECT_TRUE(files::isWindowsDeviceName(name)) << name;
    for (const char* name : { "", "CONSOLE", "con_", "xcon", "COM", "COM10", "COMA", "LPT", ".con", "knihy.scp" })
        EXPECT_FALSE(files::isWindowsDeviceName(name)) << name;
}

} // namespace
} // namespace qm
