/*
 * Drives runCli in-process and checks three things for each command line: the exit status, the
 * exact script bytes on standard output, and the message on standard error. The plain tests go
 * through run(), which feeds the input from a temporary file and sets the message language;
 * runOnTerminal() does the same with a pseudo-terminal as output. In these tests status 0 means
 * done, 2 a refused command line, name or text, and 1 a file, stream or resource that failed. The
 * HostileFiles tests mostly take a snapshot of the folder with entries(), run commands that must
 * fail, and compare the folder with the snapshot. The memory tests run their commands in a forked
 * child under an address space limit.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cctype>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "store/store_support.h"

#include "cli/cli.h"
#include "cli_support.h"

namespace qm {
namespace {

// Ends every element with CR LF, the last one too, so an empty string stands for a blank line: {
// "a", "" } gives "a\r\n\r\n".
std::string lines(std::initializer_list<std::string> each)
{
    std::string text;
    for (const std::string& line : each)
        text += line + "\r\n";
    return text;
}

// The parentheses matter: with braces this would be a string of two characters, the one with code
// 63 and a slash.
const std::string kSep(63, '/');

TEST(Cli, BookWorkedExampleByteForByte)
{
    // The input mixes LF, CR LF and a lone CR, and its last line has no break; each kind ends one
    // line. Five lines at two a page make 2 + 2 + 1, hence PAGES=3 and a last page with one line.
    const CliRun r = run({ "book", "--lines", "2", "--script", "b_demo", "--title", "Demo", "--author", "Anon" },
                         "Line 1\nLine 2\r\nLine 3\rLine 4\nLine 5");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              lines({ "[BOOK b_demo]",
                      "PAGES=3    ",
                      "TITLE=\"Demo\"",
                      "AUTHOR=Anon",
                      "",
                      "[BOOK b_demo 1]",
                      "Line 1",
                      "Line 2",
                      "",
                      "[BOOK b_demo 2]",
                      "Line 3",
                      "Line 4",
                      "",
                      "[BOOK b_demo 3]",
                      "Line 5",
                      "",
                      "[ITEMDEF i_b_demo]",
                      "ID=i_book_lg",
                      "",
                      "CATEGORY=Knihy",
                      "SUBSECTION=Numenor Knihy",
                      "DESCRIPTION=Kralove Numeronu (orig)",
                      "",
                      "ON=@Create",
                      "MORE1=b_demo",
                      "",
                      kSep,
                      kSep }));
    EXPECT_TRUE(r.err.empty());
}

TEST(Cli, BookOptionsReachTheItemBlock)
{
    // The width has a dollar prefix and a letter among its digits and is accepted, while "abc" is
    // refused in RefusalsAndUsageErrors. The row "color=" has an empty value and must still be
    // written.
    const CliRun r = run({ "book", "--width", "$6E", "--look", "i_book_sm", "--more1", "m1", "--dclick", "--row",
                           "color=", "--row", "k=v", "--category", "C" },
                         "abc");
    ASSERT_EQ(r.status, 0) << r.err;
    // Without --script a default name is used, and the item is named after it with i_ in front, as
    // i_b_demo is for b_demo above.
    EXPECT_NE(r.out.find("[ITEMDEF i_Kniha_001_kestrin]\r\nID=i_book_sm\r\n\r\nCATEGORY=C\r\n"), std::string::npos);
    // The searched text runs from MORE1 to the separator without a gap, so it also proves that
    // @userDCLICK takes the place of @Create and that the rows keep the order given, with nothing
    // between or after them.
    EXPECT_NE(r.out.find("MORE1=m1\r\n\r\nON=@userDCLICK\r\ncolor=\r\nk=v\r\n" + kSep), std::string::npos);
}

TEST(Cli, ScrollScript)
{
    const CliRun r = run({ "scroll", "--number", "7", "--row", "a=b" }, "Hello");
    ASSERT_EQ(r.status, 0) << r.err;
    // rfind with position 0 can match only at the very start, so it tests a prefix; the other
    // tests use the same idiom. The number 7 ends up in the scroll's header, in the item's name
    // and, in lower case, in the src.scroll call.
    EXPECT_EQ(r.out.rfind("[SCROLL SCROLL_7]\r\n\r\nHello\r\n\r\n\r\n\r\n[ITEMDEF i_pergamen_7]\r\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("src.scroll(scroll_7)\r\na=b\r\n" + kSep), std::string::npos);
}

// A file with no book or scroll lists nothing, and says why rather than looking like a failed read.
TEST(Cli, ListSaysWhenAFileHoldsNoBookOrScroll)
{
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath("notes.txt").toStdString();
    test::writeBytes(QString::fromStdString(path), "Just some notes,\nno script at all.\n");
    const CliRun r = run({ "list", path }, "", Language::English);
    // Finding nothing is not a failure: the status stays 0 and the explanation goes to standard
    // error, so whoever reads the output gets no stray line.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "quillmark-cli: " + path + ": the file holds no book or scroll\n");
}

TEST(Cli, RefusalsAndUsageErrors)
{
    // errStart is compared as a prefix, so a row whose text stops early leaves the rest of the
    // message unchecked. The language comes last with a default, which lets the Czech rows omit
    // it.
    struct Case {
        std::vector<std::string> args;
        std::string input;
        int status;
        std::string errStart;
        Language language = Language::Czech;
    };
    const std::vector<Case> cases = {
        // A usage error names the option and what it takes, then where the rest is said: no usage text
        // to scroll the problem away.
        { { "book", "--width", "0" },
          "some text",
          2,
          "quillmark-cli: --width potřebuje celé číslo aspoň 1, ne „0“\n"
          "Použití a volby vypíše: quillmark-cli book --help\n" },
        { { "book", "--lines", "0" },
          "some text",
          2,
          "quillmark-cli: --lines potřebuje celé číslo aspoň 1, ne „0“\n"
          "Použití a volby vypíše: quillmark-cli book --help\n" },
        { { "book", "--width", "4", "--lines", "5" },
          "some text",
          2,
          "quillmark-cli: --width 4 je méně než 5, nejmenší šířka řádku pro 5 řádků na stránku\n" },
        { { "book" }, "\n", 2, "Neni vlozen zadny text k formatovani\n" },
        { { "scroll" }, "ab", 2, "Neni vlozen zadny text k formatovani !!" },
        { { "book", "--width", "abc" }, "some text", 2, "quillmark-cli: --width" },
        { { "book", "--bogus" }, "some text", 2, "quillmark-cli: neznámá volba --bogus" },
        { { "scroll", "--title", "x" }, "some text", 2, "quillmark-cli: --title je volba knihy" },
        { { "frobnicate" }, "", 2, "quillmark-cli: neznámý příkaz „frobnicate“" },
        { { "book", "/nonexistent/source.txt" }, "", 1, "quillmark-cli: Soubor „/nonexistent/source.txt“ neexistuje." },
        // The same in English.
        { { "book", "--lines", "0" },
          "some text",
          2,
          "quillmark-cli: --lines needs a whole number of at least 1, not \"0\"\n"
          "For the usage and the options: quillmark-cli book --help\n",
          Language::English },
        { { "scroll", "--titel", "x" },
          "some text",
          2,
          "quillmark-cli: unknown option --titel\nFor the usage and the options: quillmark-cli scroll --help\n",
          Language::English },
        { { "book" }, "\n", 2, "There is no text to format\n", Language::English },
        { { "scroll" }, "ab", 2, "There is no text to format!\n", Language::English },
        { { "book", "--width", "abc" },
          "",
          2,
          "quillmark-cli: --width needs a whole number of at least 1, not \"abc\"",
          Language::English },
        { { "book", "--bogus" }, "some text", 2, "quillmark-cli: unknown option --bogus", Language::English },
        { { "scroll", "--title", "x" }, "some text", 2, "quillmark-cli: --title is a book option", Language::English },
        { { "frobnicate" }, "", 2, "quillmark-cli: unknown command \"frobnicate\"", Language::English },
        { { "book", "/nonexistent/source.txt" },
          "",
          1,
          "quillmark-cli: The file \"/nonexistent/source.txt\" does not exist.",
          Language::English },
    };
    for (const Case& c : cases) {
        const CliRun r = run(c.args, c.input, c.language);
        EXPECT_EQ(r.status, c.status) << c.args[0] << " " << c.errStart;
        EXPECT_EQ(r.err.rfind(c.errStart, 0), 0u) << r.err;
        // Only messages that begin with the program's name are held to two lines, the problem and
        // the pointer to --help; the refusals of an empty or too short text have no such prefix.
        if (c.status == 2 && c.errStart.starts_with("quillmark-cli: ")) {
            EXPECT_LE(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
        }
        // A refused command writes nothing to standard output, so a pipe never receives part of a
        // script.
        EXPECT_TRUE(r.out.empty());
    }
    // Fourteen --row options are more than the command takes, although each one is valid by
    // itself. The test does not pin down where the limit lies.
    std::vector<std::string> tooMany = { "book" };
    for (int i = 0; i < 14; ++i)
        tooMany.insert(tooMany.end(), { "--row", "r" });
    EXPECT_EQ(run(tooMany, "some text").status, 2);
}

TEST(Cli, VersionIsOneLineOnStandardOutput)
{
    const CliRun r = run({ "--version" });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    ASSERT_EQ(r.out.rfind("quillmark-cli ", 0), 0u) << r.out;
    // "quillmark-cli " is 14 characters long, so index 14 is the first character of the version.
    // If nothing followed, it would be the string's terminating null, which is no digit. The cast
    // is needed because isdigit is undefined for a negative char.
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(r.out[14]))) << r.out;
    // The first line break being the last character means exactly one line; with no break at all,
    // npos would not match either.
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
}

/// Runs the command line in-process with standard output on a terminal (a pseudo-terminal in raw
/// mode, so that its bytes arrive as written): what arrived, and what standard error got.
CliRun runOnTerminal(const std::vector<std::string>& args, const std::string& input)
{
    setMessageLanguage(Language::English);
    // O_NOCTTY, here and on the slave side, keeps the pseudo-terminal from becoming the
    // controlling terminal of the test process.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master, 0);
    EXPECT_EQ(::grantpt(master), 0);
    EXPECT_EQ(::unlockpt(master), 0);
    const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    EXPECT_GE(slave, 0);
    // Raw mode switches off output processing; otherwise the terminal would turn each LF into CR
    // LF and the bytes could not be compared with those of a pipe.
    termios raw {};
    ::tcgetattr(slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);
    std::FILE* in = std::tmpfile();
    // The stream takes over the descriptor, so closing the stream below also closes the slave
    // side.
    std::FILE* out = ::fdopen(slave, "w");
    std::FILE* err = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    std::rewind(in);
    // Nothing reads the master until runCli has returned, so the whole output has to fit in the
    // terminal's buffer; keep the texts given to this helper short.
    const int status = runCli(args, in, out, err);
    std::fclose(in);
    // Closing flushes what the stream still holds into the terminal, so it has to come before the
    // read. The master is then made non-blocking, so that the loop below ends when the bytes run
    // out instead of waiting for more.
    std::fclose(out);
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    std::string shown;
    char buffer[4096];
    for (ssize_t got; (got = ::read(master, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, static_cast<std::size_t>(got));
    ::close(master);
    return { status, shown, drain(err) };
}

// A terminal gets the script's exact bytes, as a pipe does, and one note when its letters beyond
// ASCII are in a one-byte encoding the terminal shows as something else.
TEST(Cli, ATerminalGetsTheExactBytesAndOneNoteOnTheirEncoding)
{
    const std::string text = "Caf\xC3\xA9 na\xC3\xAFve, a long enough text to wrap onto a second page or two.";
    struct Case {
        std::vector<std::string> args;
        const char* encoding; ///< named by the note; none for a script a terminal shows as written
    };
    // Command and target together decide the encoding: for sphere-x a scroll is in Windows-1252
    // and gets the note, while a book gets none. Asking for UTF-8 output removes the note for the
    // default target too.
    const Case cases[] = {
        { { "book" }, "Windows-1250" },
        { { "scroll", "--target", "sphere-x" }, "Windows-1252" },
        { { "book", "--target", "sphere-x" }, nullptr },
        { { "book", "--output-encoding", "utf-8" }, nullptr },
    };
    for (const Case& c : cases) {
        // run() gives a temporary file as standard output, which stands for the case that is not a
        // terminal; its bytes are the reference for the terminal's.
        const CliRun piped = run(c.args, text, Language::English);
        const CliRun terminal = runOnTerminal(c.args, text);
        ASSERT_EQ(terminal.status, 0) << terminal.err;
        EXPECT_EQ(terminal.out, piped.out) << c.args[0];
        EXPECT_EQ(piped.err, "") << "a pipe or a file is told nothing";
        // The string is built from the encoding only in the branch where the pointer is set;
        // constructing one from null would be undefined.
        const std::string note = c.encoding ? "quillmark-cli: Note: the script is in " + std::string(c.encoding)
                + ", as the server reads it, so a terminal shows its accented letters wrongly. --output FILE (or > "
                  "FILE) writes it to a file.\n"
                                            : "";
        EXPECT_EQ(terminal.err, note) << c.args.back();
    }
    // The same command got the note above for its accented letters, so the note depends on the
    // letters in the script and not on the encoding alone.
    EXPECT_EQ(runOnTerminal({ "book" }, "Plain ASCII, nothing to say.").err, "");
}

TEST(Cli, Encodings)
{
    // UTF-8 with a byte-order mark: the mark is dropped and the text becomes Windows-1250.
    CliRun r = run({ "scroll" }, "\xEF\xBB\xBF\xC4\x8D\x61\xC3\xA8\xE4\xB8\xAD"); // č a è 中
    ASSERT_EQ(r.status, 0);
    // č becomes the single byte E8, è is not in Windows-1250 and falls back to e, and 中 has no
    // fallback and becomes a question mark. The literal is split after \xE8 because the letters a
    // and e would otherwise be read as further hex digits.
    EXPECT_NE(r.out.find("\r\n\xE8"
                         "ae?\r\n"),
              std::string::npos);
    // Invalid UTF-8 is read as Windows-1250 as it stands.
    r = run({ "scroll" }, "\xE8\xF8\xE9");
    // E8 opens a three-byte UTF-8 sequence, but F8 cannot continue one, so the input is not UTF-8
    // and its bytes come out unchanged.
    EXPECT_NE(r.out.find("\r\n\xE8\xF8\xE9\r\n"), std::string::npos);
    // Forced Windows-1250 keeps bytes that happen to be valid UTF-8.
    r = run({ "scroll", "--input-encoding", "windows-1250" }, "\xC4\x8D!");
    // Detected as UTF-8, C4 8D would be č and come out as the one byte E8; with the encoding
    // forced, both bytes pass through.
    EXPECT_NE(r.out.find("\r\n\xC4\x8D!\r\n"), std::string::npos);
    // UTF-8 output and stripped diacritics, arguments included.
    r = run({ "scroll", "--output-encoding", "utf-8", "--category",
              "Kn\xC3\xAD\xC5\xBE"
              "ky" },
            "\xC5\x98\xC3\xAD\x6A\x65n");
    EXPECT_NE(r.out.find("\r\n\xC5\x98\xC3\xAD"
                         "jen\r\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("CATEGORY=Kn\xC3\xAD\xC5\xBE"
                         "ky\r\n"),
              std::string::npos);
    r = run({ "scroll", "--ascii", "--category",
              "Kn\xC3\xAD\xC5\xBE"
              "ky" },
            "\xC5\x98\xC3\xAD\x6A\x65n");
    EXPECT_NE(r.out.find("\r\nRijen\r\n"), std::string::npos);
    // --ascii applies to option values as well as to the text: the category loses its accents just
    // as the first word does.
    EXPECT_NE(r.out.find("CATEGORY=Knizky\r\n"), std::string::npos);
}

TEST(Cli, ScriptFiles)
{
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath("books.scp").toStdString();
    const std::string output = QDir(dir.path()).filePath("out.scp").toStdString();

    // The steps from here to the replacement work on one file and depend on their order: create
    // it, be refused, add to it, replace it.
    CliRun r = run({ "scroll", "--new", path }, "First");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.empty());
    const std::string created = readFile(QString::fromStdString(path));
    // "[eof]" and its CR LF are the 7 bytes compared here.
    EXPECT_EQ(created.substr(created.size() - 7), "[eof]\r\n");

    r = run({ "scroll", "--new", path }, "Second");
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(r.err.empty());
    EXPECT_EQ(readFile(QString::fromStdString(path)), created); // refused: the file stays

    // The new scroll goes in front of what the file holds, so it must start at position 0 with the
    // older one after it. It takes the default name SCROLL_0001, and with --keep-duplicates the
    // first scroll stays in the file.
    r = run({ "scroll", "--add-to", path, "--keep-duplicates" }, "Newer");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string added = readFile(QString::fromStdString(path));
    EXPECT_EQ(added.rfind("[SCROLL SCROLL_0001]\r\n\r\nNewer", 0), 0u);
    EXPECT_NE(added.find("\r\nFirst\r\n"), std::string::npos);

    r = run({ "scroll", "--new", path, "--force" }, "Replaced");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readFile(QString::fromStdString(path)).find("First"), std::string::npos);

    // --add-to does not create a file: a path that does not exist is a failure.
    r = run({ "scroll", "--add-to", QDir(dir.path()).filePath("absent.scp").toStdString() }, "Text");
    EXPECT_EQ(r.status, 1);

    r = run({ "book", "--output", output }, "Some text");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(readFile(QString::fromStdString(output)).rfind("[BOOK Kniha_001_kestrin]\r\n", 0), 0u);
}

// ---- hostile inputs and targets ---------------------------------------------------------------------

/// Every entry of a folder: a regular file by its bytes, anything else by its kind (never opened, so a
/// pipe cannot block the test).
std::map<std::string, std::string> entries(const QString& folder)
{
    // Keyed and sorted by name, so two snapshots compare equal whatever order the folder lists its
    // entries in.
    std::map<std::string, std::string> found;
    for (const QFileInfo& info :
         QDir(folder).entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
        // lstat looks at a link itself and not at its target. Should it fail, the zeroed mode
        // matches no kind and the entry is recorded as "<other>".
        struct stat st = {};
        ::lstat(QFile::encodeName(info.filePath()).constData(), &st);
        const std::string name = info.fileName().toStdString();
        if (S_ISLNK(st.st_mode))
            found[name] = "<link " + info.symLinkTarget().toStdString() + ">";
        else if (S_ISREG(st.st_mode))
            found[name] = readFile(info.filePath());
        else
            found[name] = S_ISDIR(st.st_mode) ? "<dir>" : S_ISFIFO(st.st_mode) ? "<fifo>" : "<other>";
    }
    return found;
}

// Gives each test a fresh folder with one entry of every awkward kind (a folder, a pipe, a link to
// an endless device) beside a small script and an earlier output file, whose survival the tests
// check. The folder is removed together with the fixture.
class HostileFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
        ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0644), 0);
        // The commands follow this link to the device, while entries() records only where it
        // points. Reading the device to its end would never finish.
        ASSERT_TRUE(QFile::link("/dev/zero", dir.filePath("device")));
        test::writeBytes(dir.filePath("books.scp"), "[BOOK old]\r\n[eof]\r\n");
        test::writeBytes(dir.filePath("out.scp"), "former output");
    }
    std::string at(const char* name) const { return QDir(dir.path()).filePath(name).toStdString(); }
    QTemporaryDir dir;
};

TEST_F(HostileFiles, FoldersPipesAndDevicesAreRefusedAtOnceAndNothingChanges)
{
    struct Case {
        std::vector<std::string> args;
        const char* errPart;
    };
    const std::string folder = at("folder"), pipe = at("pipe"), device = at("device");
    const std::vector<Case> cases = {
        { { "book", folder }, "je složka, ne soubor" },
        { { "book", pipe }, "není obyčejný soubor" },
        { { "book", device }, "není obyčejný soubor" },
        { { "scroll", "--add-to", folder }, "je složka, ne soubor" },
        { { "scroll", "--add-to", pipe }, "není obyčejný soubor" },
        { { "scroll", "--add-to", device }, "není obyčejný soubor" },
        { { "scroll", "--new", folder, "--force" }, "je složka, ne soubor" },
        { { "scroll", "--new", pipe, "--force" }, "není obyčejný soubor" },
        { { "scroll", "--new", device, "--force" }, "není obyčejný soubor" },
        { { "scroll", "--output", folder }, "je složka, ne soubor" },
        { { "scroll", "--output", pipe }, "není obyčejný soubor" },
        { { "book", "--output", device }, "není obyčejný soubor" },
    };
    const auto before = entries(dir.path());
    for (const Case& c : cases) {
        const CliRun r = run(c.args, "Some text to format");
        SCOPED_TRACE(c.args[1] + " " + c.args.back());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err.rfind("quillmark-cli: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.errPart), std::string::npos) << r.err;
        // The file's path is the last argument, except where --force follows it; then it is
        // args[2].
        EXPECT_NE(r.err.find(c.args.back() == "--force" ? c.args[2] : c.args.back()), std::string::npos)
            << "names the file: " << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    // All the cases share one folder, so a single comparison at the end covers every one of them.
    EXPECT_EQ(entries(dir.path()), before);
}

TEST_F(HostileFiles, StandardInputMustBeAFileAPipeOrATerminal)
{
    struct Case {
        std::string path;
        const char* err;
    };
    for (const Case& c : { Case { at("folder"), "quillmark-cli: Standardní vstup je složka, ne soubor.\n" },
                           Case { "/dev/zero", "quillmark-cli: Standardní vstup je zařízení, ne soubor.\n" } }) {
        // Opening a folder for reading succeeds here, so it is runCli that has to notice what kind
        // of stream it was given.
        std::FILE* in = std::fopen(c.path.c_str(), "r");
        ASSERT_NE(in, nullptr) << c.path;
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        // Calls runCli directly because run() would always supply a regular temporary file as
        // standard input.
        EXPECT_EQ(runCli({ "book", "--output", at("out.scp") }, in, out, err), 1);
        std::fclose(in);
        EXPECT_TRUE(drain(out).empty());
        EXPECT_EQ(drain(err), c.err);
    }
    EXPECT_EQ(readFile(dir.filePath("out.scp")), "former output");
}

// What quotes a line, a name or a title of a script file never passes on its control bytes: an
// escape sequence would steer the terminal, a CR overwrite the message, a tab shift list's columns.
TEST_F(HostileFiles, ControlBytesOfAFileAreShownEscaped)
{
    // The title holds a tab, an escape sequence and a bell; the indented line in the page begins
    // like a section header, and preview quotes it; the second book's name ends in an escape byte.
    test::writeBytes(dir.filePath("esc.scp"),
                     "[BOOK b]\r\nPAGES=1\r\nTITLE=T\tx\x1b]0;owned\x07\r\nAUTHOR=A\r\n\r\n"
                     "[BOOK b 1]\r\nZ\r\n   [x\x1b[2Jy\r\nz\r\n\r\n[BOOK c\x1b]\r\nPAGES=1\r\n");
    const CliRun cut = run({ "preview", at("esc.scp"), "b" });
    EXPECT_EQ(cut.status, 0) << cut.err;
    EXPECT_NE(cut.err.find("[x\\x1B[2Jy"), std::string::npos) << cut.err;
    const CliRun names = run({ "preview", at("esc.scp"), "nikdo" });
    EXPECT_EQ(names.status, 2);
    EXPECT_NE(names.err.find(", c\\x1B"), std::string::npos) << names.err;
    const CliRun list = run({ "list", at("esc.scp") });
    EXPECT_EQ(list.status, 0) << list.err;
    // The tab inside the title is written as \x09, so the line keeps its five columns. Book c
    // shows 0 pages despite its PAGES=1, because it has no page section.
    EXPECT_EQ(list.out, "book\tb\t1\tT\\x09x\\x1B]0;owned\\x07\tA\nbook\tc\\x1B\t0\t\t\n");
    // Tab is not among the bytes searched for, since list itself separates its columns with it.
    for (const std::string& text : { cut.err, names.err, list.out })
        EXPECT_EQ(text.find_first_of("\x1b\x07\r"), std::string::npos) << text;
}

TEST_F(HostileFiles, OutputFailingHalfWayKeepsTheFormerFile)
{
    const auto before = entries(dir.path());
    {
        // The failure lasts only as long as this object, so the run after the block can write to
        // the same file again.
        test::WritesFailAfter failing(100);
        std::string text;
        while (text.size() < 5000)
            text += "word ";
        const CliRun r = run({ "book", "--output", at("out.scp") }, text);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("out.scp"), std::string::npos) << r.err;
    }
    // entries() lists hidden files too, so a leftover temporary file would show up as an extra
    // key.
    EXPECT_EQ(entries(dir.path()), before) << "former output kept, no temporary file left";
    const CliRun r = run({ "book", "--output", at("out.scp"), "--output-encoding", "utf-8" }, "\xC5\x98\xC3\xADjen");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(readFile(dir.filePath("out.scp")).find("\r\n\xC5\x98\xC3\xADjen\r\n"), std::string::npos);
}

TEST_F(HostileFiles, ALineBreakInAnyValueOfAScriptLineIsRefused)
{
    // The breaks come as LF, CR and CR LF, at the start, in the middle and at the end of a value.
    // Written as it stands, "c\r\n[EOF]" would put [EOF] on a line of its own in the script.
    const std::vector<std::pair<const char*, const char*>> bookOptions = {
        { "--script", "b\nx" },    { "--title", "Q\"\r\n[EOF]" }, { "--author", "a\r" },
        { "--look", "i\n" },       { "--more1", "\nm" },          { "--category", "c\r\n[EOF]" },
        { "--subsection", "s\n" }, { "--description", "d\r" },    { "--row", "k=v\n[EOF]" },
    };
    const auto before = entries(dir.path());
    auto refused = [&](std::vector<std::string> args, const std::string& option) {
        const CliRun r = run(args, "Some text to format");
        EXPECT_EQ(r.status, 2) << option;
        EXPECT_NE(r.err.find("volby " + option + " obsahuje konec řádku"), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    };
    // Nine options with two destinations make 18 refusals. Index 2 is the first letter after the
    // dashes, 'a' in --add-to and 'o' in --output, and picks the file that belongs to each.
    for (const auto& [option, value] : bookOptions)
        for (const char* destination : { "--add-to", "--output" })
            refused({ "book", option, value, destination, at(destination[2] == 'a' ? "books.scp" : "out.scp") },
                    option);
    // The number sits inside the section header, so this value would close it as "[SCROLL
    // SCROLL_0001]" and make "[EOF]" the next line.
    refused({ "scroll", "--number", "0001]\n[EOF", "--add-to", at("books.scp") }, "--number");
    // The first row is fine and the second is not, so every row has to be checked. new.scp must
    // not appear in the folder either.
    refused({ "scroll", "--row", "a=b", "--row", "k=\r", "--new", at("new.scp") }, "--row");
    EXPECT_EQ(entries(dir.path()), before);
    // A line break is fine where it never reaches a script line: the source text.
    EXPECT_EQ(run({ "book", "--title", "Q \"x\"" }, "line\nline").status, 0);
}

#if defined(__SANITIZE_ADDRESS__)
#define QM_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The test is nested because a compiler without __has_feature could not parse the call if it stood
// in the same condition as the defined() check.
#define QM_ADDRESS_SANITIZER 1
#endif
#endif

/// Runs `check` in a child process whose address space is what is in use now and `spare` bytes more;
/// true when the child ended by itself with `check` true. Nothing of the child returns to the test
/// framework, whatever happens there.
bool underMemoryLimit(rlim_t spare, const std::function<bool()>& check)
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        // No exception may leave this block: the child is a copy of the whole test program and
        // would go on running the remaining tests. For the same reason it leaves through _exit,
        // which skips exit handlers and the flushing of copied stream buffers.
        try {
            // The first number in statm is the size of the address space in pages, while RLIMIT_AS
            // counts bytes: 1000 pages of 4096 bytes and the spare give a limit of 4096000 +
            // spare. If the file cannot be read, the limit is the spare alone.
            std::size_t pages = 0;
            if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
                if (std::fscanf(statm, "%zu", &pages) != 1)
                    pages = 0;
                std::fclose(statm);
            }
            rlimit limit {};
            ::getrlimit(RLIMIT_AS, &limit);
            // Only the soft limit changes; the hard one is set again as it was read.
            limit.rlim_cur = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + spare;
            ::setrlimit(RLIMIT_AS, &limit);
            ::_exit(check() ? 0 : 3);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "child: %s\n", e.what());
            ::_exit(4);
        }
    }
    int status = 0;
    // A child killed by a signal fails WIFEXITED, so a crash counts as false, just like exit code
    // 3 for a failed check and 4 for an exception.
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(HostileFiles, RunningOutOfMemoryEndsWithAMessage)
{
#ifdef QM_ADDRESS_SANITIZER
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#else
    // A sparse source of 4 GB: the reader asks for its size at once, which the limit refuses.
    const std::string source = at("huge.txt");
    QFile huge(QString::fromStdString(source));
    // The cast makes the shift 64 bits wide; 4 << 30 does not fit in an int. Resizing sets the
    // length without writing 4 GB of data.
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(4) << 30));
    huge.close();
    // The address space now in use and 1 GB more: enough to run, too little for the source.
    EXPECT_TRUE(underMemoryLimit(rlim_t(1) << 30, [&] {
        // The result stays in the child's memory, so status and message are judged here and only
        // the verdict crosses over as an exit code.
        const CliRun r = run({ "book", source, "--add-to", at("books.scp") });
        return r.status == 1 && r.err.find("nedostatek paměti") != std::string::npos;
    }));
    // The child works on the same files on disk, so the parent can check that --add-to left the
    // script alone.
    EXPECT_EQ(readFile(dir.filePath("books.scp")), "[BOOK old]\r\n[eof]\r\n");
#endif
}

TEST_F(HostileFiles, TinyFilesNeverTakeMuchMemory)
{
#ifdef QM_ADDRESS_SANITIZER
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#else
    // Page numbers far out once made every header cost a table of that many pages (800 MB here).
    std::string farPages, oneBookFarPages;
    // far.scp gets 1000 books, each with the single page 100000; one.scp gets one book with 1000
    // pages numbered from 100000 down to 99001.
    for (int book = 0; book < 1000; ++book) {
        farPages += "[BOOK b" + std::to_string(book) + " 100000]\n";
        oneBookFarPages += "[BOOK b " + std::to_string(100000 - book) + "]\nx\n";
    }
    test::writeBytes(dir.filePath("far.scp"), farPages);
    test::writeBytes(dir.filePath("one.scp"), oneBookFarPages);
    // b999 is the last book in its file, and page 99999 is the second one written for book b, so
    // both lookups name something that exists and must succeed.
    const std::vector<std::vector<std::string>> commands = {
        { "list", at("far.scp") },
        { "extract", at("far.scp"), "b999" },
        { "preview", at("far.scp"), "b999" },
        { "list", at("one.scp") },
        { "extract", at("one.scp"), "b" },
        { "preview", at("one.scp"), "b", "--page", "99999" },
    };
    for (const std::vector<std::string>& args : commands) // the address space now in use and 64 MB more
        EXPECT_TRUE(underMemoryLimit(rlim_t(64) << 20, [&] { return run(args).status == 0; }))
            << args[0] << " " << args[1];
#endif
}

} // namespace
} // namespace qm
