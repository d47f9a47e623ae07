#include <exception>
#include <functional>
#include <new>

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QScreen>

#include <cstdio>
#include <cstring>

#include "platform/dialogs.h"
#include "platform/runtime_folder.h"
#include "platform/window_font.h"
#include "store/records_folder.h"
#include "ui/form1.h"
#include "ui/window_language.h"

namespace {

/// The message for an exception that got as far as the event loop or main.
QString exceptionMessage(std::exception_ptr error)
{
    const QString unchanged = QCoreApplication::translate("Main", "Akce nebyla dokončena; soubory zůstaly beze změny.");
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return QCoreApplication::translate("Main", "Nedostatek paměti. ") + unchanged;
    } catch (const std::exception& e) {
        return unchanged + QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return unchanged;
    }
}

/// An exception must not cross Qt's event loop: each event that throws is reported and dropped, and
/// the window goes on (every file is replaced atomically, so none was left half-written).
class Application : public QApplication {
public:
    using QApplication::QApplication;
    std::function<void(const QString&)> report;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            const QString text = exceptionMessage(std::current_exception());
            try {
                if (report)
                    report(text);
            } catch (...) {
            }
            return false;
        }
    }
};

} // namespace

int main(int argc, char* argv[])
{
    // Answered before QApplication exists, so that it needs no display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("quillmark " QUILLMARK_VERSION);
        return 0;
    }
    qm::ensureRuntimeFolder();
    Application app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quillmark"));
    QApplication::setApplicationName(QStringLiteral("Quillmark")); // where QSettings keeps the target
    // Before any text is made: every caption is translated once, as the window builds it.
    qm::applyLanguage(qm::chosenLanguage());
    try {
        QApplication::setFont(qm::windowFont()); // the message boxes too
        qm::QtDialogs dialogs;
        // Records are written in the user's folder; those an admin brought along are taken from the
        // start folder or from beside the program the first time.
        const QString startFolder = QDir::currentPath();
        const QString recordsFolder = qm::userRecordsFolder();
        const qm::Result copied
            = qm::prepareRecordsFolder(recordsFolder, { startFolder, QCoreApplication::applicationDirPath() });
        if (!copied)
            dialogs.message(QString::fromStdString(copied.message));
        qm::TForm1 window(startFolder, recordsFolder, &dialogs);
        dialogs.setParent(&window);
        app.report = [&dialogs](const QString& text) { dialogs.message(text); };
        if (const QScreen* screen = window.screen()) {
            QRect frame = window.frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            window.move(frame.topLeft());
        }
        window.show();
        const int status = app.exec();
        app.report = nullptr;
        return status;
    } catch (...) {
        QMessageBox::critical(nullptr, QStringLiteral("Quillmark"), exceptionMessage(std::current_exception()));
        return 1;
    }
}
