#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QRawFont>
#include <QSize>
#include <QString>
#include <QStringList>

#include "compile/target.h"
#include "server/book_pages.h"
#include "text/client_font.h"

class QPainter;

// Draws the book preview (an open book, two facing pages) and the scroll preview (one sheet) in the
// parchment and ink of the program's artwork. Used by the window and by `quillmark-cli preview --png`.

namespace qm {

/// The letters a player sees for a script's bytes. Books and scrolls of today's server are
/// Windows-1250; other targets pass their own (UTF-8 titles, Windows-1252 scroll letters).
using TextDecoder = std::function<QString(std::string_view)>;

/// Windows-1250 bytes as letters.
QString decodeWindows1250(std::string_view bytes);

/// The letters the client shows for bytes in `encoding` (a malformed UTF-8 byte as U+FFFD).
TextDecoder textDecoder(TextEncoding encoding);

struct PreviewLook {
    TextDecoder decode = decodeWindows1250;
    /// The line width the wrap used, drawn as a guide; 0 draws none.
    int lineWidth = 0;
    /// Set when the pages are today's client's (clientPagesOf): letters go where this font's advances
    /// put them, drawn in its own glyphs when it has them (a player's font files), else in the window
    /// font.
    std::shared_ptr<const ClientFont> clientFont;
};

/// The size the window gives a spread, and the picture `--png` writes.
inline constexpr QSize kSpreadSize { 337, 392 };

/// Paints spreads and sheets. Keeps the drawn parchment of the last size, so that turning a page
/// only draws the text.
class PreviewPainter {
public:
    explicit PreviewPainter(PreviewLook look = {});

    const PreviewLook& look() const { return m_look; }
    void setLook(PreviewLook look) { m_look = std::move(look); }

    /// Spread `spread` of `book` (see BookPages::pagesOfSpread) over the whole of `area`.
    void paintSpread(QPainter& painter, const QRect& area, const BookPages& book, std::size_t spread);

    /// The sheet of a scroll in `area`, its text moved up by `scrolled` pixels.
    void paintSheet(QPainter& painter, const QRect& area, const ScrollSheet& sheet, int scrolled);
    /// How many pixels of text the sheet holds beyond what `height` shows.
    static int sheetOverflow(const ScrollSheet& sheet, int height);

    /// The notes under a spread, as drawn: what the player gets differently from the script.
    QStringList spreadNotes(const BookPages& book, std::size_t spread) const;

private:
    struct PageBox;
    const QPixmap& spreadGround(QSize size);
    void paintPage(QPainter& painter, const PageBox& box, const PreviewPage* page, std::size_t number);
    void paintTitlePage(QPainter& painter, const PageBox& box, const BookPages& book);
    void paintLine(QPainter& painter, QPointF origin, const PreviewLine& line, const QColor& ink, int clipRight);
    void drawLetters(QPainter& painter, QPointF origin, const std::string& bytes, const QString& letters);
    void drawClientLetters(QPainter& painter, QPointF origin, const QString& letters);
    quint32 glyphIndex(char16_t letter);

    PreviewLook m_look;
    QFont m_textFont;
    QRawFont m_rawFont;
    QHash<char16_t, quint32> m_glyphs;
    QPixmap m_ground;
    QSize m_groundSize;
};

/// A spread drawn into a picture of kSpreadSize (the `--png` output).
QImage spreadImage(const BookPages& book, std::size_t spread, const PreviewLook& look = {});

/// A scroll's sheet drawn whole into a picture `width` wide.
QImage sheetImage(const ScrollSheet& sheet, int width, const PreviewLook& look = {});

} // namespace qm
