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

// The program itself: it links no Qt, and only a run that draws loads its drawing module, under the
// rules of a module beside a program.

namespace qm {
namespace {

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

/// The environment with the locale set to `lang` alone, whatever the machine's.
QProcessEnvironment speaking(const char* lang)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    env.insert(QStringLiteral("LANG"), QString::fromLatin1(lang));
    return env;
}

ProgramRun runProgram(const QString& program, const std::vector<std::string>& args, const std::string& input,
                      const QString& folder, const QProcessEnvironment& env = speaking("cs_CZ.UTF-8"))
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

/// A folder with a source text and a script file holding a book.
void fill(const QString& folder)
{
    test::writeBytes(folder + "/text.txt", kText);
    test::writeBytes(folder + "/old.scp",
                     "[BOOK kniha]\r\nPAGES=1\r\nTITLE=T\r\nAUTHOR=A\r\n\r\n[BOOK kniha 1]\r\n"
                     "radek\r\n\r\n[ITEMDEF i_jiny]\r\nID=i_book_lg\r\n");
}

TEST(Program, MessagesAreUtf8AndQuoteWindows1250InItsOwnLetters)
{
    const CliRun r = run({ "book", "-" },
                         "text\n[BOOK \xE8"
                         "ert]\nmore text");
    EXPECT_NE(r.err.find("„[BOOK čert]“"), std::string::npos) << r.err;
}

/// Which libraries a run of the program loads, as the dynamic loader reports them.
std::string loadedLibraries(const QString& program, const std::vector<std::string>& args, const QString& folder)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    return runProgram(program, args, kText, folder, env).err;
}

TEST(Program, LoadsQtOnlyToDraw)
{
    QTemporaryDir dir;
    fill(dir.path());
    const QString program = QStringLiteral(QUILLMARK_CLI);
    const std::vector<std::vector<std::string>> withoutQt = {
        { "book", "--lines", "8", "text.txt" },
        { "book", "--target", "sphere-x", "--output", "kniha.scp", "text.txt" },
        { "scroll", "--new", "svitek.scp", "text.txt" },
        { "book", "--add-to", "old.scp", "--script", "nova", "text.txt" },
        { "check", "old.scp" },
        { "list", "old.scp" },
        { "extract", "old.scp", "kniha" },
        { "preview", "old.scp", "kniha" },
    };
    for (const std::vector<std::string>& args : withoutQt) {
        const std::string loaded = loadedLibraries(program, args, dir.path());
        ASSERT_NE(loaded.find("file="), std::string::npos) << "the loader says nothing: " << loaded;
        EXPECT_EQ(loaded.find("libQt6"), std::string::npos) << args[0] << " " << args[1];
        EXPECT_EQ(loaded.find("quillmark-cli-picture"), std::string::npos) << args[0];
    }
    const std::string drawn = loadedLibraries(program, { "preview", "old.scp", "kniha", "--png", "k.png" }, dir.path());
    EXPECT_NE(drawn.find("quillmark-cli-picture"), std::string::npos);
    EXPECT_NE(drawn.find("libQt6Gui"), std::string::npos);
}

TEST(Program, WithoutItsDrawingModuleSaysSoAndStillMakesBooks)
{
    // A copy of the program alone in a folder, run from a folder that holds a module of that
    // name: it is never taken from the working folder.
    QTemporaryDir bin, work;
    fill(work.path());
    const QString copy = bin.filePath(QStringLiteral("quillmark-cli"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLMARK_CLI), copy));
    ASSERT_TRUE(QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    test::writeBytes(work.filePath(QStringLiteral("quillmark-cli-picture.so")), "not a module");

    const ProgramRun draw = runProgram(copy, { "preview", "old.scp", "kniha", "--png", "k.png" }, "", work.path());
    EXPECT_EQ(draw.status, 1);
    EXPECT_NE(draw.err.find("kreslicí modul quillmark-cli-picture.so chybí vedle programu"), std::string::npos)
        << draw.err;
    const ProgramRun english
        = runProgram(copy, { "preview", "old.scp", "kniha", "--png", "k.png" }, "", work.path(), speaking("C"));
    EXPECT_NE(english.err.find("the drawing module quillmark-cli-picture.so is missing beside the program"),
              std::string::npos)
        << english.err;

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
    QFile original(built + QStringLiteral("/quillmark-cli-picture.so"));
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
        const QString planted = bin.filePath(QStringLiteral("quillmark-cli-picture.so"));
        fill(bin.path());
        test::writeBytes(planted, std::string_view(module.constData(), static_cast<std::size_t>(c.size)));
        ::chmod(QFile::encodeName(planted).constData(), c.othersMayWrite ? 0757 : 0755);
        if (c.owner) {
            ASSERT_EQ(::chown(QFile::encodeName(planted).constData(), c.owner, c.owner), 0);
        }
        const ProgramRun draw = runProgram(copy, { "preview", "old.scp", "kniha", "--png", "k.png" }, "", bin.path());
        EXPECT_EQ(draw.status, 1) << "a message and status 1, no signal";
        EXPECT_NE(draw.err.find(c.says), std::string::npos) << draw.err;
    }
}

} // namespace
} // namespace qm
