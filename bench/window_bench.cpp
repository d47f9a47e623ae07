// Drives the real window offscreen: 1 MB of each shape of text (text_shapes.h) in the book text, one
// click on "formátuj", the time until the script stands on the "Script" page and how often the gauge
// moved; then the cost of typing into the loaded text. Prints the figures; it is a measurement, not a
// test.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "platform/dialogs.h"
#include "server/server_check.h"
#include "store/book_settings.h"
#include "text_shapes.h"
#include "ui/book_creator.h"
#include "ui/form1.h"
#include "ui/memo.h"

namespace {

class SilentDialogs : public qm::Dialogs {
public:
    void message(const QString& text) override { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }
    bool question(const QString&) override { return true; }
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

double ms(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    {
        qm::BookSettings settings;
        qm::nacteni(settings, qm::SettingsFields {});
        settings.save(folder.path());
    }
    SilentDialogs dialogs;
    qm::TForm1 form(folder.path(), &dialogs);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;

    form.ctl<QPushButton>("Button28")->click();
    auto* memo1 = form.ctl<qm::Memo>("Memo1");
    auto* memo2 = form.ctl<qm::Memo>("Memo2");
    memo1->setText("abc");
    form.ctl<QPushButton>("Button7")->click();
    form.ctl<QPushButton>("Button9")->click();

    // "formátuj" on 1 MB of each shape of text.
    bool allShown = true;
    std::string text;
    for (int shape = bench::Prose; shape <= bench::Dense; ++shape) {
        text = bench::text(static_cast<bench::Shape>(shape), 1 << 20);
        form.ctl<QTabWidget>("book")->setCurrentIndex(0);
        memo1->setText(text);
        QApplication::processEvents();

        int gaugeMoves = 0;
        const QMetaObject::Connection counting
            = QObject::connect(form.ctl<QProgressBar>("puruh"), &QProgressBar::valueChanged, [&] { ++gaugeMoves; });
        QElapsedTimer timer;
        timer.start();
        QTest::mouseClick(form.ctl<QPushButton>("Button3"), Qt::LeftButton);
        const double formatMs = ms(timer);
        timer.restart();
        QApplication::processEvents(); // the first paint of the script page
        const double paintMs = ms(timer);
        QObject::disconnect(counting);
        const bool onScriptPage = form.ctl<QTabWidget>("book")->currentIndex() == 1;
        allShown = allShown && onScriptPage;
        std::printf("%-10s click \"formatuj\" -> script %7.1f ms, first paint %6.1f ms, gauge steps %3d, "
                    "script %zu bytes%s\n",
                    bench::kShapeNames[shape], formatMs, paintMs, gaugeMoves, memo2->text().size(),
                    onScriptPage ? "" : " (script page NOT shown)");
    }

    QElapsedTimer timer;
    timer.start();
    memo1->setText(text);
    QApplication::processEvents();
    const double loadMs = ms(timer);
    timer.restart();
    const std::string sourceAgain = memo1->text();
    const double readMs = ms(timer);
    timer.restart();
    const std::string scriptAgain = memo2->text();
    memo2->setText(scriptAgain);
    const double scriptViewMs = ms(timer);

    // Typing into the loaded 1 MB text: keys in the middle of the text, each followed by the event loop.
    form.ctl<QTabWidget>("book")->setCurrentIndex(0);
    memo1->setFocus();
    QTextCursor cursor = memo1->textCursor();
    cursor.setPosition(memo1->document()->characterCount() / 2);
    memo1->setTextCursor(cursor);
    QApplication::processEvents();
    const int keys = 200;
    timer.restart();
    for (int i = 0; i < keys; ++i) {
        QTest::keyClick(memo1, static_cast<char>('a' + i % 26));
        QApplication::processEvents();
    }
    const double perKeyMs = ms(timer) / keys;

    std::printf("load 1 MB into the text view %6.1f ms; read it back %.1f ms; read + write the script view %.1f ms\n",
                loadMs, readMs, scriptViewMs);
    std::printf("typing, per key            %8.2f ms\n", perKeyMs);

    // The server check of the script view: on the clean 1 MB book, and on the same text at eight lines
    // a page, where every page draws a warning and the "Kontrola" list holds thousands of rows.
    for (const char* linesPerPage : { "5", "8" }) {
        form.ctl<QLineEdit>("Edit2")->setText(QString::fromLatin1(linesPerPage));
        form.ctl<QPushButton>("Button7")->click();
        form.ctl<QPushButton>("Button9")->click();
        memo1->setText(text);
        form.ctl<QPushButton>("Button3")->click();
        double best = 1e9;
        size_t findings = 0;
        for (int run = 0; run < 5; ++run) {
            timer.restart();
            findings = form.bookCreator().check().checkView().size();
            best = std::min(best, ms(timer));
        }
        const std::string script = memo2->text();
        timer.restart();
        qm::checkScript(script);
        const double bareMs = ms(timer);
        form.ctl<QTabWidget>("book")->setCurrentWidget(form.control(QStringLiteral("bookCheckPage")));
        timer.restart();
        QApplication::processEvents(); // lays the list out and paints it
        const double pageMs = ms(timer);
        std::printf("check, %s lines a page      %8.1f ms best of 5 (%zu findings; checkScript alone %.1f ms; "
                    "first paint of the Kontrola page %.1f ms)\n",
                    linesPerPage, best, findings, bareMs, pageMs);
    }
    return allShown ? 0 : 1;
}
