#include "cli/picture/draw_picture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImageWriter>

#include "paint/preview_painter.h"
#include "platform/runtime_folder.h"
#include "platform/translation.h"
#include "server/book_pages.h"
#include "store/file_system.h"
#include "text/encoding.h"
#include "text/messages.h"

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
    ensureRuntimeFolder();
    new QGuiApplication(argc, argv);
    return true;
}

} // namespace

std::string drawPicture(const PictureRequest& request)
{
    setMessageLanguage(request.language);
    if (!ensurePainting())
        return message(Msg::CliCannotDraw);
    // The picture's own texts (a missing page, lost lines) in the language of the messages.
    applyLanguage(request.language);
    PreviewLook look;
    look.lineWidth = request.lineWidth;
    look.decode = textDecoder(request.encoding);
    if (request.clientLayout)
        look.clientFont = request.clientFont ? request.clientFont : ClientFont::builtIn();
    const QImage picture = request.book ? spreadImage(*request.book, request.spread, look)
                                        : sheetImage(*request.sheet, kSpreadSize.width(), look);
    // Made in memory and replaced whole like every other file: a link keeps pointing at the picture,
    // a pipe or a device is refused, and a full disk leaves the former picture.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(picture))
        return message(Msg::CliPictureUncreatable,
                       { printableBytes(request.path), writer.errorString().toStdString() });
    const files::Outcome written = files::replaceFile(
        files::pathFromUtf8(request.path), std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
    return written ? std::string() : written.message;
}

} // namespace qm::cli
