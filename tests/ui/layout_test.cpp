#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>

#include "platform/window_font.h"
#include "ui/layout.h"
#include "window_fixture.h"

namespace qm::test {
namespace {

// Every test runs in both languages and with both faces of the window font: an English caption must fit
// the control its Czech one was given, and so must every caption in the scalable face that a scaled
// screen takes.
class LayoutTest : public WindowTest, public ::testing::WithParamInterface<std::tuple<Language, bool>> {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(applyLanguage(std::get<0>(GetParam())));
        setWindowFaceScalable(std::get<1>(GetParam()));
    }
    void TearDown() override
    {
        form.reset();
        applyLanguage(Language::Czech);
        setWindowFaceScalable(std::nullopt);
    }
};

std::string layoutName(const ::testing::TestParamInfo<std::tuple<Language, bool>>& info)
{
    return std::string(std::get<0>(info.param) == Language::Czech ? "Czech" : "English")
        + (std::get<1>(info.param) ? "Scalable" : "Bitmap");
}

bool isRegion(Kind kind)
{
    return kind == Kind::Panel || kind == Kind::GroupBox || kind == Kind::Notebook || kind == Kind::Page;
}

// A label is cut off where a control of its region starts inside its text on its row: the control is
// stacked above every label. Regions (panels, boxes) hide what lies beneath on purpose, and so does a
// control starting left of the label (a check box over its caption).
TEST_P(LayoutTest, NoControlStartsInsideALabelsText)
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
TEST_P(LayoutTest, EveryButtonCaptionFitsItsButton)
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

// A check box's or a radio button's caption is cut off at the control's right edge. A tick box made as
// narrow as its box shows no caption on purpose.
TEST_P(LayoutTest, EveryCheckBoxAndRadioCaptionFits)
{
    open();
    QStringList cut;
    for (QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
        const Kind kind = kindOf(button);
        if ((kind != Kind::CheckBox && kind != Kind::Radio) || button->text().isEmpty())
            continue;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QStyle::SubElement contents
            = kind == Kind::CheckBox ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents;
        const QRect room = button->style()->subElementRect(contents, &option, button);
        if (room.width() <= 4)
            continue; // only the box shows
        const int width = QFontMetrics(button->font()).horizontalAdvance(button->text());
        if (room.left() + width > button->width())
            cut << QStringLiteral("%1 \"%2\" (%3 px) in %4 px")
                       .arg(button->objectName(), button->text())
                       .arg(width)
                       .arg(button->width() - room.left());
    }
    EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
}

// Each hint line is readable where it shows: on every screen, for every control there that has a row
// (both targets' rows for the target choice), no line runs under a region drawn above the hint area
// (the book settings panel reaches down beside it) or out of the window.
TEST_P(LayoutTest, EveryHintLineIsReadableWhereItShows)
{
    writeSettingsFile();
    open();
    QStringList cut;
    const auto check = [&](const QString& screen) {
        QList<QWidget*> above; // the regions on screen, stacked above the hint lines
        const QObjectList& stack = form->children();
        for (QObject* child : stack) {
            auto* region = qobject_cast<QWidget*>(child);
            if (region && region->isVisible() && isRegion(kindOf(region)))
                above << region;
        }
        for (QWidget* control : form->findChildren<QWidget*>()) {
            if (!control->isVisible() || !form->hints().showFor(control->objectName()))
                continue;
            for (const char* name : { "label18", "Label20", "Label21" }) {
                auto* line = c<QLabel>(name);
                const QRect text(line->pos(), QFontMetrics(line->font()).size(0, line->text()));
                if (line->text().isEmpty())
                    continue;
                QString under = text.right() >= form->width() ? QStringLiteral("the window's edge") : QString();
                for (QWidget* region : above) {
                    if (stack.indexOf(region) > stack.indexOf(line) && region->geometry().intersects(text))
                        under = region->objectName();
                }
                if (!under.isEmpty())
                    cut << QStringLiteral("%1, %2: \"%3\" (%4 px from %5) runs under %6")
                               .arg(screen, control->objectName(), line->text())
                               .arg(text.width())
                               .arg(text.left())
                               .arg(under);
            }
        }
    };
    check(QStringLiteral("main menu"));
    click("Button28");
    check(QStringLiteral("book creator"));
    form->target().setTarget(Target::SphereX);
    check(QStringLiteral("book creator, Sphere X"));
    form->target().setTarget(Target::Sphere055);
    click("Button8");
    click("Button32");
    check(QStringLiteral("scroll creator"));
    click("Button33");
    click("libraryButton");
    check(QStringLiteral("library"));
    click("libraryBack");
    click("Button2");
    check(QStringLiteral("about box"));
    EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
}

// The library table's column captions fit their columns as the page first shows them.
TEST_P(LayoutTest, LibraryTableCaptionsFit)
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

INSTANTIATE_TEST_SUITE_P(, LayoutTest,
                         ::testing::Combine(::testing::Values(Language::Czech, Language::English), ::testing::Bool()),
                         layoutName);

} // namespace
} // namespace qm::test
