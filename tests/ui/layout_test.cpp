#include <QFontMetrics>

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

} // namespace
} // namespace qm::test
