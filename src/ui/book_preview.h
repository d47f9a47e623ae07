#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include <QAbstractScrollArea>
#include <QWidget>

#include "paint/preview_painter.h"
#include "server/book_pages.h"

class QLabel;
class QPushButton;
class QSpinBox;

namespace qm {

/// The formatted book as an open book: the title page and page 1, then two facing pages at a time.
/// Turned by its buttons ("previewBack", "previewForward"), Page Up / Page Down, the mouse wheel, and
/// the page number field "previewPage".
class BookPreview : public QWidget {
    Q_OBJECT
public:
    explicit BookPreview(QWidget* parent = nullptr);

    /// Reads the book `name` of a script the way the server does; an empty name takes the script's
    /// first book. The spread shown stays where it was, as far as the new book reaches.
    /// With `clientFont`, the pages are the ones today's client lays out in that font (clientPagesOf).
    void setScript(std::string_view script, std::string_view name, const PreviewOptions& options = {},
                   TextDecoder decode = decodeWindows1250, std::shared_ptr<const ClientFont> clientFont = nullptr);

    /// The book shown, or nullptr when the script has none of that name.
    const BookPages* book() const { return m_book ? &*m_book : nullptr; }
    std::size_t spread() const { return m_spread; }
    void showSpread(std::size_t spread);
    /// Turns to the spread that shows `page` (0: the title page).
    void showPage(std::size_t page);
    void turnForward();
    void turnBack();

    /// The letters of the lines on the shown pages, left page first, as drawn.
    QStringList shownLines() const;
    /// The notes drawn under the book for the shown spread.
    QStringList shownNotes() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class SpreadView;
    void spreadChanged();
    bool turnKey(int key);

    PreviewPainter m_painter;
    std::optional<BookPages> m_book;
    std::string m_missingName; ///< the name asked for when the script has no such book
    std::size_t m_spread = 0;
    int m_wheel = 0; ///< wheel movement not yet turned into a page turn
    SpreadView* m_view = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_forward = nullptr;
    QSpinBox* m_page = nullptr;
    QLabel* m_count = nullptr;
};

/// A scroll's text as one sheet, as the client's scroll window shows it; scrolled like a text view.
class ScrollPreview : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ScrollPreview(QWidget* parent = nullptr);

    /// Reads the scroll `name` (empty: the first scroll) of a script. `decode` gives the letters the
    /// client shows for the bytes.
    void setScript(std::string_view script, std::string_view name, TextDecoder decode = decodeWindows1250);
    const ScrollSheet* sheet() const { return m_sheet ? &*m_sheet : nullptr; }
    /// The letters of every line of the sheet.
    QStringList lines() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateRange();

    PreviewPainter m_painter;
    std::optional<ScrollSheet> m_sheet;
};

} // namespace qm
