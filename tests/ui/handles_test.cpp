#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include "ui/handles.h"

namespace qm::test {
namespace {

// A handle whose name no control has, or whose control is of another type, is left null and named:
// the window stops at start on any (TForm1's constructor), so every window test also shows that
// each handle found its control.
TEST(HandleBinder, NamesAMissingControlAndOneOfAnotherType)
{
    QWidget root;
    auto* label = new QLabel(&root);
    ControlMap controls { { QStringLiteral("Label1"), label } };
    HandleBinder bind(controls);
    QLabel* found = nullptr;
    QLabel* misspelt = nullptr;
    QPushButton* wrongType = nullptr;
    bind(found, "Label1");
    bind(misspelt, "Lable1");
    bind(wrongType, "Label1");
    EXPECT_EQ(found, label);
    EXPECT_EQ(misspelt, nullptr);
    EXPECT_EQ(wrongType, nullptr);
    EXPECT_EQ(bind.missing(), (QStringList { QStringLiteral("Lable1"), QStringLiteral("Label1") }));
}

} // namespace
} // namespace qm::test
