/*
 * Checks the instrument combo box, and the deferred one built on it, against a fake look-up of
 * five instruments and two groups. A test sets the filter, calls Reload to fill the box, and reads
 * the offered codes back in item order. The fixture counts index changes, which tells silent
 * reloads from selections that signal.
 */
#include <gtest/gtest.h>

#include "client/comm/CommMetaTypes.h"
#include "client/ui/CCmbInst.h"
#include "client/ui/CmbInstDefer.h"
#include "tests/client/settings/HelpersGuiApp.h"
#include "tests/client/ui/FakeInstLookup.h"

namespace {

class CCmbInstTest : public GuiTest
{
protected:
    CCmbInstTest()
    {
        using F = FakeInstLookup;
        insts.table = {
            {F::Key("Au99.99", "01"), "00", "黄金9999"}, {F::Key("Au(T+D)", "01"), "02", "黄金延期"},
            {F::Key("Ag(T+D)", "02"), "02", "白银延期"}, {F::Key("mAu(T+D)", "05"), "02", "迷你黄金延期"},
            {F::Key("iAu99.99", "03"), "00", "国际金"},
        };
        // Both keys are in the table as well, so a reload that reads both sources meets each of
        // them twice.
        insts.groups = {{"01", {F::Key("Au(T+D)", "01")}}, {"02", {F::Key("Ag(T+D)", "02")}}};
        QObject::connect(&combo, QOverload<int>::of(&QComboBox::currentIndexChanged), [this] { ++changes; });
    }

    // Reads the key stored with each item, because the item's text shows the name and not the
    // code. The empty item yields an empty code.
    std::vector<std::string> Codes(const QComboBox& c)
    {
        std::vector<std::string> codes;
        for (int i = 0; i < c.count(); ++i)
            codes.push_back(CCmbInst::ItemInst(&c, i).prodCode);
        return codes;
    }

    // Declared before the combo, so it is destroyed after it.
    FakeInstLookup insts;
    CCmbInst combo;
    int changes = 0;
};

TEST_F(CCmbInstTest, ReloadEmitsNoSignalsAndLeavesTheEmptyItemCurrent)
{
    combo.SetFilter("", CCmbInst::kGroupsThenTable, "", true, false);
    EXPECT_EQ(combo.Reload(), 0);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_TRUE(combo.itemText(0).isEmpty());
    EXPECT_EQ(combo.CurrentInst().bourseId, "01");  // a default key
    // Groups first, then the table of exchanges 01, 02, 03; a key in both is offered once, at its group place.
    EXPECT_EQ(Codes(combo), (std::vector<std::string>{"", "Au(T+D)", "Ag(T+D)", "Au99.99", "iAu99.99"}));
    EXPECT_EQ(combo.itemText(1), QStringLiteral("黄金延期"));

    // Signals work again after a reload that found nothing.
    combo.SetFilter("e", CCmbInst::kGroupsThenTable, "", false, false);
    // The entry "e" leaves the filter empty, so nothing is offered.
    combo.Reload();
    EXPECT_EQ(combo.count(), 0);
    // Qt makes the first item added to an empty box current, moving the index from -1 to 0. That
    // one signal shows the reload did not leave signals blocked.
    combo.addItem(QStringLiteral("x"));
    EXPECT_EQ(changes, 1);
}

TEST_F(CCmbInstTest, FiltersByEntryMarketAndSource)
{
    struct Case {
        const char* entry;
        int source;
        const char* condition;
        std::vector<std::string> codes;
    };
    // With "01" and condition "02", Au99.99 drops out because its market is "00"; "default"
    // restricts no market, just like an empty condition. An unknown source, 7, offers nothing.
    const Case cases[] = {
        {"01", CCmbInst::kGroupsOnly, "", {"Au(T+D)"}},
        {"01", CCmbInst::kGroupsThenTable, "", {"Au(T+D)", "Au99.99"}},
        {"01", CCmbInst::kGroupsThenTable, "02", {"Au(T+D)"}},
        {"", CCmbInst::kGroupsThenTable, "default", {"Au(T+D)", "Ag(T+D)", "Au99.99", "iAu99.99"}},
        {"05", CCmbInst::kGroupsThenTable, "02", {"mAu(T+D)"}},
        {"01", 7, "", {}},
    };
    // One combo serves all cases, so each reload must also clear what the case before it left.
    for (const Case& c : cases) {
        combo.SetFilter(c.entry, c.source, c.condition, false, true);
        combo.Reload();
        EXPECT_EQ(Codes(combo), c.codes) << c.entry << " " << c.source << " " << c.condition;
        EXPECT_EQ(combo.currentIndex(), c.codes.empty() ? -1 : 0);
    }
    EXPECT_EQ(changes, 0);
}

TEST_F(CCmbInstTest, AddFilterRules)
{
    combo.SetFilter("", CCmbInst::kGroupsOnly, "", false, false);
    // The filter "" already covers this exchange, so it stays as it is.
    combo.AddFilter("02");
    EXPECT_EQ(combo.Filter(), std::vector<std::string>{""});
    combo.AddFilter("e");
    EXPECT_TRUE(combo.Filter().empty());
    // Once "e" has emptied the filter, entries collect in the order added and a repeated one is
    // kept once.
    combo.AddFilter("01");
    combo.AddFilter("01");
    combo.AddFilter("02");
    EXPECT_EQ(combo.Filter(), (std::vector<std::string>{"01", "02"}));
    combo.AddFilter("e");
    combo.Reload();
    EXPECT_EQ(combo.count(), 0);
}

TEST_F(CCmbInstTest, SelectInstMatchesSpotExchangeOnTheIdAlone)
{
    combo.SetFilter("", CCmbInst::kGroupsThenTable, "", true, false);
    combo.Reload();
    using F = FakeInstLookup;
    // "01" matches an item of "05" (and the reverse) with the same id.
    insts.table.push_back({F::Key("Au(T+D)", "05"), "02", "黄金延期"});
    CCmbInst spot;
    spot.SetFilter("05", CCmbInst::kGroupsThenTable, "", false, false);
    spot.Reload();
    ASSERT_EQ(Codes(spot), (std::vector<std::string>{"mAu(T+D)", "Au(T+D)"}));
    EXPECT_EQ(spot.SelectInst(F::Key("Au(T+D)", "01")), 0);
    // Index 1 is the "05" item, found with a key of "01".
    EXPECT_EQ(spot.currentIndex(), 1);
    EXPECT_EQ(spot.LastSelected().instCode, "黄金延期");  // name filled in
    // The requested exchange is kept, not the "05" of the matching item.
    EXPECT_EQ(spot.LastSelected().bourseId, "01");

    // Other exchanges need the bourse to match too.
    EXPECT_EQ(combo.SelectInst(F::Key("Ag(T+D)", "03")), -2);
    // A key that is not offered gives -2 and leaves the current item alone, without a signal.
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(combo.SelectInst(F::Key("Ag(T+D)", "02")), 0);
    EXPECT_EQ(combo.CurrentCode(), "Ag(T+D)");
    EXPECT_EQ(changes, 1);  // a selection signals as usual
    // A key lacking its id or its exchange is turned down with -1, and the earlier selection
    // stays.
    EXPECT_EQ(combo.SelectInst(F::Key("", "02")), -1);
    EXPECT_EQ(combo.SelectInst(F::Key("Ag(T+D)", "")), -1);
    EXPECT_EQ(combo.CurrentCode(), "Ag(T+D)");
}

TEST_F(CCmbInstTest, DeferredComboOffersMarket02OfExchanges01And02)
{
    CmbInstDefer defer;
    defer.Load("");
    // mAu(T+D) is of market "02" too but belongs to exchange "05"; Au99.99 fails on its market
    // "00".
    EXPECT_EQ(Codes(defer), (std::vector<std::string>{"", "Au(T+D)", "Ag(T+D)"}));
    EXPECT_EQ(defer.Filter(), (std::vector<std::string>{"01", "02"}));
    // Loading again replaces the earlier exchanges instead of adding to them.
    defer.Load("02");
    EXPECT_EQ(Codes(defer), (std::vector<std::string>{"", "Ag(T+D)"}));
}

}  // namespace
