#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

// The README as a new reader meets it: its opening, and its command-line examples, read from the
// README itself and run as a new user runs them, in English and in Czech: each must succeed without a
// word on standard error, so a change of a default that would make one warn is caught here.

namespace qm {
namespace {

/// The lines of the shell blocks under the README's "## The command line", up to the next "## "
/// heading, without the two that build the program and name it (the test names it).
std::vector<std::string> commandLineExamples()
{
    std::ifstream readme(QUILLMARK_README);
    EXPECT_TRUE(readme) << QUILLMARK_README;
    std::vector<std::string> lines;
    bool section = false, block = false;
    for (std::string line; std::getline(readme, line);) {
        if (line.starts_with("## "))
            section = line == "## The command line";
        else if (section && line.starts_with("```"))
            block = !block && line == "```sh";
        else if (section && block && !line.starts_with("tools/build.sh ") && !line.starts_with("cli="))
            lines.push_back(line);
    }
    return lines;
}

struct ShellRun {
    int status = -1;
    std::string err;
};

/// Runs `lines` in one shell that stops at the first failing line and marks each line on standard
/// error as it starts it ("+ line N"), in a home of its own, speaking `lang`.
ShellRun runExamples(const std::vector<std::string>& lines, const QString& home, const char* lang)
{
    std::string script;
    for (std::size_t i = 0; i < lines.size(); ++i)
        script += "echo '+ line " + std::to_string(i) + "' >&2\n" + lines[i] + '\n';
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    // As in a shell without a desktop session: not the test run's shared runtime folder, which Qt
    // would find too open and say so.
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("LANG"), QString::fromLatin1(lang));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("cli"), QStringLiteral(QUILLMARK_CLI));
    QProcess shell;
    shell.setProcessEnvironment(env);
    shell.setWorkingDirectory(home);
    shell.start(QStringLiteral("/bin/sh"),
                { QStringLiteral("-e"), QStringLiteral("-c"), QString::fromStdString(script) });
    if (!shell.waitForFinished(120000))
        return {};
    shell.readAllStandardOutput();
    return { shell.exitStatus() == QProcess::NormalExit ? shell.exitCode() : -1,
             shell.readAllStandardError().toStdString() };
}

std::string readmeText()
{
    std::ifstream readme(QUILLMARK_README);
    return { std::istreambuf_iterator<char>(readme), {} };
}

// A new reader meets, before the first section: what the program does, in English; the two commands
// of a fresh Debian 12 machine in the first shell block; the window in English beside the Czech one.
// And every picture the README shows is in the repository.
TEST(Readme, OpensInEnglishWithTheTwoCommandsAndItsPicturesExist)
{
    const std::string text = readmeText();
    const std::string top = text.substr(0, text.find("\n## "));
    const std::size_t block = top.find("```sh\n");
    ASSERT_NE(block, std::string::npos);
    const std::string opening = top.substr(0, block);
    EXPECT_TRUE(std::all_of(opening.begin(), opening.end(), [](char c) { return (c & 0x80) == 0; }))
        << "the opening is in English, without a Czech caption:\n"
        << opening;
    const std::string commands = top.substr(block, top.find("```\n", block + 6) - block);
    EXPECT_NE(commands.find("\n./run.sh "), std::string::npos) << commands;
    EXPECT_NE(commands.find("\n./test.sh "), std::string::npos) << commands;
    EXPECT_EQ(commands.find("<"), std::string::npos) << "no bare placeholder to copy: " << commands;
    const std::size_t english = top.find("(docs/pictures/window-en.png)");
    EXPECT_NE(english, std::string::npos);
    EXPECT_NE(top.find("(docs/pictures/window-cs.png)", english), std::string::npos);

    const std::filesystem::path root = std::filesystem::path(QUILLMARK_README).parent_path();
    for (std::size_t at = text.find("](docs/"); at != std::string::npos; at = text.find("](docs/", at + 1)) {
        const std::string picture = text.substr(at + 2, text.find(')', at) - at - 2);
        EXPECT_TRUE(std::filesystem::is_regular_file(root / picture)) << picture;
    }
}

TEST(Readme, CommandLineExamplesRunWithoutAWord)
{
    const std::vector<std::string> lines = commandLineExamples();
    ASSERT_GT(lines.size(), 5u) << "the README's examples were not found";
    for (const char* lang : { "en_US.UTF-8", "cs_CZ.UTF-8" }) {
        SCOPED_TRACE(lang);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const ShellRun run = runExamples(lines, home.path(), lang);
        EXPECT_EQ(run.status, 0) << run.err;
        ASSERT_NE(run.err.find("+ line " + std::to_string(lines.size() - 1) + "\n"), std::string::npos)
            << "every line ran";
        // Only the marks of the lines: no finding, no note, no error.
        std::istringstream err(run.err);
        std::string example = "(none)";
        for (std::string line; std::getline(err, line);) {
            if (line.starts_with("+ line "))
                example = lines.at(std::stoul(line.substr(7)));
            else
                ADD_FAILURE() << example << "\n  said: " << line;
        }
    }
}

} // namespace
} // namespace qm
