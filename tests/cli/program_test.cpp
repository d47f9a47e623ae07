#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "cli_support.h"
#include "store/store_support.h"

// The program itself makes books and scrolls for standard output without QtCore and hands every
// other run to its command module. Whichever way a run goes, it must do what the command line does
// in-process: the same output, messages, exit status and files.

namespace qm {
namespace {

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

ProgramRun runProgram(const QString& program, const std::vector<std::string>& args, const std::string& input,
                      const QString& folder, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessEnvironment(env);
    QStringList arguments;
    for (const std::string& arg : args)
        arguments << QString::fromUtf8(arg.data(), static_cast<qsizetype>(arg.size()));
    process.start(program, arguments);
    if (!process.waitForStarted(30000))
        return {};
    process.write(input.data(), static_cast<qint64>(input.size()));
    process.closeWriteChannel();
    if (!process.waitForFinished(60000))
        return {};
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
             process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString() };
}

const std::string kText = "Byl jednou jeden brk, který psal knihy pro celou zemi.\nA psal a psal.\r\n\r\n"
                          "Druhý odstavec \xE8\x65sky.\rKonec.";

/// A folder for one side of the comparison: the source texts and a script file to add to.
void fill(const QString& folder)
{
    test::writeBytes(folder + "/text.txt", kText);
    test::writeBytes(folder + "/unsafe.txt",
                     "Stránka\n[BOOK vlozena]\n [BOOK \xE8"
                     "ert]\nkonec textu");
    test::writeBytes(folder + "/utf8.txt", "\xEF\xBB\xBFŽluťoučký kůň úpěl ďábelské ódy, znovu a znovu.");
    test::writeBytes(folder + "/old.scp", "[ITEMDEF i_jiny]\r\nID=i_book_lg\r\n");
    QDir(folder).mkdir("slozka");
}

struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    const char* file = nullptr; ///< a file the run writes, compared too
};

class Program : public ::testing::TestWithParam<Case> { };

TEST_P(Program, DoesWhatTheCommandLineDoesInProcess)
{
    const Case& c = GetParam();
    QTemporaryDir inProcess, program;
    ASSERT_TRUE(inProcess.isValid() && program.isValid());
    fill(inProcess.path());
    fill(program.path());

    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(inProcess.path()));
    const CliRun expected = run(c.args, c.input);
    QDir::setCurrent(before);

    const ProgramRun got = runProgram(QStringLiteral(QUILLMARK_CLI), c.args, c.input, program.path());
    EXPECT_EQ(got.status, expected.status);
    EXPECT_EQ(got.out, expected.out);
    EXPECT_EQ(got.err, expected.err);
    if (c.file) {
        EXPECT_EQ(readFile(program.filePath(c.file)), readFile(inProcess.filePath(c.file)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, Program,
    ::testing::Values(
        // Made by the program alone.
        Case { "book_of_a_file", { "book", "--lines", "3", "--width", "80", "text.txt" }, "" },
        Case { "book_of_standard_input", { "book", "--title", "Brk", "-" }, kText },
        Case { "book_in_utf8_without_diacritics", { "book", "--ascii", "--output-encoding", "utf-8", "utf8.txt" }, "" },
        Case { "book_with_a_line_the_server_misreads", { "book", "unsafe.txt" }, "" },
        Case { "book_given_its_safe_form", { "book", "--fix", "--lines", "2", "unsafe.txt" }, "" },
        Case { "book_with_a_czech_title", { "book", "--title", "Česká kniha", "--author", "Brk", "text.txt" }, "" },
        Case { "scroll", { "scroll", "--number", "0042", "text.txt" }, "" }, Case { "too_short", { "book" }, "ab" },
        Case { "bad_number", { "book", "--width", "sto" }, "" },
        Case { "line_break_in_a_value", { "book", "--title", "a\nb" }, "" }, Case { "help", { "book", "--help" }, "" },
        // Handed to the command module.
        Case { "today_s_server", { "book", "--target", "sphere-x", "utf8.txt" }, "" },
        Case { "output_file", { "book", "--output", "kniha.scp", "text.txt" }, "", "kniha.scp" },
        Case { "new_file", { "scroll", "--new", "svitek.scp", "text.txt" }, "", "svitek.scp" },
        Case { "add_to_a_file", { "book", "--add-to", "old.scp", "text.txt" }, "", "old.scp" },
        Case { "missing_source", { "book", "chybi.txt" }, "" }, Case { "folder_as_source", { "book", "slozka" }, "" },
        Case { "check", { "check", "old.scp" }, "" }, Case { "version", { "--version" }, "" },
        Case { "no_command", {}, "" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Program, MessagesAreUtf8EvenWhenTheyQuoteWindows1250)
{
    // As they were when every message went through a QString: each stray byte one U+FFFD.
    const CliRun r = run({ "book", "-" },
                         "text\n[BOOK \xE8"
                         "ert]\nmore text");
    EXPECT_NE(r.err.find("„[BOOK \xEF\xBF\xBD"
                         "ert]“"),
              std::string::npos)
        << r.err;
}

/// Which libraries a run of the program loads, as the dynamic loader reports them.
std::string loadedLibraries(const QString& program, const std::vector<std::string>& args, const QString& folder)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    return runProgram(program, args, kText, folder, env).err;
}

TEST(Program, MakesABookWithoutQtAndLoadsTheCommandModuleForTheRest)
{
    QTemporaryDir dir;
    fill(dir.path());
    const QString program = QStringLiteral(QUILLMARK_CLI);
    const std::string book = loadedLibraries(program, { "book", "--lines", "8", "text.txt" }, dir.path());
    ASSERT_NE(book.find("file="), std::string::npos) << "the loader says nothing: " << book;
    EXPECT_EQ(book.find("libQt6Core"), std::string::npos);
    EXPECT_EQ(book.find("quillmark-cli-commands"), std::string::npos);

    const std::string check = loadedLibraries(program, { "check", "old.scp" }, dir.path());
    EXPECT_NE(check.find("quillmark-cli-commands"), std::string::npos);
    EXPECT_NE(check.find("libQt6Core"), std::string::npos);
}

TEST(Program, WithoutItsCommandModuleSaysSoAndStillMakesBooks)
{
    // A copy of the program alone in a folder, run from a folder that holds a module of that
    // name: it is never taken from the working folder.
    QTemporaryDir bin, work;
    const QString copy = bin.filePath(QStringLiteral("quillmark-cli"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLMARK_CLI), copy));
    ASSERT_TRUE(QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    test::writeBytes(work.filePath(QStringLiteral("quillmark-cli-commands.so")), "not a module");

    const ProgramRun check = runProgram(copy, { "check", "x.scp" }, "", work.path());
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.err.find("modul příkazů quillmark-cli-commands.so chybí vedle programu"), std::string::npos)
        << check.err;

    const ProgramRun book = runProgram(copy, { "book", "--lines", "8" }, kText, work.path());
    EXPECT_EQ(book.status, 0) << book.err;
    EXPECT_EQ(book.out, run({ "book", "--lines", "8" }, kText).out);
}

// A module beside the program is loaded only when it is whole and its owner's: a module cut short
// (an update broken off) ends the run with a message instead of SIGBUS, and one that someone else put
// or may change beside a copy or a link of the program is not run.
TEST(Program, LoadsOnlyAWholeModuleOfItsOwner)
{
    const QString built = QFileInfo(QStringLiteral(QUILLMARK_CLI)).path();
    QFile original(built + QStringLiteral("/quillmark-cli-commands.so"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray module = original.readAll();
    struct Case {
        const char* name;
        qint64 size;
        bool othersMayWrite;
        unsigned owner; ///< 0: the program's
        const char* says;
    };
    const std::vector<Case> cases = {
        { "empty", 0, false, 0, "poškozený" },
        { "header only", 64, false, 0, "poškozený" },
        { "cut in half", module.size() / 2, false, 0, "poškozený" },
        { "last byte missing", module.size() - 1, false, 0, "poškozený" },
        { "anyone may change it", module.size(), true, 0, "kdokoli" },
        { "another user's", module.size(), false, 65534, "nepatří" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.owner && !test::runningAsRoot())
            continue; // only root can give a file to another user
        QTemporaryDir bin;
        const QString copy = bin.filePath(QStringLiteral("quillmark-cli"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLMARK_CLI), copy));
        const QString planted = bin.filePath(QStringLiteral("quillmark-cli-commands.so"));
        test::writeBytes(planted, std::string_view(module.constData(), static_cast<std::size_t>(c.size)));
        ::chmod(QFile::encodeName(planted).constData(), c.othersMayWrite ? 0757 : 0755);
        if (c.owner) {
            ASSERT_EQ(::chown(QFile::encodeName(planted).constData(), c.owner, c.owner), 0);
        }
        const ProgramRun check = runProgram(copy, { "check", "x.scp" }, "", bin.path());
        EXPECT_EQ(check.status, 1) << "a message and status 1, no signal";
        EXPECT_NE(check.err.find(c.says), std::string::npos) << check.err;
    }
}

} // namespace
} // namespace qm
