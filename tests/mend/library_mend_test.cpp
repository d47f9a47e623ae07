/*
 * Checks changes made to a library of books on disk by comparing a fresh reading of the folder,
 * and its raw bytes, with what the state before the change leads one to expect. The in-process
 * tests pass entries of one Library to a LibraryMender, then use sorted rows for the meaning and a
 * path-to-bytes map for the files. The crash tests run a second program that ends itself after a
 * chosen write step or is killed, read the folder in that cut state, and let finishUnfinishedMove
 * complete what was left. Entries are handed around as references into the Library they came from,
 * so that reading must outlive the change, and a change to its file makes it stale.
 */
#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "compile/library_edit.h"
#include "mend/library_mend.h"
#include "mend/mend_fixtures.h"
#include "server/library_support.h"
#include "server/server_reader.h"
#include "store/child_process.h"
#include "store/mend_journal.h"
#include "text/language.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::LibraryFolder;

/// A library entry as a user sees it in the list; lines are left out (a change moves them).
struct Row {
    std::string name, title, author, file, state, text;
    // The defaulted comparison goes through the members in the order declared, name first, and
    // supplies equality too, so sorted lists of rows can be compared directly.
    auto operator<=>(const Row&) const = default;
};

// GoogleTest prints rows through this when two lists differ. The text is compared but not printed,
// so two rows that look alike in a failure differ in their text.
std::ostream& operator<<(std::ostream& out, const Row& row)
{
    return out << row.name << " | " << row.title << " | " << row.author << " | " << row.file << " | " << row.state;
}

// Paths are made relative with forward slashes, so they can be compared with the literals in the
// tests on any platform. Sorting drops the reading order, which a move changes without that being
// an error. An entry that is not loaded counts as "unloaded" before hiddenBy is looked at.
std::vector<Row> model(const Library& library)
{
    std::vector<Row> rows;
    for (const LibraryEntry& e : library.entries)
        rows.push_back(Row { e.name, e.title, e.author, e.file.lexically_relative(library.root).generic_string(),
                             !e.loaded        ? "unloaded"
                                 : e.hiddenBy ? "hidden"
                                              : "shown",
                             e.text });
    std::sort(rows.begin(), rows.end());
    return rows;
}

/// Every file below the folder with its bytes, the lock and journal files left out.
std::map<std::string, std::string> snapshot(const fs::path& root)
{
    std::map<std::string, std::string> files;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
        const std::string name = item.path().filename().string();
        if (item.is_regular_file() && name.front() != '.' && !name.ends_with(".lock")) {
            // Binary mode keeps CR LF pairs as they are on disk; a text-mode read on Windows would
            // turn them into LF and hide a change of line ends.
            std::ifstream in(item.path(), std::ios::binary);
            files[item.path().lexically_relative(root).generic_string()]
                = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return files;
}

// Finds the nth book, counted from 0, of the given file and state, in the order of
// library.entries. The countdown stands last in the condition, so only books that match file and
// state use it up; scrolls are passed over. The result refers into the library, which must stay
// alive. A miss throws, which ends the test as failed instead of testing the wrong entry.
const LibraryEntry& entryIn(const Library& library, const std::string& file, const std::string& state,
                            std::size_t nth = 0)
{
    for (const LibraryEntry& e : library.entries) {
        const std::string s = !e.loaded ? "unloaded" : e.hiddenBy ? "hidden" : "shown";
        if (e.file == library.root / file && s == state && e.kind == LibraryEntry::Kind::Book && nth-- == 0)
            return e;
    }
    throw std::runtime_error("no such entry in " + file);
}

class LibraryMend : public ::testing::Test {
protected:
    // The message language is process-wide state. It is set to English because the tests look for
    // English phrases in messages and notes.
    void SetUp() override
    {
        setMessageLanguage(Language::English);
        test::writeMendFolder(folder.path());
    }
    void TearDown() override { setMessageLanguage(m_language); }
    // Reads the folder anew at each call, so a test sees what is on disk now and not what an
    // earlier Library remembers.
    Library read() const { return *readLibrary(folder.path()); }

    LibraryFolder folder;

private:
    // Initialised when the fixture object is built, which is before SetUp switches the language,
    // so it holds the earlier setting for TearDown to put back.
    const Language m_language = messageLanguage();
};

// One row of the table test: the change itself, its effect on the expected rows, and the files it
// may touch.
struct ChangeCase {
    const char* name;
    // Called twice per case, first with a dry-run mender and then with a writing one, so it must
    // depend on its arguments alone.
    std::function<Result(LibraryMender&, const Library&)> change;
    /// The library's model after the change, made from the one before (and the library before).
    std::function<void(std::vector<Row>&, const Library&)> expect;
    // Paths relative to the root. The plan must name exactly this set; files in it that existed
    // before must differ afterwards, and the others must keep their bytes.
    std::set<std::string> changedFiles;
    std::string note = {}; ///< said among the plan's notes
};

// Finds the row made from an entry of the library before the change, by name, file, state and
// text. Once one of these four has been altered in the row, the same entry no longer finds it, so
// an expectation that alters several fields looks the row up once and keeps the reference.
Row& rowOf(std::vector<Row>& rows, const LibraryEntry& e, const Library& library)
{
    const std::string file = e.file.lexically_relative(library.root).generic_string();
    const std::string state = !e.loaded ? "unloaded" : e.hiddenBy ? "hidden" : "shown";
    for (Row& row : rows) {
        if (row.name == e.name && row.file == file && row.state == state && row.text == e.text)
            return row;
    }
    throw std::runtime_error("no row");
}

TEST_F(LibraryMend, EachChangeGivesTheLibraryExpectedAndLeavesOtherFilesAlone)
{
    const std::vector<ChangeCase> cases = {
        { "rename a book of a CR LF file with a UTF-8 mark",
          [](LibraryMender& m, const Library& l) {
              return m.rename(entryIn(l, "scripts/knihy_1.scp", "shown"), "Nova_kniha");
          },
          [](std::vector<Row>& rows, const Library& l) {
              rowOf(rows, entryIn(l, "scripts/knihy_1.scp", "shown"), l).name = "Nova_kniha";
          },
          { "scripts/knihy_1.scp" } },
        { "rename a hidden copy: it becomes a book of its own",
          [](LibraryMender& m, const Library& l) {
              return m.rename(entryIn(l, "scripts/knihy_0.scp", "hidden"), "Stara_kniha");
          },
          [](std::vector<Row>& rows, const Library& l) {
              Row& row = rowOf(rows, entryIn(l, "scripts/knihy_0.scp", "hidden"), l);
              row.name = "Stara_kniha";
              row.state = "shown";
          },
          { "scripts/knihy_0.scp" } },
        { "rename the shown copy: the server then shows the hidden one, and says so",
          [](LibraryMender& m, const Library& l) {
              // Index 2 is the lower copy of the file's first book. With books A, B and C the file
              // holds A, B, C, A; the upper A is hidden, so the shown ones are B at 0, C at 1 and
              // the lower A at 2.
              return m.rename(entryIn(l, "scripts/knihy_0.scp", "shown", 2), "Nova_kniha");
          },
          [](std::vector<Row>& rows, const Library& l) {
              rowOf(rows, entryIn(l, "scripts/knihy_0.scp", "shown", 2), l).name = "Nova_kniha";
              // Once the lower copy has another name, nothing hides the upper one any more, so it
              // changes from hidden to shown without being edited itself.
              rowOf(rows, entryIn(l, "scripts/knihy_0.scp", "hidden"), l).state = "shown";
          },
          { "scripts/knihy_0.scp" },
          "instead of the copy it shows now" },
        { "retitle and re-author in a UTF-8 file",
          [](LibraryMender& m, const Library& l) {
              return m.retitle(entryIn(l, "scripts/knihy_1.scp", "shown", 1), "Žluťoučký kůň", " Já ");
          },
          [](std::vector<Row>& rows, const Library& l) {
              Row& row = rowOf(rows, entryIn(l, "scripts/knihy_1.scp", "shown", 1), l);
              row.title = "Žluťoučký kůň";
              row.author = " Já ";
          },
          { "scripts/knihy_1.scp" } },
        { "move a book into a later file: still the copy the server shows",
          [](LibraryMender& m, const Library& l) {
              // Named by its absolute path, as a window's file list gives it.
              return m.move(entryIn(l, "scripts/knihy_0.scp", "shown", 1), (l.root / "scripts/knihy_3.scp").string());
          },
          [](std::vector<Row>& rows, const Library& l) {
              rowOf(rows, entryIn(l, "scripts/knihy_0.scp", "shown", 1), l).file = "scripts/knihy_3.scp";
          },
          { "scripts/knihy_0.scp", "scripts/knihy_3.scp" } },
        { "move a hidden copy into a new file loaded last: it becomes the copy shown",
          [](LibraryMender& m, const Library& l) {
              // This copy is hidden by the one at the top of knihy_3.scp. The new file nova.scp is
              // loaded after knihy_3.scp and the copy loaded last is the one shown, so the move
              // swaps the two states.
              return m.move(entryIn(l, "scripts/knihy_2.scp", "hidden"), "scripts/nova.scp");
          },
          [](std::vector<Row>& rows, const Library& l) {
              const LibraryEntry& moved = entryIn(l, "scripts/knihy_2.scp", "hidden");
              Row& row = rowOf(rows, moved, l);
              row.file = "scripts/nova.scp";
              row.state = "shown";
              // The copy in knihy_3.scp is not written to, yet its state flips, since the moved
              // copy now comes after it. That is why knihy_3.scp is missing from the changed files
              // below.
              for (Row& other : rows) {
                  if (other.name == moved.name && other.file == "scripts/knihy_3.scp")
                      other.state = "hidden";
              }
          },
          { "scripts/knihy_2.scp", "scripts/nova.scp" },
          "is a new file" },
        { "remove every hidden copy",
          [](LibraryMender& m, const Library&) { return m.removeHidden(); },
          [](std::vector<Row>& rows, const Library&) {
              // The fixture hides one copy in knihy_0.scp and one in knihy_2.scp, hence the two
              // changed files.
              std::erase_if(rows, [](const Row& r) { return r.state == "hidden"; });
          },
          { "scripts/knihy_0.scp", "scripts/knihy_2.scp" } },
        { "renumber the series: every copy of a name goes with it",
          [](LibraryMender& m, const Library&) { return m.renumber("Kniha_{NNN}_kestrin"); },
          [](std::vector<Row>& rows, const Library&) {
              // Works out the new numbers apart from the mender. The set merges copies of the same
              // name, so a hidden copy and the shown one get one number between them. The prefix
              // leaves out the scroll and the books of the file that is never loaded.
              std::set<std::string> names;
              for (const Row& r : rows) {
                  if (r.name.starts_with("Kniha_"))
                      names.insert(r.name); // the same width: the byte order is the number order
              }
              std::map<std::string, std::string> renamed;
              for (const std::string& name : names) {
                  char next[32];
                  // The size is read before the name is added, so the first name gets 0 + 1 = 001.
                  // Gaps close up: names numbered 002, 005 and 006 would become 001, 002 and 003.
                  std::snprintf(next, sizeof next, "Kniha_%03zu_kestrin", renamed.size() + 1);
                  renamed[name] = next;
              }
              // The whole mapping is ready before a row changes, and each row is looked up once. A
              // new name that equals another book's old name is therefore not renamed a second
              // time.
              for (Row& r : rows) {
                  if (renamed.count(r.name))
                      r.name = renamed[r.name];
              }
          },
          { "scripts/knihy_0.scp", "scripts/knihy_1.scp", "scripts/knihy_2.scp", "scripts/knihy_3.scp" } },
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a folder written afresh, so no case depends on the changes of the
        // one before it.
        fs::remove_all(folder.path());
        test::writeMendFolder(folder.path());
        // Both the dry run and the real run work from this one reading. That holds because the dry
        // run leaves the files as they were; otherwise the lines known here would be stale for the
        // second.
        const Library before = read();
        const auto files = snapshot(folder.path());

        LibraryMender dry(before, true);
        ASSERT_TRUE(c.change(dry, before)) << "dry run";
        EXPECT_FALSE(dry.plan().steps.empty());
        EXPECT_EQ(snapshot(folder.path()), files) << "a dry run writes nothing";
        std::set<std::string> planned; // what the window keeps for its undo
        for (const fs::path& file : dry.plan().files)
            planned.insert(file.lexically_relative(before.root).generic_string());
        EXPECT_EQ(planned, c.changedFiles);

        LibraryMender mender(before);
        const Result result = c.change(mender, before);
        ASSERT_TRUE(result) << result.message;
        EXPECT_EQ(mender.plan().steps, dry.plan().steps) << "the dry run said what was written";
        std::string notes;
        for (const std::string& note : mender.plan().notes)
            notes += note + "\n";
        if (!c.note.empty()) {
            EXPECT_NE(notes.find(c.note), std::string::npos) << notes;
        }
        // The expectation starts from the rows before the change and is edited in place. It must
        // be sorted again afterwards, as a new name or file can alter its place in the order.
        std::vector<Row> expected = model(before);
        c.expect(expected, before);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(model(read()), expected);
        const auto after = snapshot(folder.path());
        // Goes through the files that existed before. A file the change creates, such as nova.scp,
        // is not among them and is covered by the plan's file set and the model instead. A file
        // that vanished makes at() throw.
        for (const auto& [file, bytes] : files) {
            if (!c.changedFiles.count(file))
                EXPECT_EQ(after.at(file), bytes) << file;
            else
                EXPECT_NE(after.at(file), bytes) << file;
        }
        // A journal still on disk would mean an unfinished move, so a change that succeeded must
        // leave none.
        EXPECT_FALSE(fs::exists(mendJournalPath(folder.path())));
    }
}

// The server takes a name in any capitals as the same name: a copy spelled otherwise is renumbered with
// the rest, never left behind with the old number. A pattern without a number's place is refused.
TEST_F(LibraryMend, RenumberTakesEveryCopyOfANameAndRefusesAPatternWithoutANumber)
{
    fs::remove_all(folder.path());
    test::writeBytes(folder.path() / "a.scp", "[BOOK Kniha_004]\nTITLE=A\n\n[BOOK Kniha_009]\nTITLE=B\n\n[EOF]\n");
    test::writeBytes(folder.path() / "b.scp", "[BOOK KNIHA_009]\nTITLE=B\n\n[EOF]\n");
    const Library library = read();
    const auto files = snapshot(folder.path());
    // None of the three has a number's place: the first has no braces, the second is empty, and
    // the third has braces around something other than N.
    for (const char* pattern : { "Kniha_", "", "{x}" }) {
        const Result refused = LibraryMender(library).renumber(pattern);
        EXPECT_EQ(refused.failure, Failure::Invalid) << pattern;
        EXPECT_NE(refused.message.find("no place for the number"), std::string::npos) << refused.message;
    }
    EXPECT_EQ(snapshot(folder.path()), files);

    LibraryMender mender(library);
    ASSERT_TRUE(mender.renumber("Kniha_{N}"));
    EXPECT_EQ(mender.plan().files.size(), 2u);
    std::vector<std::string> names;
    for (const LibraryEntry& e : read().entries)
        names.push_back(e.name + " " + e.file.filename().string());
    // Kniha_004 becomes 1 and Kniha_009 becomes 2. KNIHA_009 in the other file shares that 2 and
    // takes on the pattern's capitals, so two files change but only two numbers are used.
    EXPECT_EQ(names, (std::vector<std::string> { "Kniha_1 a.scp", "Kniha_2 a.scp", "Kniha_2 b.scp" }));
}

TEST_F(LibraryMend, RenameTakesTheItemAlongAndKeepsTheMarkAndLineEnds)
{
    const Library library = read();
    const LibraryEntry& entry = entryIn(library, "scripts/knihy_1.scp", "shown");
    const std::string old = entry.name;
    ASSERT_TRUE(LibraryMender(library).rename(entry, "Nova_kniha"));
    const std::string bytes = snapshot(folder.path()).at("scripts/knihy_1.scp");
    EXPECT_TRUE(bytes.starts_with("\xEF\xBB\xBF// knihy 1\r\n"));
    EXPECT_NE(bytes.find("[ITEMDEF i_Nova_kniha]\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("MORE1=Nova_kniha\r\n"), std::string::npos);
    // The old name may not survive anywhere in the file: neither in the book's section heads, nor
    // in the item's name, nor in the item's reference to the book.
    EXPECT_EQ(bytes.find(old), std::string::npos);
    // In a file with only CR LF line ends the two counts agree. A line written with a bare LF
    // would put the first count one ahead.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), std::count(bytes.begin(), bytes.end(), '\r'));
}

TEST_F(LibraryMend, HostileOrTakenNamesAndStaleReadingsChangeNothing)
{
    const Library library = read();
    const LibraryEntry& book = entryIn(library, "scripts/knihy_1.scp", "shown");
    const LibraryEntry& other = entryIn(library, "scripts/knihy_3.scp", "shown");
    const std::string longName(4000, 'a');
    // A change that must be turned down, with the kind of failure expected. The loop also requires
    // a message, untouched files and no journal.
    struct Refusal {
        const char* name;
        std::function<Result(LibraryMender&)> change;
        Failure failure;
    };
    const std::vector<Refusal> cases = {
        { "a name the server loads", [&](LibraryMender& m) { return m.rename(book, other.name); }, Failure::Exists },
        { "the same name in another case",
          [&](LibraryMender& m) { return m.rename(book, "kniha" + other.name.substr(5)); }, Failure::Exists },
        { "an item name a loaded file defines", [&](LibraryMender& m) { return m.rename(book, "ahoj"); },
          Failure::Exists },
        { "a path in the name", [&](LibraryMender& m) { return m.rename(book, "../x"); }, Failure::Invalid },
        { "a control byte in the name", [&](LibraryMender& m) { return m.rename(book, "a\x01"); }, Failure::Invalid },
        { "a 4,000-byte name", [&](LibraryMender& m) { return m.rename(book, longName); }, Failure::Invalid },
        { "a line break in the title",
          [&](LibraryMender& m) { return m.retitle(book, "a\r\n[FUNCTION f_ahoj]", std::nullopt); }, Failure::Invalid },
        { "out of the folder", [&](LibraryMender& m) { return m.move(book, "../ven.scp"); }, Failure::Invalid },
        { "an absolute path elsewhere", [&](LibraryMender& m) { return m.move(book, "/tmp/ven.scp"); },
          Failure::Invalid },
        { "an absolute path that climbs out",
          [&](LibraryMender& m) { return m.move(book, (library.root / "scripts/../../ven.scp").string()); },
          Failure::Invalid },
        { "a device name", [&](LibraryMender& m) { return m.move(book, "scripts/CON.scp"); }, Failure::Invalid },
        { "a device name with an extension", [&](LibraryMender& m) { return m.move(book, "scripts/nul.txt.scp"); },
          Failure::Invalid },
        { "a control byte in the path", [&](LibraryMender& m) { return m.move(book, "scripts/a\x01.scp"); },
          Failure::Invalid },
        { "a 4,000-byte file name", [&](LibraryMender& m) { return m.move(book, "scripts/" + longName + ".scp"); },
          Failure::Invalid },
        { "a hidden file", [&](LibraryMender& m) { return m.move(book, "scripts/.x.scp"); }, Failure::Invalid },
        { "no script file", [&](LibraryMender& m) { return m.move(book, "scripts/x.txt"); }, Failure::Invalid },
        { "its own file", [&](LibraryMender& m) { return m.move(book, "scripts/knihy_1.scp"); }, Failure::Invalid },
        { "a folder of a script's name", [&](LibraryMender& m) { return m.move(book, "scripts/slozka.scp"); },
          Failure::Unreadable },
        { "a file the book would make too large for the server",
          [&](LibraryMender& m) { return m.move(book, "scripts/velky.scp"); }, Failure::TooLarge },
    };
    // This folder and the two files below are made after the library was read. The refusals that
    // rest on them can therefore come only from looking at the disk when the change is asked for.
    fs::create_directories(folder.path() / "scripts/slozka.scp");
    std::string large;
    // A line is 3 + 96 + 1 = 100 bytes, so the loop ends between 1 and 100 bytes below the limit.
    // That leaves no room for a book, while a much smaller file would accept it.
    while (large.size() < kServerFileLimit - 100)
        large += "// " + std::string(96, 'x') + "\n";
    test::writeBytes(folder.path() / "scripts/velky.scp", large + "[EOF]\n");
    // An item of the shard's own named as the renamed book's item would be.
    test::writeBytes(folder.path() / "scripts/zaklad.scp", "[ITEMDEF i_AHOJ]\nID=i_x\n\n[EOF]\n");
    const auto files = snapshot(folder.path());
    for (const Refusal& c : cases) {
        LibraryMender mender(library);
        const Result result = c.change(mender);
        EXPECT_EQ(result.failure, c.failure) << c.name << ": " << result.message;
        EXPECT_FALSE(result.message.empty()) << c.name;
        EXPECT_EQ(snapshot(folder.path()), files) << c.name;
        EXPECT_FALSE(fs::exists(mendJournalPath(folder.path()))) << c.name;
    }

    // The file changed since the library was read: a line above the book moves it.
    const std::string changed = "// new line\n" + files.at("scripts/knihy_3.scp");
    // One line added on top shifts each book down by one, so the line recorded in the library no
    // longer points at the book's head. Both changes must notice this and refuse, and the move
    // must leave its target alone too.
    test::writeBytes(folder.path() / "scripts/knihy_3.scp", changed);
    LibraryMender mender(library);
    EXPECT_EQ(mender.rename(other, "Jina").failure, Failure::Invalid);
    EXPECT_EQ(mender.move(other, "scripts/knihy_0.scp").failure, Failure::Invalid);
    EXPECT_EQ(snapshot(folder.path()).at("scripts/knihy_3.scp"), changed);
    EXPECT_EQ(snapshot(folder.path()).at("scripts/knihy_0.scp"), files.at("scripts/knihy_0.scp"));
}

/// Runs the helper program on the folder; its exit status.
int runHelper(const fs::path& root, int stop, const std::vector<std::string>& change)
{
    std::vector<std::string> args = { root.string(), std::to_string(stop) };
    args.insert(args.end(), change.begin(), change.end());
    test::ChildProcess child(test::programBeside("mend_helper"), args);
    // The output is read before the wait, since a child blocked on a full output pipe would never
    // exit.
    child.readOutput();
    return child.wait();
}

TEST_F(LibraryMend, AMoveStoppedAfterAnyStepIsFinishedByTheNextRun)
{
    const Library library = read();
    const LibraryEntry& moved = entryIn(library, "scripts/knihy_0.scp", "shown", 1);
    // The helper reads the library itself, so the copy is passed by file and line. The line stays
    // right in the loop below because the fixture writes the same bytes each time.
    const std::vector<std::string> move
        = { "move", "scripts/knihy_0.scp", std::to_string(moved.line), "scripts/knihy_3.scp" };
    // An uninterrupted move supplies the reference: after recovery, each stopped run must end in
    // these same bytes and rows.
    ASSERT_EQ(runHelper(folder.path(), 0, move), 0);
    const auto whole = snapshot(folder.path());
    const std::vector<Row> wholeModel = model(read());

    // Steps: the journal written, the target, the source, the journal removed.
    for (int stop = 1; stop <= 4; ++stop) {
        SCOPED_TRACE(stop);
        fs::remove_all(folder.path());
        test::writeMendFolder(folder.path());
        ASSERT_EQ(runHelper(folder.path(), stop, move), 86);
        // Meanwhile the book is in one file or both, the copy in both shown as hidden.
        const Library cut = read();
        const auto copies = std::count_if(cut.entries.begin(), cut.entries.end(),
                                          [&](const LibraryEntry& e) { return e.name == moved.name; });
        // The target is written before the source, so a stop in between leaves the book twice
        // rather than not at all. After step 1 it is only in the source, after step 2 in both
        // files, and from step 3 only in the target.
        EXPECT_EQ(copies, stop == 2 ? 2 : 1);
        EXPECT_EQ(fs::exists(mendJournalPath(folder.path())), stop < 4);
        const std::string offer = unfinishedMove(folder.path());
        EXPECT_EQ(offer.empty(), stop == 4);
        if (stop < 4) {
            EXPECT_NE(offer.find(moved.name), std::string::npos) << offer;
        }

        std::string said;
        ASSERT_TRUE(finishUnfinishedMove(folder.path(), said));
        // After step 4 the journal is gone and nothing is left to finish: the call still succeeds
        // but says nothing. For the earlier stops it reports what it completed.
        EXPECT_EQ(said.empty(), stop == 4) << said;
        EXPECT_EQ(snapshot(folder.path()), whole);
        EXPECT_EQ(model(read()), wholeModel);
    }
}

TEST_F(LibraryMend, AJournalThatIsNoJournalIsLeftAloneWithAMessage)
{
    test::writeBytes(mendJournalPath(folder.path()), "quillmark-journal 1 move\nblock 999\nab\n");
    const auto files = snapshot(folder.path());
    std::string said;
    const Result result = finishUnfinishedMove(folder.path(), said);
    EXPECT_EQ(result.failure, Failure::Damaged);
    EXPECT_NE(result.message.find("damaged"), std::string::npos);
    EXPECT_EQ(snapshot(folder.path()), files);
    // Checked on its own because the snapshot leaves the journal out. A journal that cannot be
    // used is neither acted on nor deleted.
    EXPECT_TRUE(fs::exists(mendJournalPath(folder.path())));
}

/// A script file the server reads to its end: no line it gives up at, and its end-of-file line last.
bool whole(const std::string& bytes)
{
    const ServerReading reading = readAsServer(bytes);
    if (reading.skip != FileSkip::None || !reading.eof)
        return false;
    // The end-of-file line must itself end in a line feed, with nothing but line ends after it.
    // "[EOF]\r\n\r\n" passes; a file cut off right after "[EOF]" does not, nor does one with text
    // below it.
    const std::size_t lineEnd = bytes.find('\n', reading.eof->offset);
    return lineEnd != std::string::npos && bytes.find_first_not_of("\r\n", lineEnd) == std::string::npos;
}

/// Puts a copy of a book of a later file into the first file the server loads: a copy it hides.
void addHiddenCopy(const Library& library, test::Dice& dice)
{
    // Only shown books outside the first file qualify: a copy placed in the first file is then
    // followed by the one that hides it.
    std::vector<const LibraryEntry*> books;
    for (const LibraryEntry& e : library.entries) {
        if (e.shown() && e.kind == LibraryEntry::Kind::Book && e.file.filename() != "knihy_0.scp")
            books.push_back(&e);
    }
    if (books.empty())
        return;
    const LibraryEntry& book = *books[dice.below(books.size())];
    std::ifstream in(book.file, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    const fs::path first = library.root / "scripts/knihy_0.scp";
    std::ifstream firstIn(first, std::ios::binary);
    const std::string target(std::istreambuf_iterator<char>(firstIn), {});
    // The line comes from the library passed in, so that reading must be as new as the files; the
    // lookup result is dereferenced without a check.
    test::writeBytes(first, withBlockAdded(target, entryBytes(bytes, *entryCopyAt(bytes, book.kind, book.line), true)));
}

TEST(LibraryMendCrash, AThousandChangesKilledAtRandomLoseNoBook)
{
    // Every change syncs its files to the disk: in memory, where there is such a folder, a thousand
    // runs take seconds rather than minutes.
#if defined(_WIN32)
    const fs::path base = fs::temp_directory_path();
#else
    const fs::path shm = "/dev/shm";
    const fs::path base = fs::is_directory(shm) ? shm : fs::temp_directory_path();
#endif
    const fs::path root = base / ("quillmark-mend-" + std::to_string(std::random_device()()));
    // Declared before the folder is written, so the folder goes away even when a failed ASSERT
    // returns early. The error_code overload keeps the destructor from throwing.
    struct Removed {
        fs::path path;
        ~Removed()
        {
            std::error_code e;
            fs::remove_all(path, e);
        }
    } removed { root };
    test::writeMendFolder(root, 8, 3);
    auto read = [&] { return *readLibrary(root); };
    std::multiset<std::string> texts;
    for (const LibraryEntry& e : read().entries) {
        if (e.loaded)
            texts.insert(e.text);
    }
    // Texts, not names or titles, identify the books, because renaming, retitling and renumbering
    // leave the text as it is. The set merges copies, so removing a hidden one does not count as a
    // loss.
    const std::set<std::string> books(texts.begin(), texts.end());
    test::Dice dice(2026);
    std::map<std::string, std::set<int>> stoppedAt; // change -> the steps it was stopped after
    std::map<int, int> statuses;
    for (int run = 0; run < 1000; ++run) {
        // The random changes include removing the hidden copies, which would soon leave none to
        // remove. A new one is added at runs 0, 20, 40 and so on, 50 times in total.
        if (run % 20 == 0)
            addHiddenCopy(read(), dice);
        // Stopped after a step, killed at a random moment, or left to end.
        const int how = static_cast<int>(dice.below(10));
        // Values 0 to 5 stop the helper after step 1 to 4, 6 to 8 let it run until it is killed,
        // and 9 lets it finish.
        const int stop = how < 6 ? 1 + static_cast<int>(dice.below(4)) : 0;
        std::vector<std::string> args = { root.string(), std::to_string(stop), "random", std::to_string(run) };
        test::ChildProcess child(test::programBeside("mend_helper"), args);
        // The change's name, without the line end (CR LF from a Windows program).
        std::string change = child.readLine();
        while (!change.empty() && (change.back() == '\n' || change.back() == '\r'))
            change.pop_back();
        if (how >= 6 && how < 9) {
            // The delay, at most 2,999 microseconds, starts once the helper has announced its
            // change, so the kill falls near the writes and not in the program's start-up. The
            // helper may also have ended by then.
            std::this_thread::sleep_for(std::chrono::microseconds(dice.below(3000)));
            child.kill();
        }
        const int status = child.wait();
        ++statuses[status];
        if (status == 86)
            stoppedAt[change].insert(stop);

        // Read without finishing a pending move first: even in the cut state each book must be
        // loaded from somewhere, no file may be skipped, and no script may be partial.
        const Library library = read();
        std::set<std::string> present;
        for (const LibraryEntry& e : library.entries) {
            if (e.loaded)
                present.insert(e.text);
        }
        for (const std::string& text : books)
            ASSERT_TRUE(present.count(text)) << "run " << run << " (" << change << ") lost a book:\n" << text;
        for (const LibraryFile& file : library.files)
            ASSERT_NE(file.state, LibraryFile::State::Skipped) << file.path;
        for (const auto& [name, bytes] : snapshot(root)) {
            if (name.ends_with(".scp") && !name.starts_with("spheretables")) {
                ASSERT_TRUE(whole(bytes)) << "run " << run << ": " << name << " is partial";
            }
        }
    }
    // The last run may have left a move half done, with no later run to complete it.
    std::string said;
    const Result finished = finishUnfinishedMove(root, said);
    ASSERT_TRUE(finished) << finished.message;
    EXPECT_FALSE(fs::exists(mendJournalPath(root)));
    // Guards against a test that passes without having tested much: moves must have been
    // interrupted after each of their four steps, and the other changes after their first.
    for (int step = 1; step <= 4; ++step)
        EXPECT_TRUE(stoppedAt["move"].count(step)) << "no move stopped after step " << step;
    for (const char* change : { "rename", "retitle", "remove-hidden", "renumber" })
        EXPECT_TRUE(stoppedAt[change].count(1)) << change;
    // Status 0 means the helper reported success. If it failed at each start, no book would be
    // lost and the checks in the loop would still pass.
    EXPECT_GT(statuses[0], 100) << "too few changes were made at all";
}

} // namespace
} // namespace qm
