// Wrap and pagination of the book path on five shapes of text, per input size. Time per byte should
// stay flat from 100 KB to 10 MB on every shape (the wrap is linear); run with
// --benchmark_repetitions=5 --benchmark_report_aggregates_only=true for medians.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "compile/book.h"
#include "compile/wrap.h"
#include "server/scroll_packet.h"
#include "server/server_check.h"
#include "text_shapes.h"

namespace {

using bench::kShapeNames;
using bench::text;
using enum bench::Shape;

void WrapAndPaginate(benchmark::State& state)
{
    const auto shape = static_cast<bench::Shape>(state.range(0));
    const std::string source = text(shape, static_cast<std::size_t>(state.range(1)));
    const qm::TextWidthMeasurer measurer;
    const std::string item = qm::zahlavi({});
    const qm::PageSettings settings { 8, "Kniha_001_kestrin", "Bezejmeny", "Bezejmeny" };
    std::string text;
    for (auto _ : state) {
        text.assign(source); // into the same buffer each time, as a run reads into one
        const std::uint64_t crs = qm::wrapTextInPlace(text, 110, measurer);
        std::size_t written = 0;
        qm::strankovani(
            text, settings, item, nullptr, qm::LineEnds::CrLf, [&](std::string_view piece) { written += piece.size(); },
            crs);
        benchmark::DoNotOptimize(written);
    }
    state.SetLabel(kShapeNames[state.range(0)]);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(1));
}
BENCHMARK(WrapAndPaginate)
    ->ArgsProduct({ { Prose, Short, OneLine, LongWords, Dense }, { 100 << 10, 1 << 20, 10 << 20 } })
    ->Unit(benchmark::kMillisecond);

void WrapOnly(benchmark::State& state)
{
    const std::string source = text(static_cast<bench::Shape>(state.range(0)), 1 << 20);
    const qm::TextWidthMeasurer measurer;
    std::string text;
    for (auto _ : state) {
        text.assign(source);
        benchmark::DoNotOptimize(qm::wrapTextInPlace(text, 110, measurer));
    }
    state.SetLabel(kShapeNames[state.range(0)]);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (1 << 20));
}
BENCHMARK(WrapOnly)->DenseRange(Prose, Dense)->Unit(benchmark::kMillisecond);

void PaginateOnly(benchmark::State& state)
{
    std::string wrapped = text(static_cast<bench::Shape>(state.range(0)), 1 << 20);
    const std::uint64_t crs = qm::wrapTextInPlace(wrapped, 110, qm::TextWidthMeasurer());
    const std::string item = qm::zahlavi({});
    const qm::PageSettings settings { 8, "Kniha_001_kestrin", "Bezejmeny", "Bezejmeny" };
    for (auto _ : state) {
        std::size_t written = 0;
        qm::strankovani(
            wrapped, settings, item, nullptr, qm::LineEnds::CrLf,
            [&](std::string_view piece) { written += piece.size(); }, crs);
        benchmark::DoNotOptimize(written);
    }
    state.SetLabel(kShapeNames[state.range(0)]);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (1 << 20));
}
BENCHMARK(PaginateOnly)->DenseRange(Prose, Dense)->Unit(benchmark::kMillisecond);

// The server check of a paginated book as the command line runs it: fed in the pieces pagination
// hands out, findings capped at ten a rule.
void CheckPaginated(benchmark::State& state)
{
    std::string wrapped = text(static_cast<bench::Shape>(state.range(0)), 1 << 20);
    const std::uint64_t crs = qm::wrapTextInPlace(wrapped, 110, qm::TextWidthMeasurer());
    const qm::PageSettings settings { 8, "Kniha_001_kestrin", "Bezejmeny", "Bezejmeny" };
    std::vector<std::string> pieces;
    qm::strankovani(
        wrapped, settings, qm::zahlavi({}), nullptr, qm::LineEnds::CrLf,
        [&](std::string_view piece) { pieces.emplace_back(piece); }, crs);
    qm::CheckOptions options;
    options.findingsPerRule = 10;
    for (auto _ : state) {
        qm::ServerChecker checker(options);
        for (const std::string& piece : pieces)
            checker.feed(piece);
        benchmark::DoNotOptimize(checker.finish());
    }
    state.SetLabel(kShapeNames[state.range(0)]);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (1 << 20));
}
BENCHMARK(CheckPaginated)->DenseRange(Prose, Dense)->Unit(benchmark::kMillisecond);

// Compressed size of the scroll packet, per byte of text: lines of 1, 60 and 4,000 bytes cut from
// 1 MB of prose (the cost should be one table lookup per byte, whatever the line length).
void ScrollPacketSize(benchmark::State& state)
{
    const std::string source = text(Prose, 1 << 20);
    const std::size_t width = static_cast<std::size_t>(state.range(0));
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < source.size(); at += width)
        lines.push_back(std::string_view(source).substr(at, width));
    for (auto _ : state)
        benchmark::DoNotOptimize(qm::compressedScrollPacketSize(lines));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * source.size());
}
BENCHMARK(ScrollPacketSize)->Arg(1)->Arg(60)->Arg(4000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
