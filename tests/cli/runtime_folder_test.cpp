#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <unistd.h>

// `preview --png` started without a session's runtime folder (over ssh or su) says nothing about it:
// Qt used to warn on every such run.

namespace qm {
namespace {

TEST(RuntimeFolder, PreviewPngWithoutASessionIsQuiet)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("TMPDIR"), folder.path());
    const auto program = [&](const QStringList& args, const QByteArray& input) {
        QProcess process;
        process.setWorkingDirectory(folder.path());
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(QUILLMARK_CLI), args);
        process.write(input);
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return process.readAllStandardError().toStdString();
    };
    program({ "book", "--new", "k.scp" }, "Kratky text knihy.");
    EXPECT_EQ(program({ "preview", "k.scp", "Kniha_001_kestrin", "--png", "k.png" }, {}), "");
    EXPECT_TRUE(QFile(folder.filePath("k.png")).size() > 0);
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("quillmark-runtime-%1").arg(::geteuid()))));
}

} // namespace
} // namespace qm
