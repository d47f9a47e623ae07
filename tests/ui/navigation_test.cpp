#include "window_fixture.h"

namespace qm::test {
namespace {

using NavigationTest = WindowTest;

TEST_F(NavigationTest, FirstRunWithoutSettingsFileShowsMessageAndSettingsPanel)
{
    open();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0], QStringLiteral("Nemuzu nalest soubor s parametry prosim nastavte parametry rucne"));
    EXPECT_TRUE(shown("Panel2"));
    EXPECT_FALSE(shown("GroupBox3"));
    EXPECT_EQ(title(), QStringLiteral("Quillmark"));
    click("Button8");
    EXPECT_FALSE(shown("Panel2"));
    EXPECT_TRUE(shown("Panel1"));
}

} // namespace
} // namespace qm::test
