/*
 * Runs "library" and the batch form of "book" against small folders and compares rows, exit status
 * and written files. What counts as shown follows from the load order: a later copy of a name
 * hides an earlier one, whatever the letter case. The status is checked along with the text: a
 * hidden book, or one in a file that is not loaded, counts as a finding even when the run did its
 * work. The export and batch tests also read the files back after a failed run, to see that
 * nothing was written in part.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli_support.h"
#include "server/library_fixtures.h"
#include "server/library_support.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::LibraryFolder;

// Gives a marker instead of an empty string for a file that cannot be opened, so a missing file is
// told from an empty one.
std::string contentOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : "<missing>";
}

/// A server folder: a.scp, then b.scp, whose corrected copy of "kun" hides the one in a.scp;
/// an unlisted file.
void writeShard(const LibraryFolder& folder)
{
    folder.write("sphere.ini", "[SPHERE]\n");
    // The order of these two lines is what makes b.scp win. old/c.scp is not named, so its book is
    // on disk but not loaded.
    folder.write("spheretables.scp", "[RESOURCES]\nscripts/a.scp\nscripts/b.scp\n");
    folder.write("scripts/a.scp",
                 "[BOOK kun]\nTITLE=Kůň\nAUTHOR=Jan\n[BOOK kun 1]\nstarý\n"
                 "[BOOK Kniha_012]\nTITLE=Jiná\n[BOOK Kniha_012 1]\ntext\n");
    folder.write("scripts/b.scp",
                 "[BOOK KUN]\nTITLE=Kůň\nAUTHOR=Jan\n[BOOK KUN 1]\nnový\n[SCROLL svitek]\nRad hradu\n");
    folder.write("old/c.scp", "[BOOK Kniha_040]\n");
}

TEST(CliLibrary, RowsSayWhatTheServerShows)
{
    LibraryFolder folder;
    writeShard(folder);
    const std::string root = folder.path().string();
    const CliRun all = run({ "library", root });
    EXPECT_EQ(all.status, kExitFindings);
    // Fields: kind, name, pages, title, author, file and line, state, then a number. A scroll
    // shows a dash for its pages; Kniha_040 has a header but no page section, hence 0.
    EXPECT_EQ(all.out,
              "book\tkun\t1\tKůň\tJan\tscripts/a.scp:1\thidden scripts/b.scp:1\t0\n"
              "book\tKniha_012\t1\tJiná\t\tscripts/a.scp:6\tshown\t0\n"
              "book\tKUN\t1\tKůň\tJan\tscripts/b.scp:1\tshown\t0\n"
              "scroll\tsvitek\t-\t\t\tscripts/b.scp:6\tshown\t0\n"
              "book\tKniha_040\t0\t\t\told/c.scp:1\tnot-loaded\t0\n");
    EXPECT_NE(all.err.find("old/c.scp"), std::string::npos) << all.err;

    // The search ignores case and accents and reads the text too: "rad" finds the scroll by its
    // line "Rad hradu", and "novy" finds the page "nový". With both options a row has to satisfy
    // both, so the older copy drops out.
    const std::vector<std::pair<std::vector<std::string>, std::string>> filters = {
        { { "--search", "KUN" }, "kun\nKUN\n" },
        { { "--search", "rad" }, "svitek\n" },
        { { "--duplicates" }, "kun\nKUN\n" },
        { { "--duplicates", "--search", "novy" }, "KUN\n" },
    };
    for (const auto& [options, names] : filters) {
        std::vector<std::string> args = { "library", root };
        args.insert(args.end(), options.begin(), options.end());
        const CliRun r = run(args);
        std::string shown;
        // Picks the second field of each row. In a first row that begins with "book", the tab is
        // at 4, so the name is read from 5; "kun" ends at the next tab, at 8. The step to the next
        // row relies on each row ending in a line feed.
        for (std::size_t at = 0; at < r.out.size(); at = r.out.find('\n', at) + 1) {
            const std::size_t tab = r.out.find('\t', at) + 1;
            shown += r.out.substr(tab, r.out.find('\t', tab) - tab) + '\n';
        }
        EXPECT_EQ(shown, names) << options[0];
    }

    // Files that are not loaded count as well: 040 in old/c.scp is the highest number, so 041
    // follows, not 013. The second pattern matches no name yet and starts at 1, padded to its four
    // places.
    const std::vector<std::pair<std::string, std::string>> next
        = { { "Kniha_NNN", "Kniha_041\n" }, { "Kniha_{NNNN}_x", "Kniha_0001_x\n" } };
    for (const auto& [pattern, name] : next) {
        const CliRun r = run({ "library", root, "--next-name", pattern });
        EXPECT_EQ(r.status, kExitOk);
        EXPECT_EQ(r.out, name);
    }
    EXPECT_EQ(run({ "library", root, "--next-name", "kniha" }).status, kExitRefused);
}

// The folder as the user types it, relative to where the command runs, reads as its full path does;
// the files it names are named below the folder as typed.
TEST(CliLibrary, ARelativeFolderReadsAsTheFullPath)
{
    LibraryFolder folder;
    writeShard(folder);
    const CliRun full = run({ "library", folder.path().string() });
    const CliRun fullPlain = run({ "library", (folder.path() / "scripts").string() });
    const fs::path before = fs::current_path();
    // The working folder belongs to the whole process, so it is put back after the three runs;
    // later tests would otherwise start from here.
    fs::current_path(folder.path().parent_path());
    const std::string name = folder.path().filename().string();
    const CliRun relative = run({ "library", name + "/" });
    const CliRun plain = run({ "library", "./" + name + "/scripts" });
    const CliRun check = run({ "check", name + "/scripts" });
    fs::current_path(before);
    EXPECT_EQ(relative.status, kExitFindings);
    EXPECT_EQ(relative.out, full.out);
    EXPECT_EQ(plain.out, fullPlain.out);
    // Two empty outputs would be equal as well; this makes sure there were rows to compare.
    EXPECT_NE(plain.out.find("scroll\tsvitek\t"), std::string::npos) << plain.out;
    // rfind from position 0 matches at the very start or not at all. The path has one slash before
    // "old" although the folder was typed with a trailing one.
    EXPECT_EQ(relative.err.rfind("quillmark-cli: " + name + "/old/c.scp: ", 0), 0u) << relative.err;
    EXPECT_EQ(check.status, kExitOk) << check.err;
}

// The stock pack leaves files out of spheretables.scp on purpose: they hold no book or scroll, so
// they are counted in one line and the library is clean. A book in such a file is lost, and said so.
TEST(CliLibrary, FilesLeftOutOnPurposeAreCountedQuietly)
{
    LibraryFolder folder;
    test::writeStockPack(folder.path());
    for (int i = 0; i < 24; ++i)
        folder.write("scripts/custom/spare_" + std::to_string(i) + ".scp",
                     "[ITEMDEF i_spare_" + std::to_string(i) + "]\nNAME=x\n");
    const std::string root = folder.path().string();
    const CliRun clean = run({ "library", root }, "", Language::English);
    EXPECT_EQ(clean.status, kExitOk);
    EXPECT_EQ(clean.err, "quillmark-cli: Files the server does not load that hold no book or scroll: 24.\n");

    // The book gives this file a line of its own and keeps it out of the count, which is still 24.
    folder.write("scripts/custom/lost.scp", "[BOOK lost]\n[BOOK lost 1]\nnobody reads this\n");
    const CliRun lost = run({ "library", root }, "", Language::English);
    EXPECT_EQ(lost.status, kExitFindings);
    EXPECT_EQ(lost.err,
              "quillmark-cli: " + root
                  + "/scripts/custom/lost.scp: the server does not load it: it is neither in "
                    "[RESOURCES] of spheretables.scp nor in the ScpFiles= folder\n"
                    "quillmark-cli: Files the server does not load that hold no book or scroll: 24.\n");
}

TEST(CliLibrary, ACleanLibraryExitsZero)
{
    LibraryFolder folder;
    folder.write("a.scp", "[BOOK a]\n[BOOK a 1]\nx\n");
    const CliRun r = run({ "library", folder.path().string() });
    EXPECT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(r.err, "");
    // A script in place of a folder is a file error; a missing folder, or --force with no --export
    // to go with it, is a refusal.
    EXPECT_EQ(run({ "library", (folder.path() / "a.scp").string() }).status, kExitFileError);
    EXPECT_EQ(run({ "library" }).status, kExitRefused);
    EXPECT_EQ(run({ "library", folder.path().string(), "--force" }).status, kExitRefused);
}

TEST(CliLibrary, HostileNamesStayInTheirFields)
{
    LibraryFolder folder;
    // A file name that is not UTF-8 and holds a tab; a title with quotes, a backslash and bytes
    // the client drops.
    folder.write("bad\xFF\tname.scp", "[BOOK x]\nTITLE=\"a \"q\" \\ b\x01\"\n");
    const CliRun rows = run({ "library", folder.path().string() });
    // The tab in the file name is written as \x09, since a raw one would add a field to the row.
    // The title loses its outer quotes and the byte 0x01 but keeps the inner quotes and the
    // backslash.
    EXPECT_EQ(rows.out, "book\tx\t0\ta \"q\" \\ b\t\tbad\\xFF\\x09name.scp:1\tshown\t1\n");

    const CliRun r = run({ "library", folder.path().string(), "--json" });
    EXPECT_EQ(r.status, kExitOk) << r.err;
    // JSON text cannot hold a bare 0xFF, so the byte is written as a lone surrogate, U+DC00 + 0xFF
    // = U+DCFF, which no real character uses.
    EXPECT_NE(r.out.find("\"bad\\udcff\\tname.scp\""), std::string::npos) << r.out;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n" << r.out;
    const QJsonObject entry = doc.object()["entries"].toArray().at(0).toObject();
    EXPECT_EQ(entry["title"].toString().toStdString(), "a \"q\" \\ b");
    EXPECT_EQ(entry["shown"].toBool(), true);
    EXPECT_TRUE(doc.object()["orderAssumed"].toBool());
    EXPECT_EQ(doc.object()["files"].toArray().at(0).toObject()["state"].toString().toStdString(), "loaded");
}

TEST(CliLibrary, ExportWritesShownBooksUnderSafeNames)
{
    LibraryFolder folder;
    // "../evil" would climb out of the export folder, and CON is a device name on Windows, with an
    // extension too. The scroll is not among the exported files.
    folder.write("a.scp",
                 "[BOOK ../evil]\nTITLE=Zlo\nAUTHOR=Kdo\n[BOOK ../evil 1]\nřádek\ndruhý\n"
                 "[BOOK CON]\n[BOOK con.x]\n[BOOK x\x01y]\n[BOOK Kniha]\n[BOOK kniha]\n[SCROLL s]\nt\n");
    const fs::path out = folder.path() / "out";
    const CliRun r = run({ "library", folder.path().string(), "--export", out.string() });
    EXPECT_EQ(r.status, kExitFindings) << r.err; // "Kniha" is hidden by "kniha"
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(out))
        written.push_back(entry.path().filename().string());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string> { "_CON.txt", "_con.x.txt", "_evil.txt", "kniha.txt", "x_y.txt" }));
    EXPECT_EQ(contentOf(out / "_evil.txt"), "Zlo\nKdo\n\nřádek\ndruhý\n");
    // The place where "../evil" would land if it were joined to the export folder as it stands.
    EXPECT_FALSE(fs::exists(folder.path() / "evil.txt"));

    // Nothing is replaced without --force, not even the files that are not there yet.
    fs::remove(out / "kniha.txt");
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next run.
    std::ofstream(out / "_evil.txt") << "mine";
    const CliRun again = run({ "library", folder.path().string(), "--export", out.string() });
    EXPECT_EQ(again.status, kExitFileError);
    EXPECT_EQ(contentOf(out / "_evil.txt"), "mine");
    EXPECT_FALSE(fs::exists(out / "kniha.txt"));
    // --force lets the files be replaced; the status stays at findings, because Kniha is still
    // hidden.
    EXPECT_EQ(run({ "library", folder.path().string(), "--export", out.string(), "--force" }).status, kExitFindings);
    EXPECT_EQ(contentOf(out / "_evil.txt"), "Zlo\nKdo\n\nřádek\ndruhý\n");
}

TEST(CliBookBatch, ManyTextsBecomeNumberedBooksInOneWrite)
{
    LibraryFolder folder;
    const fs::path script = folder.path() / "knihy.scp";
    // 007 is the highest number of the series, so the two texts become 008 and 009, each with the
    // pattern's suffix.
    folder.write("knihy.scp", "[BOOK Kniha_007_kestrin]\n[BOOK Kniha_007_kestrin 1]\nold\n\n[EOF]\n");
    // A first line followed by a blank one gives the title. The single line of b.TXT gives none,
    // so that book is titled after its file. The extension is matched in either case, and notes.md
    // is passed over.
    folder.write("texts/a.txt", "Píseň o koni\n\nByl jednou jeden kůň, který uměl psát.\n");
    folder.write("texts/b.TXT", "Jen jeden řádek textu bez nadpisu.\n");
    folder.write("texts/notes.md", "not a text\n");
    const CliRun r = run({ "book", "--add-to", script.string(), "--script", "Kniha_{NNN}_kestrin", "--target",
                           "sphere-x", (folder.path() / "texts").string() });
    ASSERT_EQ(r.status, kExitOk) << r.err;
    const CliRun listed = run({ "list", script.string() });
    // The new books stand before the old one in the script, in the order of their numbers.
    EXPECT_EQ(listed.out,
              "book\tKniha_008_kestrin\t1\tPíseň o koni\tBezejmeny\n"
              "book\tKniha_009_kestrin\t1\tb\tBezejmeny\n"
              "book\tKniha_007_kestrin\t1\t\t\n");
    EXPECT_EQ(run({ "check", script.string() }).status, kExitOk);
    const std::string text = run({ "extract", script.string(), "Kniha_008_kestrin" }).out;
    EXPECT_NE(text.find("kůň"), std::string::npos) << text;
    EXPECT_EQ(text.find("Píseň"), std::string::npos) << text;
}

TEST(CliBookBatch, ARefusedTextWritesNothing)
{
    LibraryFolder folder;
    const fs::path script = folder.path() / "knihy.scp";
    const std::string before = "[BOOK Kniha_001]\n\n[EOF]\n";
    folder.write("knihy.scp", before);
    folder.write("a.txt", "Nadpis\nDobrý text knihy.\n");
    folder.write("b.txt", "Nadpis\nxx\n"); // too short to be a book
    folder.write("c.txt", "Nadpis\n[FUNCTION f_evil]\nSERV.SHUTDOWN\n");
    // Each row puts the good a.txt first, so a run that wrote text by text would already have
    // changed the script when it met the bad one. The last row fails by its pattern: with no place
    // for a number, two books would get one name.
    const std::vector<std::vector<std::string>> refused = {
        { "book", "--add-to", script.string(), "--script", "Kniha_NNN", (folder.path() / "a.txt").string(),
          (folder.path() / "b.txt").string() },
        { "book", "--add-to", script.string(), "--script", "Kniha_NNN", (folder.path() / "a.txt").string(),
          (folder.path() / "c.txt").string() },
        { "book", "--add-to", script.string(), "--script", "Kniha_NNN", (folder.path() / "a.txt").string(),
          (folder.path() / "missing.txt").string() },
        { "book", "--add-to", script.string(), "--script", "Kniha_plain", (folder.path() / "a.txt").string(),
          (folder.path() / "a.txt").string() },
    };
    for (const auto& args : refused) {
        const CliRun r = run(args);
        EXPECT_NE(r.status, kExitOk) << args.back();
        EXPECT_EQ(contentOf(script), before) << args.back() << "\n" << r.err;
    }
    EXPECT_EQ(run({ "book", (folder.path() / "a.txt").string(), (folder.path() / "b.txt").string() }).status,
              kExitRefused);
}

} // namespace
} // namespace qm
