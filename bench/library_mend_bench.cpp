// One change of a large library, beyond reading it: on DIR/large as `library_bench make DIR` writes it
// (1,000 files / 20,000 books / 100 MB by default; never a copy of foreign scripts).
//   library_mend_bench time DIR [RUNS]                    per run: readLibrary, then a move of a book to
//                                                         the next file, a rename, a retitle (each timed
//                                                         on its own, a new book each run); the medians
//   library_mend_bench once DIR CHANGE                    reads the library and makes one change (move,
//                                                         rename) or none: for farm-bench, `once DIR move`
//                                                         against `once DIR none`
// bench/library_mend_bench.sh runs both.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "mend/library_mend.h"
#include "server/library.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace qm;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double timed(const std::function<void()>& work)
{
    const Clock::time_point start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// The `n`-th shown book of the library (counting round), and the loaded file after its own.
std::pair<const LibraryEntry*, std::string> bookAndNextFile(const Library& library, std::size_t n)
{
    std::vector<const LibraryEntry*> shown;
    for (const LibraryEntry& e : library.entries) {
        if (e.shown())
            shown.push_back(&e);
    }
    const LibraryEntry* book = shown[(n * 7919) % shown.size()];
    const auto file = std::find_if(library.files.begin(), library.files.end(),
                                   [&](const LibraryFile& f) { return f.path == book->file; });
    const auto next = file + 1 == library.files.end() ? library.files.begin() : file + 1;
    return { book, next->path.lexically_relative(library.root).generic_string() };
}

bool check(const Result& result)
{
    if (!result)
        std::fprintf(stderr, "%s\n", result.message.c_str());
    return result.ok();
}

int usage()
{
    std::fputs("Usage: library_mend_bench time DIR [RUNS] | once DIR CHANGE (DIR/large from library_bench make DIR)\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return usage();
    const std::string command = argv[1];
    const std::filesystem::path dir = argv[2];
    const std::filesystem::path large = dir / "large";
    if (command == "once" && argc == 4) {
        const Library library = *readLibrary(large, { {}, false });
        const std::string change = argv[3];
        auto [book, next] = bookAndNextFile(library, static_cast<std::size_t>(std::time(nullptr)));
        LibraryMender mender(library);
        if (change == "move")
            return check(mender.move(*book, next)) ? 0 : 1;
        if (change == "rename")
            return check(mender.rename(*book, nextFreeName(library, "Kniha_{NNNNNN}_jine"))) ? 0 : 1;
        return change == "none" ? 0 : usage();
    }
    if (command != "time")
        return usage();
    const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
    std::vector<double> reads, moves, renames, retitles;
    for (int run = 0; run <= runs; ++run) {
        std::optional<Library> library;
        const double read = timed([&] { library = readLibrary(large, { {}, false }); });
        auto [book, next] = bookAndNextFile(*library, static_cast<std::size_t>(run) * 3);
        auto [renamed, unused] = bookAndNextFile(*library, static_cast<std::size_t>(run) * 3 + 1);
        auto [retitled, unused2] = bookAndNextFile(*library, static_cast<std::size_t>(run) * 3 + 2);
        LibraryMender mender(*library);
        bool fine = true;
        const double move = timed([&] { fine = check(mender.move(*book, next)) && fine; });
        const double rename = timed([&] {
            fine = check(mender.rename(
                       *renamed, "Prejmenovana_" + std::to_string(run) + "_" + std::to_string(std::time(nullptr))))
                && fine;
        });
        const double retitle
            = timed([&] { fine = check(mender.retitle(*retitled, "Novy titul", "Novy autor")) && fine; });
        if (!fine)
            return 1;
        if (run == 0)
            continue; // the warm-up
        reads.push_back(read);
        moves.push_back(move);
        renames.push_back(rename);
        retitles.push_back(retitle);
    }
    std::printf("read %.1f ms; beyond it: move %.1f ms, rename %.1f ms, retitle %.1f ms (medians of %d runs)\n",
                median(reads), median(moves), median(renames), median(retitles), runs);
    return 0;
}
