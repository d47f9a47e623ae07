#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cli/picture/draw_picture.h"
#include "cli_support.h"
#include "store/file_system.h"
#include "store/store_support.h"

// The command line's files: a full disk, names that are not UTF-8, adds that race, what preview reads
// and writes.

namespace qm {
namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void put(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

/// Every name in a folder with its bytes (folders and other things marked), by the names' bytes.
std::map<std::string, std::string> entriesOf(const fs::path& folder)
{
    std::map<std::string, std::string> entries;
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        entries[e.path().filename().native()] = e.is_symlink() ? "<link>"
            : e.is_regular_file()                              ? bytesOf(e.path())
                                                               : "<other>";
    return entries;
}

class CliFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    fs::path at(const std::string& name) const { return fs::path(dir.path().toStdString()) / name; }

    QTemporaryDir dir;
};

const std::string kOld = "[BOOK stara]\r\nPAGES=1\r\n\r\n[BOOK stara 1]\r\nradek\r\n\r\n[eof]\r\n";

// A disk that fills while the script is written: every way the command line writes a file keeps the
// former bytes, says the disk is full, and ends with 1.
TEST_F(CliFiles, AFullDiskKeepsTheFormerFileAndSaysSo)
{
    std::string text;
    while (text.size() < 20000)
        text += "slovo ";
    for (const char* how : { "--add-to", "--new", "--output" })
        for (long long limit : { 0LL, 100LL, 5000LL }) {
            SCOPED_TRACE(std::string(how) + " after " + std::to_string(limit) + " bytes");
            put(at("knihy.scp"), kOld);
            const auto before = entriesOf(at(""));
            std::vector<std::string> args = { "book", "--script", "nova", how, at("knihy.scp") };
            if (how == std::string("--new"))
                args.push_back("--force");
            CliRun r;
            {
                test::WritesFailAfter full(limit);
                r = run(args, text);
            }
            EXPECT_EQ(r.status, 1) << r.err;
            EXPECT_NE(r.err.find("disk je plný"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("knihy.scp"), std::string::npos) << r.err;
            EXPECT_EQ(entriesOf(at("")), before) << "the former file, no temporary file";
        }
}

// On Linux a name is bytes: one in Windows-1250 ("č" is E8) names its own file, and every command
// finds it. Messages show such bytes escaped.
TEST_F(CliFiles, NamesThatAreNotUtf8AreTheFilesTheyName)
{
    const std::string name = "kniha_\xE8.scp";
    const std::string other = "kniha_\xF8.scp"; // "ř": the same U+FFFD once decoded
    CliRun r = run({ "book", "--script", "prvni", "--title", "Prvni", "--new", at(name) }, "Prvni kniha.");
    ASSERT_EQ(r.status, 0) << r.err;
    r = run({ "book", "--script", "druha", "--new", at(other) }, "Druha kniha.");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(entriesOf(at("")).size(), 2u);
    EXPECT_NE(bytesOf(at(name)).find("[BOOK prvni]"), std::string::npos);
    EXPECT_NE(bytesOf(at(other)).find("[BOOK druha]"), std::string::npos);

    r = run({ "book", "--script", "treti", "--add-to", at(name) }, "Treti kniha.");
    ASSERT_EQ(r.status, 0) << r.err;
    r = run({ "list", at(name) });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("book\ttreti\t"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("book\tprvni\t"), std::string::npos) << r.out;
    r = run({ "extract", at(name), "prvni" });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Prvni kniha.\r\n");

    r = run({ "list", at("chybi_\xE8.scp") });
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("chybi_\\xE8.scp"), std::string::npos) << r.err;

    // check FOLDER reads such a file too, and its fatal finding decides the status.
    put(at("zla_\xE8.scp"), "[BOOK b 1]\r\nradek\r\n[poznamka]\r\nztraceno\r\n\r\n[eof]\r\n");
    r = run({ "check", at("") });
    EXPECT_EQ(r.status, 3) << r.out << r.err;
    EXPECT_NE(r.out.find("zla_\\xE8.scp:3: chyba:"), std::string::npos) << r.out;
}

TEST_F(CliFiles, ALinkLoopIsNoTargetAndALinkKeepsItsPlace)
{
    fs::create_symlink("smycka_b.scp", at("smycka_a.scp"));
    fs::create_symlink("smycka_a.scp", at("smycka_b.scp"));
    CliRun r = run({ "book", "--new", at("smycka_a.scp"), "--force" }, "Nejaky text knihy.");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("smyčka"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_symlink(at("smycka_a.scp")));

    fs::create_directory(at("skutecne"));
    put(at("skutecne/knihy.scp"), kOld);
    fs::create_symlink("skutecne/knihy.scp", at("odkaz.scp"));
    r = run({ "book", "--script", "nova", "--add-to", at("odkaz.scp") }, "Nejaky text knihy.");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(at("odkaz.scp")));
    EXPECT_NE(bytesOf(at("skutecne/knihy.scp")).find("[BOOK nova]"), std::string::npos);
}

TEST_F(CliFiles, AnAddAsRootKeepsTheFilesOwner)
{
    if (!test::runningAsRoot())
        GTEST_SKIP() << "only root may write another user's file as that user's";
    put(at("knihy.scp"), kOld);
    ASSERT_EQ(::chown(at("knihy.scp").c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(at("knihy.scp").c_str(), 0640), 0);
    ASSERT_EQ(run({ "book", "--script", "nova", "--add-to", at("knihy.scp") }, "Nejaky text knihy.").status, 0);
    struct stat info = {};
    ASSERT_EQ(::stat(at("knihy.scp").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// Two adds of one new book at once: whichever gets the lock second must see the first one's book.
// The test holds the lock until both programs wait for it (each has the lock file open), so both
// have done whatever they do before the lock.
TEST_F(CliFiles, TwoAddsOfOneNewBookNeverBothSucceed)
{
    put(at("knihy.scp"), kOld);
    put(at("text.txt"), "Jedna kniha pro oba.");
    files::FileLock held;
    ASSERT_TRUE(held.lock(at("knihy.scp"), std::chrono::milliseconds(0)));
    const auto waitsForTheLock = [&](pid_t pid) {
        std::error_code ec;
        for (const fs::directory_entry& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec))
            if (fs::read_symlink(fd.path(), ec) == held.lockPath())
                return true;
        return false;
    };
    std::vector<pid_t> adds;
    for (int i = 0; i < 2; ++i) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, 1);
            ::dup2(quiet, 2);
            const std::string path = at("knihy.scp");
            const std::string text = at("text.txt");
            ::execl(QUILLMARK_CLI, QUILLMARK_CLI, "book", "--script", "spolecna", "--add-to", path.c_str(),
                    text.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        adds.push_back(pid);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    while (!(waitsForTheLock(adds[0]) && waitsForTheLock(adds[1])) && std::chrono::steady_clock::now() < deadline)
        ::usleep(1000);
    held.unlock();
    std::vector<int> statuses;
    for (pid_t pid : adds) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        statuses.push_back(WEXITSTATUS(status));
    }
    std::sort(statuses.begin(), statuses.end());
    EXPECT_EQ(statuses, (std::vector<int> { 0, 2 })) << "one adds, the other is refused";
    const std::string after = bytesOf(at("knihy.scp"));
    const auto first = after.find("[BOOK spolecna]");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(after.find("[BOOK spolecna]", first + 1), std::string::npos) << "the book once";
}

const std::string kBook
    = "[BOOK b_kniha]\r\nPAGES=1\r\nTITLE=\"T\"\r\nAUTHOR=A\r\n\r\n[BOOK b_kniha 1]\r\nradek\r\n\r\n[eof]\r\n";

// preview reads a regular file only, and puts its picture where a name points, or nowhere.
TEST_F(CliFiles, PreviewReadsAndWritesRegularFilesOnly)
{
    ASSERT_EQ(::mkfifo(at("roura.scp").c_str(), 0600), 0);
    for (const std::string& source : { at("roura.scp").native(), std::string("/dev/zero"), at("").native() }) {
        const CliRun r = run({ "preview", source, "b_kniha" });
        EXPECT_EQ(r.status, 1) << source;
        EXPECT_TRUE(r.out.empty());
    }

    cli::setPictureDrawer(&cli::drawPicture); // in-process: the program would load it as a module
    put(at("knihy.scp"), kBook);
    put(at("obrazek.png"), "old picture");
    fs::create_symlink("obrazek.png", at("odkaz.png"));
    CliRun r = run({ "preview", at("knihy.scp"), "b_kniha", "--png", at("odkaz.png") });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(at("odkaz.png")));
    EXPECT_TRUE(bytesOf(at("obrazek.png")).starts_with("\x89PNG")) << "the link's target holds the picture";

    ASSERT_EQ(::mkfifo(at("roura.png").c_str(), 0600), 0);
    r = run({ "preview", at("knihy.scp"), "b_kniha", "--png", at("roura.png") });
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("není obyčejný soubor"), std::string::npos) << r.err;
}

} // namespace
} // namespace qm
