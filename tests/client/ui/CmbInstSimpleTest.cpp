/*
 * Checks that the simple instrument box lists the given keys in order, duplicates included, and
 * that SelectCode finds rows by id.
 */
#include <gtest/gtest.h>

#include "client/ui/CCmbInst.h"
#include "client/ui/CmbInstSimple.h"
#include "tests/client/settings/HelpersGuiApp.h"
#include "tests/client/ui/FakeInstLookup.h"

namespace {

class CmbInstSimpleTest : public GuiTest
{
protected:
    FakeInstLookup insts;
};

TEST_F(CmbInstSimpleTest, ReloadKeepsOrderAndDuplicatesAndSelectsNothing)
{
    using F = FakeInstLookup;
    insts.table = {{F::Key("Au99.99", "01"), "00", "黄金9999"}};
    CmbInstSimple combo;
    int changes = 0;
    QObject::connect(&combo, QOverload<int>::of(&QComboBox::currentIndexChanged), [&] { ++changes; });
    // Three keys plus the leading blank row give four rows.
    combo.Reload({F::Key("Ag99.9", "02"), F::Key("Au99.99", "01"), F::Key("Ag99.9", "02")}, true);
    EXPECT_EQ(changes, 0);
    ASSERT_EQ(combo.count(), 4);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.itemText(2), QStringLiteral("黄金9999"));
    EXPECT_EQ(combo.itemText(1), QStringLiteral("Ag99.9"));  // unknown: the id

    EXPECT_EQ(combo.SelectCode("Ag99.9"), 0);
    // Ag99.9 is in rows 1 and 3, and the first one wins.
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(combo.LastSelected().bourseId, "02");
    // An empty code gives -1 and an unlisted one -2; neither moves the selection.
    EXPECT_EQ(combo.SelectCode(""), -1);
    EXPECT_EQ(combo.SelectCode("Pt99.95"), -2);
    EXPECT_EQ(combo.currentIndex(), 1);
}

}  // namespace
