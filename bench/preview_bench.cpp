// The book preview on 1,000-page books: opening a book (reading the script as the server does and
// drawing the first spread) and turning a page (drawing the next spread). The widget draws into a
// picture of its own size, offscreen, as it would on screen. Shapes: 5 lines a page; 8 lines a page
// (the blank ninth line marked on every page); a "[" line cutting every tenth page; every other line
// wider than the line width.
#include <string>

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include "compile/book.h"
#include "server/book_pages.h"
#include "ui/book_preview.h"

namespace {

enum Shape { kFiveLines, kEightLines, kCutPages, kWideLines };

struct Book {
    std::string script;
    qm::PreviewOptions options;
};

Book makeBook(Shape shape)
{
    constexpr int kPages = 1000;
    const int linesPerPage = shape == kEightLines ? 8 : 5;
    static const char* const kLines[]
        = { "Na kraji lesa st\xE1la star\xE1 v\xEC\x9E", "a v n\xED \x9Eil p\xEDsa\xF8 Orvin.",
            "Ka\x9E"
            "d\xE9ho r\xE1na rozepsal",
            "novou str\xE1nku a ve\xE8"
            "er",
            "ji p\xF8"
            "e\xE8"
            "etl nahlas." };
    std::string wrapped;
    for (int page = 0; page < kPages; ++page) {
        for (int line = 0; line < linesPerPage; ++line) {
            if (!wrapped.empty())
                wrapped += '\r';
            if (shape == kCutPages && page % 10 == 9 && line == 2)
                wrapped += "[poznamka] co hrac neuvidi";
            else
                wrapped += kLines[(page + line) % 5];
        }
    }
    Book book;
    book.script = qm::strankovani(wrapped, qm::PageSettings { linesPerPage, "b_bench", "Kronika", "Orvin" },
                                  qm::zahlavi(qm::ItemFields()), nullptr, qm::LineEnds::CrLf);
    book.options.lineWidth = shape == kWideLines ? 100 : 110;
    return book;
}

const Book& bookOf(Shape shape)
{
    static const Book books[]
        = { makeBook(kFiveLines), makeBook(kEightLines), makeBook(kCutPages), makeBook(kWideLines) };
    return books[shape];
}

void BM_OpenBook(benchmark::State& state)
{
    const Book& book = bookOf(static_cast<Shape>(state.range(0)));
    qm::BookPreview preview;
    preview.resize(337, 417);
    preview.show();
    QImage picture(preview.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        preview.setScript(book.script, "b_bench", book.options);
        preview.render(&picture);
    }
    if (!preview.book() || preview.book()->pageCount() != 1000)
        state.SkipWithError("the book did not open");
    state.counters["bytes"] = static_cast<double>(book.script.size());
}

// A fresh preview every time: the parchment and the cover are drawn too, as on the first opening.
void BM_OpenBookFirstTime(benchmark::State& state)
{
    const Book& book = bookOf(static_cast<Shape>(state.range(0)));
    for (auto _ : state) {
        qm::BookPreview preview;
        preview.resize(337, 417);
        preview.show();
        QImage picture(preview.size(), QImage::Format_ARGB32_Premultiplied);
        preview.setScript(book.script, "b_bench", book.options);
        preview.render(&picture);
    }
}

void BM_TurnPage(benchmark::State& state)
{
    const Book& book = bookOf(static_cast<Shape>(state.range(0)));
    qm::BookPreview preview;
    preview.resize(337, 417);
    preview.show();
    preview.setScript(book.script, "b_bench", book.options);
    QImage picture(preview.size(), QImage::Format_ARGB32_Premultiplied);
    preview.render(&picture);
    for (auto _ : state) {
        if (preview.spread() + 1 >= preview.book()->spreadCount())
            preview.showSpread(1);
        else
            preview.turnForward();
        preview.render(&picture);
    }
}

BENCHMARK(BM_OpenBook)->DenseRange(kFiveLines, kWideLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenBookFirstTime)->DenseRange(kFiveLines, kWideLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnPage)->DenseRange(kFiveLines, kWideLines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
