// Wrap and pagination of the book path on five shapes of text, per input size. Time per byte should
// stay flat from 100 KB to 10 MB on every shape (the wrap is linear); run with
// --benchmark_repetitions=5 --benchmark_report_aggregates_only=true for medians.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "compile/book.h"
#include "compile/wrap.h"

namespace {

enum Shape { Prose, Short, OneLine, LongWords, Dense };
const char* const kShapeNames[] = { "prose", "short", "oneline", "longwords", "dense" };

/// Windows-1250 text of one shape, as bench/make_text.sh makes it (CR LF line breaks).
std::string text(Shape shape, std::size_t size)
{
    static const char* const words[] = { "kniha", "svitek", "pergamen", "hrad", "kr\xE1l", "ryt\xED\xF8",
                                         "p\xF8\xED" "b\xEC" "h", "se", "na", "pod", "kdy\x9E", "byla",
                                         "\xFAsvit", "\xE8" "arod\xECjnice", "\x8E" "ena" };
    static const char* const dense[] = { "\xEC\x9A\xE8\xF8\x9E\xFD\xE1\xED\xE9", "\xF9\xFA\xEF\x9D\xF2\xF3",
                                         "p\xF8\xED\x9A" "ern\xEC", "\x9El" "u\x9Do" "u\xE8k\xFD", "k\xF9\xF2",
                                         "\xFAp\xECl", "\x8A\x9D\xE1vi\xE8\xF2\xE1k" };
    const char letters[] = "abcdefghijklmnoprstuvz\xE1\xE9\xED\xF3\xFA\xF9\xFD\xE8\xEF\xEC\xF2\xF8\x9A\x9D\x9E";
    std::mt19937 rng(7);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::string out;
    out.reserve(size + 4096);
    auto paragraph = [&](int lo, int hi) {
        const std::size_t start = out.size(), target = start + static_cast<std::size_t>(pick(lo, hi));
        out += words[pick(0, std::size(words) - 1)];
        while (out.size() < target) {
            out += shape == Dense && pick(0, 9) < 3 ? '\t' : ' ';
            if (shape == LongWords && pick(0, 99) < 7) {
                for (int k = pick(50, 300); k > 0; --k)
                    out += letters[pick(0, sizeof letters - 2)];
            } else if (shape == Dense) {
                out += dense[pick(0, std::size(dense) - 1)];
            } else {
                out += words[pick(0, std::size(words) - 1)];
            }
        }
        out += '.';
    };
    int group = 0;
    while (out.size() < size) {
        if (shape == OneLine) {
            paragraph(2000, 4000);
            out += ' ';
            continue;
        }
        if (shape == Short) {
            paragraph(10, 60);
            if (++group >= pick(2, 6)) {
                out += "\r\n";
                group = 0;
            }
        } else {
            paragraph(200, 800);
        }
        out += "\r\n";
    }
    out.resize(size);
    return out;
}

void WrapAndPaginate(benchmark::State& state)
{
    const std::string source = text(static_cast<Shape>(state.range(0)), static_cast<std::size_t>(state.range(1)));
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
    const std::string source = text(static_cast<Shape>(state.range(0)), 1 << 20);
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
    std::string wrapped = text(static_cast<Shape>(state.range(0)), 1 << 20);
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

} // namespace

BENCHMARK_MAIN();
