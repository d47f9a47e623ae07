/*
 * Draws the open book and the scroll sheet of the preview. paintSpread lays down a cached ground,
 * hands each half of the spread to paintTitlePage or paintPage, and writes the sentences of
 * spreadNotes below the cover. paintSheet draws its ground anew on every call and walks the
 * visible rows. Lines from both end in paintLine, which decodes the bytes with the look's decoder
 * and passes them to drawLetters. The constants below, with bookRect and pageRects, give the
 * ground and the text the same rectangles, so a size changed there moves both together.
 */
#include "preview_painter.h"

#include <algorithm>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include "platform/window_font.h"

namespace qm {

namespace {

// The palette of the artwork (assets/make_assets.sh): leather, parchment, ink, gilt.
const QColor kDeskTop(0x5a, 0x3a, 0x1e);
const QColor kDeskBottom(0x24, 0x15, 0x0a);
const QColor kLeatherDark(0x3c, 0x18, 0x10);
const QColor kLeather(0x5a, 0x24, 0x16);
const QColor kPageEdge(0xc4, 0xaf, 0x84);
const QColor kPaperLight(0xf7, 0xec, 0xd0);
const QColor kPaper(0xe3, 0xcb, 0x98);
const QColor kPaperShade(0x9a, 0x82, 0x60);
const QColor kGutter(0x6a, 0x50, 0x30);
const QColor kRibbon(0x8c, 0x1c, 0x1c);
const QColor kInk(0x3a, 0x24, 0x10);
const QColor kFaded(0x8a, 0x7a, 0x60);
const QColor kGold(0xd8, 0xb4, 0x5a);
// The warning red: missing pages, lines beyond the page, letters past the line width and
// everything at a cut are drawn in it.
const QColor kMark(0xa0, 0x18, 0x18);
// Light, because the notes stand on the dark desk and not on paper.
const QColor kNote(0xf3, 0xe4, 0xbc);
const QColor kWoodDark(0x3a, 0x22, 0x0e);
const QColor kWoodLight(0xb0, 0x7a, 0x40);

// Spread geometry: the cover, its leather rim, the gutter, the text of a page 156 px wide (the
// client's page), eight lines at the client's pitch, and room for notes below the book.
constexpr int kCoverInset = 2;
constexpr int kRim = 5;
constexpr int kGutterWidth = 4;
constexpr int kTextInset = 2;
constexpr int kTopPadding = 10;
constexpr int kPitch = 18;
// The foot of a page, kept for its number. The text box reaches down over this strip, so whoever
// lays out text in it must take the strip off first.
constexpr int kNumberZone = 18;
constexpr int kNotePitch = 14;
// 88 px. In a spread of kSpreadSize the first 20 px below the cover clear the ribbon; with a font
// ascent of 11, five notes fit in the rest.
constexpr int kNotesHeight = 6 * kNotePitch + 4;
constexpr int kSheetPitch = 16;
constexpr int kSheetPadding = 10;
// Height of a roller. With kSheetPadding it sets the sheet's text 24 px in from the top and the
// bottom, in sheetOverflow as in paintSheet.
constexpr int kRoller = 14;

// The cover in coordinates of the spread, with the room for notes left free below. A size of 337 x
// 392 gives a cover of 333 x 300 at (2, 2); a height too small for the notes gives an empty cover,
// not a negative one.
QRect bookRect(QSize size)
{
    return QRect(kCoverInset, kCoverInset, size.width() - 2 * kCoverInset,
                 std::max(0, size.height() - kNotesHeight - 2 * kCoverInset));
}

/// Parchment grain: pale speckles, the same on every run.
void grain(QPainter& painter, const QRect& rect, quint32 seed)
{
    // The fixed seed makes the pattern repeat, and so does the order of the draws: x, y, then
    // shade. One pixel in six gets a draw, so a page of 159 x 290 takes 7685 speckles, some on the
    // same spot.
    QRandomGenerator random(seed);
    for (int i = 0; i < rect.width() * rect.height() / 6; ++i) {
        const int x = rect.left() + static_cast<int>(random.bounded(rect.width()));
        const int y = rect.top() + static_cast<int>(random.bounded(rect.height()));
        const int shade = static_cast<int>(random.bounded(2));
        painter.setPen(shade ? QColor(0x9a, 0x82, 0x60, 26) : QColor(0xff, 0xf8, 0xe8, 40));
        painter.drawPoint(x, y);
    }
}

void desk(QPainter& painter, const QRect& area)
{
    QLinearGradient wood(area.topLeft(), area.bottomLeft());
    wood.setColorAt(0, kDeskTop);
    wood.setColorAt(1, kDeskBottom);
    painter.fillRect(area, wood);
}

/// A text of the preview in the user's language (the window's translation; Czech without one).
QString translated(const char* source)
{
    // The context must be the one named in the QT_TRANSLATE_NOOP marks. Under another one the
    // lookup finds nothing and the Czech source text comes back.
    return QCoreApplication::translate("PreviewPainter", source);
}

/// "1 řádek", "2 řádky", "5 řádků" (řádek = line). Czech has three forms where English has two; each
/// Czech form is translated on its own.
QString linesWord(std::size_t n)
{
    // Zero takes the third form, as 5 and 22 do. Each literal stands in its own mark so that Qt's
    // tools can collect it.
    const QString form = n == 1 ? translated(QT_TRANSLATE_NOOP("PreviewPainter", "%1 řádek"))
        : n >= 2 && n <= 4      ? translated(QT_TRANSLATE_NOOP("PreviewPainter", "%1 řádky"))
                                : translated(QT_TRANSLATE_NOOP("PreviewPainter", "%1 řádků"));
    // The number goes in after the translation, so the lookup sees the same key for every n.
    return form.arg(n);
}

} // namespace

// One page as paintPage and paintTitlePage get it, in coordinates of the spread: paintSpread has
// already moved the painter to the area's corner.
struct PreviewPainter::PageBox {
    QRect page; ///< the paper
    QRect text; ///< where the lines go: 156 px wide, from the first line to the page number
    bool left = true;
};

namespace {
// The two papers inside the leather rim, equally wide. The right one is measured from the right
// edge, so a pixel lost in the halving widens the gutter: 323 px inside the rim give two pages of
// 159 and a gutter of 5.
std::pair<QRect, QRect> pageRects(QSize size)
{
    const QRect pages = bookRect(size).adjusted(kRim, kRim, -kRim, -kRim);
    const int width = (pages.width() - kGutterWidth) / 2;
    const QRect left(pages.left(), pages.top(), width, pages.height());
    const QRect right(pages.right() + 1 - width, pages.top(), width, pages.height());
    return { left, right };
}
} // namespace

// Members are initialised in the order of their declaration, and m_rawFont is made from
// m_textFont, so m_textFont must stay declared before it. The indexes in m_glyphs belong to this
// m_rawFont; a change of font would have to empty them.
PreviewPainter::PreviewPainter(PreviewLook look)
    : m_look(std::move(look))
    , m_textFont(windowFont())
    , m_rawFont(QRawFont::fromFont(m_textFont))
{
}

// Paints desk, cover, papers and ribbon once and keeps them for the next call. The reference is to
// the member, so a call with another size changes what it shows.
const QPixmap& PreviewPainter::spreadGround(QSize size)
{
    // The null test covers the first call, when nothing has been painted yet.
    if (m_groundSize == size && !m_ground.isNull())
        return m_ground;
    m_groundSize = size;
    m_ground = QPixmap(size);
    QPainter painter(&m_ground);
    painter.setRenderHint(QPainter::Antialiasing);
    desk(painter, QRect(QPoint(0, 0), size));

    const QRect cover = bookRect(size);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 110));
    painter.drawRoundedRect(cover.translated(4, 4), 8, 8);
    painter.setBrush(kLeatherDark);
    painter.drawRoundedRect(cover, 8, 8);
    painter.setBrush(kLeather);
    painter.drawRoundedRect(cover.adjusted(2, 2, -2, -2), 6, 6);

    const auto [left, right] = pageRects(size);
    // The edges of the leaves beneath the open pages.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Reaches 3 px below the pages. The papers painted next cover the rest, and only that strip
    // stays visible.
    painter.fillRect(left.united(right).adjusted(0, 0, 0, 3), kPageEdge);
    for (const QRect& page : { left, right }) {
        // The right page mirrors the left: the darker paper lies at the outer edge, the shade at
        // the gutter.
        const bool isLeft = page == left;
        QLinearGradient paper(page.topLeft(), page.topRight());
        paper.setColorAt(isLeft ? 0.0 : 1.0, kPaper);
        paper.setColorAt(isLeft ? 0.35 : 0.65, kPaperLight);
        paper.setColorAt(isLeft ? 0.85 : 0.15, kPaperLight);
        paper.setColorAt(isLeft ? 1.0 : 0.0, kPaperShade);
        painter.fillRect(page, paper);
        grain(painter, page, isLeft ? 31 : 32);
        // The end of a client page: eight lines.
        const int rule = page.top() + kTopPadding + 8 * kPitch + 2;
        painter.setPen(QPen(QColor(0x9a, 0x82, 0x60, 90), 1, Qt::DotLine));
        painter.drawLine(page.left() + kTextInset, rule, page.right() - kTextInset, rule);
        // The guide is drawn only where it still falls on the paper. On a page starting at x = 7 a
        // line width of 150 puts it at 7 + 2 + 150 = 159.
        if (m_look.lineWidth > 0 && m_look.lineWidth < page.width() - kTextInset) {
            const int x = page.left() + kTextInset + m_look.lineWidth;
            painter.setPen(QPen(QColor(0x9a, 0x82, 0x60, 70), 1, Qt::DotLine));
            painter.drawLine(x, page.top() + kTopPadding, x, rule);
        }
    }
    // Takes whatever lies between the pages, including the odd pixel that pageRects leaves over,
    // so no page edge colour shows through.
    painter.fillRect(QRect(left.right() + 1, left.top(), right.left() - left.right() - 1, left.height()), kGutter);
    // The ribbon hangs out of the book below the gutter.
    painter.setRenderHint(QPainter::Antialiasing);
    // The ribbon starts 6 px above the cover's lower edge and ends in a notch 16 px below it,
    // short of the notes, which begin at 20.
    const int x = right.left() + 6, bottom = cover.bottom();
    painter.setPen(Qt::NoPen);
    painter.setBrush(kRibbon);
    painter.drawPolygon(QPolygon({ { x, bottom - 6 },
                                   { x + 8, bottom - 6 },
                                   { x + 8, bottom + 16 },
                                   { x + 4, bottom + 12 },
                                   { x, bottom + 16 } }));
    return m_ground;
}

// Draws one line with its baseline at origin. A line marked tooWide is drawn twice under two
// clips, in ink up to the line width and in red from there to clipRight, so the letter on the
// border changes colour in the middle and no letter has to be measured.
void PreviewPainter::paintLine(QPainter& painter, QPointF origin, const PreviewLine& line, const QColor& ink,
                               int clipRight)
{
    const QString letters = m_look.decode(line.bytes);
    painter.setPen(ink);
    if (!line.tooWide || m_look.lineWidth <= 0) {
        drawLetters(painter, origin, line.bytes, letters);
        return;
    }
    // Past the line width the letters turn red, and the whole line is underlined.
    const int edge = static_cast<int>(origin.x()) + m_look.lineWidth;
    // setClipRect replaces the clip set by the caller instead of narrowing it. The restore below
    // brings the caller's clip back for the underline and the next lines.
    painter.save();
    painter.setClipRect(
        QRect(QPoint(0, static_cast<int>(origin.y()) - kPitch), QPoint(edge, static_cast<int>(origin.y()) + 4)));
    drawLetters(painter, origin, line.bytes, letters);
    painter.setClipRect(QRect(QPoint(edge, static_cast<int>(origin.y()) - kPitch),
                              QPoint(clipRight, static_cast<int>(origin.y()) + 4)));
    painter.setPen(kMark);
    drawLetters(painter, origin, line.bytes, letters);
    painter.restore();
    // line.width is the full width of the line; the underline stops at clipRight when the line is
    // longer than the room.
    painter.setPen(QPen(kMark, 1, Qt::DashLine));
    const int y = static_cast<int>(origin.y()) + 3;
    painter.drawLine(static_cast<int>(origin.x()), y, std::min(clipRight, static_cast<int>(origin.x()) + line.width),
                     y);
}

// Draws the page number first, so a page that is missing, or has no data at all, still shows it.
void PreviewPainter::paintPage(QPainter& painter, const PageBox& box, const PreviewPage* page, std::size_t number)
{
    const QFontMetrics metrics(m_textFont);
    painter.setFont(m_textFont);
    painter.setPen(kFaded);
    painter.drawText(QRect(box.page.left(), box.page.bottom() - kNumberZone + 2, box.page.width(), kNumberZone - 4),
                     Qt::AlignCenter, QString::number(number));
    if (!page)
        return;
    if (page->missing) {
        painter.setPen(kMark);
        painter.drawText(box.text.adjusted(0, 0, 0, -kNumberZone), Qt::AlignCenter,
                         translated(QT_TRANSLATE_NOOP("PreviewPainter", "stránka chybí")));
        return;
    }
    // Centres the font's height in the row: with an ascent of 11 and a descent of 3 the baseline
    // lies (18 + 11 - 3) / 2 = 13 px below the row's top.
    const int baselineOffset = (kPitch + metrics.ascent() - metrics.descent()) / 2;
    // A text box 280 px high holds (280 - 18) / 18 = 14 rows, more than the client's eight, so
    // lines beyond the page can be shown too.
    const int rows = (box.text.height() - kNumberZone) / kPitch;
    // Marks and the lines they need: every line, then the cut (the tear, its "[" line, the loss).
    const std::size_t wanted = page->lines.size() + (page->cut ? 3 : 0);
    const std::size_t shown
        = wanted <= static_cast<std::size_t>(rows) ? wanted : static_cast<std::size_t>(std::max(rows - 1, 0));
    // The clip keeps a long line from running over the gutter into the other page.
    painter.save();
    painter.setClipRect(box.page);
    for (std::size_t row = 0; row < shown; ++row) {
        const int top = box.text.top() + static_cast<int>(row) * kPitch;
        const QPointF origin(box.text.left(), top + baselineOffset);
        if (row < page->lines.size()) {
            const PreviewLine& line = page->lines[row];
            // The tint goes down before the letters. The ink is red already here, so if the line
            // is also too wide only the dashed underline tells it.
            if (line.beyondPage) {
                painter.fillRect(QRect(box.page.left(), top, box.page.width(), kPitch), QColor(0xa0, 0x18, 0x18, 36));
                paintLine(painter, origin, line, kMark, box.page.right());
            } else {
                paintLine(painter, origin, line, kInk, box.page.right());
            }
            continue;
        }
        // Rows after the last line belong to the cut: 0 is the tear, 1 the line that caused it, 2
        // the count of lost lines. The 3 in wanted must match these branches.
        const std::size_t cutRow = row - page->lines.size();
        if (cutRow == 0) {
            // The tear.
            QPolygon zigzag;
            const int y = top + kPitch / 2;
            // A point every 4 px, in turn 3 px below and 3 px above the middle of the row.
            for (int x = box.text.left(), i = 0; x <= box.text.right(); x += 4, ++i)
                zigzag << QPoint(x, y + (i % 2 ? -3 : 3));
            painter.setPen(QPen(kMark, 1.5));
            painter.setRenderHint(QPainter::Antialiasing);
            painter.drawPolyline(zigzag);
            painter.setRenderHint(QPainter::Antialiasing, false);
        } else if (cutRow == 1) {
            // The cut holds bare bytes, so they are put in a line of their own to go through
            // paintLine, and then struck through.
            PreviewLine cutLine;
            cutLine.bytes = page->cut->bytes;
            paintLine(painter, origin, cutLine, kMark, box.page.right());
            painter.setPen(kMark);
            const int y = top + kPitch / 2;
            painter.drawLine(box.text.left(), y, box.text.right(), y);
        } else {
            painter.setPen(kMark);
            painter.drawText(
                origin,
                translated(QT_TRANSLATE_NOOP("PreviewPainter", "ztraceno: %1")).arg(linesWord(page->cut->lostLines)));
        }
    }
    if (shown < wanted) {
        painter.setPen(kMark);
        const int top = box.text.top() + static_cast<int>(shown) * kPitch;
        painter.drawText(
            QPointF(box.text.left(), top + baselineOffset),
            translated(QT_TRANSLATE_NOOP("PreviewPainter", "… a další %1")).arg(linesWord(wanted - shown)));
    }
    painter.restore();
}

// Title, gilt rule and author from top to bottom, each placed by the height of what stands above
// it, so a title wrapped over several lines pushes the rest down.
void PreviewPainter::paintTitlePage(QPainter& painter, const PageBox& box, const BookPages& book)
{
    const QRect area = box.text.adjusted(4, 24, -4, -kNumberZone);
    QFont titleFont = captionFont(16, true);
    painter.setFont(titleFont);
    painter.setPen(kInk);
    const QString title = m_look.decode(book.title);
    QRect used;
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, title, &used);
    // An empty title leaves no useful bounds in used, so the rule is then placed from the top of
    // the area.
    const int y = (title.isEmpty() ? area.top() : used.bottom()) + 12;
    painter.setPen(QPen(kGold, 2));
    painter.drawLine(area.center().x() - 30, y, area.center().x() + 30, y);
    painter.setFont(m_textFont);
    painter.setPen(kInk);
    painter.drawText(QRect(area.left(), y + 10, area.width(), area.bottom() - y - 10),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_look.decode(book.author));
}

// Draws the ground at the area's corner, then moves the painter there, so all that follows counts
// from (0, 0) and matches pageRects and bookRect.
void PreviewPainter::paintSpread(QPainter& painter, const QRect& area, const BookPages& book, std::size_t spread)
{
    painter.drawPixmap(area.topLeft(), spreadGround(area.size()));
    const auto [leftRect, rightRect] = pageRects(area.size());
    const auto [leftPage, rightPage] = book.pagesOfSpread(spread);
    painter.save();
    painter.translate(area.topLeft());
    for (const auto& [rect, number, isLeft] :
         { std::tuple { leftRect, leftPage, true }, std::tuple { rightRect, rightPage, false } }) {
        PageBox box;
        box.page = rect;
        box.text = QRect(rect.left() + kTextInset, rect.top() + kTopPadding, rect.width() - 2 * kTextInset,
                         rect.height() - kTopPadding);
        box.left = isLeft;
        // The left half of spread 0 is the title page whatever its number. Elsewhere a number of 0
        // means no page, and the paper stays bare.
        if (isLeft && spread == 0)
            paintTitlePage(painter, box, book);
        else if (number)
            paintPage(painter, box, book.page(number), number);
    }
    // What the player gets differently, in words, under the book.
    const QRect cover = bookRect(area.size());
    painter.setFont(m_textFont);
    painter.setPen(kNote);
    const QFontMetrics metrics(m_textFont);
    int y = cover.bottom() + 20 + metrics.ascent();
    for (const QString& note : spreadNotes(book, spread)) {
        // y is a baseline, and 2 px are kept below it. Notes that find no room are dropped, so the
        // order in spreadNotes decides which ones are seen.
        if (y > area.height() - 2)
            break;
        painter.drawText(QPointF(cover.left() + 4, y), metrics.elidedText(note, Qt::ElideRight, cover.width() - 8));
        y += kNotePitch;
    }
    painter.restore();
}

// Builds the notes from the left page to the right. One page can give several, in a fixed order:
// lines beyond the page, wide lines, the cut, the different layout.
QStringList PreviewPainter::spreadNotes(const BookPages& book, std::size_t spread) const
{
    QStringList notes;
    const auto [leftPage, rightPage] = book.pagesOfSpread(spread);
    for (std::size_t number : { leftPage, rightPage }) {
        const PreviewPage* page = book.page(number);
        if (!page)
            continue;
        const QString where = translated(QT_TRANSLATE_NOOP("PreviewPainter", "Strana %1: ")).arg(number);
        // A missing page has nothing else to report, so this is its only note.
        if (page->missing) {
            notes << where
                    + translated(QT_TRANSLATE_NOOP("PreviewPainter", "ve scriptu chybí, hráč uvidí prázdnou stránku."));
            continue;
        }
        // Of 10 lines with 2 beyond the page, the note gives 10 lines and says that the client
        // shows only 8.
        const auto beyond = static_cast<std::size_t>(
            std::count_if(page->lines.begin(), page->lines.end(), [](const PreviewLine& l) { return l.beyondPage; }));
        if (beyond)
            notes << where
                    + translated(QT_TRANSLATE_NOOP("PreviewPainter", "%1, klient ukáže jen %2."))
                          .arg(linesWord(page->lines.size()), QString::number(page->lines.size() - beyond));
        // Counted apart from the lines beyond the page: a line that is both appears in both notes.
        const auto wide = static_cast<std::size_t>(
            std::count_if(page->lines.begin(), page->lines.end(), [](const PreviewLine& l) { return l.tooWide; }));
        if (wide)
            notes << where
                    + translated(QT_TRANSLATE_NOOP("PreviewPainter", "%1 širší než %2 px."))
                          .arg(linesWord(wide), QString::number(m_look.lineWidth));
        if (page->cut)
            notes << where
                    + translated(QT_TRANSLATE_NOOP("PreviewPainter", "řádek %1 s „[“ ji ukončí, ztratí se %2."))
                          .arg(QString::number(page->cut->scriptLine), linesWord(page->cut->lostLines));
        if (page->relaid)
            notes << where
                    + translated(
                         QT_TRANSLATE_NOOP("PreviewPainter", "dnešní klient ji rozloží jinak, než ji má skript."));
    }
    return notes;
}

// The text height must be worked out as in paintSheet. At a height of 400 it is 400 - 48 = 352; 30
// lines take 480, so 128 px are left to scroll, and at that offset the last row ends at the lower
// edge of the text. Text that fits gives 0.
int PreviewPainter::sheetOverflow(const ScrollSheet& sheet, int height)
{
    const int textHeight = height - 2 * (kRoller + kSheetPadding);
    return std::max(0, static_cast<int>(sheet.lines.size()) * kSheetPitch - textHeight);
}

void PreviewPainter::paintSheet(QPainter& painter, const QRect& area, const ScrollSheet& sheet, int scrolled)
{
    desk(painter, area);
    // The paper ends 9 px inside the area at top and bottom, behind the middle of each roller, so
    // the rollers must be painted after it.
    const QRect paper = area.adjusted(14, kRoller / 2 + 2, -14, -kRoller / 2 - 2);
    QLinearGradient fill(paper.topLeft(), paper.topRight());
    fill.setColorAt(0, kPaper);
    fill.setColorAt(0.2, kPaperLight);
    fill.setColorAt(0.8, kPaperLight);
    fill.setColorAt(1, kPaper);
    painter.fillRect(paper, fill);
    grain(painter, paper, 41);
    // The rollers, wood with round knobs, at both ends.
    painter.setRenderHint(QPainter::Antialiasing);
    for (const int y : { area.top() + 2, area.bottom() - kRoller - 1 }) {
        const QRect rod(area.left() + 8, y, area.width() - 16, kRoller);
        QLinearGradient wood(rod.topLeft(), rod.bottomLeft());
        wood.setColorAt(0, kWoodLight);
        wood.setColorAt(1, kWoodDark);
        painter.setPen(Qt::NoPen);
        painter.setBrush(wood);
        painter.drawRoundedRect(rod, 4, 4);
        painter.setBrush(kWoodDark);
        painter.drawEllipse(QPoint(rod.left(), rod.center().y()), 7, 9);
        painter.drawEllipse(QPoint(rod.right(), rod.center().y()), 7, 9);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);

    const QRect text(paper.left() + kSheetPadding, area.top() + kRoller + kSheetPadding,
                     paper.width() - 2 * kSheetPadding, area.height() - 2 * (kRoller + kSheetPadding));
    const QFontMetrics metrics(m_textFont);
    painter.save();
    // Rows cut by the upper or lower edge would otherwise be drawn over the rollers.
    painter.setClipRect(text);
    painter.setFont(m_textFont);
    const int baselineOffset = (kSheetPitch + metrics.ascent() - metrics.descent()) / 2;
    // Starts at the first row that can be seen. Scrolled by 40, that is row 2, whose top lies 32 -
    // 40 = -8 px from the text's top, so its lower half shows.
    const int first = std::max(0, scrolled / kSheetPitch);
    for (std::size_t row = static_cast<std::size_t>(first); row < sheet.lines.size(); ++row) {
        const int top = text.top() + static_cast<int>(row) * kSheetPitch - scrolled;
        if (top > text.bottom())
            break;
        paintLine(painter, QPointF(text.left(), top + baselineOffset), sheet.lines[row], kInk, text.right());
    }
    painter.restore();
}

QImage spreadImage(const BookPages& book, std::size_t spread, const PreviewLook& look)
{
    // A new QImage holds undefined pixels. The ground covers the whole rectangle, so no fill is
    // needed.
    QImage image(kSpreadSize, QImage::Format_RGB32);
    QPainter painter(&image);
    PreviewPainter(look).paintSpread(painter, image.rect(), book, spread);
    return image;
}

QImage sheetImage(const ScrollSheet& sheet, int width, const PreviewLook& look)
{
    // 2000 rows make a picture 32052 px high, below the 32767 px that Qt can paint on an image. A
    // longer sheet is cut off at the bottom.
    constexpr int kMostRows = 2000;
    const int rows = static_cast<int>(std::min<std::size_t>(sheet.lines.size(), kMostRows));
    // The reverse of the sum in sheetOverflow, with 4 px to spare: 5 lines give 80 + 48 + 4 = 132
    // px.
    QImage image(width, rows * kSheetPitch + 2 * (kRoller + kSheetPadding) + 4, QImage::Format_RGB32);
    QPainter painter(&image);
    PreviewPainter(look).paintSheet(painter, image.rect(), sheet, 0);
    return image;
}

} // namespace qm
