// Opens a generated shard library in the real window, offscreen: 1,000 script files, 100 MB, 20,000
// books, the same shape as the command line's library benchmark. Prints the median time from the open
// until the table is filled and painted, and the median time of one search keystroke (the table
// narrowed and painted again). A measurement, not a test.
//
//   build/bench/library_window_bench [FOLDER]   (without FOLDER: generated into a temporary folder)
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "compile/book.h"
#include "compile/wrap.h"
#include "platform/dialogs.h"
#include "store/book_settings.h"
#include "text_shapes.h"
#include "ui/form1.h"
#include "ui/library_page.h"
#include "ui/library_table.h"

namespace {

// Answers at once with a refusal or no value, so that no modal box can stop a run nobody watches;
// messages go to standard error, apart from the results.
class SilentDialogs : public qm::Dialogs {
public:
    void message(const QString& text) override { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }
    bool question(const QString&) override { return false; }
    std::optional<QString> inputQuery(const QString&, const QString&, const QString&, int) override
    {
        return std::nullopt;
    }
    qm::Choice questionWithCancel(const QString&, const QString&, const QString&) override
    {
        return qm::Choice::Cancel;
    }
    std::optional<int> chooseItem(const QString&, const QString&, const QStringList&) override { return std::nullopt; }
    std::optional<QString> chooseFolder(const QString&, const QString&) override { return std::nullopt; }
};

// Works from nanoseconds because QElapsedTimer::elapsed() gives whole milliseconds, too coarse for
// one keystroke.
double ms(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// 1,000 files in 10 folders, 20 books of about 5 KB each: the books as the program writes them.
void generate(const std::filesystem::path& root)
{
    // The product, 20,000 books, is what main checks the table's rows against; change them
    // together.
    constexpr int kFiles = 1000, kBooksPerFile = 20;
    std::vector<std::string> wrapped;
    for (int shape = bench::Prose; shape <= bench::Short; ++shape) {
        const std::string text = bench::text(static_cast<bench::Shape>(shape), 64 * 1024);
        // Cuts equal pieces and drops the shorter tail: 65,536 bytes give 16, the last from
        // 58,500. They are wrapped once here and shared by all books, which keeps the generating
        // short.
        for (std::size_t at = 0; at + 3900 < text.size(); at += 3900)
            wrapped.push_back(qm::wrapText(text.substr(at, 3900), 110, qm::TextWidthMeasurer()));
    }
    // Runs on across the files, so no two books share a name: book 4 of file 3 is 3 * 20 + 4 = 64,
    // Kniha_00064.
    int number = 0;
    for (int file = 0; file < kFiles; ++file) {
        const std::filesystem::path folder = root / ("scripts" + std::to_string(file % 10));
        std::filesystem::create_directories(folder);
        std::ofstream out(folder / ("books_" + std::to_string(file) + ".scp"), std::ios::binary);
        for (int book = 0; book < kBooksPerFile; ++book, ++number) {
            char name[32];
            std::snprintf(name, sizeof name, "Kniha_%05d", number);
            qm::ItemFields item;
            item.itemdefLine = qm::itemdefLineFor(name);
            // The title's escapes are Windows-1250 bytes, and the stream is binary, so they and
            // the CR LF ends reach the disk unchanged. Author numbers repeat every 97 books:
            // "Autor 42" stands on 206 of the 20,000.
            out << qm::strankovani(wrapped[static_cast<std::size_t>(number) % wrapped.size()],
                                   qm::PageSettings { 8, name, "Kniha \xE8\xEDslo " + std::to_string(number),
                                                      "Autor " + std::to_string(number % 97) },
                                   qm::zahlavi(item), nullptr, qm::LineEnds::CrLf)
                << "\r\n";
        }
        out << "[eof]\r\n";
    }
}

} // namespace

int main(int argc, char* argv[])
{
    // Must precede QApplication, which picks its platform when constructed. A value already set
    // wins, so the bench can also run on a visible screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir scratch;
    // Keeps the user's own settings out of the run: on Unix, native settings now live in the
    // temporary folder, deleted at the end.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, scratch.path());
    QString library = argc > 1 ? QString::fromLocal8Bit(argv[1]) : scratch.filePath(QStringLiteral("shard"));
    if (argc <= 1) {
        QElapsedTimer timer;
        timer.start();
        generate(library.toStdString());
        std::printf("generated the library in %.1f s\n", ms(timer) / 1000);
    }
    std::uintmax_t bytes = 0;
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(library.toStdString())) {
        if (entry.is_regular_file()) {
            bytes += entry.file_size();
            ++files;
        }
    }
    {
        // Saved before the form is built on the same folder, from default fields, so that runs
        // start alike.
        qm::BookSettings settings;
        qm::nacteni(settings, qm::SettingsFields {});
        settings.save(scratch.path());
    }
    // Declared before the form, which gets a pointer to it, and so destroyed after it.
    SilentDialogs dialogs;
    qm::TForm1 form(scratch.path(), &dialogs);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    form.ctl<QAbstractButton>("libraryButton")->click();
    auto* table = form.ctl<QTableView>("libraryTable");

    // Opening: from the call until the table holds every row and has painted them.
    std::vector<double> opens, openCpu;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        // Processor time of the whole process: with several threads at work it can exceed the wall
        // time.
        const std::clock_t cpu = std::clock();
        form.library().openLibrary(library);
        // The reading goes on after openLibrary returns. Handling events lets its result arrive,
        // and waiting for them sleeps instead of spinning, which would inflate the processor time.
        while (form.library().reading())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // repaint() paints before it returns; update() would only queue the painting, and the
        // clock would miss it.
        table->viewport()->repaint();
        opens.push_back(ms(timer));
        openCpu.push_back(static_cast<double>(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC);
    }
    const int rows = table->model()->rowCount();

    // The parts: the model's reading alone, on this thread, and the table taking its result.
    std::vector<double> reads, readCpu, fills;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        const std::clock_t cpu = std::clock();
        std::optional<qm::Library> read = qm::readLibrary(library.toStdString());
        reads.push_back(ms(timer));
        readCpu.push_back(static_cast<double>(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC);
        qm::LibraryTableModel model;
        // Restarted after the model is built, so only the handover counts. The library is moved
        // into it, as a copy would add its own cost to the time.
        timer.restart();
        model.setLibrary(std::make_shared<const qm::Library>(std::move(*read)));
        fills.push_back(ms(timer));
    }

    // Searching: each keystroke narrows the table, which paints again.
    auto* search = form.ctl<QLineEdit>("librarySearch");
    std::vector<double> keys;
    std::vector<int> found;
    // The four words have 11, 8, 3 and 4 characters; typed twice each, they give 52 timed
    // keystrokes.
    for (const char* query : { "kniha_01234", "autor 42", "zzz", "kr\xC3\xA1l" }) {
        const QString text = QString::fromUtf8(query);
        for (int round = 0; round < 2; ++round) {
            for (qsizetype i = 0; i < text.size(); ++i) {
                QElapsedTimer timer;
                timer.start();
                search->setText(text.left(i + 1)); // what a keystroke does to the box
                table->viewport()->repaint();
                keys.push_back(ms(timer));
            }
            // Taken once the whole word is in the box and before it is cleared, so the report
            // lists eight counts, two per word. The clearing itself is not timed.
            found.push_back(table->model()->rowCount());
            search->clear();
        }
    }
    std::printf("library: %zu files, %.1f MB, %d rows in the table\n", files, static_cast<double>(bytes) / 1e6, rows);
    std::printf("open, table filled and painted: median %.0f ms of 5 (", median(opens));
    for (double value : opens)
        std::printf(" %.0f", value);
    std::printf(" ), CPU time of all threads: median %.0f ms\n", median(openCpu));
    std::printf(
        "  of which readLibrary alone: median %.0f ms of 3 (CPU %.0f ms); the table model taking it: median %.0f ms\n",
        median(reads), median(readCpu), median(fills));
    std::printf("search keystroke: median %.1f ms of %zu, slowest %.1f ms (rows found:", median(keys), keys.size(),
                *std::max_element(keys.begin(), keys.end()));
    for (int value : found)
        std::printf(" %d", value);
    std::printf(")\n");
    // Succeeds only with the generated library's row count; a FOLDER of another size still gets
    // its times printed but ends with 1.
    return rows == 20000 ? 0 : 1;
}
