// The registration entry form (four pages, captions, kinds and set-up state)
// and its trade-element pages: the spot/forward/swap legs, the option page
// through the option order form's trade-element object, and the lending
// weight and principal, computed in 64 bits so that large lots do not wrap.

#include <gtest/gtest.h>

#include "tests/client/otc/inquiry/InquiryTestSupport.h"

#include "client/otc/inquiry/OptionTradeForm.h"
#include "client/otc/refdata/OtcCombos.h"
#include "client/otc/registration/CTraderInfoDlgForm.h"
#include "client/otc/registration/LendTradeForm.h"
#include "client/otc/registration/SfsTradeForm.h"
#include "client/otc/registration/TradeElementPages.h"
#include "client/refdata/CSpecDateMgr.h"
#include "client/ui/CusDateEdit.h"
#include "client/ui/NumberLineEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Drives the entry form's trade-element pages from canned contract and period answers: each test
// picks combo items or types text, then reads back enabled states, captions and computed values.
// The constructor loads the reference data first and only then fills and binds the widgets, so
// that the combos have contracts and periods to list. The form objects sfs, option and lend work
// on the widgets of the one shared ui, which is why a test can check the same page through a
// form's member or by object name.
class TradeElementPages : public inquirytest::FormFixture
{
protected:
    TradeElementPages()
    {
        // The tests lean on these columns: contract code, trade type, variety, metal, size of one
        // lot with its unit, and the reference types offered. AU.W has 1000 g a lot and types X
        // and Y; AG.W is the one contract offering X, Y and 1. Three rows carry type 27, hence the
        // count of three swap contracts.
        comm.Set("I101_1", otctest::FormInstAnswer({{"AU.S", "25", "1", "Au99.99", "1000", "g", "", "X,Y", ""},
                                                    {"AU.W", "27", "1", "Au99.99", "1000", "g", "", "X,Y", ""},
                                                    {"AG.W", "27", "3", "Ag99.99", "15", "kg", "", "X,Y,1", ""},
                                                    {"AG.N", "27", "3", "Ag99.95", "15", "kg", "", "1", ""},
                                                    {"AU.L", "28", "1", "Au99.99", "10", "g", "", "", ""},
                                                    {"AG.L", "28", "3", "Ag99.99", "15", "kg", "", "", ""},
                                                    {"AU.O", "29", "1", "Au99.99", "1000", "g", "1", "1,2", "AU.S"},
                                                    {"AG.O", "29", "3", "Ag99.99", "15", "kg", "2", "1,2", "AG.W"}}));
        // Trade type, period and due date. 3M exists only under type 27, so finding it or not
        // tells a swap's period list from a spot one.
        comm.Set("I301_1", otctest::PeriodAnswer({{"25", "SPOT", "20240109"},
                                                  {"27", "1M", "20240205"},
                                                  {"27", "3M", "20240405"},
                                                  {"28", "1M", "20240205"},
                                                  {"29", "SPOT", "20240109"},
                                                  {"29", "1M", "20240205"}}));
        // OtcMgr is a singleton and outlives the fixture, so contracts of an earlier test are
        // dropped first. LoadAll comes after the canned answers because they are what it loads
        // from.
        OtcMgr::Instance().Clear();
        OtcMgr::Instance().LoadAll();
        CCodeTableMgr& codes = CCodeTableMgr::Instance();
        codes.AddCode("b_price_type", CodeItem{"X", "手工输入"});
        codes.AddCode("b_price_type", CodeItem{"Y", "其他价格"});
        codes.AddCode("b_price_type", CodeItem{"1", "上金所收盘价"});
        // Lists 3 and 4 February 2024, the weekend before the option's 1M settlement on 5
        // February. With these two left out, two days back from the 5th is 1 February, the
        // exercise date the option test expects.
        comm.Set("9016", "#rsp_msg=ok#oper_flag=1#year=2024#htm_spec_date=" +
                             TableText({"spec_date", "date_type"}, {{"20240203", "1"}, {"20240204", "1"}}) + "#");
        CSpecDateMgr::GetInstance().Load();
        // The order matters: the widgets must exist before they are filled or bound, and sfs.Init
        // needs the widgets that Bind has just handed to sfs.
        ui.setupUi(&dialog);
        FillTradeElementPages(ui);
        ui.Bind(sfs);
        sfs.Init();
        ui.Bind(option);
        ui.Bind(lend);
        // Connected last, once all three forms are bound, so that no signal reaches a form that
        // has no widgets yet.
        ForwardTradeElementSignals(ui, &dialog, &sfs, &option, &lend);
    }

    template <class W>
    W* W_(const char* name)
    {
        // ASSERT cannot be used in a function that returns a value, so a failed lookup is recorded
        // with the widget's name and the test runs on. Callers use the result at once and must
        // therefore pass names that exist in the form.
        W* widget = ui.Get<W>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QString Caption(const char* label) { return W_<QLabel>(label)->text(); }

    // Declared before the forms and so destroyed after them: the widgets their pointers refer to
    // outlive the form objects.
    QWidget dialog;
    CTraderInfoDlgForm ui;
    SfsTradeForm sfs;
    OptionTradeForm option;
    LendTradeForm lend;
};

TEST_F(TradeElementPages, TheFormHasFourPagesWithTheLendingPageCurrentAndEachFieldOfItsKind)
{
    // Stops here when a page is missing, since the page indexes below, counted from 0, would then
    // mean nothing.
    ASSERT_EQ(ui.tabWidget->count(), 4);
    EXPECT_EQ(ui.tabWidget->currentIndex(), 3);
    EXPECT_EQ(ui.tabWidget->tabText(3), "拆借登记提交要素");
    EXPECT_EQ(ui.tabWidget->tabText(0), "交易双方基础信息");
    EXPECT_EQ(dialog.objectName(), "CTraderInfoDlg");
    EXPECT_EQ(dialog.size(), QSize(660, 625));
    // The texts are compared exactly, including half-width against full-width punctuation:
    // label_26 has an ASCII bracket and colon, label_55 and label_74 the full-width ones.
    const std::pair<const char*, const char*> captions[] = {
        {"label_23", "*交易日："},     {"label_24", "*线下成交日："},     {"label_26", "*数量(手):"},
        {"label_52", "*交易日期："},   {"label_53", "*线下成交日期："},   {"label_55", "*数量（手）："},
        {"label_71", "*交易日期："},   {"label_72", "*线下成交日期："},   {"label_74", "*数量（手）："},
        {"label_37", "附件条款："},    {"label_61", "附件条款："},        {"label_81", "附加条款："},
        {"label_22", "对手方经纪机构名称："}, {"label", "*本方交易方向:"}};
    for (const auto& [label, text] : captions)
        EXPECT_EQ(Caption(label), QString::fromUtf8(text)) << label;
    // Compared with a freshly made QLabel rather than a fixed constant, so the check holds
    // whatever Qt's default alignment is.
    EXPECT_EQ(W_<QLabel>("label_46")->alignment(), QLabel().alignment()) << "keeps the default alignment";
    EXPECT_EQ(W_<QLabel>("label_45")->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(W_<QPushButton>("tab4_m_Send")->text(), "提交");
    EXPECT_EQ(W_<QPushButton>("m_BtnNextStep")->text(), "下一步");

    // CmbData is a combo box too, so finding the widget as a QComboBox proves nothing about its
    // kind; the failed cast does.
    EXPECT_EQ(dynamic_cast<CmbData*>(W_<QComboBox>("m_ComOwnTraderName")), nullptr) << "a plain combo";
    for (const char* name : {"m_ComOwnBrockerName", "m_ComCouTraderName", "m_ComCouBrockerName", "m_ComProdcode"})
        EXPECT_NE(ui.Get<CmbData>(name), nullptr) << name;
    EXPECT_TRUE(W_<QLineEdit>("m_EditWeight")->isEnabled());
    EXPECT_FALSE(W_<QLineEdit>("tab3_m_Weight")->isEnabled());
    EXPECT_FALSE(W_<QLineEdit>("tab4_m_Weight")->isEnabled());
    for (const char* name : {"m_EditTradevolume", "m_EditPrice", "tab3_m_volume", "tab3_m_OptionMoney",
                             "tab4_m_Volume", "tab4_m_BasePrice", "tab4_m_Principle", "tab4_m_AnnualDate"})
        EXPECT_NE(ui.Get<NumberLineEdit>(name), nullptr) << name;
    EXPECT_TRUE(W_<CusDateEdit>("tab3_m_SettleDate")->calendarPopup());
    EXPECT_FALSE(W_<QWidget>("m_EditCouSeatNo")->isEnabled());
    EXPECT_TRUE(W_<QWidget>("m_EditCouCustId")->isEnabled());
}

TEST_F(TradeElementPages, ASwapOpensTheFarLegAndOtherTradeTypesCloseAndEmptyIt)
{
    // The far due date is not in this list because it is closed during a swap as well, as checked
    // below.
    QWidget* far[] = {sfs.remotePrice, sfs.rePeriod, sfs.reRefPriceType, sfs.reRefPriceDate,
                      sfs.reRefUpDown, sfs.reRefOtherInfo, sfs.reRefPrice, sfs.reStorId};
    sfs.tradeType->SetCurrentByData("27");
    // The refill leaves no contract, which closes the reference inputs of both
    // legs until a contract and its types are chosen.
    EXPECT_TRUE(sfs.remotePrice->isEnabled());
    EXPECT_TRUE(sfs.rePeriod->isEnabled());
    EXPECT_FALSE(sfs.reRefPrice->isEnabled());
    EXPECT_FALSE(sfs.reDueDate->isEnabled());
    EXPECT_EQ(sfs.prodName->count(), 3) << "the swap contracts";
    EXPECT_EQ(ui.Get<CmbInstOtc>("m_ComProdCode")->count(), 3);
    // Kept to show later that leaving the swap closes the far period list but does not refill it.
    const int swapPeriods = sfs.rePeriod->count();
    ASSERT_GT(swapPeriods, 0);
    sfs.rePeriod->SetCurrentByData("3M");
    EXPECT_EQ(sfs.reDueDate->DateText("yyyyMMdd"), "20240405") << "the far period writes the far due date";
    // The contract is chosen before the volume because the weight needs its lot size: 3 lots of
    // 1000 give 3000.
    sfs.prodName->SetCurrentByData("AU.W");
    sfs.volume->setText("3");
    sfs.price->setText("452");
    EXPECT_EQ(sfs.weight->text(), "3000");
    EXPECT_EQ(ComboCurrentData(ui.Get<CmbInstOtc>("m_ComProdCode")), "AU.W");
    // The far leg's reference type needs both a contract and a settlement type before it opens;
    // type X then opens the far price that was closed at the start.
    sfs.settleType->setCurrentIndex(sfs.settleType->findData("2"));
    EXPECT_TRUE(sfs.reRefPriceType->isEnabled());
    sfs.reRefPriceType->SetCurrentByData("X");
    EXPECT_TRUE(sfs.reRefPrice->isEnabled());

    // Going back to spot must undo what the swap opened, and the volume, weight and price typed
    // above must not carry over to the new trade type.
    sfs.tradeType->SetCurrentByData("25");
    for (QWidget* w : far)
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(sfs.volume->text(), "");
    EXPECT_EQ(sfs.weight->text(), "");
    EXPECT_EQ(sfs.price->text(), "");
    EXPECT_EQ(sfs.rePeriod->count(), swapPeriods) << "the last swap's periods stay";
    EXPECT_EQ(sfs.period->findData("3M"), -1) << "the spot periods";
}

TEST_F(TradeElementPages, AContractOffersItsReferenceTypesAndAnUnknownOneClosesTheReferenceInputs)
{
    sfs.tradeType->SetCurrentByData("25");
    sfs.prodName->SetCurrentByData("AU.S");
    // The row of AU.S offers "X,Y", which gives two items in that order, so index 1 is Y.
    ASSERT_EQ(sfs.refPriceType->count(), 2);
    EXPECT_EQ(sfs.refPriceType->itemText(1), "其他价格");
    EXPECT_EQ(sfs.reRefPriceType->count(), 0) << "no far types but for a swap";
    sfs.tradeType->SetCurrentByData("27");
    sfs.prodName->SetCurrentByData("AU.W");
    EXPECT_EQ(sfs.refPriceType->count(), 2);
    EXPECT_EQ(sfs.reRefPriceType->count(), 2);

    // The handler looks the contract up again each time: the same contract
    // after the list changed reads it anew.
    sfs.volume->setText("2");
    EXPECT_EQ(sfs.weight->text(), "2000");
    // An item with no row in the contract answer: it can be chosen, but the lookup finds nothing
    // and Contract() returns an empty code.
    sfs.prodName->addItem("NO.W", "NO.W");
    sfs.prodName->SetCurrentByData("NO.W");
    EXPECT_EQ(sfs.Contract().prod_code, "");
    for (QWidget* w : std::initializer_list<QWidget*>{sfs.refPriceType, sfs.refPriceDate, sfs.refPrice,
                                                      sfs.refPriceUpDown, sfs.refPriceOtherInfo, sfs.reRefPriceType,
                                                      sfs.reRefPriceDate, sfs.reRefPrice, sfs.reRefUpDown,
                                                      sfs.reRefOtherInfo})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // 5 lots would weigh 5000, but the weight of the 2 lots typed before stays: it is neither
    // recomputed nor emptied.
    sfs.volume->setText("5");
    EXPECT_EQ(sfs.weight->text(), "2000") << "no weight without a contract";
}

TEST_F(TradeElementPages, EachReferenceTypeOpensItsInputs)
{
    sfs.tradeType->SetCurrentByData("27");
    // AG.W is needed here since no other contract offers type 1 next to X and Y.
    sfs.prodName->SetCurrentByData("AG.W");
    sfs.settleType->setCurrentIndex(sfs.settleType->findData("2"));
    const SfsTradeForm::RefPriceGroup& g = sfs.near;
    // One row per choice: the reference type, the clearing flag set beforehand, the four inputs
    // expected to be open, and the text of the refusal, null if none is expected.
    struct Case
    {
        const char* type;
        const char* clearing;
        bool date, price, upDown, note;
        const char* refusal;
    };
    const Case cases[] = {
        {"", "0", false, false, false, false, nullptr},
        {"X", "0", false, true, false, false, nullptr},
        {"Y", "1", false, false, false, true, nullptr},
        {"Y", "0", false, false, false, false, "[其他价格]只有[非交易所清算资金]才可选！"},
        {"1", "0", true, false, true, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "/" + c.clearing);
        sfs.liquType->setCurrentIndex(sfs.liquType->findData(c.clearing));
        // Back to no type first. Two rows in succession choose Y, and a combo box reports no
        // change when the same index is set again, so the second Y would go unchecked.
        g.type->setCurrentIndex(-1);
        // A leftover value that choosing a type has to clear; the row with the empty type chooses
        // nothing, so there it is not checked.
        g.upDown->setText("9");
        // Created before the type is chosen and anew for each row, so it catches the refusal and
        // holds only the boxes of that row.
        RfqBoxAnswerer boxes;
        if (*c.type)
            g.type->SetCurrentByData(c.type);
        EXPECT_EQ(g.date->isEnabled(), c.date);
        EXPECT_EQ(g.price->isEnabled(), c.price);
        EXPECT_EQ(g.upDown->isEnabled(), c.upDown);
        EXPECT_EQ(g.otherInfo->isEnabled(), c.note);
        if (*c.type)
            EXPECT_EQ(g.upDown->text(), "");
        EXPECT_EQ(boxes.Texts(), c.refusal ? std::vector<std::string>{c.refusal} : std::vector<std::string>{});
        if (c.refusal)
            EXPECT_EQ(g.type->currentIndex(), -1) << "the type is reset";
    }

    // The clearing flag alone re-checks nothing; the next settlement change
    // re-applies both legs and refuses a "Y" leg.
    sfs.liquType->setCurrentIndex(sfs.liquType->findData("1"));
    // Accepted, because the clearing flag is "1" at this moment. It is the later switch to "0"
    // that leaves the leg with a type it could no longer choose.
    sfs.reRefPriceType->SetCurrentByData("Y");
    sfs.liquType->setCurrentIndex(sfs.liquType->findData("0"));
    EXPECT_EQ(ComboCurrentData(sfs.reRefPriceType), "Y");
    RfqBoxAnswerer boxes;
    sfs.settleType->setCurrentIndex(sfs.settleType->findData("1"));
    // Just one box, although both legs are re-applied: the near leg still holds type 1 from the
    // last row and has nothing to refuse.
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"[其他价格]只有[非交易所清算资金]才可选！"});
    EXPECT_EQ(sfs.reRefPriceType->currentIndex(), -1);
}

TEST_F(TradeElementPages, SilverSettledPhysicallyOpensItsWarehousesTheFarOneOnlyForASwap)
{
    sfs.tradeType->SetCurrentByData("27");
    sfs.prodName->SetCurrentByData("AG.W");
    EXPECT_EQ(sfs.storId->count(), 2);
    EXPECT_EQ(sfs.reStorId->count(), 2);
    // Silver alone is not enough: the warehouse stays closed until settlement type "1" is chosen.
    EXPECT_FALSE(sfs.storId->isEnabled());
    sfs.settleType->setCurrentIndex(sfs.settleType->findData("1"));
    EXPECT_TRUE(sfs.storId->isEnabled());
    EXPECT_TRUE(sfs.reStorId->isEnabled());
    sfs.prodName->SetCurrentByData("AG.N");
    ASSERT_EQ(sfs.storId->count(), 1) << "no warehouse stores Ag99.95: one empty item";
    EXPECT_EQ(sfs.storId->itemText(0), "");

    sfs.tradeType->SetCurrentByData("25");
    // Physical settlement is chosen again after the change of trade type, so that it is the metal
    // and not the settlement type that keeps the warehouses closed.
    sfs.settleType->setCurrentIndex(sfs.settleType->findData("1"));
    sfs.prodName->SetCurrentByData("AU.S");
    EXPECT_FALSE(sfs.storId->isEnabled()) << "gold";
    EXPECT_FALSE(sfs.reStorId->isEnabled());
}

TEST_F(TradeElementPages, TheOptionPageRefusesShortPeriodsForPhysicalSilverAndExercisesEarly)
{
    option.prodCombo->setCurrentIndex(option.prodCombo->findData("AG.O"));
    EXPECT_EQ(ComboCurrentData(ui.Get<CmbInstOtc>("tab3_m_ProdCode")), "AG.O");
    option.volume->setText("2");
    // 2 lots of 15 give 30. Unlike the spot, forward and swap page, this one writes the unit
    // behind the number.
    EXPECT_EQ(option.weight->text(), "30千克");
    option.settleType->setCurrentIndex(option.settleType->findData("1"));
    EXPECT_TRUE(option.warehouse->isEnabled());
    {
        // The block ends the answerer before the next period is chosen; the refused period itself
        // is reset to no choice.
        RfqBoxAnswerer boxes;
        option.period->SetCurrentByData("SPOT");
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"合约为白银则期限不能选择TODAY、TOM和SPOT"});
        EXPECT_EQ(option.period->currentIndex(), -1);
    }
    option.period->SetCurrentByData("1M");
    EXPECT_EQ(option.settleDate->DateText("yyyyMMdd"), "20240205");
    // Settlement is Monday 5 February; skipping the weekend loaded by the fixture, two days
    // earlier is Thursday the 1st.
    EXPECT_EQ(option.exeDate->DateText("yyyyMMdd"), "20240201");
}

TEST_F(TradeElementPages, TheLendingPageWeighsTheLotsAndComputesThePrincipal)
{
    auto* prod = lend.prodName;
    prod->setCurrentIndex(prod->findData("AU.L"));
    EXPECT_EQ(ComboCurrentData(ui.Get<CmbInstOtc>("tab4_m_ProdCode")), "AU.L");
    ASSERT_EQ(lend.warehouse->count(), 2) << "the warehouses storing Au99.99, no empty item";
    EXPECT_EQ(lend.warehouse->itemText(0), "[B01]北京库");
    lend.volume->setText("2");
    lend.basePrice->setText("5.5");
    // 2 lots of 10 weigh 20, and 20 times 5.5 is 110.00. The price is typed after the volume, so
    // the principal must follow edits of either.
    EXPECT_EQ(lend.weight->text(), "20");
    EXPECT_EQ(lend.principle->text(), "110.00");
    // An emptied price gives an empty principal, not a zero one.
    lend.basePrice->clear();
    EXPECT_EQ(lend.principle->text(), "");

    // The held contract chosen again changes nothing.
    lend.basePrice->setText("5.5");
    prod->setCurrentIndex(-1);
    // Called directly so that the form lets go of AU.L even if the combo's change to -1 does not
    // reach it.
    lend.OnProdChanged(-1);
    prod->setCurrentIndex(prod->findData("AU.L"));
    EXPECT_EQ(lend.volume->text(), "") << "another contract (none) was chosen in between";
    lend.volume->setText("2");
    lend.basePrice->setText("5.5");
    // A combo box sends no signal for an unchanged index, so the repeated choice is made by
    // calling the handler. Volume and principal must survive it.
    lend.OnProdChanged(prod->currentIndex());
    EXPECT_EQ(lend.volume->text(), "2");
    EXPECT_EQ(lend.principle->text(), "110.00");

    // Lots times inst_unit beyond the range of int: no wrap.
    lend.volume->setText("300000000");
    EXPECT_EQ(lend.weight->text(), "3000000000");
    EXPECT_EQ(lend.principle->text(), "16500000000.00");
}

TEST_F(TradeElementPages, ABasePriceWithoutAContractGivesAZeroPrincipal)
{
    // No contract and no volume count as zero weight here, so the price yields 0.00, whereas a
    // missing price leaves the principal empty.
    lend.basePrice->setText("5.5");
    EXPECT_EQ(lend.principle->text(), "0.00");
}

} // namespace
