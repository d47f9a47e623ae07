#include <cstring>
#include <string>
#include <type_traits>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "ui/handles.h"
#include "window_fixture.h"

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

/// The designer controls of a real window, by name, as the window binds its handles from them.
class HandlesTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        open();
        for (QWidget* child : form->findChildren<QWidget*>()) {
            if (!child->objectName().isEmpty() && form->control(child->objectName()) == child)
                controls.insert(child->objectName(), child);
        }
    }

    /// The names a binding missed, sorted, as one readable line.
    static std::string missed(Handles& handles, const ControlMap& controls)
    {
        QStringList names = handles.bind(controls);
        names.sort();
        return names.join(QStringLiteral(", ")).toStdString();
    }

    ControlMap controls;
};

// Every handle of every region binds against the real layout; a missing control and one of another
// type are named, also where the names are made from row numbers (the property rows of both panels).
TEST_F(HandlesTest, EveryRegionBindsAndNamesWhatIsMissingOrOfAnotherType)
{
    Handles handles;
    EXPECT_EQ(missed(handles, controls), "");
    // Handles holds nothing but pointers: read slot by slot, none is left null, so no handle was
    // declared and then forgotten in bind().
    static_assert(std::is_standard_layout_v<Handles> && sizeof(Handles) % sizeof(void*) == 0);
    for (std::size_t slot = 0; slot < sizeof(Handles) / sizeof(void*); ++slot) {
        void* handle = nullptr;
        std::memcpy(&handle, reinterpret_cast<const char*>(&handles) + slot * sizeof(void*), sizeof handle);
        EXPECT_NE(handle, nullptr) << "handle " << slot;
    }

    controls.remove(QStringLiteral("Edit41"));                                   // the copy's editor field
    controls.remove(QStringLiteral("CheckBox15"));                               // the copy's last row tick
    controls[QStringLiteral("vla7")] = controls.value(QStringLiteral("Edit12")); // a field for a list
    controls[QStringLiteral("Button53")] = controls.value(QStringLiteral("Label13"));
    controls[QStringLiteral("Panel16")] = controls.value(QStringLiteral("Button46"));
    Handles broken;
    EXPECT_EQ(missed(broken, controls), "Button53, CheckBox15, Edit41, Panel16, vla7");
    EXPECT_EQ(broken.properties.rows[6].key, nullptr);
    EXPECT_EQ(broken.propertiesCopy.rows[12].tick, nullptr);
}

// The numbered controls of a properties panel are its own, row by row from the top: a row bound to
// the other panel's control, or to a neighbour's, would fill or read the wrong line.
TEST_F(HandlesTest, PropertyRowsAreTheirPanelsInOrder)
{
    Handles handles;
    ASSERT_EQ(missed(handles, controls), "");
    for (const PropertiesHandles* panel : { &handles.properties, &handles.propertiesCopy }) {
        SCOPED_TRACE(panel->panel->objectName().toStdString());
        int lastY = -1;
        for (const PropertyRowHandles& row : panel->rows) {
            for (QWidget* control : std::initializer_list<QWidget*> { row.tick, row.key, row.value }) {
                EXPECT_EQ(control->parentWidget(), panel->panel) << control->objectName().toStdString();
                EXPECT_EQ(control->y(), row.tick->y()) << control->objectName().toStdString();
            }
            EXPECT_GT(row.tick->y(), lastY);
            lastY = row.tick->y();
        }
        for (QWidget* control : std::initializer_list<QWidget*> { panel->insertOnly, panel->editorField,
                                                                  panel->editorList, panel->yes, panel->no })
            EXPECT_TRUE(panel->panel->isAncestorOf(control)) << control->objectName().toStdString();
    }
}

} // namespace
} // namespace qm::test
