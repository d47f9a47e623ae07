// The command line's work per megabyte, without the program's start: `book --width 110 --lines 8`
// run in-process on files of 100 KB, 1 MB and 10 MB of each shape (text_shapes.h), Windows-1250 and
// UTF-8, each size over the same 10 MB of text; standard output and error to /dev/null. Reading,
// decoding, wrapping, pagination, the check and the writing are all in it. Prints the median time per megabyte of each
// size and its spread over the sizes (goal: within 20 %). A measurement, not a test. Usage: cli_bench [runs]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <QDir>
#include <QTemporaryDir>

#include "cli/cli.h"
#include "text/encoding.h"
#include "text_shapes.h"

namespace {

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// Milliseconds of one in-process book run on `path`.
double runMs(const std::string& path, const char* encoding)
{
    static std::FILE* const sink = std::fopen("/dev/null", "w");
    const std::vector<std::string> args
        = { "book", "--width", "110", "--lines", "8", "--input-encoding", encoding, path };
    const auto start = std::chrono::steady_clock::now();
    qm::runCli(args, stdin, sink, sink);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char* argv[])
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    QTemporaryDir folder;
    const std::size_t sizes[] = { 100 * 1024, 1024 * 1024, 10 * 1024 * 1024 };
    {
        // What the first run sets up once (tables, the locale) belongs to the program's start.
        const std::string warm = QDir(folder.path()).filePath(QStringLiteral("warm.txt")).toStdString();
        std::FILE* file = std::fopen(warm.c_str(), "wb");
        const std::string bytes = bench::text(bench::Prose, 4096);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        runMs(warm, "utf-8");
        runMs(warm, "windows-1250");
    }
    std::printf("Median of %d in-process rounds (sizes in turn; the 10 MB text whole, in 1 MB and in 100 KB files),\n"
                "ms per MB (goal: spread within 20 %%)\n",
                runs);
    for (const char* encoding : { "windows-1250", "utf-8" }) {
        for (int s = bench::Prose; s <= bench::Dense; ++s) {
            const auto shape = static_cast<bench::Shape>(s);
            std::printf("%-10s %-12s", bench::kShapeNames[s], encoding);
            // Every size goes through the same 10 MB: the largest text whole, the smaller ones cut
            // from it one after another, each a file of its own. (The same small text again and
            // again would be a case no one has: its bytes stay in the cache, and the processor learns
            // its branches.) The sizes take turns, so that the machine's changing pace falls on all
            // of them alike.
            const std::string whole = bench::text(shape, sizes[std::size(sizes) - 1]);
            std::vector<std::vector<std::string>> paths(std::size(sizes));
            std::vector<double> megabytes;
            for (std::size_t k = 0; k < std::size(sizes); ++k) {
                double total = 0;
                for (std::size_t at = 0; at < whole.size(); at += sizes[k]) {
                    std::string bytes = whole.substr(at, sizes[k]);
                    if (std::string(encoding) == "utf-8")
                        bytes = qm::cp1250ToUtf8(bytes);
                    paths[k].push_back(QDir(folder.path())
                                           .filePath(QStringLiteral("%1-%2.txt").arg(k).arg(paths[k].size()))
                                           .toStdString());
                    std::FILE* file = std::fopen(paths[k].back().c_str(), "wb");
                    std::fwrite(bytes.data(), 1, bytes.size(), file);
                    std::fclose(file);
                    total += static_cast<double>(bytes.size()) / (1024 * 1024);
                }
                megabytes.push_back(total / static_cast<double>(paths[k].size())); // of one file
            }
            std::vector<std::vector<double>> times(paths.size());
            for (int r = 0; r < runs; ++r) {
                for (std::size_t k = 0; k < paths.size(); ++k) {
                    double total = 0;
                    for (const std::string& path : paths[k])
                        total += runMs(path, encoding);
                    times[k].push_back(total / static_cast<double>(paths[k].size()) / megabytes[k]);
                }
            }
            double lo = 1e300, hi = 0;
            for (std::size_t k = 0; k < paths.size(); ++k) {
                const double perMb = medianOf(times[k]);
                lo = std::min(lo, perMb);
                hi = std::max(hi, perMb);
                std::printf("  %6.0f KB %6.2f ms/MB", megabytes[k] * 1024, perMb);
            }
            std::printf("   spread %3.0f %%\n", (hi / lo - 1) * 100);
        }
    }
    return 0;
}
