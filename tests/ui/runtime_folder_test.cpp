/*
 * Runs ensureRuntimeFolder() against a temporary folder of the test's own and checks the folder it
 * leaves in XDG_RUNTIME_DIR. SetUp() unsets that variable and points TMPDIR at the test's folder;
 * given() then reads the variable back and checks the folder's type, owner and mode. The
 * environment is the shared state here, so a test that calls the function again must unset the
 * variable first.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/runtime_folder.h"

// Without a session's runtime folder (ssh, su) the program makes its own, private one, so that Qt
// has nothing to warn about; a name planted in the shared temporary folder is never used.

namespace qm {
namespace {

class RuntimeFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        oldTemp = qgetenv("TMPDIR");
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
    }
    void TearDown() override
    {
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
        qputenv("TMPDIR", oldTemp);
    }

    // For effective user id 1000 this is the temporary folder plus "/quillmark-runtime-1000".
    QByteArray usual() const
    {
        return QFile::encodeName(temp.path()) + "/quillmark-runtime-" + QByteArray::number(::geteuid());
    }
    /// The folder Qt would be given, checked as Qt checks it.
    static QByteArray given()
    {
        const QByteArray path = qgetenv("XDG_RUNTIME_DIR");
        struct stat st;
        // lstat() does not follow links, so a link to a proper folder still fails the S_ISDIR
        // check. The mask 07777 also covers the setuid, setgid and sticky bits.
        EXPECT_EQ(::lstat(path.constData(), &st), 0) << path.constData();
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << path.constData();
        EXPECT_EQ(st.st_uid, ::geteuid());
        EXPECT_EQ(st.st_mode & 07777, 0700u);
        return path;
    }

    QTemporaryDir temp;
    QByteArray oldRuntime, oldTemp;
};

TEST_F(RuntimeFolderTest, MakesOnePrivateFolderAndKeepsUsingIt)
{
    ensureRuntimeFolder();
    EXPECT_EQ(given(), usual());
    qunsetenv("XDG_RUNTIME_DIR");
    ensureRuntimeFolder();
    EXPECT_EQ(given(), usual());
}

TEST_F(RuntimeFolderTest, MakesItsOwnFolderPrivateAgain)
{
    ASSERT_EQ(::mkdir(usual().constData(), 0755), 0);
    // mkdir() applies the umask: with 077 the folder would already be 0700 and the test would
    // prove nothing. chmod() sets 0755 regardless.
    ASSERT_EQ(::chmod(usual().constData(), 0755), 0);
    ensureRuntimeFolder();
    EXPECT_EQ(given(), usual());
}

TEST_F(RuntimeFolderTest, APlantedLinkOrFileGetsAFreshFolderInstead)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    for (const bool link : { true, false }) {
        SCOPED_TRACE(link ? "link" : "file");
        ::unlink(usual().constData());
        if (link)
            ASSERT_EQ(::symlink(QFile::encodeName(elsewhere.path()).constData(), usual().constData()), 0);
        else
            ASSERT_TRUE(QFile(QFile::decodeName(usual())).open(QIODevice::WriteOnly));
        // The second round would otherwise start with the folder from the first one still in the
        // variable.
        qunsetenv("XDG_RUNTIME_DIR");
        ensureRuntimeFolder();
        const QByteArray path = given();
        EXPECT_NE(path, usual());
        EXPECT_TRUE(path.startsWith(QFile::encodeName(temp.path()) + "/quillmark-runtime-")) << path.constData();
        EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
    }
}

TEST_F(RuntimeFolderTest, TheSessionsOwnFolderIsKept)
{
    qputenv("XDG_RUNTIME_DIR", "/run/user/4242");
    ensureRuntimeFolder();
    EXPECT_EQ(qgetenv("XDG_RUNTIME_DIR"), QByteArray("/run/user/4242"));
    EXPECT_FALSE(QFile::exists(QFile::decodeName(usual())));
}

} // namespace
} // namespace qm
