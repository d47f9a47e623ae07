#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>

#include "ui/layout.h"
#include "window_fixture.h"

namespace qm::test {
namespace {

using LayoutTest = WindowTest;

bool isRegion(Kind kind)
{
    return kind == Kind::Panel || kind == Kind::GroupBox || kind == Kind::Notebook || kind == Kind::Page;
}

// A label is cut off where a control of its region starts inside its text on its row: the control is
// stacked above every label. Regions (panels, boxes) hide what lies beneath on purpose, and so does a
// control starting left of the label (a check box over its caption).
TEST_F(LayoutTest, NoControlStartsInsideALabelsText)
{
    open();
    QStringList cut;
    for (QLabel* label : form->findChildren<QLabel*>()) {
        if (kindOf(label) != Kind::Label || label->text().isEmpty())
            continue;
        const QRect text(label->pos(), QFontMetrics(label->font()).size(0, label->text()));
        if (text.width() > label->width() || text.height() > label->height())
            cut << QStringLiteral("%1 \"%2\" (%3 px) wider than its box (%4 px)")
                       .arg(label->objectName(), label->text())
                       .arg(text.width())
                       .arg(label->width());
        if (!label->parentWidget()->rect().contains(text))
            cut << QStringLiteral("%1 \"%2\" (%3 px) beyond the edge of %4")
                       .arg(label->objectName(), label->text())
                       .arg(text.width())
                       .arg(label->parentWidget()->objectName());
        for (QObject* child : label->parentWidget()->children()) {
            auto* sibling = qobject_cast<QWidget*>(child);
            if (!sibling || sibling == label || isDrawnKind(kindOf(sibling)) || isRegion(kindOf(sibling))
                || sibling->x() <= text.x())
                continue;
            if (sibling->geometry().intersects(text))
                cut << QStringLiteral("%1 \"%2\" (%3 px) under %4 at x %5")
                           .arg(label->objectName(), label->text())
                           .arg(text.width())
                           .arg(sibling->objectName())
                           .arg(sibling->x() - text.x());
        }
    }
    EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
}

// A button's caption is cut off at the edges of the area the style draws it in, inside the frame.
TEST_F(LayoutTest, EveryButtonCaptionFitsItsButton)
{
    open();
    QStringList cut;
    for (QPushButton* button : form->findChildren<QPushButton*>()) {
        if (kindOf(button) != Kind::Button || button->text().isEmpty())
            continue;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const int room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
        const int width = QFontMetrics(button->font()).horizontalAdvance(button->text());
        if (width > room)
            cut << QStringLiteral("%1 \"%2\" (%3 px) in %4 px")
                       .arg(button->objectName(), button->text())
                       .arg(width)
                       .arg(room);
    }
    EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
}

// The library table's column captions fit their columns as the page first shows them.
TEST_F(LayoutTest, LibraryTableCaptionsFit)
{
    open();
    auto* table = c<QTableView>("libraryTable");
    const QFontMetrics metrics(table->horizontalHeader()->font());
    for (int column = 0; column < table->model()->columnCount() - 1; ++column) {
        const QString caption = table->model()->headerData(column, Qt::Horizontal).toString();
        EXPECT_LE(metrics.horizontalAdvance(caption) + 12, table->horizontalHeader()->sectionSize(column))
            << caption.toStdString();
    }
}

} // namespace
} // namespace qm::test
