/*
 * Checks that the chosen language changes the messages and nothing else. One test passes the
 * language to run and compares error output in both; one starts the real program with a prepared
 * environment to see which language it picks; the last makes the same scripts in each language and
 * expects equal bytes. A listener resets the shared message language before each test, so a test
 * that ends in English cannot affect the next.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "cli_support.h"

// The command line speaks Czech or English; the scripts it writes are the same in both.

namespace qm {
namespace {

// Every test of this binary starts in Czech, the program's own language, whatever the machine's
// locale and whatever the test before it chose.
class CzechAtEveryStart : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { setMessageLanguage(Language::Czech); }
};
// Appending happens while the namespace's variables are initialised, so no test needs to call
// anything. The listener list takes ownership, which is why nothing deletes the object; the comma
// expression only gives the constant a value.
[[maybe_unused]] const bool kCzechAtEveryStart
    = (::testing::UnitTest::GetInstance()->listeners().Append(new CzechAtEveryStart), true);

// The second line is the one that trips the check. The 8 in the findings counts lines of the
// script being made, where a header and a page heading come first, since this text has only two
// lines.
const std::string kBracketText = "Prvni radek knihy.\n[poznamka] pod carou\n";

// The finding of a text line that begins with "[", as the Czech program has always printed it.
const std::string kBracketCzech
    = "-:8: chyba: Řádek textu „[poznamka] pod carou“ začíná znakem „[“: server ho přečte jako hlavičku sekce, "
      "stránka nebo svitek na něm skončí a co následuje, by server načetl jako skript (třeba funkci nebo "
      "předmět). Oprava: nahraďte „[“ a „]“ na začátku řádku kulatými závorkami.\n"
      "Nic nebylo zapsáno. Volba --fix dá řádkům bezpečnou podobu.\n";
const std::string kBracketEnglish
    = "-:8: error: The text line \"[poznamka] pod carou\" begins with \"[\": the server reads it as a section "
      "header, the page or scroll ends there, and the server would load what follows as script (a function or "
      "an item, say). Fix: replace \"[\" and \"]\" at the start of the line with round brackets.\n"
      "Nothing was written. The --fix option gives the lines their safe form.\n";

// A few real outputs in both languages, byte for byte.
TEST(CliLanguage, RealOutputsInBothLanguages)
{
    QTemporaryDir dir;
    const std::string script = QDir(dir.path()).filePath("k.scp").toStdString();
    // The file must exist, or the extract case would fail on a missing file before any name is
    // looked up.
    ASSERT_EQ(run({ "book", "--new", script }, "Kratky text knihy.").status, 0);
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string input;
        // Expected beginnings of the error output, not the whole of it.
        std::string czech, english;
    };
    const Case cases[] = {
        { "a finding", { "book" }, kBracketText, kBracketCzech, kBracketEnglish },
        { "a usage error's first line",
          { "list" },
          "",
          "quillmark-cli: zadejte soubor skriptů\n",
          "quillmark-cli: name a script file\n" },
        { "no such book",
          { "extract", script, "nic" },
          "",
          "quillmark-cli: v souboru " + script + " není kniha ani svitek „nic“ (quillmark-cli list je vypíše)\n",
          "quillmark-cli: " + script + " has no book or scroll \"nic\" (quillmark-cli list lists them)\n" },
        { "a file layer failure",
          { "list", "/nonexistent/k.scp" },
          "",
          "quillmark-cli: Soubor „/nonexistent/k.scp“ neexistuje.\n",
          "quillmark-cli: The file \"/nonexistent/k.scp\" does not exist.\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun czech = run(c.args, c.input, Language::Czech);
        const CliRun english = run(c.args, c.input, Language::English);
        // Only equality is asked for, so one table serves cases that end with different statuses.
        EXPECT_EQ(czech.status, english.status);
        // Cut to the expected length because a usage error prints more after its first line.
        // Output shorter than expected still fails, as substr then returns only what there is.
        EXPECT_EQ(czech.err.substr(0, c.czech.size()), c.czech);
        EXPECT_EQ(english.err.substr(0, c.english.size()), c.english);
    }
}

// The program takes its language from the locale: LC_ALL, then LC_MESSAGES, then LANG.
TEST(CliLanguage, TheProgramFollowsTheLocale)
{
    struct Case {
        // Null leaves LC_ALL unset, so that LANG decides.
        const char* lcAll;
        const char* lang;
        const std::string* expected;
    };
    // The last two rows set the variables against each other: with LC_ALL en_GB and LANG cs_CZ the
    // answer must be English. Plain C counts as English too.
    const Case cases[] = {
        { nullptr, "C", &kBracketEnglish },
        { nullptr, "cs_CZ.UTF-8", &kBracketCzech },
        { "cs_CZ.UTF-8", "C", &kBracketCzech },
        { "en_GB.UTF-8", "cs_CZ.UTF-8", &kBracketEnglish },
    };
    for (const Case& c : cases) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Cleared first, or a variable set on the machine running the tests could outrank the one
        // under test.
        for (const char* name : { "LC_ALL", "LC_MESSAGES", "LANG" })
            env.remove(QString::fromLatin1(name));
        if (c.lcAll)
            env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(c.lcAll));
        env.insert(QStringLiteral("LANG"), QString::fromLatin1(c.lang));
        QProcess process;
        process.setProcessEnvironment(env);
        // A separate process is needed here because run is handed its language and would bypass
        // the choice made from the locale.
        process.start(QStringLiteral(QUILLMARK_CLI), { QStringLiteral("book") });
        process.write(QByteArray::fromStdString(kBracketText));
        // Ends the program's standard input; without it the program could wait for more text until
        // the 60 seconds run out.
        process.closeWriteChannel();
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 2);
        EXPECT_EQ(process.readAllStandardError().toStdString(), *c.expected) << c.lang;
    }
}

// The language is the user's, never the game's: scripts, names and defaults stay as they are.
TEST(CliLanguage, ScriptsAreTheSameInBothLanguages)
{
    QTemporaryDir dir;
    const std::string text = "Byl jednou jeden brk, který psal knihy.\r\n[pozor] hranatá závorka\r\n";
    // Each run has --fix, since the line starting with a bracket would otherwise stop the script
    // from being written.
    const std::vector<std::vector<std::string>> runs = {
        { "book", "--fix" },
        { "book", "--fix", "--title", "Žluťoučký kůň", "--script", "Kniha_007_x" },
        { "book", "--target", "sphere-x", "--fix", "--title", "Kůň", "--author", "Žluťoučký" },
        { "book", "--fix", "--dclick", "--row", "COLOR=1", "--width", "60", "--lines", "3" },
        { "scroll", "--fix" },
        { "scroll", "--fix", "--target", "sphere-x", "--number", "7" },
        { "book", "--fix", "--new", "NEW" },
    };
    for (const std::vector<std::string>& args : runs) {
        std::string scripts[2];
        std::string files[2];
        for (int i = 0; i < 2; ++i) {
            std::vector<std::string> a = args;
            // NEW stands for this path. Each language gets its own file, 0.scp or 1.scp, so the
            // English run does not meet the file the Czech one has just made. Only the last entry
            // uses NEW; another would find both files already there.
            const std::string path = QDir(dir.path()).filePath(QString::number(i) + ".scp").toStdString();
            for (std::string& arg : a)
                arg = arg == "NEW" ? path : arg;
            const CliRun r = run(a, text, i ? Language::English : Language::Czech);
            EXPECT_EQ(r.status, 0) << r.err;
            scripts[i] = r.out;
            files[i] = readFile(QString::fromStdString(path));
        }
        // Index 0 is Czech and 1 English; the argument count merely helps to tell which entry
        // failed.
        EXPECT_EQ(scripts[0], scripts[1]) << args.size();
        EXPECT_EQ(files[0], files[1]) << args.size();
    }
}

} // namespace
} // namespace qm
