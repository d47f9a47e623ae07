#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QWheelEvent>

#include "compile/wrap.h"
#include "ui/book_preview.h"
#include "window_fixture.h"

namespace qm::test {
namespace {

/// The book creator ready to format (BookCreatorTest), a source of many pages in the text view.
class PreviewTest : public BookCreatorTest {
protected:
    /// Formats `source` with "Počet řádek" set to `lines`.
    void format(const std::string& source, int lines)
    {
        setText("Edit2", QString::number(lines));
        click("Button7");
        memo("Memo1")->setText(source);
        click("Button3");
        ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
    }

    /// Opens the "Náhled" page with a click on its tab.
    void openPreview()
    {
        auto* notebook = c<QTabWidget>("book");
        QTabBar* tabs = notebook->tabBar();
        int index = -1;
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == QString::fromUtf8("Náhled"))
                index = i;
        }
        ASSERT_GE(index, 0);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        ASSERT_EQ(notebook->currentIndex(), index);
        ASSERT_TRUE(preview()->isVisible());
    }

    BookPreview* preview() const { return c<BookPreview>("bookPreview"); }
    QSpinBox* pageField() const { return preview()->findChild<QSpinBox*>("previewPage"); }
    QPushButton* button(const char* name) const { return preview()->findChild<QPushButton*>(name); }

    /// The lines of the wrapped source, as letters.
    QStringList wrappedLines(const std::string& source) const
    {
        const std::string wrapped = wrapText(source, form->state().settings.lineWidth(), TextWidthMeasurer());
        return fromCp1250(wrapped).split(QLatin1Char('\r'));
    }

    void wheel(int delta)
    {
        QWidget* view = preview()->findChild<QWidget*>("previewSpread");
        const QPointF at(view->width() / 2.0, view->height() / 2.0);
        QWheelEvent event(at, view->mapToGlobal(at), {}, QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &event);
    }
};

std::string longSource()
{
    std::string text;
    for (int i = 1; i <= 120; ++i)
        text += "Veta cislo " + std::to_string(i)
            + " jde za vetou p\xF8"
              "ed n\xED. ";
    text += "Posledni slova knihy.";
    return text;
}

TEST_F(PreviewTest, TurnsToTheLastSpreadAndShowsTheLastPage)
{
    const std::string source = longSource();
    format(source, 5);
    openPreview();
    const BookPages* book = preview()->book();
    ASSERT_NE(book, nullptr);
    const std::size_t pages = book->pageCount();
    ASSERT_GT(pages, 10u);
    EXPECT_EQ(preview()->spread(), 0u);
    EXPECT_EQ(preview()->findChild<QWidget*>("previewSpread")->size(), kSpreadSize);
    EXPECT_FALSE(button("previewBack")->isEnabled());
    EXPECT_EQ(pageField()->maximum(), static_cast<int>(pages));

    // Forward by button, key and wheel; back by key; a jump by the page number.
    QTest::mouseClick(button("previewForward"), Qt::LeftButton);
    EXPECT_EQ(preview()->spread(), 1u);
    QTest::keyClick(preview(), Qt::Key_PageDown);
    EXPECT_EQ(preview()->spread(), 2u);
    wheel(-120);
    EXPECT_EQ(preview()->spread(), 3u);
    wheel(120);
    QTest::keyClick(preview(), Qt::Key_PageUp);
    EXPECT_EQ(preview()->spread(), 1u);
    EXPECT_EQ(pageField()->value(), 2);
    pageField()->selectAll();
    QTest::keyClicks(pageField(), QByteArray::number(static_cast<int>(pages) - 3));
    EXPECT_EQ(preview()->spread(), BookPages::spreadOfPage(pages - 3));
    QTest::keyClick(pageField(), Qt::Key_PageDown); // turns, does not step the field by ten
    EXPECT_EQ(preview()->spread(), BookPages::spreadOfPage(pages - 3) + 1);

    while (button("previewForward")->isEnabled())
        QTest::mouseClick(button("previewForward"), Qt::LeftButton);
    EXPECT_EQ(preview()->spread(), book->spreadCount() - 1);
    QTest::keyClick(preview(), Qt::Key_PageDown);
    EXPECT_EQ(preview()->spread(), book->spreadCount() - 1);

    // The last page's lines are the last lines of the wrapped text.
    const QStringList wrapped = wrappedLines(source);
    const QStringList shown = preview()->shownLines();
    const qsizetype lastPageLines = (wrapped.size() - 1) % 5 + 1;
    ASSERT_GE(shown.size(), lastPageLines);
    const QStringList lastLines = wrapped.mid(wrapped.size() - lastPageLines);
    EXPECT_TRUE(std::search(shown.begin(), shown.end(), lastLines.begin(), lastLines.end()) != shown.end())
        << shown.join("|").toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Posledni slova knihy.")));
    EXPECT_TRUE(preview()->shownNotes().isEmpty()) << preview()->shownNotes().join("|").toStdString();
}

TEST_F(PreviewTest, FollowsEveryFormatAndMarksWhatThePlayerLoses)
{
    format(longSource(), 5);
    openPreview();
    const std::size_t fivePerPage = preview()->book()->pageCount();
    preview()->showSpread(3);

    // Eight lines and the blank line before the next page: the ninth is drawn over the next page.
    format(longSource(), 8);
    openPreview();
    ASSERT_LT(preview()->book()->pageCount(), fivePerPage);
    EXPECT_EQ(preview()->spread(), 3u) << "the preview stays where it was";
    ASSERT_FALSE(preview()->shownNotes().isEmpty());
    EXPECT_TRUE(preview()->shownNotes().first().contains(QString::fromUtf8("klient ukáže jen 8")))
        << preview()->shownNotes().join("|").toStdString();

    // A text line starting with "[" cuts its page; the preview says where.
    format("Zacatek knihy\r\n[poznamka pro sebe]\r\nText, ktery hrac neuvidi.", 5);
    openPreview();
    preview()->showPage(1);
    EXPECT_EQ(preview()->shownLines(), QStringList { QStringLiteral("Zacatek knihy") });
    ASSERT_EQ(preview()->shownNotes().size(), 1);
    EXPECT_TRUE(preview()->shownNotes().first().contains(QString::fromUtf8("ji ukončí")))
        << preview()->shownNotes().join("|").toStdString();

    // A script edited by hand is read again when the page opens.
    c<QTabWidget>("book")->setCurrentIndex(1);
    std::string script = memo("Memo2")->text();
    const auto at = script.find("[poznamka");
    ASSERT_NE(at, std::string::npos);
    script[at] = '(';
    memo("Memo2")->setText(script);
    openPreview();
    EXPECT_TRUE(preview()->shownNotes().isEmpty());
    EXPECT_TRUE(preview()->shownLines().contains(QStringLiteral("(poznamka pro sebe]")));
}

class PreviewTargetTest : public PreviewTest, public ::testing::WithParamInterface<Target> { };

// The letters and widths of the player's client: UTF-8 on Sphere X, read as such, each letter
// measured once (read as Windows-1250, every line was garbled and flagged as too wide).
TEST_P(PreviewTargetTest, ShowsThePlayersLettersAtTheirWidths)
{
    QComboBox* box = c<QComboBox>("TargetBox");
    box->setFocus();
    QTest::keyClick(box, GetParam() == Target::SphereX ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(form->state().target, GetParam());
    const QString text = QString::fromUtf8("Příliš žluťoučký kůň úpěl ďábelské ódy");
    memo("Memo1")->setPlainText(text);
    click("Button3");
    openPreview();
    QStringList lines = preview()->shownLines();
    lines.removeAll(QString()); // the old layout's empty line after the page
    EXPECT_EQ(lines.join(QLatin1Char(' ')).toStdString(), text.toStdString());
    EXPECT_TRUE(preview()->shownNotes().isEmpty()) << preview()->shownNotes().join("|").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Targets, PreviewTargetTest, ::testing::Values(Target::Sphere055, Target::SphereX),
                         [](const auto& info) {
                             return std::string(info.param == Target::SphereX ? "SphereX" : "Sphere055");
                         });

TEST_F(PreviewTest, ScrollCreatorShowsItsSheet)
{
    click("Button8");
    click("Button32");
    memo("Memo3")->setText("Vyhl\xE1\x9Aka\r\n\r\nBr\xE1ny se zav\xF8ou za soumraku.");
    click("Button34");
    click("Button36");
    auto* preview = c<ScrollPreview>("scrollPreview");
    ASSERT_NE(preview->sheet(), nullptr);
    const QStringList lines = preview->lines();
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines.mid(0, 4),
              (QStringList { QString(), QString::fromUtf8("Vyhláška"), QString(),
                             QString::fromUtf8("Brány se zavřou za soumraku.") }));
    for (const QString& line : lines.mid(4))
        EXPECT_TRUE(line.isEmpty()) << line.toStdString();
}

} // namespace
} // namespace qm::test
