// The trade registration dialog: what a new dialog shows, the trade-type,
// tenor-date and direction rules, the trader look-up by seat, the checks in
// their order, the R411 it sends and the modify fill.

#include <gtest/gtest.h>

#include "tests/client/rfq/RFQRegTestSupport.h"

#include "client/rfq/RFQRegDlg.h"
#include "client/rfq/RfqRequests.h"
#include "client/ui/CmbData.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/CusDateEdit.h"

#include <QDate>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <functional>
#include <limits>

namespace {

using V = std::vector<std::string>;
using rfqreg::kCustomer;
using rfqreg::kMember;

// Reads the data behind the entries, not the shown text, since the data is the code by which the
// tests select.
std::vector<std::string> Items(const QComboBox* combo)
{
    std::vector<std::string> items;
    for (int i = 0; i < combo->count(); ++i)
        items.push_back(combo->itemData(i).toString().toStdString());
    return items;
}

// Formatted like DateText("yyyyMMdd"), so the two can be compared as text.
std::string Today()
{
    return QDate::currentDate().toString("yyyyMMdd").toStdString();
}

class RFQRegDlgTest : public GuiTest
{
public:
    RFQRegDlgTest()
    {
        // Default answers by request code. The suffix of the R411 entries agrees with the
        // oper_flag sent, 0 for adding and 2 for modifying, so a test can make one of them fail
        // alone.
        comm.answers["R427"] = {"00000000", rfqreg::Traders({"T211", "T212", "T213"})};
        comm.answers["R411_0"] = {"00000000", "#rsp_msg=交易登记添加成功#"};
        comm.answers["R411_2"] = {"00000000", "#rsp_msg=交易登记修改成功#"};
        dialog = new RFQRegDlg(nullptr, RFQRegDlg::kModeAdd);
    }
    // The dialog goes before the members do, because a destructor's body runs ahead of member
    // destruction. Should the dialog already be gone, the QPointer is null and the delete does
    // nothing.
    ~RFQRegDlgTest() override { delete dialog.data(); }

    // Replaces the dialog by a fresh one in the given mode. Widget pointers taken from the old one
    // are dead afterwards, while the recorded requests and boxes stay, so tests that call this
    // count from a remembered size or clear the list.
    void Remake(int mode)
    {
        delete dialog.data();
        dialog = new RFQRegDlg(nullptr, mode);
    }

    // Finds a child of the current dialog by type and object name. A wrong name or type records a
    // failure that shows the name, and null is returned.
    template <typename T>
    T* W(const char* name)
    {
        T* w = dialog->findChild<T*>(name);
        EXPECT_TRUE(w) << name;
        return w;
    }
    // These shortcuts search again at each use, which keeps them right after Remake has swapped
    // the dialog.
    CmbData* C(const char* name) { return W<CmbData>(name); }
    QLineEdit* E(const char* name) { return W<QLineEdit>(name); }
    CusDateEdit* D(const char* name) { return W<CusDateEdit>(name); }
    QDoubleSpinBox* Price() { return W<QDoubleSpinBox>("dsbPrice"); }
    QDoubleSpinBox* FarPrice() { return W<QDoubleSpinBox>("dsbFarPrice"); }
    QSpinBox* Num() { return W<QSpinBox>("spNum"); }

    // A spot registration the customer buys from seat 002100: passes every check.
    void FillSpotBuy()
    {
        // The type comes first: changing it refills the tenor box with nothing selected, so a
        // tenor chosen earlier would be lost. Choosing the tenor then sets the due date.
        C("cmbTradeType")->SetCurrentByData("s");
        C("cmbDue")->SetCurrentByData("SPOT");
        C("cmbProCode")->SetCurrentByData("Au99.99_RFQ");
        Num()->setValue(3);
        Price()->setValue(452.35);
        // setText does not emit editingFinished, so no look-up starts and the seller's trader is
        // added by hand below. The buyer side needs nothing, as a new dialog has filled it with
        // the customer.
        E("edtSellSeatNo")->setText("002100");
        E("edtSellAcctNo")->setText("2100000007");
        C("cmbSellTraderNo")->AddItem("T212", "T212");
        C("cmbSellTraderNo")->setCurrentIndex(0);
        D("dateDealDate")->SetDateText("20261216");
        D("dateRegDate")->SetDateText("20261217");
        E("edtAddMsg")->setText("线下询价成交");
    }

    // Holds adds and modifies alike; the oper_flag field tells them apart.
    std::vector<rfqreg::RegComm::Sent> Registrations() { return comm.Of("R411"); }

    // These are built before the constructor's body makes the dialog and outlive it on the way
    // down.
    rfqtest::QueueReset queue;
    rfqreg::RegSession session;
    rfqreg::RegComm comm;
    rfqreg::BoxAnswerer boxes;
    QPointer<RFQRegDlg> dialog;
};

TEST_F(RFQRegDlgTest, NewDialogShowsSpotWithTheCustomerBuying)
{
    EXPECT_EQ(dialog->windowTitle().toStdString(), "交易登记新增");
    EXPECT_EQ(W<QPushButton>("btnCommit")->text().toStdString(), "新增");
    EXPECT_EQ(ComboCurrentData(C("cmbTradeType")), "s");
    EXPECT_EQ(Items(C("cmbDue")), (V{"TODAY", "TOM", "SPOT"}));
    // The tenor is left open on purpose: the user has to choose it, and a commit before that is
    // refused.
    EXPECT_EQ(C("cmbDue")->currentIndex(), -1);
    EXPECT_TRUE(Items(C("cmbFar")).empty());
    EXPECT_FALSE(C("cmbFar")->isEnabled());
    EXPECT_FALSE(FarPrice()->isEnabled());
    for (const char* name : {"dateDueDate", "dateFarDueDate"}) {
        EXPECT_FALSE(D(name)->isEnabled()) << name;
        EXPECT_EQ(D(name)->DateText("yyyyMMdd"), Today()) << name;
    }
    EXPECT_EQ(ComboCurrentData(C("cmbProCode")), "Ag99.99_RFQ");  // the first in id order
    EXPECT_EQ(ComboCurrentData(C("cmbMyTradeWay")), "b");
    EXPECT_EQ(E("edtBuySeatNo")->text().toStdString(), kMember);
    EXPECT_EQ(E("edtBuyAcctNo")->text().toStdString(), kCustomer);
    EXPECT_FALSE(E("edtBuySeatNo")->isEnabled());
    EXPECT_FALSE(E("edtBuyAcctNo")->isEnabled());
    // The customer's own traders are there without a request; comm.sent is still empty at the end
    // of these checks.
    EXPECT_EQ(Items(C("cmbBuyTraderNo")), (V{"T001", "T002"}));
    EXPECT_EQ(C("cmbBuyTraderNo")->currentText().toStdString(), "T001");
    for (const char* name : {"edtSellSeatNo", "edtSellAcctNo"}) {
        EXPECT_TRUE(E(name)->text().isEmpty()) << name;
        EXPECT_TRUE(E(name)->isEnabled()) << name;
    }
    EXPECT_EQ(C("cmbSellTraderNo")->count(), 0);
    // The dialog is never shown here, so isVisible would be false for every widget. isVisibleTo
    // tells whether this one would appear together with the dialog.
    EXPECT_FALSE(C("cmbTradePurpose")->isVisibleTo(dialog));
    // A QSpinBox stops at 99 by default, so the dialog has to raise the limit for larger
    // quantities to fit.
    EXPECT_EQ(Num()->maximum(), std::numeric_limits<int>::max());
    EXPECT_TRUE(comm.sent.empty());

    Remake(RFQRegDlg::kModeModify);
    EXPECT_EQ(dialog->windowTitle().toStdString(), "交易登记修改");
    EXPECT_EQ(W<QPushButton>("btnCommit")->text().toStdString(), "提交修改");
}

TEST_F(RFQRegDlgTest, TradeTypeFillsTenorsAndResetsTheFarPrice)
{
    // The swap comes twice, once from the initial spot and once after a spot, to show that the far
    // side is filled and enabled again after it was emptied.
    const struct
    {
        const char* type;
        V due, far;
        bool farEnabled;
    } cases[] = {
        {"w", {"TODAY", "TOM", "SPOT", "1M", "3M", "Broken"}, {"TODAY", "TOM", "SPOT", "1M", "3M", "Broken"}, true},
        {"s", {"TODAY", "TOM", "SPOT"}, {}, false},
        {"w", {"TODAY", "TOM", "SPOT", "1M", "3M", "Broken"}, {"TODAY", "TOM", "SPOT", "1M", "3M", "Broken"}, true},
        {"f", {"1M", "3M", "Broken"}, {}, false},
    };
    for (const auto& c : cases) {
        // setValue works on a disabled box too, so the reset to 0 is checked for each type.
        FarPrice()->setValue(7.5);  // only the swap case lets the user type it; a refill resets it
        C("cmbTradeType")->SetCurrentByData(c.type);
        EXPECT_EQ(Items(C("cmbDue")), c.due) << c.type;
        EXPECT_EQ(Items(C("cmbFar")), c.far) << c.type;
        EXPECT_EQ(C("cmbDue")->currentIndex(), -1) << c.type;
        EXPECT_EQ(C("cmbFar")->currentIndex(), -1) << c.type;
        EXPECT_EQ(C("cmbFar")->isEnabled(), c.farEnabled) << c.type;
        EXPECT_EQ(FarPrice()->isEnabled(), c.farEnabled) << c.type;
        EXPECT_EQ(FarPrice()->value(), 0.0) << c.type;
    }
}

TEST_F(RFQRegDlgTest, TenorPutsItsDateOrUnlocksBroken)
{
    C("cmbTradeType")->SetCurrentByData("w");
    // An old date that no tenor gives, so the 20270118 below can only come from choosing 1M.
    D("dateDueDate")->SetDateText("20200101");
    C("cmbDue")->SetCurrentByData("1M");
    EXPECT_EQ(D("dateDueDate")->DateText("yyyyMMdd"), "20270118");
    EXPECT_FALSE(D("dateDueDate")->isEnabled());
    // Broken stands for a date of the user's own: it starts again from today and unlocks the edit,
    // and a fixed tenor locks it again.
    C("cmbDue")->SetCurrentByData("Broken");
    EXPECT_EQ(D("dateDueDate")->DateText("yyyyMMdd"), Today());
    EXPECT_TRUE(D("dateDueDate")->isEnabled());

    C("cmbFar")->SetCurrentByData("Broken");
    EXPECT_TRUE(D("dateFarDueDate")->isEnabled());
    // Typed while the edit is unlocked, to show that choosing 3M overwrites a date of the user's.
    D("dateFarDueDate")->SetDateText("20270301");
    C("cmbFar")->SetCurrentByData("3M");
    EXPECT_EQ(D("dateFarDueDate")->DateText("yyyyMMdd"), "20270317");
    EXPECT_FALSE(D("dateFarDueDate")->isEnabled());
}

TEST_F(RFQRegDlgTest, SellingMirrorsTheSides)
{
    // A counterparty seat already entered must give way when the customer moves to this side.
    E("edtSellSeatNo")->setText("002100");
    C("cmbMyTradeWay")->SetCurrentByData("s");
    EXPECT_EQ(E("edtSellSeatNo")->text().toStdString(), kMember);
    EXPECT_EQ(E("edtSellAcctNo")->text().toStdString(), kCustomer);
    EXPECT_FALSE(E("edtSellSeatNo")->isEnabled());
    EXPECT_FALSE(E("edtSellAcctNo")->isEnabled());
    EXPECT_EQ(Items(C("cmbSellTraderNo")), (V{"T001", "T002"}));
    // The side the customer left is emptied and unlocked, so his own seat and number cannot stay
    // behind as the counterparty's.
    EXPECT_TRUE(E("edtBuySeatNo")->text().isEmpty());
    EXPECT_TRUE(E("edtBuyAcctNo")->text().isEmpty());
    EXPECT_TRUE(E("edtBuySeatNo")->isEnabled());
    EXPECT_TRUE(E("edtBuyAcctNo")->isEnabled());
    EXPECT_EQ(C("cmbBuyTraderNo")->count(), 0);

    C("cmbMyTradeWay")->SetCurrentByData("b");
    EXPECT_EQ(E("edtBuyAcctNo")->text().toStdString(), kCustomer);
    // Switching back clears the seller side in the same way; the seat typed at the start does not
    // return.
    EXPECT_TRUE(E("edtSellAcctNo")->text().isEmpty());
    EXPECT_TRUE(E("edtSellAcctNo")->isEnabled());
}

TEST_F(RFQRegDlgTest, SixDigitSeatLooksUpItsTraders)
{
    dialog->show();
    // Focus changes and typed keys need a shown, active window; without it leaving the edit below
    // would not finish the editing.
    QApplication::setActiveWindow(dialog);
    QLineEdit* seat = E("edtSellSeatNo");
    seat->setFocus();
    QTest::keyClicks(seat, "00210");
    QTest::keyClick(seat, Qt::Key_Return);
    EXPECT_TRUE(comm.Of("R427").empty()) << "five digits start nothing";

    // The sixth digit completes 002100, and together with Return it gives exactly one request.
    QTest::keyClicks(seat, "0");
    QTest::keyClick(seat, Qt::Key_Return);
    ASSERT_EQ(comm.Of("R427").size(), 1u);
    const auto sent = comm.Of("R427").front();
    EXPECT_EQ(sent.Field("seatID"), "002100");
    EXPECT_EQ(sent.Field("oper_flag"), "0");
    EXPECT_EQ(sent.Field("bourse_id"), "01");
    EXPECT_EQ(Items(C("cmbSellTraderNo")), (V{"T211", "T212", "T213"}));
    EXPECT_EQ(C("cmbSellTraderNo")->currentText().toStdString(), "T211");
    // Return in a QDialog can also press its default button. A commit would stop at the missing
    // tenor and leave a box here, so the list must be empty.
    for (const auto& box : boxes.boxes)
        ADD_FAILURE() << box.title << ": " << box.text;

    // Leaving the edit looks up as well.
    Remake(RFQRegDlg::kModeAdd);
    dialog->show();
    QApplication::setActiveWindow(dialog);
    // The buyer seat is locked while the customer buys, so he has to sell before it can be typed.
    C("cmbMyTradeWay")->SetCurrentByData("s");
    QLineEdit* buySeat = E("edtBuySeatNo");
    buySeat->setFocus();
    QTest::keyClicks(buySeat, "001700");
    // Taken after the typing, so that the one additional request is due to the loss of focus
    // alone. The request of the first dialog is still in the list.
    const size_t before = comm.Of("R427").size();
    E("edtAddMsg")->setFocus();
    ASSERT_EQ(comm.Of("R427").size(), before + 1);
    EXPECT_EQ(comm.Of("R427").back().Field("seatID"), "001700");
    EXPECT_EQ(Items(C("cmbBuyTraderNo")), (V{"T211", "T212", "T213"}));
}

TEST_F(RFQRegDlgTest, FailedLookUpShowsTheAnswerAndKeepsTheTraders)
{
    MessageWatch messages;
    // A trader put in beforehand, to show that a failed look-up does not clear the box.
    C("cmbSellTraderNo")->AddItem("T212", "T212");
    comm.answers["R427"] = {"HJ427001", "#rsp_msg=席位不存在或该席位没有交易员#"};
    E("edtSellSeatNo")->setText("009900");
    // Emitted directly, which spares this test the shown window and the focus handling.
    emit E("edtSellSeatNo")->editingFinished();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.LastTitle(), "查询卖方交易员代码失败");
    // Only the text behind rsp_msg is shown, without the marks around it.
    EXPECT_EQ(boxes.LastText(), "席位不存在或该席位没有交易员");
    EXPECT_EQ(Items(C("cmbSellTraderNo")), (V{"T212"}));

    // Selling opens the buyer side, where the same failure carries the buyer's title.
    C("cmbMyTradeWay")->SetCurrentByData("s");
    E("edtBuySeatNo")->setText("009900");
    emit E("edtBuySeatNo")->editingFinished();
    EXPECT_EQ(boxes.LastTitle(), "查询买方交易员代码失败");
    EXPECT_TRUE(messages.Added().empty()) << "the look-up adds no system message";
}

TEST_F(RFQRegDlgTest, NewDialogCommittedAtOnceAsksForTheTenor)
{
    W<QPushButton>("btnCommit")->click();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    // The seller's seat, number and trader are empty as well, but only the first failed check is
    // reported.
    EXPECT_EQ(boxes.LastText(), "请选择期限");
    EXPECT_EQ(boxes.LastTitle(), "提示");
    EXPECT_TRUE(Registrations().empty());
}

TEST_F(RFQRegDlgTest, ChecksInTheirOrder)
{
    using Step = std::function<void(RFQRegDlgTest&)>;
    // Each case breaks a registration that would pass. Where several things are missing at once,
    // the message shows which check comes first: instrument before quantity, quantity before seat,
    // and on one side seat before customer number before trader.
    const struct
    {
        const char* what;
        Step change;
        const char* message;
    } cases[] = {
        {"no trade type", [](RFQRegDlgTest& t) { t.C("cmbTradeType")->setCurrentIndex(-1); }, "请选择交易类型"},
        {"no tenor", [](RFQRegDlgTest& t) { t.C("cmbDue")->setCurrentIndex(-1); }, "请选择期限"},
        {"no instrument, no quantity",
         [](RFQRegDlgTest& t) {
             t.C("cmbProCode")->setCurrentIndex(-1);
             t.Num()->setValue(0);
         },
         "请选择合约代码"},
        {"no quantity, no seat",
         [](RFQRegDlgTest& t) {
             t.Num()->setValue(0);
             t.E("edtSellSeatNo")->clear();
         },
         "数量不能为0"},
        {"swap without far tenor",
         [](RFQRegDlgTest& t) {
             t.C("cmbTradeType")->SetCurrentByData("w");
             // Changing the type to swap has emptied the tenor, so it is chosen again; otherwise
             // the commit would stop there and not reach the far tenor.
             t.C("cmbDue")->SetCurrentByData("SPOT");
         },
         "请选择远端期限"},
        {"selling, no buyer seat",
         [](RFQRegDlgTest& t) { t.C("cmbMyTradeWay")->SetCurrentByData("s"); }, "买方交易席位代码不能为空"},
        {"no seller seat", [](RFQRegDlgTest& t) { t.E("edtSellSeatNo")->clear(); }, "卖方交易席位代码不能为空"},
        {"selling, no buyer number",
         [](RFQRegDlgTest& t) {
             // Selling empties the whole buyer side, so every field this case does not fill again
             // is missing.
             t.C("cmbMyTradeWay")->SetCurrentByData("s");
             t.E("edtBuySeatNo")->setText("001700");
         },
         "买方客户代码不能为空"},
        {"selling, no buyer trader",
         [](RFQRegDlgTest& t) {
             t.C("cmbMyTradeWay")->SetCurrentByData("s");
             t.E("edtBuySeatNo")->setText("001700");
             t.E("edtBuyAcctNo")->setText("1700000003");
         },
         "买方交易员代码不能为空"},
        {"no seller number", [](RFQRegDlgTest& t) { t.E("edtSellAcctNo")->clear(); }, "卖方客户代码不能为空"},
        {"no seller trader", [](RFQRegDlgTest& t) { t.C("cmbSellTraderNo")->clear(); }, "卖方交易员代码不能为空"},
    };
    for (const auto& c : cases) {
        Remake(RFQRegDlg::kModeAdd);
        FillSpotBuy();
        c.change(*this);
        // The boxes of earlier cases stay in the list, so exactly one more is expected.
        const size_t before = boxes.boxes.size();
        W<QPushButton>("btnCommit")->click();
        ASSERT_EQ(boxes.boxes.size(), before + 1) << c.what;
        EXPECT_EQ(boxes.LastText(), c.message) << c.what;
        EXPECT_EQ(boxes.LastTitle(), "提示") << c.what;
        // A refused commit leaves the dialog in place.
        EXPECT_FALSE(dialog.isNull()) << c.what;
    }
    EXPECT_TRUE(Registrations().empty());
}

TEST_F(RFQRegDlgTest, AddsASpotRegistrationWithEmptyFarFields)
{
    MessageWatch messages;
    FillSpotBuy();
    // Whatever the far widgets hold, a spot deal sends no far fields.
    FarPrice()->setValue(3.25);
    D("dateFarDueDate")->SetDateText("20270301");
    QSignalSpy accepted(dialog.data(), &QDialog::accepted);
    W<QPushButton>("btnCommit")->click();

    ASSERT_EQ(Registrations().size(), 1u);
    const auto r = Registrations().front();
    // The weight is lots times the instrument's unit, 3 * 1000 = 3000.00, and prices go out with
    // three decimals. regsubmit is 1 because the customer is the buyer.
    const std::map<std::string, std::string> expected = {
        {"oper_flag", "0"},         {"rfqtradetype", "s"},      {"ternorname", "SPOT"},
        {"instid", "Au99.99_RFQ"},  {"tradevolume", "3"},       {"duedate", "20261221"},
        {"farternorname", ""},      {"farduedate", ""},         {"farprice", ""},
        {"seatid", kMember},        {"opseatid", "002100"},     {"price", "452.350"},
        {"offlinematchdate", "20261216"}, {"applydate", "20261217"}, {"regsubmit", "1"},
        {"clientid", kCustomer},    {"traderID", "T001"},       {"opclientid", "2100000007"},
        {"opTraderID", "T212"},     {"tradeweight", "3000.00"}, {"addclause", "线下询价成交"},
        {"localunchmatchno", ""},   {"unchmatchno", ""},        {"trade_purpose_no", ""},
        {"source", ""},             {"confirmstate", ""},       {"ip", ""},
        {"mac", ""}};
    for (const auto& field : expected)
        EXPECT_EQ(r.Field(field.first.c_str()), field.second) << field.first;
    // The same number as in the map above: the request carries nothing beyond it, and the empty
    // fields are sent rather than left out.
    EXPECT_EQ(r.fields.size(), 28u);

    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.LastText(), "登记添加成功");
    EXPECT_EQ(boxes.LastTitle(), "提示");
    // The success box has been answered and the dialog has then closed itself as accepted, once.
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_TRUE(messages.Added().empty()) << "a success adds no system message";
}

TEST_F(RFQRegDlgTest, SwapSoldSendsTheFarLegAndWeight)
{
    // The weight follows from lots and unit: 150 * 15 = 2250.00. 3000000 * 1000 is 3000000000,
    // above the 2147483647 a signed 32-bit integer can hold. An instrument without an entry in the
    // table gives weight 0.00 and is still sent.
    const struct
    {
        const char* what;
        const char* inst;
        int lots;
        double price;
        const char* weight;
        const char* priceText;
    } cases[] = {
        {"silver, unit 15", "Ag99.99_RFQ", 150, 5712.5, "2250.00", "5712.500"},
        {"price 0 passes", "Au99.99_RFQ", 1, 0, "1000.00", "0.000"},
        {"beyond 32-bit weights", "Au99.99_RFQ", 3000000, 452.35, "3000000000.00", "452.350"},
        {"instrument gone from the table", "Au99.95_RFQ", 4, 449.8, "0.00", "449.800"},
    };
    for (const auto& c : cases) {
        Remake(RFQRegDlg::kModeAdd);
        C("cmbMyTradeWay")->SetCurrentByData("s");
        // The type is set before both tenors, since it refills their boxes.
        C("cmbTradeType")->SetCurrentByData("w");
        C("cmbDue")->SetCurrentByData("TOM");
        C("cmbFar")->SetCurrentByData("1M");
        FarPrice()->setValue(1.5);
        C("cmbProCode")->SetCurrentByData(c.inst);
        Num()->setValue(c.lots);
        Price()->setValue(c.price);
        E("edtBuySeatNo")->setText("001700");
        E("edtBuyAcctNo")->setText("1700000003");
        C("cmbBuyTraderNo")->AddItem("T172", "T172");
        // The table is replaced only after the dialog has offered and selected the instrument, so
        // the unit is missing at the moment of the commit.
        if (std::string(c.inst) == "Au99.95_RFQ")
            InstMgrRfq::Instance().Fill(rfqreg::Set(rfqtest::InstTable({{"Au99.99_RFQ", "1001", "黄金询价", "1000"}})));
        // Drops the requests of earlier cases, so the list holds this registration alone.
        comm.sent.clear();
        W<QPushButton>("btnCommit")->click();
        ASSERT_EQ(Registrations().size(), 1u) << c.what << " " << boxes.LastText();
        const auto r = Registrations().front();
        // 2 means that the customer sells. seatid, clientid and traderID still describe the buyer,
        // here the counterparty, and the fields with op describe the seller, here the customer.
        EXPECT_EQ(r.Field("regsubmit"), "2") << c.what;
        EXPECT_EQ(r.Field("rfqtradetype"), "w") << c.what;
        EXPECT_EQ(r.Field("duedate"), "20261218") << c.what;
        EXPECT_EQ(r.Field("farternorname"), "1M") << c.what;
        EXPECT_EQ(r.Field("farduedate"), "20270118") << c.what;
        EXPECT_EQ(r.Field("farprice"), "1.500") << c.what;
        EXPECT_EQ(r.Field("seatid"), "001700") << c.what;
        EXPECT_EQ(r.Field("traderID"), "T172") << c.what;
        EXPECT_EQ(r.Field("opseatid"), kMember) << c.what;
        EXPECT_EQ(r.Field("opclientid"), kCustomer) << c.what;
        EXPECT_EQ(r.Field("opTraderID"), "T001") << c.what;
        EXPECT_EQ(r.Field("tradevolume"), std::to_string(c.lots)) << c.what;
        EXPECT_EQ(r.Field("tradeweight"), c.weight) << c.what;
        EXPECT_EQ(r.Field("price"), c.priceText) << c.what;
        // The instrument table is shared by the whole program, so the full one is put back for the
        // next case and the tests that follow.
        rfqreg::FillInsts();
    }
}

TEST_F(RFQRegDlgTest, RefusedRegistrationKeepsTheDialogOpen)
{
    MessageWatch messages;
    // Any code other than the eight zeros of the default answers stands for a refusal here.
    comm.answers["R411_0"] = {"HJ411001", "#rsp_msg=线下成交日期有误#"};
    FillSpotBuy();
    QSignalSpy accepted(dialog.data(), &QDialog::accepted);
    W<QPushButton>("btnCommit")->click();
    EXPECT_EQ(Registrations().size(), 1u);
    EXPECT_TRUE(boxes.boxes.empty()) << "the dialog shows no box of its own";
    EXPECT_EQ(accepted.count(), 0);
    ASSERT_FALSE(dialog.isNull());
    // The input survives the refusal, so the user can correct it and commit again.
    EXPECT_EQ(E("edtSellAcctNo")->text().toStdString(), "2100000007");
    EXPECT_TRUE(W<QPushButton>("btnCommit")->isEnabled());
    EXPECT_TRUE(rfqtest::HasMessage(messages.Added(), "登记添加失败"));

    comm.answers["R411_0"] = {"00000000", "#rsp_msg=交易登记添加成功#"};
    // The second commit goes out from the same dialog with nothing entered again, and only now is
    // it accepted.
    W<QPushButton>("btnCommit")->click();
    EXPECT_EQ(Registrations().size(), 2u);
    EXPECT_EQ(accepted.count(), 1);
}

TEST_F(RFQRegDlgTest, ModifyFillOfARowTheCustomerBuys)
{
    Remake(RFQRegDlg::kModeModify);
    // The wanted row is the second one, so a fill that ignored the index would show the selling
    // row.
    const CAlmRecordSet rows = rfqreg::Set(rfqreg::RegTable({rfqreg::Row(rfqreg::SellRow()), rfqreg::Row(rfqreg::BuyRow())}));
    dialog->SetRowData(rows, 1);

    EXPECT_EQ(ComboCurrentData(C("cmbTradeType")), "s");
    EXPECT_EQ(ComboCurrentData(C("cmbDue")), "SPOT");
    EXPECT_EQ(D("dateDueDate")->DateText("yyyyMMdd"), "20261221");
    EXPECT_EQ(ComboCurrentData(C("cmbProCode")), "Au99.99_RFQ");
    EXPECT_EQ(Num()->value(), 3);
    EXPECT_EQ(ComboCurrentData(C("cmbMyTradeWay")), "b");
    EXPECT_EQ(E("edtBuySeatNo")->text().toStdString(), "001600");
    EXPECT_EQ(E("edtSellSeatNo")->text().toStdString(), "002100");
    EXPECT_DOUBLE_EQ(Price()->value(), 452.35);
    EXPECT_EQ(D("dateDealDate")->DateText("yyyyMMdd"), "20261216");
    EXPECT_EQ(D("dateRegDate")->DateText("yyyyMMdd"), "20261217");
    EXPECT_EQ(E("edtBuyAcctNo")->text().toStdString(), kCustomer);
    EXPECT_EQ(E("edtSellAcctNo")->text().toStdString(), "2100000007");
    // The row's trader is selected, not the first of the customer's list, which a new dialog would
    // show.
    EXPECT_EQ(C("cmbBuyTraderNo")->currentText().toStdString(), "T002");
    // Only the counterparty's seat is looked up; the customer's own traders are known without a
    // request.
    ASSERT_EQ(comm.Of("R427").size(), 1u);
    EXPECT_EQ(comm.Of("R427").front().Field("seatID"), "002100");
    // The look-up selects T211 first. The row's trader has to be set after the answer has filled
    // the box, or it would be lost.
    EXPECT_EQ(C("cmbSellTraderNo")->currentText().toStdString(), "T212");
    EXPECT_EQ(E("edtAddMsg")->text().toStdString(), "线下询价成交");
    EXPECT_EQ(dialog->LocalNo(), "L001");

    W<QPushButton>("btnCommit")->click();
    ASSERT_EQ(Registrations().size(), 1u);
    const auto r = Registrations().front();
    // The local number of the row turns the commit into a modify, and it is sent along so that the
    // entry can be identified.
    EXPECT_EQ(r.Field("oper_flag"), "2");
    EXPECT_EQ(r.Field("localunchmatchno"), "L001");
    EXPECT_EQ(r.Field("traderID"), "T002");
    EXPECT_EQ(r.Field("opTraderID"), "T212");
    EXPECT_EQ(r.Field("seatid"), "001600");
    EXPECT_EQ(boxes.LastText(), "登记修改成功");
}

TEST_F(RFQRegDlgTest, ModifyFillOfARowTheCustomerSellsLooksUpTheBuyer)
{
    // Set before the fill, because SetRowData sends the look-up itself.
    comm.answers["R427"] = {"00000000", rfqreg::Traders({"T171", "T172"})};
    Remake(RFQRegDlg::kModeModify);
    dialog->SetRowData(rfqreg::Set(rfqreg::RegTable({rfqreg::Row(rfqreg::SellRow())})), 0);

    EXPECT_EQ(ComboCurrentData(C("cmbMyTradeWay")), "s");
    EXPECT_EQ(ComboCurrentData(C("cmbTradeType")), "w");
    EXPECT_EQ(ComboCurrentData(C("cmbDue")), "TOM");
    EXPECT_EQ(ComboCurrentData(C("cmbFar")), "1M");
    EXPECT_EQ(D("dateFarDueDate")->DateText("yyyyMMdd"), "20270118");
    EXPECT_EQ(Num()->value(), 150);
    EXPECT_DOUBLE_EQ(FarPrice()->value(), 1234.5);
    EXPECT_EQ(E("edtBuySeatNo")->text().toStdString(), "001700");
    EXPECT_EQ(E("edtBuyAcctNo")->text().toStdString(), "1700000003");
    // The locks follow the direction: the counterparty's number can be edited and the customer's
    // own cannot.
    EXPECT_TRUE(E("edtBuyAcctNo")->isEnabled());
    EXPECT_EQ(E("edtSellAcctNo")->text().toStdString(), kCustomer);
    EXPECT_FALSE(E("edtSellAcctNo")->isEnabled());
    EXPECT_EQ(C("cmbSellTraderNo")->currentText().toStdString(), "T001");
    ASSERT_EQ(comm.Of("R427").size(), 1u);
    EXPECT_EQ(comm.Of("R427").front().Field("seatID"), "001700");
    EXPECT_EQ(Items(C("cmbBuyTraderNo")), (V{"T171", "T172"}));
    // As on the other side, the row's trader wins over the first one in the answer.
    EXPECT_EQ(C("cmbBuyTraderNo")->currentText().toStdString(), "T172");

    // A failing look-up shows its box during the fill, before the dialog.
    comm.answers["R427"] = {"HJ427001", "#rsp_msg=席位不存在#"};
    Remake(RFQRegDlg::kModeModify);
    dialog->SetRowData(rfqreg::Set(rfqreg::RegTable({rfqreg::Row(rfqreg::SellRow())})), 0);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(boxes.LastTitle(), "查询买方交易员代码失败");
    EXPECT_EQ(boxes.LastText(), "席位不存在");
}

TEST_F(RFQRegDlgTest, ModifyFillTakesClientIdWhenAcctNoIsEmpty)
{
    auto row = rfqreg::BuyRow();
    row["acctno"] = "";
    row["opacctno"] = "";
    // A number that appears nowhere else, so the seller's number below can only come from
    // opclientid.
    row["opclientid"] = "2100000008";
    row["localunchmatchno"] = "";
    Remake(RFQRegDlg::kModeModify);
    dialog->SetRowData(rfqreg::Set(rfqreg::RegTable({rfqreg::Row(row)})), 0);
    EXPECT_EQ(ComboCurrentData(C("cmbMyTradeWay")), "b");
    EXPECT_EQ(E("edtBuyAcctNo")->text().toStdString(), kCustomer);
    EXPECT_EQ(E("edtSellAcctNo")->text().toStdString(), "2100000008");

    // Without a local number the modify dialog adds.
    W<QPushButton>("btnCommit")->click();
    ASSERT_EQ(Registrations().size(), 1u);
    // oper_flag follows the local number and not the dialog's mode, and so does the wording of the
    // success box.
    EXPECT_EQ(Registrations().front().Field("oper_flag"), "0");
    EXPECT_EQ(boxes.LastText(), "登记添加成功");
}

// With a trading code other than the login id, "acctno" names the customer
// by his login id (his account number) and "clientid" by his trading code.
TEST_F(RFQRegDlgTest, ModifyFillKnowsTheCustomerByTheIdEachFieldCarries)
{
    using rfqreg::kTradingCode;
    // Gives the customer a trading code that differs from his login id, and is in place before the
    // dialogs of the loop are made.
    comm.answers["2012"] = {"00000000", rfqreg::CustCodesAnswer()};
    const struct
    {
        // The ids stand in the order acctno, clientid, opacctno, opclientid.
        rfqreg::Parties ids;
        // The customer is matched on the first pair for b and on the op pair for s. When the
        // account fields are empty the client ids decide, so the trading code alone is enough to
        // recognise him.
        const char* way;
        const char* buyer;  // shown as the buyer's customer number
    } cases[] = {
        {{kCustomer, kTradingCode, "2100000007", "2100000007"}, "b", kCustomer},
        {{"", kTradingCode, "", "2100000007"}, "b", kTradingCode},
        {{"2100000007", "2100000007", kCustomer, kTradingCode}, "s", "2100000007"},
        {{"", "2100000007", "", kTradingCode}, "s", "2100000007"},
    };
    for (const auto& c : cases) {
        Remake(RFQRegDlg::kModeModify);
        dialog->SetRowData(rfqreg::Set(rfqreg::RegTable({rfqreg::Row(rfqreg::RowOf(c.ids))})), 0);
        EXPECT_EQ(ComboCurrentData(C("cmbMyTradeWay")), c.way) << c.ids.acctno << " " << c.ids.clientid;
        EXPECT_EQ(E("edtBuyAcctNo")->text().toStdString(), c.buyer) << c.ids.acctno << " " << c.ids.clientid;
    }
}

TEST_F(RFQRegDlgTest, QuantityOfARowIsNeverGuessed)
{
    // Only a plain whole number that fits an int is taken, blanks around it allowed. 2147483647
    // passes and 2147483648 gives 0; 12.5 is not cut to 12 and 1e3 is not read as 1000.
    const struct
    {
        const char* text;
        int lots;
    } cases[] = {{"150", 150}, {"2147483647", 2147483647}, {" 7 ", 7},   {"2147483648", 0},
                 {"12.5", 0},  {"-3", 0},                  {"1e3", 0},  {"abc", 0},        {"", 0}};
    for (const auto& c : cases) {
        auto row = rfqreg::BuyRow();
        row["tradevolume"] = c.text;
        Remake(RFQRegDlg::kModeModify);
        dialog->SetRowData(rfqreg::Set(rfqreg::RegTable({rfqreg::Row(row)})), 0);
        EXPECT_EQ(Num()->value(), c.lots) << c.text;
    }
    // A commit then stops at the quantity instead of sending a guess.
    W<QPushButton>("btnCommit")->click();
    EXPECT_EQ(boxes.LastText(), "数量不能为0");
    EXPECT_TRUE(Registrations().empty());
}

}  // namespace
