// Wrap + pagination of the book path, per input size. Time per byte should stay flat from 100 KB
// to 10 MB (the wrap is linear); run with --benchmark_repetitions=5 for medians.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "compile/book.h"
#include "compile/scroll_packet.h"
#include "compile/wrap.h"

namespace {

std::string prose(std::size_t size)
{
    static const char* const words[] = { "kniha", "svitek", "pergamen", "hrad", "kr\xE1l", "ryt\xED\xF8",
                                         "p\xF8\xED" "b\xEC" "h", "se", "na", "pod", "kdy\x9E", "byla", "\xFAsvit" };
    std::mt19937 rng(7);
    std::string text;
    text.reserve(size + 32);
    while (text.size() < size) {
        const int count = 20 + static_cast<int>(rng() % 100);
        for (int k = 0; k < count; ++k) {
            if (k)
                text += ' ';
            text += words[rng() % std::size(words)];
        }
        text += ".\r\n";
    }
    text.resize(size);
    return text;
}

void WrapAndPaginate(benchmark::State& state)
{
    const std::string source = prose(static_cast<std::size_t>(state.range(0)));
    const qm::TextWidthMeasurer measurer;
    const std::string item = qm::zahlavi({});
    const qm::PageSettings settings { 8, "Kniha_001_kestrin", "Bezejmeny", "Bezejmeny" };
    for (auto _ : state) {
        qm::ProgressCounter progress;
        progress.startRun(source.size());
        std::string text = source;
        qm::wrapTextInPlace(text, 110, measurer, &progress);
        std::string script = qm::strankovani(text, settings, item, &progress, qm::LineEnds::CrLf);
        benchmark::DoNotOptimize(script.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(WrapAndPaginate)->Arg(100 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

void WrapOnly(benchmark::State& state)
{
    const std::string source = prose(static_cast<std::size_t>(state.range(0)));
    const qm::TextWidthMeasurer measurer;
    for (auto _ : state) {
        std::string text = source;
        qm::wrapTextInPlace(text, 110, measurer);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(WrapOnly)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// Compressed size of the scroll packet, per byte of text: lines of 1, 60 and 4,000 bytes cut from
// 1 MB of prose (the cost should be one table lookup per byte, whatever the line length).
void ScrollPacketSize(benchmark::State& state)
{
    const std::string source = prose(1 << 20);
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
