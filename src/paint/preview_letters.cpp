#include "preview_painter.h"

#include <QGlyphRun>
#include <QPainter>

#include "compile/script_texts.h"
#include "text/encoding.h"
#include "text/text_width.h"

// The letters of a line: the bytes as the player's letters, each put where the client puts it (the
// wrap's width table, or a client font's advances and glyphs).

namespace qm {

QString decodeWindows1250(std::string_view bytes)
{
    const std::string text = cp1250ToUtf8(bytes);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

TextDecoder textDecoder(TextEncoding encoding)
{
    if (encoding == TextEncoding::Windows1250)
        return decodeWindows1250;
    return [encoding](std::string_view bytes) {
        const std::string text = shownText(bytes, encoding);
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    };
}

quint32 PreviewPainter::glyphIndex(char16_t letter)
{
    auto found = m_glyphs.find(letter);
    if (found == m_glyphs.end()) {
        const QList<quint32> index = m_rawFont.glyphIndexesForString(QString(QChar(letter)));
        found = m_glyphs.insert(letter, index.isEmpty() ? 0 : index.first());
    }
    return *found;
}

void PreviewPainter::drawClientLetters(QPainter& painter, QPointF origin, const QString& letters)
{
    const ClientFont& font = *m_look.clientFont;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    int x = 0;
    // The client's glyphs hang from the line's top, their y offset below it; its lines are 14 px apart,
    // centred on the baseline here as the window font's are.
    const QPointF top = origin - QPointF(0, 11);
    for (const QChar letter : letters) {
        const char16_t unit = letter.unicode();
        if (const std::optional<ClientGlyph> glyph = font.glyph(unit)) {
            for (int y = 0; y < glyph->height; ++y)
                for (int column = 0; column < glyph->width; ++column)
                    if (glyph->pixel(column, y))
                        painter.fillRect(
                            QRectF(top + QPointF(x + glyph->offsetX + column, glyph->offsetY + y), QSizeF(1, 1)),
                            painter.pen().color());
        } else if (unit != u' ' && font.glyphAdvance(unit) != ClientFont::kNoGlyph && m_rawFont.isValid()) {
            // Centred in the room the client gives it: the window font's letters are narrower or wider.
            const quint32 index = glyphIndex(unit);
            const QList<QPointF> own = m_rawFont.advancesForGlyphIndexes(QList<quint32> { index });
            const qreal shift = own.isEmpty() ? 0 : (font.advance(unit) - own.first().x()) / 2;
            glyphs.push_back(index);
            positions.push_back(QPointF(x + shift, 0));
        }
        x += font.advance(unit);
    }
    if (glyphs.isEmpty())
        return;
    QGlyphRun run;
    run.setRawFont(m_rawFont);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.drawGlyphRun(origin, run);
}

void PreviewPainter::drawLetters(QPainter& painter, QPointF origin, const std::string& bytes, const QString& letters)
{
    if (m_look.clientFont) {
        drawClientLetters(painter, origin, letters);
        return;
    }
    // One letter a byte: each goes where the wrap's width table puts it.
    if (letters.size() != static_cast<qsizetype>(bytes.size()) || !m_rawFont.isValid()) {
        painter.drawText(origin, letters);
        return;
    }
    const GlyphWidths& widths = msSansSerifWidths();
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(letters.size());
    positions.reserve(letters.size());
    int x = 0;
    for (qsizetype i = 0; i < letters.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
        if (byte == '\t') {
            x = (x / widths.tabStep + 1) * widths.tabStep;
            continue;
        }
        const char16_t letter = letters[i].unicode();
        if (letter >= 0x20) { // the client drops control characters
            glyphs.push_back(glyphIndex(letter));
            positions.push_back(QPointF(x, 0));
        }
        x += widths.advance[byte];
    }
    QGlyphRun run;
    run.setRawFont(m_rawFont);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.drawGlyphRun(origin, run);
}

} // namespace qm
