// The post-trade detail dialogs: the fill from the list's row, the
// active-return and reference-price actions with what they send, the
// reference-price enabling rules and price check, and the rules the family
// keeps for every member: success by the request layer's result, the
// session's codes with another customer's deals refused, and an accepted
// application never sent twice.

#include <gtest/gtest.h>

#include "tests/client/otc/posttrade/PostTradeTestSupport.h"

#include "client/otc/posttrade/CSubsistChangeRefPriceByMaualInputMListDataDlg.h"
#include "client/otc/posttrade/CSubsistLendActveReturnApplyDlg.h"
#include "client/otc/posttrade/CSubsistLendActveReturnApplyMListDataDlg.h"
#include "client/otc/posttrade/SubsistChangeRefPriceByMaualInputDlg.h"
#include "client/ui/ScreenFit.h"
#include "tests/client/ui/ScreenFitProbe.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace {

using namespace posttradetest;
using RefPriceDetail = CSubsistChangeRefPriceByMaualInputMListDataDlg;
using ReturnDetail = CSubsistLendActveReturnApplyMListDataDlg;

// The columns the reference-price cases set; every other stays empty.
const std::vector<std::string> kRefPriceColumns = {"match_no", "cust_id", "member_id", "entr_stat", "otc_match_state",
                                                   "ref_price_type", "remot_ref_price_type", "new_refprice",
                                                   "new_re_refprice"};

class PostTradeDetail : public PostTradeFixture
{
protected:
    PostTradeDetail()
    {
        lendList = new CSubsistLendActveReturnApplyDlg();
        refPriceList = new SubsistChangeRefPriceByMaualInputDlg();
        comm.answers["I427"] = {0, "00000000", "#rsp_msg=查询成功#htm_match_flow=#"};
    }
    ~PostTradeDetail() override
    {
        delete lendList.data();
        delete refPriceList.data();
    }

    // The active-return detail over row `row` of the demo deals.
    ReturnDetail* LendDetail(int row)
    {
        CAlmRecordSet deals;
        otctest::Packet(DemoBody("I427_7")).GetRecordSet("htm_match_flow", deals);
        lendList->FillTable(deals);
        auto* detail = new ReturnDetail(lendList);
        detail->FillFromRow(lendList->Table(), row);
        return detail;
    }
    // The reference-price detail over one deal of the given cells.
    RefPriceDetail* PriceDetail(const std::vector<std::string>& cells)
    {
        CAlmRecordSet deals;
        otctest::Packet(DealAnswer(kRefPriceColumns, {cells})).GetRecordSet("htm_match_flow", deals);
        refPriceList->FillTable(deals);
        refPriceList->Table()->selectRow(0);
        return new RefPriceDetail(refPriceList, refPriceList->Table(), 0);
    }
    static QPushButton* Button(QWidget* detail, const char* name)
    {
        return detail->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    static std::vector<bool> Enabled(RefPriceDetail* detail)
    {
        std::vector<bool> states;
        for (const char* name : {"m_btnApply", "m_btnCancel", "m_btnAgree", "m_btnRefuse"})
            states.push_back(Button(detail, name)->isEnabled());
        states.push_back(detail->NearPrice()->isEnabled());
        states.push_back(detail->FarPrice()->isEnabled());
        return states;
    }
    std::vector<std::string> BoxTexts() const { return boxes.Texts(); }

    QPointer<CSubsistLendActveReturnApplyDlg> lendList;
    QPointer<SubsistChangeRefPriceByMaualInputDlg> refPriceList;
};

// The detail shows the session's customer and every deal value as the row's
// cell shows it: plain text, "" for a column the file lacks ("" also for
// "登记时间：", which no column fills).
TEST_F(PostTradeDetail, ActiveReturnShowsTheRowAsTheTableShowsIt)
{
    ReturnDetail* detail = LendDetail(0);
    GtTableWidget* table = lendList->Table();
    EXPECT_EQ(detail->findChild<QLabel*>("clientID1")->text(), kCustomer);
    EXPECT_EQ(detail->windowTitle(), "拆借主动还金申请");
    EXPECT_EQ(detail->size(), QSize(1099, 696));
    const std::pair<const char*, const char*> shown[] = {
        {"matchNo", "match_no"},       {"seatID1", "member_id"},        {"clientID1_2", "cust_id"},
        {"otc_match_state", "otc_match_state"}, {"annualrate", "annualrate"}, {"interest", "interest"},
        {"ware_stor_id", "ware_stor_id"}, {"tradeDate", "exch_date"}};
    for (const auto& value : shown) {
        EXPECT_EQ(detail->ValueText(value.first), table->CellText(0, value.second)) << value.first;
        EXPECT_FALSE(detail->ValueText(value.first).isEmpty()) << value.first;
    }
    EXPECT_EQ(detail->ValueText("annualrate"), "3.125");
    EXPECT_EQ(detail->ValueText("otc_match_state"), "已成交");
    for (const char* empty : {"createTime", "brokerCust1", "clientAbbrEn1", "brokerCust2", "clientAbbrEn2"})
        EXPECT_EQ(detail->ValueText(empty), "") << empty << " is not a column: empty, not \"-\"";
    int values = 0;
    for (QLabel* label : detail->ContentWidget()->findChildren<QLabel*>())
        values += label->textFormat() == Qt::PlainText;
    EXPECT_EQ(values, 62) << "61 deal values and the customer";
    delete detail;

    // A server text is never markup.
    CAlmRecordSet deals;
    otctest::Packet(DealAnswer({"match_no", "remark"}, {{"M1", "<b>x</b>"}})).GetRecordSet("htm_match_flow", deals);
    lendList->FillTable(deals);
    detail = new ReturnDetail(lendList);
    detail->FillFromRow(lendList->Table(), 0);
    QLabel* remark = detail->findChild<QLabel*>("remark");
    EXPECT_EQ(remark->text(), "<b>x</b>");
    EXPECT_EQ(remark->textFormat(), Qt::PlainText);
    delete detail;
}

// "还金申请" sends "I424" oper_flag 1 with the deal number and the session's
// customer and member; then the two success boxes, the list queried again
// without a box, and the dialog closes.
TEST_F(PostTradeDetail, ActiveReturnAppliesForTheSessionsCustomer)
{
    QPointer<ReturnDetail> detail = LendDetail(0);
    const QString matchNo = detail->ValueText("matchNo");
    comm.byOperation["I424_1"] = {0, "00000000", DemoBody("I424_1")};
    detail->ApplyButton()->click();
    const auto sent = comm.Of("I424");
    ASSERT_EQ(sent.size(), 1u);
    const std::map<std::string, std::string> fields(sent[0].begin(), sent[0].end());
    EXPECT_EQ(fields, (std::map<std::string, std::string>{
                          {"oper_flag", "1"}, {"match_no", matchNo.toStdString()}, {"member_id", kMember},
                          {"cust_id", kCustCode}}));
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"请求成功！", "主动还金申请已受理，稍后请手动刷新流水... ..."}));
    EXPECT_EQ(boxes.boxes[1].title, "提示");
    const auto refresh = comm.Of("I427");
    ASSERT_EQ(refresh.size(), 1u);
    EXPECT_EQ(refresh[0].GetValue("oper_flag"), "7");
    EXPECT_TRUE(WaitUntil([&] { return detail.isNull() || !detail->isVisible(); }, 1000));
}

// Which of the four buttons and the two price fields are enabled, by the
// application state (a withdrawn application, "3", as none), the deal's
// state and which legs are "手工输入"; the new prices the row shows are
// carried over, a withdrawn application's too.
TEST_F(PostTradeDetail, ReferencePriceEnablingFollowsStateAndManualLegs)
{
    const struct
    {
        const char* entr;
        const char* state;
        const char* nearType;
        const char* farType;
        std::vector<bool> enabled; // apply, cancel, agree, refuse, near, far
    } cases[] = {
        {"0", "1", "X", "", {true, false, false, false, true, false}},
        {"0", "1", "", "X", {true, false, false, false, false, true}},
        {"0", "1", "X", "X", {true, false, false, false, true, true}},
        {"0", "1", "1", "2", {true, false, false, false, true, true}},
        {"", "5", "X", "1", {true, false, false, false, true, false}},
        {"0", "3", "1", "X", {true, false, false, false, false, true}},
        {"0", "2", "X", "X", {true, false, false, false, false, true}},
        {"0", "7", "X", "", {true, false, false, false, false, true}},
        {"0", "8", "", "", {true, false, false, false, false, true}},
        {"0", "9", "X", "X", {true, false, false, false, false, false}},
        {"0", "A", "X", "", {true, false, false, false, false, false}},
        {"1", "1", "X", "X", {false, true, false, false, false, false}},
        {"2", "1", "X", "X", {false, false, true, true, false, false}},
        {"3", "1", "X", "", {true, false, false, false, true, false}},
        {"3", "1", "X", "X", {true, false, false, false, true, true}},
        {"3", "7", "X", "", {true, false, false, false, false, true}},
        {"3", "9", "X", "X", {true, false, false, false, false, false}},
        {"7", "1", "X", "", {false, false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.entr) + "/" + c.state + "/" + c.nearType + "/" + c.farType);
        RefPriceDetail* detail = PriceDetail({"M1", kCustCode, kMember, c.entr, c.state, c.nearType, c.farType, "0", ""});
        EXPECT_EQ(Enabled(detail), c.enabled);
        EXPECT_EQ(detail->NearPrice()->text(), "") << "\"0\" is no new price";
        delete detail;
    }
    RefPriceDetail* detail = PriceDetail({"M1", kCustCode, kMember, "1", "1", "X", "X", "452.6", ".5"});
    EXPECT_EQ(detail->NearPrice()->text(), "452.6");
    EXPECT_EQ(detail->FarPrice()->text(), "0.5");
    EXPECT_EQ(detail->ValueText("entr_stat"), "本方已申请");
    EXPECT_EQ(detail->findChild<QLabel*>("acct_no")->text(), kCustomer);
    delete detail;
    detail = PriceDetail({"M1", kCustCode, kMember, "3", "1", "X", "X", "452.6", ".5"});
    EXPECT_EQ(detail->ValueText("entr_stat"), "取消申请");
    EXPECT_EQ(detail->NearPrice()->text(), "452.6");
    EXPECT_TRUE(detail->NearPrice()->isEnabled());
    delete detail;
}

// "申请" needs the prices the open fields ask for; the other buttons check
// nothing.
TEST_F(PostTradeDetail, ApplyAsksForThePricesItsFieldsNeed)
{
    const struct
    {
        const char* nearType;
        const char* farType;
        const char* nearPrice;
        const char* farPrice;
        bool sent;
    } cases[] = {
        {"X", "X", "", "", false},         // both empty
        {"X", "", "", "5.9", false},       // only the near field open, and empty
        {"", "X", "453.1", "", false},     // only the far field open, and empty
        {"X", "X", "", "5.9", true},       // both open, one given
        {"X", "", "453.1", "", true},
    };
    comm.byOperation["I429_2"] = {0, "00000000", DemoBody("I429_2")};
    comm.byOperation["I429_1"] = {0, "00000000", DemoBody("I429_1")};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.nearType) + "/" + c.farType + "/" + c.nearPrice + "/" + c.farPrice);
        comm.sent.clear();
        boxes.boxes.clear();
        RefPriceDetail* detail = PriceDetail({"M1", kCustCode, kMember, "0", "1", c.nearType, c.farType, "", ""});
        detail->NearPrice()->setText(c.nearPrice);
        detail->FarPrice()->setText(c.farPrice);
        Button(detail, "m_btnApply")->click();
        EXPECT_EQ(comm.Of("I429").empty(), !c.sent);
        if (!c.sent) {
            EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"请将价格填写完整！"}));
        }
        delete detail;
    }
    // Both fields closed (a deal state outside the lists): a carried-over price goes on.
    comm.sent.clear();
    RefPriceDetail* closed = PriceDetail({"M1", kCustCode, kMember, "0", "9", "X", "X", "452.6", ""});
    Button(closed, "m_btnApply")->click();
    EXPECT_EQ(comm.Of("I429", "2").size(), 1u);
    delete closed;
    // Withdrawing checks nothing and sends the prices as they stand.
    comm.sent.clear();
    RefPriceDetail* withdraw = PriceDetail({"M1", kCustCode, kMember, "1", "1", "X", "X", "", ""});
    Button(withdraw, "m_btnCancel")->click();
    ASSERT_EQ(comm.Of("I429", "2").size(), 1u);
    EXPECT_EQ(comm.Of("I429", "2")[0].GetValue("new_ref_price"), "");
    delete withdraw;
}

// Each button's request, then the synchronisation of the deal; the boxes
// (the synchronisation's text with the shorter suffix), the refresh, the close.
TEST_F(PostTradeDetail, ReferencePriceButtonsSendTheirOperationThenSynchronise)
{
    const struct
    {
        const char* button;
        const char* entr;
        const char* operFlag;
        const char* applyFlag;
        const char* confirmFlag;
    } cases[] = {
        {"m_btnApply", "0", "2", "1", ""},
        {"m_btnCancel", "1", "2", "2", ""},
        {"m_btnAgree", "2", "3", "", "0"},
        {"m_btnRefuse", "2", "3", "", "1"},
    };
    comm.byOperation["I429_2"] = {0, "00000000", DemoBody("I429_2")};
    comm.byOperation["I429_3"] = {0, "00000000", DemoBody("I429_3")};
    comm.byOperation["I429_1"] = {0, "00000000", DemoBody("I429_1")};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        comm.sent.clear();
        boxes.boxes.clear();
        QPointer<RefPriceDetail> detail =
            PriceDetail({"M27261215002", kCustCode, kMember, c.entr, "1", "X", "X", "452.6", "458.1"});
        Button(detail, c.button)->click();
        const auto sent = comm.Of("I429");
        ASSERT_EQ(sent.size(), 2u);
        const StrMap& operation = sent[0];
        EXPECT_EQ(operation.GetValue("oper_flag"), c.operFlag);
        EXPECT_EQ(operation.GetValue("apply_flag"), c.applyFlag);
        EXPECT_EQ(operation.GetValue("cmnfirm_flag"), c.confirmFlag);
        EXPECT_EQ(operation.GetValue("match_no"), "M27261215002");
        EXPECT_EQ(operation.GetValue("cust_id"), kCustCode);
        EXPECT_EQ(operation.GetValue("member_id"), kMember);
        EXPECT_EQ(operation.GetValue("new_ref_price"), "452.6");
        EXPECT_EQ(operation.GetValue("new_remot_ref_price"), "458.1");
        const std::map<std::string, std::string> sync(sent[1].begin(), sent[1].end());
        EXPECT_EQ(sync, (std::map<std::string, std::string>{
                            {"oper_flag", "1"}, {"cust_id", kCustCode}, {"member_id", kMember}, {"member_no", ""},
                            {"match_no", "M27261215002"}, {"begin_date", ""}, {"end_date", ""}, {"apply_stat", ""},
                            {"prod_code", ""}, {"new_ref_price", ""}, {"new_remot_ref_price", ""},
                            {"apply_flag", ""}, {"cmnfirm_flag", ""}}));
        ASSERT_EQ(comm.Of("I427").size(), 1u);
        EXPECT_EQ(comm.Of("I427")[0].GetValue("oper_flag"), "9");
        EXPECT_EQ(comm.sent.back().code, "I427") << "the refresh comes last";
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"请求成功！", "参考价格变更状态同步成功，稍后请手动刷新流水..."}));
        EXPECT_TRUE(WaitUntil([&] { return detail.isNull() || !detail->isVisible(); }, 1000));
    }
}

// The family's rules, over both details: "000000" is success like
// "00000000"; a deal of another customer (or of another member) is refused
// before anything is sent, and so is every deal while the session cannot
// name its customer; an accepted application whose synchronisation fails
// leaves the dialog open with every action disabled, and a second press
// sends nothing.
TEST_F(PostTradeDetail, FamilyRulesHoldForEveryMember)
{
    enum Outcome { kDone, kRefused, kOpenDisabled };
    const struct
    {
        bool refPrice;
        const char* cust;
        const char* member;
        const char* code;     // of the application
        const char* syncCode; // of the synchronisation
        bool session;         // "2012" answers
        Outcome outcome;
    } cases[] = {
        {false, kCustCode, kMember, "000000", "", true, kDone},
        {true, kCustCode, kMember, "000000", "00000000", true, kDone},
        {true, kCustCode, kMember, "00000000", "000000", true, kDone},
        {false, kOtherCustomer, kMember, "00000000", "", true, kRefused},
        {true, kOtherCustomer, kMember, "00000000", "00000000", true, kRefused},
        {false, kCustCode, "001700", "00000000", "", true, kRefused},
        {true, kCustCode, "001700", "00000000", "00000000", true, kRefused},
        {false, kCustCode, kMember, "00000000", "", false, kRefused},
        {true, kCustCode, kMember, "00000000", "00000000", false, kRefused},
        {true, kCustCode, kMember, "00000000", "ERR4290", true, kOpenDisabled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.refPrice ? "I429 " : "I424 ") + c.cust + " " + c.member + " " + c.code + " " +
                     c.syncCode + (c.session ? "" : " no session"));
        CGlobalMgr::Instance().Clear();
        CGlobalMgr::Instance().SetLoginUserId(kCustomer);
        comm.answers["2012"] = c.session ? PostTradeComm::Answer{0, "00000000", DemoBody("2012_7")}
                                         : PostTradeComm::Answer{0, "ERR20120", ""};
        comm.byOperation["I424_1"] = {0, c.code, "#rsp_msg=已受理，#oper_flag=1#"};
        comm.byOperation["I429_2"] = {0, c.code, "#rsp_msg=已受理#oper_flag=2#"};
        comm.byOperation["I429_1"] = {0, c.syncCode, "#rsp_msg=已同步，#oper_flag=1#"};
        comm.sent.clear();
        boxes.boxes.clear();
        QPointer<CPostTradeDetailDlg> detail;
        QPushButton* action = nullptr;
        std::vector<QWidget*> actions;
        if (c.refPrice) {
            RefPriceDetail* price = PriceDetail({"M1", c.cust, c.member, "0", "1", "X", "X", "452.6", ""});
            action = Button(price, "m_btnApply");
            actions = {action, Button(price, "m_btnCancel"), Button(price, "m_btnAgree"), Button(price, "m_btnRefuse"),
                       price->NearPrice(), price->FarPrice()};
            detail = price;
        } else {
            CAlmRecordSet deals;
            otctest::Packet(DealAnswer({"match_no", "cust_id", "member_id"}, {{"M1", c.cust, c.member}}))
                .GetRecordSet("htm_match_flow", deals);
            lendList->FillTable(deals);
            auto* lend = new ReturnDetail(lendList);
            lend->FillFromRow(lendList->Table(), 0);
            action = lend->ApplyButton();
            actions = {action};
            detail = lend;
        }
        const std::string code = c.refPrice ? "I429" : "I424";
        action->click();
        switch (c.outcome) {
        case kDone:
            EXPECT_EQ(boxes.boxes.size(), 2u);
            EXPECT_EQ(boxes.boxes.at(0).text, "请求成功！");
            EXPECT_EQ(comm.Of("I427").size(), 1u);
            EXPECT_TRUE(WaitUntil([&] { return detail.isNull() || !detail->isVisible(); }, 1000));
            break;
        case kRefused:
            EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"该成交单不属于当前客户，不能操作！"}));
            EXPECT_EQ(boxes.boxes.at(0).title, "提示");
            EXPECT_TRUE(comm.Of(code).empty());
            EXPECT_TRUE(detail->isEnabled());
            break;
        case kOpenDisabled:
            EXPECT_TRUE(boxes.boxes.empty());
            EXPECT_TRUE(comm.Of("I427").empty());
            EXPECT_TRUE(detail->Accepted());
            for (QWidget* widget : actions)
                EXPECT_FALSE(widget->isEnabled()) << widget->objectName().toStdString();
            comm.sent.clear();
            QMetaObject::invokeMethod(detail, "on_m_btnApply_clicked");
            EXPECT_TRUE(comm.sent.empty()) << "an accepted application goes out once";
            break;
        }
        delete detail.data();
    }
}

// The reference-price detail (1200x865) on a screen lower than it: inside
// the screen, with its buttons and its lowest lines, both legs' warehouses,
// scrolled whole into view. The test's 800x600 screen is smaller than a
// laptop's 1366x768, which cuts the detail's height; a screen with room for
// it leaves it as its form sizes it, 1200 wide.
TEST_F(PostTradeDetail, TheReferencePriceDetailOpensInsideASmallScreenAndScrollsToItsLowestLines)
{
    const std::vector<std::string> deal = {"M1", kCustCode, kMember, "0", "1", "X", "X", "", ""};
    std::unique_ptr<RefPriceDetail> roomy(PriceDetail(deal));
    roomy->layout()->activate();  // no lower than the form's smallest
    const QSize formSize = roomy->size();
    EXPECT_EQ(formSize.width(), 1200);
    EXPECT_FALSE(ScreenFit::FitInto(*roomy, QRect(0, 0, 1920, 1040)));
    EXPECT_EQ(roomy->size(), formSize);
    EXPECT_EQ(ScreenFit::FormScrollArea(*roomy), nullptr);
    std::unique_ptr<RefPriceDetail> laptop(PriceDetail(deal));
    EXPECT_TRUE(ScreenFit::FitInto(*laptop, QRect(0, 0, 1366, 738)));
    EXPECT_EQ(laptop->size(), QSize(1200, 738));
    EXPECT_LE(laptop->minimumSizeHint().height(), 738);

    QPointer<RefPriceDetail> detail = PriceDetail(deal);
    detail->show();
    ASSERT_TRUE(WaitUntil([&] { return detail->isVisible(); }, 1000));
    EXPECT_TRUE(screenfit::InsideScreen(*detail));
    for (const char* name : {"m_btnApply", "m_btnRefuse", "m_editNewReRefPrice", "label_111", "stor_id", "label_131",
                             "remot_stor_id", "remot_other_ref_price_info"})
        EXPECT_TRUE(screenfit::ShowsWhole(detail->findChild<QWidget*>(QString::fromLatin1(name)), name));
    delete detail.data();
}

}  // namespace
