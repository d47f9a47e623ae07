/*
 * Writes small script folders to disk, reads them with readLibrary and compares the resulting
 * model with values worked out by hand. filesOf and entriesOf flatten a Library into one string,
 * so that a single comparison covers order, state and hiding. Two parameterised suites run tables
 * of cases through them, one for load order and one for copies that hide each other. The single
 * tests after them cover path forms, reasons, decoded text, findings, search, free names,
 * cancelling and a whole stock pack. A folder has to be filled before readLibrary runs, since the
 * model is compared as that call returned it.
 */
#include "server/library.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "library_fixtures.h"
#include "library_support.h"
#include "server/server_check.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using test::LibraryFolder;

// Works on the spelling of the paths alone, without asking the disk, so the library's paths must
// begin with its root as it spells it. Forward slashes keep the expected strings the same on each
// system.
std::string relative(const Library& library, const fs::path& path)
{
    return path.lexically_relative(library.root).generic_string();
}

/// The files as "L scripts/a.scp|N other.scp": state letter and path, in the model's order.
std::string filesOf(const Library& library)
{
    std::string out;
    for (const LibraryFile& file : library.files) {
        static const std::map<LibraryFile::State, char> letter {
            { LibraryFile::State::Loaded, 'L' },        { LibraryFile::State::NotListed, 'N' },
            { LibraryFile::State::DuplicateName, 'D' }, { LibraryFile::State::AfterStop, 'A' },
            { LibraryFile::State::Skipped, 'S' },
        };
        if (!out.empty())
            out += '|';
        // at() throws for a state the map doesn't name, so a new state fails the tests here
        // instead of printing a wrong letter.
        out += letter.at(file.state) + std::string(" ") + relative(library, file.path);
    }
    return out;
}

/// The entries as "name@file:line" and, when hidden, ">file:line"; "!" when its file is not loaded.
std::string entriesOf(const Library& library)
{
    std::string out;
    for (const LibraryEntry& entry : library.entries) {
        if (!out.empty())
            out += '|';
        out += entry.name + '@' + relative(library, entry.file) + ':' + std::to_string(entry.line);
        if (entry.hiddenBy)
            out += '>' + relative(library, entry.hiddenBy->first) + ':' + std::to_string(entry.hiddenBy->second);
        if (!entry.loaded)
            out += '!';
    }
    return out;
}

// The map hands the files over sorted by path, whatever order a case writes them in. The expected
// load order must therefore come from the tables or from the library's own sorting, not from the
// order of creation.
struct OrderCase {
    const char* name;
    std::map<std::string, std::string> files;
    std::string expected; ///< filesOf
};

// The presence of sphere.ini makes the library follow the server's load order; without it the
// folder counts as a plain one. No ScpFiles= is set here, so just the listed files load. It must
// stand above kOrderCases, which copies it while the file's globals are initialised from top to
// bottom.
const std::string kIni = "[SPHERE]\nServName=Test\n";

// Callers join several resource lines with line breaks but leave the last one open: the break
// before [EOF] closes it.
std::string tables(const std::string& resources)
{
    return "[RESOURCES]\n" + resources + "\n[EOF]\n";
}

// Files that don't load follow the loaded ones. For "a/books.scp, b/BOOKS.scp, b/" the second name
// is a duplicate, the folder then adds b/more.scp, and the result is L, L, D although the
// duplicate was met second. Byte order puts capitals first, so B.SCP and C.Scp come before a.scp.
// A listed folder doesn't bring in its subfolders: scripts/sub/ needs its own line, and
// scripts/other/y.scp without one ends as N. Hidden names and other extensions don't appear in the
// model.
const std::vector<OrderCase> kOrderCases = {
    { "listed files in the listed order",
      { { "sphere.ini", kIni },
        { "spheretables.scp", tables("scripts/b.scp\nscripts/a.scp") },
        { "scripts/a.scp", "" },
        { "scripts/b.scp", "" } },
      "L scripts/b.scp|L scripts/a.scp" },
    { "a folder loads its *.scp of any case by the bytes of the name",
      { { "sphere.ini", kIni },
        { "spheretables.scp", tables("scripts/\nscripts/sub/") },
        { "scripts/a.scp", "" },
        { "scripts/B.SCP", "" },
        { "scripts/C.Scp", "" },
        { "scripts/.hidden.scp", "" },
        { "scripts/notes.txt", "" },
        { "scripts/sub/x.scp", "" },
        { "scripts/other/y.scp", "" } },
      "L scripts/B.SCP|L scripts/C.Scp|L scripts/a.scp|L scripts/sub/x.scp|N scripts/other/y.scp" },
    { "comments and the text after a path",
      { { "sphere.ini", kIni },
        { "spheretables.scp",
          tables("// scripts/x.scp\nscripts/y.scp // later\n  scripts/z.scp more words\n"
                 "//scripts/w.scp") },
        { "scripts/w.scp", "" },
        { "scripts/x.scp", "" },
        { "scripts/y.scp", "" },
        { "scripts/z.scp", "" } },
      "L scripts/y.scp|L scripts/z.scp|N scripts/w.scp|N scripts/x.scp" },
    { "a name without extension is a .scp",
      { { "sphere.ini", kIni }, { "spheretables.scp", tables("scripts/books") }, { "scripts/books.scp", "" } },
      "L scripts/books.scp" },
    { "a file name loaded already is skipped, even from another folder and in another case",
      { { "sphere.ini", kIni },
        { "spheretables.scp", tables("a/books.scp\nb/BOOKS.scp\nb/") },
        { "a/books.scp", "" },
        { "b/BOOKS.scp", "" },
        { "b/more.scp", "" } },
      "L a/books.scp|L b/more.scp|D b/BOOKS.scp" },
    { "ScpFiles= is loaded after the listed files, and finds the tables and listed names",
      { { "sphere.ini", "[SPHERE]\nScpFiles=more/ // scripts\n" },
        { "more/spheretables.scp", tables("z.scp\nscripts/x.scp") },
        { "more/x.scp", "" },
        { "more/y.scp", "" },
        { "more/z.scp", "" } },
      "L more/z.scp|L more/x.scp|L more/y.scp" },
    { "the server's own files are no scripts of the library",
      { { "sphere.ini", kIni },
        { "spheretables.scp", tables("scripts/a.scp") },
        { "scripts/a.scp", "" },
        { "save/sphereworld.scp", "" } },
      "L scripts/a.scp" },
    { "a plain folder: every *.scp below it by the bytes of its path",
      // "a2" rather than "a" beside "A": a Windows file system takes those for one folder.
      { { "z.scp", "" }, { "a2/b.scp", "" }, { "A/c.scp", "" }, { "a2/.x/d.scp", "" }, { "A/b.scp", "" } },
      "L A/b.scp|L A/c.scp|L z.scp|D a2/b.scp" },
};

class LoadOrderTest : public testing::TestWithParam<OrderCase> { };

// Runs once for each row of kOrderCases, with a fresh folder each time, so no file of one case can
// show up in another.
TEST_P(LoadOrderTest, FilesComeInTheServersOrder)
{
    LibraryFolder folder;
    for (const auto& [path, bytes] : GetParam().files)
        folder.write(path, bytes);
    const std::optional<Library> library = readLibrary(folder.path());
    ASSERT_TRUE(library);
    EXPECT_EQ(filesOf(*library), GetParam().expected);
    // The order is assumed exactly when the case has no sphere.ini, which holds for the plain
    // folder at the end of the table.
    EXPECT_EQ(library->orderAssumed, GetParam().files.count("sphere.ini") == 0);
}

INSTANTIATE_TEST_SUITE_P(Library, LoadOrderTest, testing::ValuesIn(kOrderCases),
                         [](const testing::TestParamInfo<OrderCase>& info) {
                             // GoogleTest accepts just letters, digits and underscores here, and
                             // the names must be unique. Two case names that differ in punctuation
                             // alone would therefore clash.
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// The order of the vector decides nothing by itself: the library sorts a plain folder by the bytes
// of its paths. The names must sort as the case means them, hence a.scp, b.scp, c.scp.
struct HiddenCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files; ///< in load order (a plain folder)
    std::string expected;                                   ///< entriesOf
};

// A line of this length makes the library skip its file and stop loading there. It stands above
// kHiddenCases because that table copies it during initialisation.
const std::string kLong(4097, 'x');

const std::vector<HiddenCase> kHiddenCases = {
    { "a later file hides an earlier copy, any case",
      { { "a.scp", "[BOOK k1]\nTITLE=Old\n[BOOK k1 1]\nold\n" }, { "b.scp", "\n[book K1]\nTITLE=New\n" } },
      "k1@a.scp:1>b.scp:2|K1@b.scp:2" },
    { "within a file the lower copy wins",
      { { "a.scp", "[BOOK k1]\n[BOOK k1 1]\nnew\n[BOOK k1]\n[BOOK k1 1]\nold\n" } },
      "k1@a.scp:1>a.scp:4|k1@a.scp:4" },
    { "a book and a scroll of one name are two resources",
      { { "a.scp", "[BOOK same]\n[SCROLL same]\nline\n" } },
      "same@a.scp:1|same@a.scp:2" },
    { "pages without their header are a copy too",
      { { "a.scp", "[BOOK k1]\n[BOOK k1 1]\nold\n" }, { "b.scp", "[BOOK k1 1]\nnew\n" } },
      "k1@a.scp:1>b.scp:1|k1@b.scp:1" },
    { "a NUL makes the server skip the file and every later one",
      { { "a.scp", "[BOOK k1]\n" }, { "b.scp", "[BOOK k2]\n[BOOK k1]\nx\0y\n"s }, { "c.scp", "[BOOK k1]\n" } },
      "k1@a.scp:1|k2@b.scp:1!|k1@b.scp:2!|k1@c.scp:1!" },
    { "an over-long line does the same",
      { { "a.scp", "[BOOK k1]\n" + kLong + "\n" }, { "b.scp", "[BOOK k2]\n" } },
      "k1@a.scp:1!|k2@b.scp:1!" },
};

class HiddenTest : public testing::TestWithParam<HiddenCase> { };

// The files form a plain folder without sphere.ini, so their sorted names alone give the order in
// which later copies hide earlier ones.
TEST_P(HiddenTest, TheServerShowsTheCopyReadLast)
{
    LibraryFolder folder;
    for (const auto& [path, bytes] : GetParam().files)
        folder.write(path, bytes);
    const std::optional<Library> library = readLibrary(folder.path());
    ASSERT_TRUE(library);
    EXPECT_EQ(entriesOf(*library), GetParam().expected);
    // shown() must agree with the two fields that entriesOf prints, so that the strings in the
    // table also describe what a caller of shown() gets.
    for (const LibraryEntry& entry : library->entries)
        EXPECT_EQ(entry.shown(), entry.loaded && !entry.hiddenBy);
}

INSTANTIATE_TEST_SUITE_P(Library, HiddenTest, testing::ValuesIn(kHiddenCases),
                         [](const testing::TestParamInfo<HiddenCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

/// Makes `folder` the current folder while it lives.
class InFolder {
public:
    // The former folder is stored before the change, or there would be nothing to go back to. The
    // current folder belongs to the whole process, so code running on another thread would see the
    // change too.
    explicit InFolder(const fs::path& folder)
        : m_before(fs::current_path())
    {
        fs::current_path(folder);
    }
    ~InFolder() { fs::current_path(m_before); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    fs::path m_before;
};

// The folder may be named as the user types it: each form reads the same files in the same order.
TEST(Library, EveryFormOfTheFolderReadsTheSameLibrary)
{
    LibraryFolder folder;
    // The stock pack's settings: the listed files, then every *.scp of the ScpFiles= folder.
    folder.write("x/shard/sphere.ini", "[SPHERE]\nScpFiles=scripts/\n");
    // b.scp stands before a.scp on purpose: sorting would give the opposite order, so the result
    // shows that the list was followed.
    folder.write("x/shard/spheretables.scp", tables("scripts/b.scp\nscripts/a.scp\nscripts/sub/"));
    folder.write("x/shard/scripts/d.scp", "[BOOK k6]\n");
    folder.write("x/shard/scripts/sub/e.scp", "[BOOK k7]\n");
    folder.write("x/shard/scripts/a.scp", "[BOOK k1]\n[BOOK k1 1]\njedna\n");
    folder.write("x/shard/scripts/b.scp", "[BOOK k2]\n[BOOK k2 1]\ndva\n");
    // Neither the tables nor ScpFiles= reach scripts/old/, so this file ends as not listed and its
    // k3 as not loaded.
    folder.write("x/shard/scripts/old/c.scp", "[BOOK k3]\n");
    folder.write("x/plain/z.scp", "[BOOK k4]\n");
    folder.write("x/plain/a/y.scp", "[BOOK k5]\n");
    // Writing the file creates the folder y, which some forms use as a starting point beside x.
    folder.write("y/.keep", "");
    // Where the system makes no links (Windows without the right to), the forms through one are left out.
    std::error_code noLinks;
    // The relative target is resolved from the folder that holds the link, so it works from
    // whichever current folder a form uses. The error_code overload reports a refusal in noLinks
    // instead of throwing.
    fs::create_directory_symlink("x/shard", folder.path() / "link", noLinks);
    const fs::path shard = folder.path() / "x/shard";

    // The tables give b, a and sub/e. The scripts/ folder of ScpFiles= then offers a, b and d, of
    // which d alone is new, and old/c stays unlisted.
    const std::string shardFiles
        = "L scripts/b.scp|L scripts/a.scp|L scripts/sub/e.scp|L scripts/d.scp|N scripts/old/c.scp";
    const std::string shardEntries = "k2@scripts/b.scp:1|k1@scripts/a.scp:1|k7@scripts/sub/e.scp:1|"
                                     "k6@scripts/d.scp:1|k3@scripts/old/c.scp:1!";
    const std::string plainFiles = "L a/y.scp|L z.scp";
    struct Form {
        const char* from; ///< the current folder, below the test's folder
        std::string given;
        bool plain;
    };
    // "link/../shard" tells real lookup from trimming the text: through the link, ".." is x and
    // the form leads to x/shard, while cancelling "link/.." would look for a folder shard directly
    // below the test's folder, where there is none.
    const Form forms[] = {
        { "x", "shard", false },
        { "x", "shard/", false },
        { "x", "./shard", false },
        { "y", "../x/shard", false },
        { "x/shard", ".", false },
        { "x/shard/scripts", "..", false },
        { "y", shard.string(), false },
        { "y", (folder.path() / "y/../x/./shard/").string(), false },
        { "", "link", false },
        { "", "link/../shard", false }, // ".." of the folder the link leads to
        { "y", (folder.path() / "link").string(), false },
        { "x", "plain", true },
        { "x/plain", ".", true },
        { "x/plain/a", "..", true },
    };
    for (const Form& form : forms) {
        if (noLinks && form.given.find("link") != std::string::npos)
            continue;
        // Must outlive the readLibrary call, which resolves the relative forms. It is destroyed at
        // the end of each round, so the old current folder is back before the next form and before
        // LibraryFolder removes its files.
        const InFolder in(folder.path() / form.from);
        const std::optional<Library> library = readLibrary(form.given);
        ASSERT_TRUE(library);
        // An absolute root keeps the paths in the library usable after InFolder has gone back,
        // whatever form was given.
        EXPECT_TRUE(library->root.is_absolute()) << form.given;
        EXPECT_EQ(library->orderAssumed, form.plain) << form.given;
        EXPECT_EQ(filesOf(*library), form.plain ? plainFiles : shardFiles) << form.from << ": " << form.given;
        if (!form.plain) {
            EXPECT_EQ(entriesOf(*library), shardEntries) << form.from << ": " << form.given;
        }
    }
}

TEST(Library, FilesNeverLoadedSayWhy)
{
    LibraryFolder folder;
    folder.write("sphere.ini", kIni);
    folder.write("spheretables.scp", tables("scripts/a.scp\nscripts/b.scp\nscripts/c.scp"));
    folder.write("scripts/a.scp", "[BOOK k1]\n");
    // The over-long line is the second one, after the header, and that is the number the reason
    // has to give.
    folder.write("scripts/b.scp", "[BOOK k2]\n" + kLong + "\n");
    folder.write("scripts/c.scp", "[BOOK k3]\n");
    const std::optional<Library> library = readLibrary(folder.path());
    ASSERT_TRUE(library);
    EXPECT_EQ(filesOf(*library), "L scripts/a.scp|S scripts/b.scp|A scripts/c.scp");
    EXPECT_NE(library->files[1].reason.find("řádek 2"), std::string::npos) << library->files[1].reason;
    // A file after the stop has no fault of its own, so its reason names the file that ended the
    // loading.
    EXPECT_NE(library->files[2].reason.find("scripts/b.scp"), std::string::npos) << library->files[2].reason;
}

// A shard leaves files out of its load order on purpose (the stock pack comments out two dozen): only
// a file that holds a book or scroll, or one whose skipping stops the loading, is worth a word.
TEST(Library, AnUnloadedFileMattersWhenItHoldsABookOrStopsTheLoading)
{
    LibraryFolder shard;
    shard.write("sphere.ini", kIni);
    shard.write("scripts/a.scp", "[BOOK k1]\n[BOOK k1 1]\nx\n");
    shard.write("scripts/spare.scp", "[ITEMDEF i_spare]\nNAME=spare\n");
    shard.write("scripts/old.scp", "[BOOK k2]\n[SCROLL s1]\nline\n");
    // The NUL gets this file skipped and ends the loading, yet it holds no book or scroll. It
    // matters for stopping the loading alone.
    shard.write("scripts/b.scp", "[FUNCTION f]\nx\0y\n"s);
    shard.write("scripts/c.scp", "[ITEMDEF i_later]\n");
    shard.write("scripts/d.scp", "[BOOK k3]\n");
    // The two commented lines keep spare.scp and old.scp out of the order, so they come last as
    // not listed, sorted by path.
    shard.write("spheretables.scp",
                tables("scripts/a.scp\n// scripts/spare.scp\n// scripts/old.scp\nscripts/b.scp"
                       "\nscripts/c.scp\nscripts/d.scp"));
    const std::optional<Library> library = readLibrary(shard.path());
    ASSERT_TRUE(library);
    // An ASSERT, because the string built below relies on this order of the files.
    ASSERT_EQ(filesOf(*library),
              "L scripts/a.scp|S scripts/b.scp|A scripts/c.scp|A scripts/d.scp|N scripts/old.scp|N scripts/spare.scp");
    std::string matters;
    for (const LibraryFile& file : library->files)
        matters += file.path.filename().string() + '=' + std::to_string(file.entries)
            + (unloadedFileMatters(file) ? "!" : "") + ' ';
    // The number counts books and scrolls, and "!" marks a file that matters. c.scp and spare.scp
    // hold none and stop nothing, so they get no mark; old.scp has a book and a scroll, hence 2.
    // a.scp has a book but is loaded, so it isn't marked either.
    EXPECT_EQ(matters, "a.scp=1 b.scp=0! c.scp=0 d.scp=1! old.scp=2! spare.scp=0 ");
}

TEST(Library, AFileTooLargeStopsTheLoadingUnread)
{
    LibraryFolder folder;
    // The header with its line break is 10 bytes, so the file has 5,000,010, the size its reason
    // must quote.
    folder.write("a.scp", "[BOOK k1]\n" + std::string(5'000'000, 'x'));
    folder.write("b.scp", "[BOOK k2]\n");
    const std::optional<Library> library = readLibrary(folder.path());
    ASSERT_TRUE(library);
    EXPECT_EQ(filesOf(*library), "S a.scp|A b.scp");
    EXPECT_NE(library->files[0].reason.find("5000010"), std::string::npos) << library->files[0].reason;
    // k1 is missing because the large file isn't read at all. b.scp is still indexed after the
    // stop, but its book counts as not loaded.
    EXPECT_EQ(entriesOf(*library), "k2@b.scp:1!");
}

TEST(Library, EntriesCarryTheTextAsTheClientShowsIt)
{
    LibraryFolder folder;
    // UTF-8 books; a page defined twice keeps its later lines; pages come by number.
    folder.write("utf8.scp",
                 "[BOOK kun]\nTITLE=\"  Kůň  \"\nAUTHOR=Jan\r\n[BOOK kun 2]\nsecond\r\n"
                 "[BOOK kun 1]\nfirst old\n[BOOK kun 1]\nfirst\x01 new\n");
    // Windows-1250 bytes: "Žluťoučký" and a scroll.
    folder.write("w1250.scp",
                 "[BOOK old]\nTITLE=\x8Elu\x9Dou\xE8k\xFD\n[BOOK old 1]\n\xE8\x61j\n"
                 "[SCROLL svitek]\n\x8A\x61la\nkon\n");
    const std::optional<Library> library = readLibrary(folder.path());
    ASSERT_TRUE(library);
    // utf8.scp sorts before w1250.scp, which gives the indexes 0 to 2 used below. The two files
    // also show that the encoding is settled file by file.
    ASSERT_EQ(library->entries.size(), 3u);
    const LibraryEntry& kun = library->entries[0];
    // The quotes go but the spaces inside them stay.
    EXPECT_EQ(kun.title, "  Kůň  ");
    EXPECT_EQ(kun.author, "Jan");
    // Page 1 is defined twice and page 2 once, which makes two pages, not three.
    EXPECT_EQ(kun.pages, 2u);
    // Page 1 comes first although the file defines page 2 before it, and its second definition
    // replaces "first old". The \x01 and the carriage return are dropped, and pages are joined by
    // a line break.
    EXPECT_EQ(kun.text, "first new\nsecond");
    const LibraryEntry& old = library->entries[1];
    EXPECT_EQ(old.title, "Žluťoučký");
    // In the source bytes the "a" is written as \x61, because a hex escape takes in each hex digit
    // that follows: \xE8 with a plain "a" behind it would be read as one longer number.
    EXPECT_EQ(old.text, "čaj");
    const LibraryEntry& scroll = library->entries[2];
    EXPECT_EQ(scroll.kind, LibraryEntry::Kind::Scroll);
    EXPECT_EQ(scroll.name, "svitek");
    EXPECT_EQ(scroll.text, "Šala\nkon");
}

TEST(Library, FindingsGoToTheirEntry)
{
    LibraryFolder folder;
    folder.write("a.scp", "[BOOK k1]\n[BOOK k1 1]\n  [ahoj]\nlost\n[BOOK k2]\n[BOOK k2 1]\nfine\n");
    const std::optional<Library> library = readLibrary(folder.path());
    ASSERT_TRUE(library);
    ASSERT_EQ(library->entries.size(), 2u);
    ASSERT_FALSE(library->entries[0].findings.empty());
    // Lines count from the top of the file, not of the entry: the bracketed line is the third,
    // even with spaces before it.
    EXPECT_EQ(library->entries[0].findings[0].line, 3u);
    EXPECT_TRUE(library->entries[0].findings[0].fatal);
    EXPECT_TRUE(library->entries[1].findings.empty());
}

TEST(Library, BooksAreCheckedAsTodaysClientLaysThemOut)
{
    LibraryFolder folder;
    // 148 px in the client's font: "%" 10 px, "!" 3 px. The client joins it to the next line.
    const std::string wide = "%" + std::string(46, '!');
    folder.write("a.scp", "[BOOK k1]\n[BOOK k1 1]\n" + wide + "\nnext\n[BOOK k2]\n[BOOK k2 1]\nfine\n");
    const std::optional<Library> library = readLibrary(folder.path());
    ASSERT_TRUE(library);
    ASSERT_EQ(library->entries.size(), 2u);
    ASSERT_FALSE(library->entries[0].findings.empty());
    EXPECT_EQ(library->entries[0].findings[0].line, 3u);
    EXPECT_FALSE(library->entries[0].findings[0].fatal);
    // The client flag parts a finding about the client's layout from one about the server's
    // reading; the stock pack test below relies on it to let layout findings pass.
    EXPECT_TRUE(library->entries[0].findings[0].client);
    EXPECT_NE(library->entries[0].findings[0].message.find("148"), std::string::npos);
    EXPECT_TRUE(library->entries[1].findings.empty());
}

TEST(Library, SearchIgnoresCaseAndDiacritics)
{
    LibraryFolder folder;
    folder.write("a.scp",
                 "[BOOK Kniha_1]\nTITLE=Kůň\n[BOOK Kniha_2]\nAUTHOR=ŘEŘICHA\n[BOOK Kniha_3]\n[BOOK Kniha_3 1]\n"
                 "Žluťoučký kůň úpěl\n[SCROLL svitek]\nNic\n");
    const std::optional<Library> library = readLibrary(folder.path());
    ASSERT_TRUE(library);
    // A library read without the prepared fold finds the same, entry by entry.
    LibraryReadOptions plain;
    // Without the prepared text, findEntries has to work from the entries themselves, and both
    // ways must give the same indexes.
    plain.searchable = false;
    const std::optional<Library> unprepared = readLibrary(folder.path(), plain);
    ASSERT_TRUE(unprepared);
    EXPECT_TRUE(unprepared->searchText.empty());
    // The numbers are indexes into entries in ascending order. "kun" finds entry 0 by its title
    // and entry 2 by its page text, "rericha" finds entry 1 by its author, and "kniha_" matches
    // names. An empty query finds all four, one with a line break none.
    const std::vector<std::pair<std::string, std::vector<std::size_t>>> queries = {
        { "kun", { 0, 2 } }, { "KŮŇ", { 0, 2 } },    { "rericha", { 1 } }, { "kniha_", { 0, 1, 2 } }, { "UPEL", { 2 } },
        { "nic", { 3 } },    { "", { 0, 1, 2, 3 } }, { "kun\nx", {} },     { "zadny", {} },
    };
    for (const auto& [query, expected] : queries) {
        EXPECT_EQ(findEntries(*library, query), expected) << query;
        EXPECT_EQ(findEntries(*unprepared, query), expected) << query;
        // The third way to the same answer asks entryMatches about one entry at a time.
        std::vector<std::size_t> oneByOne;
        for (std::size_t i = 0; i < library->entries.size(); ++i) {
            if (entryMatches(library->entries[i], query))
                oneByOne.push_back(i);
        }
        EXPECT_EQ(oneByOne, expected) << query;
    }
}

TEST(Library, NextFreeName)
{
    // 12 is the highest usable number for "Kniha_", found despite the small k. "x" is no number,
    // the twenty-digit one is too large for 64 bits and is passed over, and Kniha_3_kestrin counts
    // just for a pattern with the same ending.
    const std::vector<std::string> names
        = { "Kniha_007", "kniha_012", "Kniha_x", "Kniha_3_kestrin", "Kniha_99999999999999999999", "Jina_50" };
    // The run of N gives the least number of digits: after 12, NNN yields 013 and N yields 13.
    // Braces mark the run where more text follows. With no matching name counting starts at 1, and
    // a pattern without a capital N gives an empty string.
    const std::vector<std::pair<std::string, std::string>> cases = {
        { "Kniha_NNN", "Kniha_013" }, { "Kniha_N", "Kniha_13" },    { "Kniha_{NNN}_kestrin", "Kniha_004_kestrin" },
        { "Nova_{NN}", "Nova_01" },   { "Jina_NNNN", "Jina_0051" }, { "kniha", "" },
    };
    for (const auto& [pattern, expected] : cases)
        EXPECT_EQ(nextFreeName(names, pattern), expected) << pattern;
}

TEST(Library, ProgressCanCancel)
{
    LibraryFolder folder;
    folder.write("a.scp", "[BOOK k1]\n");
    folder.write("b.scp", "[BOOK k2]\n");
    std::vector<std::pair<std::size_t, std::size_t>> calls;
    LibraryReadOptions options;
    options.progress = [&](std::size_t done, std::size_t total) {
        calls.emplace_back(done, total);
        // Lets the call with 0 done pass and refuses the one with 1 done, so the reading ends
        // between the two files.
        return done < 1;
    };
    EXPECT_FALSE(readLibrary(folder.path(), options));
    // The total is known at the first call, and after the refusal there is no further one: { 2, 2
    // } is missing.
    EXPECT_EQ(calls, (std::vector<std::pair<std::size_t, std::size_t>> { { 0, 2 }, { 1, 2 } }));
}

TEST(Library, AStockPackIndexesWithoutAFalseFinding)
{
    LibraryFolder folder;
    test::writeStockPack(folder.path());
    const std::optional<Library> library = readLibrary(folder.path());
    ASSERT_TRUE(library);
    EXPECT_FALSE(library->orderAssumed);
    EXPECT_EQ(library->files.size(), 302u); // 120 items, 120 npcs, 60 misc, speech and books
    for (const LibraryFile& file : library->files) {
        EXPECT_EQ(file.state, LibraryFile::State::Loaded) << file.path << ": " << file.reason;
        // Nothing false anywhere in the file either, outside the books and scrolls too.
        std::ifstream in(file.path, std::ios::binary);
        const std::string bytes { std::istreambuf_iterator<char>(in), {} };
        CheckOptions options;
        options.bookUtf8 = true;
        // The entries carry findings for books and scrolls alone, so the whole file is checked
        // again from its raw bytes. ADD_FAILURE doesn't end the test, so one run lists each
        // finding.
        for (const Finding& finding : checkScript(bytes, options))
            ADD_FAILURE() << file.path << ":" << finding.line << ": " << finding.message;
    }
    std::size_t books = 0, scrolls = 0;
    for (const LibraryEntry& entry : library->entries) {
        (entry.kind == LibraryEntry::Kind::Book ? books : scrolls)++;
        // Shown means loaded and not hidden, so this also proves that no two entries of a kind
        // share a name in the pack.
        EXPECT_TRUE(entry.shown()) << entry.name;
        // The pack's hand-written lines are as wide as the stock books' are: today's client lays them
        // out again, which is no false finding of the server's reading.
        for (const LibraryFinding& finding : entry.findings)
            if (!finding.client)
                ADD_FAILURE() << entry.name << ":" << finding.line << ": " << finding.message;
        EXPECT_FALSE(entry.text.empty()) << entry.name;
    }
    EXPECT_EQ(books, 45u);
    EXPECT_EQ(scrolls, 60u);
    // Entries come in load order, so the last one belongs to the file loaded last.
    EXPECT_EQ(library->entries.back().pages, 3u);
}

TEST(Library, AFolderThatIsNotThereIsEmpty)
{
    const std::optional<Library> library = readLibrary("/nonexistent/quillmark/library");
    // A missing folder still gives a library, just an empty one. A cancelled read gives no value,
    // so a caller can tell the two apart.
    ASSERT_TRUE(library);
    EXPECT_TRUE(library->entries.empty());
    EXPECT_TRUE(library->files.empty());
}

} // namespace
} // namespace qm
