// The OTC combo boxes: the fixed state lists, the trade types, the
// instruments of a trade type and the periods with their date edit, also
// when the periods are reloaded from another thread.

#include <gtest/gtest.h>

#include "tests/client/otc/refdata/OtcRefTestSupport.h"
#include "tests/client/settings/HelpersGuiApp.h"

#include "client/comm/CMessageBus.h"
#include "client/otc/refdata/OtcBusMsg.h"
#include "client/otc/refdata/OtcCombos.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/CusDateEdit.h"
#include "client/ui/QueryBase.h"

#include <QPointer>
#include <QSignalSpy>

#include <thread>

namespace {

using otctest::InstAnswer;
using otctest::PeriodAnswer;
using Items = std::vector<std::pair<std::string, std::string>>;

// A query window that only builds condition controls, as a description
// naming the type would.
class ConditionProbe : public QueryBase
{
public:
    void RunQuery() override {}
    // The type goes in twice, inside the control's description and as the name to build. A control
    // that is not a combo box comes back as null from the cast.
    QComboBox* Make(const char* type)
    {
        std::string name = type;
        return qobject_cast<QComboBox*>(CreateControl({"label", type, "prod_code"}, name));
    }
};

// Pairs each item's shown text with its data. An item without data reads as "", the same as one
// whose data is an empty string.
Items ItemsOf(const QComboBox& combo)
{
    Items items;
    for (int i = 0; i < combo.count(); ++i)
        items.emplace_back(combo.itemText(i).toStdString(), combo.itemData(i).toString().toStdString());
    return items;
}

class OtcCombos : public otctest::RefDataTest
{
protected:
    // No widget can be built before the application object exists, and the fixture's constructor
    // runs ahead of the test body.
    OtcCombos() { EnsureGuiApp(); }

    // The answers have to be in place before LoadAll, which sends the queries. The data leaves
    // trade type "28" without an instrument and period "3M" without a date, and the tests below
    // rely on both gaps.
    void LoadReference()
    {
        comm.Set("I101", InstAnswer({{"AU.S", "黄金即期", "25", "", ""},
                                     {"AU.W", "黄金掉期", "27", "", ""},
                                     {"AG.W", "白银掉期", "27", "", ""}}));
        comm.Set("I301", PeriodAnswer({{"25", "T+1", "20240108"}, {"26", "1M", "20240205"}, {"26", "3M", ""}}));
        OtcMgr::Instance().LoadAll();
    }
};

TEST_F(OtcCombos, StateListsHoldTheirCodes)
{
    CmbEntrState entr;
    // The flag puts an empty item in front. The closing "全部" carries empty data too, so by data
    // alone the two cannot be told apart.
    entr.Fill(true);
    EXPECT_EQ(ItemsOf(entr), (Items{{"", ""}, {"未申请", "0"}, {"本方已申请", "1"}, {"对方已申请", "2"},
                                    {"取消申请", "3"}, {"全部", ""}}));
    // This list is not cleared by a refill: 6 items plus 6 more give 12.
    entr.Fill(true);
    EXPECT_EQ(entr.count(), 12) << "appends";

    CmbEntrState2 entr2;
    // Filled without and then with the empty item, the list ends at 4 items; appending would have
    // given 3 + 4 = 7.
    entr2.Fill(false);
    entr2.Fill(true);
    EXPECT_EQ(ItemsOf(entr2), (Items{{"", ""}, {"未申请", "0"}, {"申请", "1"}, {"取消申请", "2"}}))
        << "clears first";

    CmbParaModifyState para;
    para.Fill(false);
    EXPECT_EQ(ItemsOf(para)[0], (std::pair<std::string, std::string>{"全部", ""}));
    EXPECT_EQ(para.count(), 5);

    CmbRefPriceChangeState refPrice;
    refPrice.Fill(false);
    EXPECT_EQ(ItemsOf(refPrice), (Items{{"未申请", "0"}, {"本方已申请", "1"}, {"对方已申请", "2"}}));
    // No index was set here: Qt makes the first item added to an empty combo the current one.
    EXPECT_EQ(ComboCurrentData(&refPrice), "0");
}

TEST_F(OtcCombos, TradeTypesRefillWithoutAChangeSignal)
{
    CmbTradeTypeOtc types;
    // The spy has to exist before the first fill, because going from no item to a first one moves
    // the index from -1 to 0 and would be announced.
    QSignalSpy changed(&types, qOverload<int>(&QComboBox::currentIndexChanged));
    types.Fill(false, false);
    EXPECT_EQ(ItemsOf(types), (Items{{"即期", "25"}, {"远期", "26"}, {"掉期", "27"}}));
    // With both flags set, the three types gain the empty item in front and "28" and "29" at the
    // end, and the earlier items are replaced.
    types.Fill(true, true);
    EXPECT_EQ(ItemsOf(types), (Items{{"", ""}, {"即期", "25"}, {"远期", "26"}, {"掉期", "27"}, {"拆借", "28"},
                                     {"期权", "29"}}));
    EXPECT_EQ(changed.count(), 0);
    // A block left behind would silence the user's later choices as well.
    EXPECT_FALSE(types.signalsBlocked());
}

TEST_F(OtcCombos, InstrumentsOfATradeType)
{
    LoadReference();
    CmbInstOtc insts;
    // FillImpl with these flags shows "[code]name", while Fill below shows the bare code. The item
    // data is the code in both, so readers of the data need not care which one filled the list.
    insts.FillImpl("27", true, false, false);
    EXPECT_EQ(ItemsOf(insts), (Items{{"[AU.W]黄金掉期", "AU.W"}, {"[AG.W]白银掉期", "AG.W"}}));
    insts.Fill("27", true, false);
    EXPECT_EQ(ItemsOf(insts), (Items{{"", ""}, {"AU.W", "AU.W"}, {"AG.W", "AG.W"}}));
    // No instrument has type "28", so the old items go and just the empty item stays, or nothing
    // at all when that is not asked for.
    insts.Fill("28", true, false);
    EXPECT_EQ(ItemsOf(insts), (Items{{"", ""}}));
    insts.Fill("28", false, false);
    EXPECT_EQ(insts.count(), 0);

    // With blocking no signal, and the caller's own blocking stays.
    QSignalSpy changed(&insts, qOverload<int>(&QComboBox::currentIndexChanged));
    // The combo was empty, so this fill moves the index from -1 to 0 and would emit without the
    // blocking.
    insts.Fill("27", false, true);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(insts.signalsBlocked());
    // Fill must put back the blocking state it found. Ending with a plain unblock would undo the
    // caller's own block and fail the next check.
    insts.blockSignals(true);
    insts.Fill("25", false, true);
    EXPECT_TRUE(insts.signalsBlocked());
    insts.blockSignals(false);
    insts.Fill("25", false, false);
    // The exact count is left open, since clearing and adding can each move the index.
    EXPECT_GT(changed.count(), 0) << "unblocked, the refill is announced";
}

TEST_F(OtcCombos, PeriodsDriveTheirDateEdit)
{
    LoadReference();
    CusDateEdit date;
    CmbPeriodOtc spot;
    // Filling is enough to drive the date edit: the first period becomes current and its date is
    // shown, with no selection by the user. Type "25" gets no "BROKEN" item.
    spot.Fill("25", false, nullptr, &date);
    EXPECT_EQ(ItemsOf(spot), (Items{{"T+1", "T+1"}}));
    EXPECT_EQ(date.DateText("yyyyMMdd"), "20240108");
    EXPECT_FALSE(date.isEnabled());

    CmbPeriodOtc forward;
    forward.Fill("26", false, nullptr, &date);
    EXPECT_EQ(ItemsOf(forward), (Items{{"1M", "1M"}, {"3M", "3M"}, {"BROKEN", "BROKEN"}}));
    // "BROKEN" stands for a date of the user's own, so the edit starts at today and opens for
    // input.
    forward.setCurrentIndex(2);
    EXPECT_EQ(date.date(), QDate::currentDate());
    EXPECT_TRUE(date.isEnabled()) << "a free date is entered by the user";
    // Going back to "1M" closes the edit again and sets a known date, which the "3M" step then has
    // to leave as it is.
    forward.setCurrentIndex(0);
    EXPECT_EQ(date.DateText("yyyyMMdd"), "20240205");
    EXPECT_FALSE(date.isEnabled());
    forward.setCurrentIndex(1); // "3M" has no date
    EXPECT_EQ(date.DateText("yyyyMMdd"), "20240205");
    EXPECT_FALSE(date.isEnabled());
}

// The reload is announced on another thread: the combos refill on the GUI
// thread, the owner hears no change, the linked combo runs its own rule.
TEST_F(OtcCombos, AReloadFromAnotherThreadRefillsOnTheGuiThread)
{
    LoadReference();
    CusDateEdit nearDate, farDate;
    CmbPeriodOtc nearLeg, farLeg;
    // The far leg is never filled directly; its items and trade type arrive through the link from
    // the near leg. It therefore has to be linked before an index can be set on it.
    nearLeg.Fill("27", false, &farLeg, &nearDate);
    farLeg.SetDateEdit(&farDate);
    farLeg.setCurrentIndex(1);
    EXPECT_EQ(ItemsOf(farLeg), (Items{{"T+1", "T+1"}, {"1M", "1M"}, {"3M", "3M"}, {"BROKEN", "BROKEN"}}));
    EXPECT_EQ(farLeg.TradeType(), "27");
    // Leaves the near leg on "BROKEN" with an open date edit, a state the reload has to undo.
    nearLeg.setCurrentIndex(3);
    EXPECT_TRUE(nearDate.isEnabled());

    comm.Set("I301", PeriodAnswer({{"26", "6M", "20240705"}}));
    // The manager takes the new periods before the message goes out. The message carries no list,
    // so the combos have to fetch the periods from the manager.
    OtcMgr::Instance().QueryPeriods(true);
    // Created after the setup, so the index changes made above are not counted.
    QSignalSpy changed(&nearLeg, qOverload<int>(&QComboBox::currentIndexChanged));
    // This combo is alive when the message is published and gone when the GUI thread gets to it,
    // so a refill still queued for it must not reach the deleted object.
    auto* doomed = new CmbPeriodOtc();
    QPointer<CmbPeriodOtc> watch(doomed);
    std::thread receiver([] { CMessageBus::Instance().Publish(OtcBusMsg::kPeriodsReloaded, 0, 0, 1); });
    // Joining keeps the GUI thread busy until the publish has returned, which makes the next check
    // certain. A handler that waited for the GUI thread would hang here.
    receiver.join();
    EXPECT_EQ(nearLeg.count(), 4) << "nothing changes before the GUI thread runs";
    delete doomed; // before its queued call
    QCoreApplication::processEvents();
    EXPECT_TRUE(watch.isNull());
    EXPECT_EQ(ItemsOf(nearLeg), (Items{{"6M", "6M"}, {"BROKEN", "BROKEN"}}));
    EXPECT_EQ(nearLeg.currentIndex(), 0);
    // The index did go from 3 to 0, yet silently. The date edit checked next must therefore be
    // updated without relying on this signal.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(nearDate.DateText("yyyyMMdd"), "20240705");
    EXPECT_FALSE(nearDate.isEnabled());
    EXPECT_EQ(ItemsOf(farLeg), (Items{{"6M", "6M"}, {"BROKEN", "BROKEN"}}));
    EXPECT_EQ(farDate.DateText("yyyyMMdd"), "20240705");
}

TEST_F(OtcCombos, QueryConditionsAreRegistered)
{
    LoadReference();
    ConditionProbe probe;
    for (const char* name : {"CmbProdCodeOtc1", "CmbProdCodeOtc2", "CmbProdCodeOtc3", "CmbTradeTypeOtc"}) {
        std::unique_ptr<QComboBox> combo(probe.Make(name));
        // Stops the test before a null combo is used below.
        ASSERT_NE(combo, nullptr) << name;
        EXPECT_EQ(combo->itemText(0), QString()) << name << ": the empty item first";
        EXPECT_FALSE(combo->signalsBlocked()) << name;
    }
    std::unique_ptr<QComboBox> spot(probe.Make("CmbProdCodeOtc1"));
    EXPECT_EQ(ItemsOf(*spot), (Items{{"", ""}, {"AU.S", "AU.S"}}));
    // Two "27" instruments are loaded, yet the single entry is the empty item, so this type does
    // not list them.
    std::unique_ptr<QComboBox> swaps(probe.Make("CmbProdCodeOtc2"));
    EXPECT_EQ(swaps->count(), 1) << "no lending instrument loaded";
    std::unique_ptr<QComboBox> types(probe.Make("CmbTradeTypeOtc"));
    // The condition offers the short list, without "28" and "29".
    EXPECT_EQ(ItemsOf(*types), (Items{{"", ""}, {"即期", "25"}, {"远期", "26"}, {"掉期", "27"}}));
}

} // namespace
