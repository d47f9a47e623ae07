/*
 * Shows a made script as the game would, a book as facing pages and a scroll as one long sheet.
 * Both setScript methods read the script into a page model held in an optional, and the paint
 * events hand that model to a PreviewPainter or draw a plain notice when it is empty. In the book
 * view, buttons, page field, keys and wheel all end in showSpread, which changes the spread and
 * calls spreadChanged to bring the controls and the picture in line. The scroll view keeps its
 * position in the scroll bar alone.
 */
#include "book_preview.h"

#include "server/client_check.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace qm {

namespace {
QStringList lettersOf(const std::vector<PreviewLine>& lines, const TextDecoder& decode)
{
    QStringList out;
    out.reserve(static_cast<qsizetype>(lines.size()));
    for (const PreviewLine& line : lines)
        out << decode(line.bytes);
    return out;
}

/// The desk with a line of text, for a script without the book or scroll asked for.
void paintEmpty(QPainter& painter, const QRect& area, const QString& text)
{
    // The whole area is filled first, because both callers paint on opaque widgets whose
    // background Qt does not clear.
    painter.fillRect(area, QColor(0x3a, 0x24, 0x10));
    painter.setPen(QColor(0xf3, 0xe4, 0xbc));
    painter.drawText(area.adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap, text);
}
} // namespace

/// The drawing of the spread itself.
class BookPreview::SpreadView : public QWidget {
public:
    explicit SpreadView(BookPreview* owner)
        : QWidget(owner)
        , m_owner(owner)
    {
        setObjectName(QStringLiteral("previewSpread"));
        // Qt skips erasing the background, so each paint has to cover the full rectangle or old
        // pixels stay.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    // The wheel count lives in the owner, which accepts the event, so it does not travel up and
    // get counted twice.
    void wheelEvent(QWheelEvent* event) override { m_owner->wheelEvent(event); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (m_owner->m_book)
            m_owner->m_painter.paintSpread(painter, rect(), *m_owner->m_book, m_owner->m_spread);
        else
            paintEmpty(painter, rect(),
                       m_owner->m_missingName.empty()
                           ? BookPreview::tr("Náhled ukáže knihu po formátování.")
                           : BookPreview::tr("Kniha „%1“ se ve scriptu nenašla: server ji hráči neukáže.")
                                 .arg(m_owner->m_painter.look().decode(m_owner->m_missingName)));
    }

private:
    BookPreview* m_owner;
};

BookPreview::BookPreview(QWidget* parent)
    : QWidget(parent)
{
    // The preview takes focus by Tab or click; without it keyPressEvent would not receive the page
    // keys.
    setFocusPolicy(Qt::StrongFocus);
    m_view = new SpreadView(this);
    m_view->setFixedSize(kSpreadSize); // the picture `quillmark-cli preview --png` draws
    m_back = new QPushButton(QStringLiteral("«"), this);
    m_back->setObjectName(QStringLiteral("previewBack"));
    m_forward = new QPushButton(QStringLiteral("»"), this);
    m_forward->setObjectName(QStringLiteral("previewForward"));
    m_page = new QSpinBox(this);
    m_page->setObjectName(QStringLiteral("previewPage"));
    m_page->installEventFilter(this);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("previewCount"));
    for (QPushButton* button : { m_back, m_forward }) {
        button->setFixedWidth(40);
        button->setFocusPolicy(Qt::NoFocus); // Page Up and Page Down stay with the preview
    }

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_back);
    row->addStretch();
    row->addWidget(new QLabel(tr("Strana"), this));
    row->addWidget(m_page);
    row->addWidget(m_count);
    row->addStretch();
    row->addWidget(m_forward);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    column->addWidget(m_view, 1);
    column->addLayout(row);

    connect(m_back, &QPushButton::clicked, this, &BookPreview::turnBack);
    connect(m_forward, &QPushButton::clicked, this, &BookPreview::turnForward);
    connect(m_page, &QSpinBox::valueChanged, this, [this](int page) {
        if (m_book)
            showPage(static_cast<std::size_t>(page));
    });
    // Puts the controls into their state without a book: buttons and field disabled, count at 0.
    spreadChanged();
}

void BookPreview::setScript(std::string_view script, std::string_view name, const PreviewOptions& options,
                            TextDecoder decode, std::shared_ptr<const ClientFont> clientFont)
{
    PreviewLook look;
    // With a client font the letters are decoded as UTF-8 and the line width is 0, whatever the
    // caller passed for either.
    look.decode = clientFont ? textDecoder(TextEncoding::Utf8) : std::move(decode);
    look.lineWidth = clientFont ? 0 : options.lineWidth;
    look.clientFont = clientFont;
    m_painter.setLook(std::move(look));
    std::string wanted(name);
    // If the script holds no book either, the name stays empty and the view shows the neutral
    // notice instead of the one naming a missing book.
    if (wanted.empty())
        wanted = firstNameOf(script, "BOOK").value_or(std::string());
    m_book = bookPagesOf(script, wanted, options);
    if (m_book && clientFont)
        m_book = clientPagesOf(*m_book, *clientFont);
    m_missingName = m_book ? std::string() : wanted;
    // Done after the client layout, which may change the number of spreads. Standing on spread 7
    // when the new book has 5 spreads moves to spread 4, the last one. The book must have at least
    // one spread, as the subtraction is unsigned.
    if (m_book)
        m_spread = std::min(m_spread, m_book->spreadCount() - 1);
    else
        m_spread = 0;
    spreadChanged();
}

void BookPreview::showSpread(std::size_t spread)
{
    // Out-of-range targets are dropped here, so turnForward needs no check of its own at the last
    // spread.
    if (!m_book || spread >= m_book->spreadCount() || spread == m_spread)
        return;
    m_spread = spread;
    spreadChanged();
}

void BookPreview::showPage(std::size_t page)
{
    // A page past the end goes to the last page's spread. Spread 2 holds pages 4 and 5, so either
    // number leads there.
    if (m_book)
        showSpread(BookPages::spreadOfPage(std::min(page, m_book->pageCount())));
}

void BookPreview::turnForward()
{
    showSpread(m_spread + 1);
}

void BookPreview::turnBack()
{
    // The spread is unsigned, so going below 0 would wrap to a huge number.
    if (m_spread > 0)
        showSpread(m_spread - 1);
}

void BookPreview::spreadChanged()
{
    const std::size_t pages = m_book ? m_book->pageCount() : 0;
    m_back->setEnabled(m_book && m_spread > 0);
    m_forward->setEnabled(m_book && m_spread + 1 < m_book->spreadCount());
    {
        // Changing the range can also change the value, and its signal would run showPage and come
        // back here in the middle of the update. On spread 3 a field holding 7 is left alone,
        // while 9 is replaced by 6.
        const QSignalBlocker quiet(m_page);
        m_page->setEnabled(pages > 0);
        m_page->setRange(pages ? 1 : 0, static_cast<int>(pages));
        // The field shows the first page of the spread (page 1 beside the title page), unless it
        // already names a page of the spread: the number being typed stays as it is.
        if (pages == 0 || BookPages::spreadOfPage(static_cast<std::size_t>(m_page->value())) != m_spread)
            m_page->setValue(static_cast<int>(m_spread == 0 ? std::min<std::size_t>(pages, 1) : 2 * m_spread));
    }
    m_count->setText(QStringLiteral("/ ") + QString::number(pages));
    m_view->update();
}

QStringList BookPreview::shownLines() const
{
    QStringList lines;
    if (!m_book)
        return lines;
    const auto [left, right] = m_book->pagesOfSpread(m_spread);
    for (std::size_t number : { left, right }) {
        // A side without a page adds nothing, so the result does not tell which side a line came
        // from.
        if (const PreviewPage* page = m_book->page(number))
            lines << lettersOf(page->lines, m_painter.look().decode);
    }
    return lines;
}

QStringList BookPreview::shownNotes() const
{
    return m_book ? m_painter.spreadNotes(*m_book, m_spread) : QStringList();
}

// True means the key is used up, even when the book is already at its first or last spread.
bool BookPreview::turnKey(int key)
{
    if (key == Qt::Key_PageDown)
        turnForward();
    else if (key == Qt::Key_PageUp)
        turnBack();
    else
        return false;
    return true;
}

void BookPreview::keyPressEvent(QKeyEvent* event)
{
    if (!turnKey(event->key()))
        QWidget::keyPressEvent(event);
}

bool BookPreview::eventFilter(QObject* watched, QEvent* event)
{
    // The page field would step by ten pages on Page Up and Page Down; here they turn the page.
    if (watched == m_page && event->type() == QEvent::KeyPress)
        return turnKey(static_cast<QKeyEvent*>(event)->key());
    return QWidget::eventFilter(watched, event);
}

void BookPreview::wheelEvent(QWheelEvent* event)
{
    // One notch (120) turns one spread; a fine-grained wheel adds up to a notch first.
    m_wheel += event->angleDelta().y();
    // What is left under a notch is kept for the next event: three moves of 50 make 150, one turn
    // back with 30 left over. A move of -250 from zero turns forward twice and leaves -10.
    while (m_wheel >= 120) {
        m_wheel -= 120;
        turnBack();
    }
    while (m_wheel <= -120) {
        m_wheel += 120;
        turnForward();
    }
    // Keeps a surrounding widget from scrolling on the same movement.
    event->accept();
}

ScrollPreview::ScrollPreview(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    // An always visible bar keeps the viewport's width the same whether the text overflows or not.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    verticalScrollBar()->setSingleStep(16);
}

void ScrollPreview::setScript(std::string_view script, std::string_view name, TextDecoder decode)
{
    PreviewLook look;
    look.decode = std::move(decode);
    m_painter.setLook(std::move(look));
    std::string wanted(name);
    if (wanted.empty())
        wanted = firstNameOf(script, "SCROLL").value_or(std::string());
    m_sheet = scrollSheetOf(script, wanted);
    verticalScrollBar()->setValue(0);
    updateRange();
    // Needed even though the bar was reset: if it already stood at 0, no scrolling happens and
    // nothing else asks for a repaint.
    viewport()->update();
}

QStringList ScrollPreview::lines() const
{
    return m_sheet ? lettersOf(m_sheet->lines, m_painter.look().decode) : QStringList();
}

void ScrollPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    if (m_sheet)
        m_painter.paintSheet(painter, viewport()->rect(), *m_sheet, verticalScrollBar()->value());
    else
        paintEmpty(painter, viewport()->rect(), tr("Náhled ukáže svitek po formátování."));
}

void ScrollPreview::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The overflow depends on the viewport's height, so a taller window shortens the range and Qt
    // pulls the position back into it.
    updateRange();
}

void ScrollPreview::scrollContentsBy(int, int)
{
    // The distances are ignored because paintEvent reads the position from the scroll bar and
    // draws the sheet anew.
    viewport()->update();
}

void ScrollPreview::updateRange()
{
    // Without a sheet, or with one that fits, the range is 0 to 0 and nothing can scroll.
    const int overflow = m_sheet ? PreviewPainter::sheetOverflow(*m_sheet, viewport()->height()) : 0;
    verticalScrollBar()->setRange(0, overflow);
    verticalScrollBar()->setPageStep(viewport()->height());
}

} // namespace qm
