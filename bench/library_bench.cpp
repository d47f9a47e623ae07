// The library's costs, on libraries made by tests/server/library_fixtures.h (never a copy of foreign
// scripts):
//   library_bench make DIR [FILES BOOKS MEGABYTES]   writes DIR/large (1,000 / 20,000 / 100 by default)
//                                                    and DIR/stock (shaped like a stock script pack)
//   library_bench index DIR [RUNS]                   readLibrary, one warm-up and RUNS timed (5): the
//                                                    median, and the peak memory against the bytes read
//   library_bench search DIR [RUNS]                  findEntries on the read library, per query: the
//                                                    median of RUNS (21)
// bench/library_bench.sh runs all three and the command line.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "server/library.h"
#include "server/library_fixtures.h"

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Takes a copy, so the caller's values stay in run order. Needs at least one value; an even count
// gives the upper of the two middle ones (of 4, the third smallest).
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Counts regular files of any kind in all subfolders, not just scripts; a missing folder throws.
std::uintmax_t bytesBelow(const std::filesystem::path& dir)
{
    std::uintmax_t total = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file())
            total += entry.file_size();
    }
    return total;
}

long peakKilobytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives this in kilobytes. It is the high-water mark of the whole process, so it never
    // falls when memory is freed.
    return usage.ru_maxrss;
}

int usage()
{
    std::fputs("Usage: library_bench make DIR [FILES BOOKS MEGABYTES] | index DIR [RUNS] | search DIR [RUNS]\n",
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
    if (command == "make") {
        // Text that is no number turns into 0 here; only a missing argument gets the default.
        const std::size_t files = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 1000;
        const std::size_t books = argc > 4 ? std::strtoul(argv[4], nullptr, 10) : 20000;
        const std::uint64_t megabytes = argc > 5 ? std::strtoull(argv[5], nullptr, 10) : 100;
        qm::test::writeLargeLibrary(dir / "large", files, books, megabytes * 1'000'000);
        qm::test::writeStockPack(dir / "stock");
        std::printf("wrote %s/large: %ju bytes\n", dir.c_str(), bytesBelow(dir / "large"));
        return 0;
    }
    const int runs = argc > 3 ? std::atoi(argv[3]) : command == "index" ? 5 : 21;
    if (command == "index") {
        // Has to come before the first read, because the peak only rises: later it could no longer
        // show what the process used without a library.
        const long before = peakKilobytes();
        std::vector<double> times;
        std::size_t entries = 0;
        // Run 0 is the untimed warm-up, so RUNS = 5 reads the library six times.
        for (int run = 0; run <= runs; ++run) {
            const auto start = Clock::now();
            // The library lives for one pass: it is freed after the clock has stopped, and before
            // the next read, so the peak isn't raised by two libraries held at once.
            const auto library = qm::readLibrary(dir);
            const double ms = milliseconds(Clock::now() - start);
            if (run > 0)
                times.push_back(ms);
            entries = library->entries.size();
        }
        const std::uintmax_t bytes = bytesBelow(dir);
        const long peak = peakKilobytes();
        // The peak goes from kilobytes to bytes before the division: 204,800 KB over 100,000,000
        // bytes read prints as 200.0 MB and 2.10 x.
        std::printf("index %s: %zu entries, %ju bytes: median %.0f ms of %d warm runs; peak memory %.1f MB "
                    "(%.2f x the bytes; %.1f MB before reading)\n",
                    dir.c_str(), entries, bytes, median(times), runs, peak / 1024.0, peak * 1024.0 / bytes,
                    before / 1024.0);
        return 0;
    }
    if (command == "search") {
        // Read once, outside the clock, so the times below are of searching alone.
        const auto library = qm::readLibrary(dir);
        std::printf("search %s: %zu entries, %zu bytes of fold\n", dir.c_str(), library->entries.size(),
                    library->searchText.size());
        // From a single letter to a whole name, with and without diacritics and capitals; the
        // count printed beside each time shows how many entries it found.
        for (const char* query : { "kun", "ďábelské ódy", "Kniha_19999_kestrin", "nenajdes", "a", "ÚPĚL" }) {
            std::vector<double> times;
            std::size_t found = 0;
            for (int run = 0; run < runs; ++run) {
                const auto start = Clock::now();
                found = qm::findEntries(*library, query).size();
                times.push_back(milliseconds(Clock::now() - start));
            }
            std::printf("  %-22s %6zu found, median %.2f ms\n", query, found, median(times));
        }
        return 0;
    }
    return usage();
}
