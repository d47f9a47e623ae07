/*
 * Runs the "library" command with its changing options against real script files and compares the
 * bytes on disk afterwards. The first test is driven by a table: each row starts from the same two
 * files in a folder of its own, and states the exit status, a piece of the output and the files
 * that should differ. The second test plants the journal of a half-done move by hand, then checks
 * that a listing only reports it and that the next change completes it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "cli_support.h"
#include "mend/library_mend.h"
#include "server/library_support.h"
#include "store/mend_journal.h"

namespace qm {
namespace {

using test::LibraryFolder;

// Two files of a plain folder, loaded in the byte order of their names: a.scp holds Kniha_1 and an
// older copy of Kniha_3, which b.scp defines again (the copy the server shows).
const std::string kA
    = "[BOOK Kniha_1]\nTITLE=Stary\n\n[BOOK Kniha_1 1]\nradek\n\n[ITEMDEF i_Kniha_1]\nMORE1=Kniha_1\n\n"
      "[BOOK Kniha_3]\n\n[BOOK Kniha_3 1]\nstara\n\n[EOF]\n";
// CR LF throughout, while a.scp has bare line feeds: text moved from one to the other has to take
// the line ends of the file it lands in.
const std::string kB = "[BOOK Kniha_3]\r\nTITLE=Tri\r\n\r\n[BOOK Kniha_3 1]\r\nnova\r\n\r\n[EOF]\r\n";

// Reads through the stream buffer, so no white space is skipped and the result can be compared
// with a literal. A file that cannot be opened gives an empty string.
std::string bytesOf(const std::filesystem::path& path)
{
    // Binary, as text mode on Windows would turn CR LF into a line feed and hide a wrong line end
    // in b.scp.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One row: the options, and what the run has to say and leave on disk. An empty map of files
// demands that both starting files keep their exact bytes, as after a dry run or a refusal.
struct ChangeCase {
    const char* name;
    std::vector<std::string> options;
    int status;
    std::string said;                         ///< on standard output (status 0) or the error stream
    std::map<std::string, std::string> files; ///< the files afterwards (the others unchanged)
};

TEST(CliLibraryChange, EachChangeWritesWhatItSaysAndRefusalsWriteNothing)
{
    const std::vector<ChangeCase> cases = {
        { "a dry run",
          { "--rename", "kniha_1", "--to", "Nova", "--dry-run" },
          kExitOk,
          "Nothing is written; the change would write:\na.scp: rename BOOK Kniha_1 to Nova (line 1)\n",
          {} },
        { "rename with the item",
          { "--rename", "Kniha_1", "--to", "Nova" },
          kExitOk,
          "a.scp: rename BOOK Kniha_1 to Nova (line 1)\n",
          { { "a.scp",
              "[BOOK Nova]\nTITLE=Stary\n\n[BOOK Nova 1]\nradek\n\n[ITEMDEF i_Nova]\nMORE1=Nova\n\n"
              "[BOOK Kniha_3]\n\n[BOOK Kniha_3 1]\nstara\n\n[EOF]\n" } } },
        { "move into a CR LF file",
          { "--move", "Kniha_1", "--to", "b.scp" },
          kExitOk,
          "b.scp: add BOOK Kniha_1",
          { { "a.scp", "[BOOK Kniha_3]\n\n[BOOK Kniha_3 1]\nstara\n\n[EOF]\n" },
            { "b.scp",
              "[BOOK Kniha_3]\r\nTITLE=Tri\r\n\r\n[BOOK Kniha_3 1]\r\nnova\r\n\r\n[BOOK Kniha_1]\r\nTITLE=Stary\r\n"
              "\r\n[BOOK Kniha_1 1]\r\nradek\r\n\r\n[ITEMDEF i_Kniha_1]\r\nMORE1=Kniha_1\r\n\r\n[EOF]\r\n" } } },
        { "retitle",
          { "--retitle", "Kniha_3", "--title", "Nový", "--author", "Já" },
          kExitOk,
          "b.scp: a new TITLE=",
          { { "b.scp",
              "[BOOK Kniha_3]\r\nAUTHOR=J\xE1\r\nTITLE=\"Nov\xFD\"\r\n\r\n[BOOK Kniha_3 "
              "1]\r\nnova\r\n\r\n[EOF]\r\n" } } },
        { "remove hidden copies",
          { "--remove-hidden" },
          kExitOk,
          "a.scp: take out BOOK Kniha_3 (line 10",
          { { "a.scp", kA.substr(0, kA.find("[BOOK Kniha_3]")) + "[EOF]\n" } } },
        { "renumber: both copies of a name",
          { "--renumber", "Kniha_{N}" },
          kExitOk,
          "rename BOOK Kniha_3 to Kniha_2",
          { { "a.scp",
              "[BOOK Kniha_1]\nTITLE=Stary\n\n[BOOK Kniha_1 1]\nradek\n\n[ITEMDEF i_Kniha_1]\nMORE1=Kniha_1\n\n"
              "[BOOK Kniha_2]\n\n[BOOK Kniha_2 1]\nstara\n\n[EOF]\n" },
            { "b.scp", "[BOOK Kniha_2]\r\nTITLE=Tri\r\n\r\n[BOOK Kniha_2 1]\r\nnova\r\n\r\n[EOF]\r\n" } } },
        { "renumber: no such series", { "--renumber", "Svitek_{N}" }, kExitOk, "Nothing to change", {} },
        { "renumber: a pattern without a number's place",
          { "--renumber", "Kniha_" },
          kExitRefused,
          "no place for the number",
          {} },
        { "rename a hidden copy named by its place in the listing",
          { "--rename", "kniha_3", "--at", "a.scp:10", "--to", "Stara" },
          kExitOk,
          "a.scp: rename BOOK Kniha_3 to Stara (line 10)",
          { { "a.scp",
              kA.substr(0, kA.find("[BOOK Kniha_3]")) + "[BOOK Stara]\n\n[BOOK Stara 1]\nstara\n\n[EOF]\n" } } },
        { "no copy at that place",
          { "--move", "Kniha_3", "--at", "a.scp:11", "--to", "c.scp" },
          kExitRefused,
          "no copy of",
          {} },
        { "a place with a huge line number",
          { "--rename", "Kniha_3", "--at", "a.scp:99999999999999999999999", "--to", "X" },
          kExitRefused,
          "no copy of",
          {} },
        { "a place with a control byte",
          { "--rename", "Kniha_3", "--at", "a.scp\x1b[2J:10", "--to", "X" },
          kExitRefused,
          "no copy of",
          {} },
        { "--at without a change of one copy",
          { "--remove-hidden", "--at", "a.scp:10" },
          kExitRefused,
          "--at with",
          {} },
        { "a taken name", { "--rename", "Kniha_1", "--to", "KNIHA_3" }, kExitRefused, "is taken", {} },
        { "a file out of the folder", { "--move", "Kniha_1", "--to", "../ven.scp" }, kExitRefused, "refused", {} },
        { "a device name", { "--move", "Kniha_1", "--to", "aux.scp" }, kExitRefused, "refused", {} },
        { "a line break in a title",
          { "--retitle", "Kniha_1", "--title", "a\n[FUNCTION f]" },
          kExitRefused,
          "control character",
          {} },
        { "no such book", { "--rename", "Nikdo", "--to", "X" }, kExitRefused, "no book or scroll", {} },
        { "no --to", { "--rename", "Kniha_1" }, kExitRefused, "--to goes with", {} },
        { "two changes", { "--rename", "Kniha_1", "--remove-hidden" }, kExitRefused, "one change at a time", {} },
        { "a change and a listing", { "--remove-hidden", "--json" }, kExitRefused, "goes alone", {} },
        { "--dry-run alone", { "--dry-run" }, kExitRefused, "--to goes with", {} },
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each row: a change really writes, and the next row must start from kA
        // and kB again.
        LibraryFolder folder;
        folder.write("a.scp", kA);
        folder.write("b.scp", kB);
        std::vector<std::string> args = { "library", folder.path().string() };
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliRun r = run(args, "", Language::English);
        EXPECT_EQ(r.status, c.status) << r.err;
        // Looked for as a part, not compared whole. On a failure both streams are printed, because
        // the words may have gone to the other one.
        EXPECT_NE((c.status == kExitOk ? r.out : r.err).find(c.said), std::string::npos) << r.out << r.err;
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "a control byte given is never echoed raw";
        // Both files are checked even when the row names one, so a move that filled the target but
        // left the source alone, or a refusal that touched either, shows up here.
        for (const auto& [file, before] : std::map<std::string, std::string> { { "a.scp", kA }, { "b.scp", kB } }) {
            const auto changed = c.files.find(file);
            EXPECT_EQ(bytesOf(folder.path() / file), changed == c.files.end() ? before : changed->second) << file;
        }
    }
}

TEST(CliLibraryChange, TheListingToldOfAnUnfinishedMoveAndTheNextChangeFinishesIt)
{
    LibraryFolder folder;
    folder.write("a.scp", kA);
    folder.write("b.scp", kB);
    // A move cut short after it wrote its journal: Kniha_1 is still in a.scp only.
    const std::string block = kA.substr(0, kA.find("[BOOK Kniha_3]"));
    // The journal names both files by full path and carries the whole text to move. ASSERT, since
    // without a journal the steps below would test nothing.
    ASSERT_TRUE(writeMendJournal(mendJournalPath(folder.path()),
                                 MendJournal { "move",
                                               { { "kind", "book" },
                                                 { "name", "Kniha_1" },
                                                 { "source", (folder.path() / "a.scp").string() },
                                                 { "target", (folder.path() / "c.scp").string() },
                                                 { "line", "1" },
                                                 { "block", block } } }));
    // The listing has to run before the change: once the move is finished there is nothing left to
    // report.
    const CliRun listing = run({ "library", folder.path().string() }, "", Language::English);
    EXPECT_NE(listing.err.find("was not finished"), std::string::npos) << listing.err;
    EXPECT_EQ(bytesOf(folder.path() / "a.scp"), kA) << "a listing writes nothing";

    // A change of another book in another file, so that the finished move cannot be mistaken for
    // its own effect.
    const CliRun change
        = run({ "library", folder.path().string(), "--retitle", "Kniha_3", "--title", "T" }, "", Language::English);
    EXPECT_EQ(change.status, kExitOk) << change.err;
    EXPECT_NE(change.err.find("is finished"), std::string::npos) << change.err;
    // c.scp did not exist, so it holds just the moved block and a closing line of its own.
    EXPECT_EQ(bytesOf(folder.path() / "c.scp"), block + "[eof]\n");
    // The block ran up to [BOOK Kniha_3], so the page and the item have to leave a.scp together
    // with the book.
    EXPECT_EQ(bytesOf(folder.path() / "a.scp").find("Kniha_1"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(mendJournalPath(folder.path())));
}

} // namespace
} // namespace qm
