#include <QApplication>
#include <QDir>
#include <QScreen>

#include <cstdio>
#include <cstring>

#include "platform/dialogs.h"
#include "platform/window_font.h"
#include "ui/form1.h"

int main(int argc, char* argv[])
{
    // Answered before QApplication exists, so that it needs no display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("quillmark " QUILLMARK_VERSION);
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quillmark"));
    QApplication::setApplicationName(QStringLiteral("Quillmark")); // where QSettings keeps the target
    QApplication::setFont(qm::windowFont()); // the message boxes too
    qm::QtDialogs dialogs;
    qm::TForm1 window(QDir::currentPath(), &dialogs);
    dialogs.setParent(&window);
    if (const QScreen* screen = window.screen()) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
    window.show();
    return app.exec();
}
