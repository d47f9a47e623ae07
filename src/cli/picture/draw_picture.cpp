#include "cli/picture/draw_picture.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>

#include "compile/book_pages.h"
#include "paint/preview_painter.h"

namespace qm::cli {

namespace {

/// Drawing text needs a GUI application; an offscreen one needs no display and is kept until the
/// process ends.
bool ensurePainting()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return true;
    if (QCoreApplication::instance())
        return false;
    static int argc = 3;
    static char program[] = "quillmark-cli", option[] = "-platform", platform[] = "offscreen";
    static char* argv[] = { program, option, platform, nullptr };
    new QGuiApplication(argc, argv);
    return true;
}

} // namespace

std::string drawPicture(const PictureRequest& request)
{
    if (!ensurePainting())
        return "obrázek nelze kreslit";
    PreviewLook look;
    look.lineWidth = request.lineWidth;
    look.decode = textDecoder(request.encoding);
    const QImage picture = request.book ? spreadImage(*request.book, request.spread, look)
                                        : sheetImage(*request.sheet, kSpreadSize.width(), look);
    QImageWriter writer(QFile::decodeName(QByteArray::fromStdString(request.path)), "png");
    if (!writer.write(picture))
        return request.path + ": obrázek nelze zapsat (" + writer.errorString().toStdString() + ")";
    return {};
}

} // namespace qm::cli
