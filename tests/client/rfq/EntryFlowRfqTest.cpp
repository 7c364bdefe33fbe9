// The margin-RFQ order flow: filters over the store, rows following the
// order and cancel messages, cells, cancels and the list-clearing messages.

#include <gtest/gtest.h>

#include "tests/client/comm/FakeCommHandler.h"
#include "tests/client/rfq/RfqListsTestSupport.h"

#include "client/comm/BrcNoticeRecords.h"
#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/rfq/EntryFlowRfq.h"
#include "client/rfq/RfqBusMsg.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CTextMgr.h"
#include "client/ui/ConfirmDlg.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

using rfqtest::CancelPush;
using rfqtest::OrderPush;
using rfqtest::Pump;
using V = std::vector<std::string>;

// A flow whose boxes are recorded instead of shown.
class TestFlow : public EntryFlowRfq
{
public:
    std::vector<std::string> notices;
    std::vector<V> confirms;
    // The reply given to a cancel confirmation as long as realConfirm is off.
    bool accept = true;
    // When set, the base class asks with its real dialog, which blocks until something closes it.
    bool realConfirm = false;

protected:
    void ShowNotice(const QString& text) override { notices.push_back(text.toStdString()); }
    bool ConfirmCancel(const std::vector<std::string>& orderNos) override
    {
        // Recorded before the reply is chosen, so a refused confirmation can be checked as well as
        // an accepted one.
        confirms.push_back(orderNos);
        return realConfirm ? EntryFlowRfq::ConfirmCancel(orderNos) : accept;
    }
};

// Gives each test a new flow over the order store, with the cancel confirmation off and both
// cancel tips on. Tests change these settings after the flow has been built, so they also rely on
// the flow reading them at the time of a cancel.
class EntryFlowRfqTest : public rfqtest::ListsFixture
{
public:  // the case tables' steps reach the fixture
    EntryFlowRfqTest()
    {
        // The cancel requests carry this user as acct_no, which the tip test checks.
        CGlobalMgr::Instance().SetLoginUserId("1001000001");
        CSysConfig& settings = CSysConfig::Instance();
        settings.SetConfirmCancelOrder(false);
        settings.m_TipCancelOrderSus = true;
        settings.m_TipCancelOrderFail = true;
        flow = std::make_unique<TestFlow>();
    }
    ~EntryFlowRfqTest() override
    {
        // The flow is destroyed before the shared confirmation setting is turned back on. The fake
        // handler, declared ahead of the flow, outlives it in any case.
        flow.reset();
        CSysConfig::Instance().SetConfirmCancelOrder(true);
    }

    // Feeds the store and not the window: the store announces the order on the bus, and Pump lets
    // the flow receive it. The fields in more replace those of the standard push, so {"price",
    // "452.10"} changes only the price.
    void Push(const std::string& local, const std::string& state, BrcFields more = {})
    {
        OrderMgrRfq::Instance().OnOrderPush(OrderPush(local, state, std::move(more)));
        Pump();
    }
    void Cancel(const std::string& local)
    {
        OrderMgrRfq::Instance().OnCancelPush(CancelPush(local));
        Pump();
    }
    // Clicks the button as a user would, so the flow's own handler runs and rebuilds the rows.
    void Filter(const char* radio) { flow->findChild<QRadioButton*>(radio)->click(); }
    // The local order numbers from the top row down, which makes both the content and the order of
    // the list part of a check.
    V Rows() { return Column(*flow->Table(), "localOrderNo"); }
    // Finds the row by its order number, so a check holds wherever sorting or new orders have
    // moved that row.
    std::string Cell(const std::string& local, const std::string& id)
    {
        return flow->Table()->GetCellText(flow->FindRow(local), id);
    }
    // Replaces the selection; an empty list just clears it. The index names column 0 only, and the
    // Rows flag widens it to the whole row.
    void Select(const V& locals)
    {
        QItemSelectionModel* selection = flow->Table()->selectionModel();
        selection->clearSelection();
        for (const std::string& local : locals)
            selection->select(flow->Table()->model()->index(flow->FindRow(local), 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Picks the R402 requests out of everything sent so far. The list keeps growing during a test
    // unless comm.sent is cleared.
    V CancelsSent()
    {
        V numbers;
        for (const auto& sent : comm.Requests())
            if (sent.code == "R402")
                numbers.push_back(sent.fields.at("order_no"));
        return numbers;
    }

    FakeCommHandler comm;
    std::unique_ptr<TestFlow> flow;
};

// Shows which states belong to which filter: "o" and "p" are valid, "2", "d" and "s" invalid, "c"
// matched, and "1" appears only under all.
TEST_F(EntryFlowRfqTest, FiltersRebuildFromTheStoreNewestOnTop)
{
    EXPECT_TRUE(flow->findChild<QRadioButton*>("radioButton_Valid")->isChecked());
    EXPECT_EQ(flow->Filter(), 1);
    for (const auto& order : std::vector<std::pair<const char*, const char*>>{
             {"L1", "o"}, {"L2", "2"}, {"L3", "c"}, {"L4", "p"}, {"L5", "d"}, {"L6", "1"}, {"L7", "s"}})
        Push(order.first, order.second);
    EXPECT_EQ(Rows(), (V{"L4", "L1"}));  // followed live under "有效单"

    const struct
    {
        const char* radio;
        int filter;
        V rows;
    } cases[] = {
        {"radioButton_Invalid", 2, {"L7", "L5", "L2"}},
        {"radioButton_Match", 3, {"L3"}},
        {"radioButton_All", 0, {"L7", "L6", "L5", "L4", "L3", "L2", "L1"}},
        {"radioButton_Valid", 1, {"L4", "L1"}},
    };
    // The last case returns to the valid filter, so the rows rebuilt from the store can be
    // compared with those built up live above: L4, L1 both times.
    for (const auto& c : cases) {
        Filter(c.radio);
        EXPECT_EQ(flow->Filter(), c.filter) << c.radio;
        EXPECT_EQ(Rows(), c.rows) << c.radio;
    }
}

// Each case puts an open L0 below L1 and then changes L1 alone. L0 therefore shows that a message
// touches no other row, and under the invalid filter it must be absent.
TEST_F(EntryFlowRfqTest, OrderAndCancelMessagesFollowTheFilter)
{
    const struct
    {
        const char* what;
        const char* radio;
        std::function<void(EntryFlowRfqTest&)> steps;
        V rows;
        std::string state;  // of L1 when it has a row
    } cases[] = {
        {"matched under valid: the row goes", "radioButton_Valid",
         [](EntryFlowRfqTest& t) { t.Push("L1", "c"); }, {"L0"}, ""},
        {"matched under all: the row stays", "radioButton_All",
         [](EntryFlowRfqTest& t) { t.Push("L1", "c"); }, {"L1", "L0"}, "全部成交"},
        {"cancelled under valid: the row goes", "radioButton_Valid",
         [](EntryFlowRfqTest& t) { t.Cancel("L1"); }, {"L0"}, ""},
        {"cancelled under invalid: the row shows it", "radioButton_Invalid",
         [](EntryFlowRfqTest& t) {
             t.Push("L1", "2");  // a failed order is final: the cancel still marks it
             t.Cancel("L1");
         },
         {"L1"}, "已撤单"},
        {"cancelled under all: the row shows it", "radioButton_All",
         [](EntryFlowRfqTest& t) { t.Cancel("L1"); }, {"L1", "L0"}, "已撤单"},
    };
    for (const auto& c : cases) {
        // The store is emptied first, then the filter chosen. Reload brings the rows in line with
        // the empty store even when the clicked filter was already the chosen one.
        OrderMgrRfq::Instance().Clear();
        Filter(c.radio);
        flow->Reload();
        Push("L0", "o");
        // The invalid case pushes L1 itself, directly as failed. The comparison goes through
        // std::string because comparing two char pointers would compare addresses and not text.
        if (c.radio != std::string("radioButton_Invalid"))
            Push("L1", "o");
        c.steps(*this);
        EXPECT_EQ(Rows(), c.rows) << c.what;
        // An empty state marks the cases in which L1 must have no row, so there is no cell to look
        // at.
        if (!c.state.empty()) {
            EXPECT_EQ(Cell("L1", "state"), c.state) << c.what;
            // The cell holds the caption and RowInfo the state code, and both must change
            // together. Only two captions occur in the table, so whatever is not "d" is "c".
            const std::string code = c.state == "已撤单" ? "d" : "c";
            EXPECT_EQ(flow->RowInfo(flow->FindRow("L1")).state, code) << c.what;
        }
    }
}

// Under the valid filter an order in state "1" has no row. The push that opens it must therefore
// add a row, on top, and not look for an existing one.
TEST_F(EntryFlowRfqTest, AnOrderFirstSentGetsItsRowWhenOpen)
{
    Push("L0", "o");
    Push("L1", "1");
    EXPECT_EQ(Rows(), (V{"L0"}));
    Push("L1", "o");
    EXPECT_EQ(Rows(), (V{"L1", "L0"}));

    // A later push without an apply time keeps the cell.
    Push("L1", "p", {{"applyTime", ""}, {"remainQuantity", "2"}, {"RspMsg", "部分成交"}});
    // The standard push brings 093200, and the empty time of the later push must not wipe it,
    // while the other cells do follow that push.
    EXPECT_EQ(Cell("L1", "applyTime"), "093200");
    EXPECT_EQ(Cell("L1", "remainAmount"), "2");
    EXPECT_EQ(Cell("L1", "state"), "部分成交");
    EXPECT_EQ(Cell("L1", "rspMsg"), "部分成交");
    Push("L1", "p", {{"applyTime", "093500"}, {"remainQuantity", "1"}});
    EXPECT_EQ(Cell("L1", "applyTime"), "093500");
}

// The three local numbers are chosen for their second-to-last character, which picks the order
// type caption: "8" in L81, "2" in R0021 and "Z" in Z3. The fields changed in each push cover
// empty values, a swap and an unknown instrument.
TEST_F(EntryFlowRfqTest, CellsOfAnOrder)
{
    Filter("radioButton_All");
    Push("L81", "o", {{"farDueDate", ""}, {"ternorName", ""}});
    Push("R0021", "o", {{"instID", "9999"}, {"buyOrSell", "s"}, {"rfqTradeType", "w"}, {"farDueDate", "20270118"},
                        {"farTernorName", "1M"}, {"price", "1.2345"}});
    Push("Z3", "o", {{"dueDate", ""}});

    EXPECT_EQ(Cell("L81", "inst_code"), "Au99.99_RFQ");  // the id of the pushed number
    EXPECT_EQ(Cell("L81", "exchType"), "询价即期买入");
    // Prices are shown with three decimals: 452.35 is filled up to 452.350, and 1.2345 below is
    // rounded to 1.235.
    EXPECT_EQ(Cell("L81", "price"), "452.350");
    EXPECT_EQ(Cell("L81", "amount"), "3");
    EXPECT_EQ(Cell("L81", "remainAmount"), "3");
    EXPECT_EQ(Cell("L81", "state"), "已报入");
    EXPECT_EQ(Cell("L81", "orderNo"), "EL81");
    EXPECT_EQ(Cell("L81", "dueDate"), "20261221");
    // An empty date or tenor name is shown as two dashes and not as an empty cell.
    EXPECT_EQ(Cell("L81", "farDueDate"), "--");
    EXPECT_EQ(Cell("L81", "ternorName"), "--");
    EXPECT_EQ(Cell("L81", "farTernorName"), "--");
    // No instrument has the number 9999, so the id cell stays empty and the raw number is not
    // shown.
    EXPECT_EQ(Cell("R0021", "inst_code"), "");
    // The text joins the trade type and the side: "w" with "s" gives the swap sale, while the
    // unchanged fields of L81 give the spot purchase.
    EXPECT_EQ(Cell("R0021", "exchType"), "询价掉期卖出");
    EXPECT_EQ(Cell("R0021", "price"), "1.235");
    EXPECT_EQ(Cell("R0021", "farDueDate"), "20270118");
    EXPECT_EQ(Cell("R0021", "farTernorName"), "1M");
    EXPECT_EQ(Cell("Z3", "dueDate"), "--");
    // The caption by the second-to-last character of the local number.
    const CTextMgr& texts = CTextMgr::Instance();
    EXPECT_EQ(Cell("L81", "orderType"), texts.Caption(CTextMgr::kForceCovOrder));
    EXPECT_EQ(Cell("R0021", "orderType"), texts.Caption(CTextMgr::kFailedOrder));
    EXPECT_EQ(Cell("Z3", "orderType"), texts.Caption(CTextMgr::kNormalOrder));
}

TEST_F(EntryFlowRfqTest, RowsKeepTheStoresExchangeOrderNumber)
{
    // The order answer gives the exchange number; a later return leaves it out.
    Push("L1", "o", {{"quoteOrderNo", "R000000000000901"}});
    // The empty number in this push must not replace the stored one, because a cancel is sent with
    // the exchange number and not the local one.
    Push("L1", "p", {{"quoteOrderNo", ""}, {"remainQuantity", "2"}});
    EXPECT_EQ(Cell("L1", "orderNo"), "R000000000000901");
    EXPECT_EQ(flow->RowInfo(flow->FindRow("L1")).orderNo, "R000000000000901");
    Select({"L1"});
    flow->on_btnCancel_clicked();
    EXPECT_EQ(CancelsSent(), (V{"R000000000000901"}));

    // An order the exchange has not numbered yet cannot be cancelled.
    Push("L2", "o", {{"quoteOrderNo", ""}});
    Select({"L2"});
    flow->on_btnCancel_clicked();
    // Still the one request from L1, since the requests add up over the test; L2 has added none.
    EXPECT_EQ(CancelsSent().size(), 1u);
    EXPECT_EQ(flow->notices, (V{"当前没有选中有效报单！"}));
}

// Covers the refusals first, each with its own notice and no request, and then the confirmation of
// a cancel-all.
TEST_F(EntryFlowRfqTest, CancelChecksAndConfirmation)
{
    // A matched order has no row under the valid filter, so all orders are shown to make L1
    // selectable.
    Filter("radioButton_All");
    Push("L1", "c");
    const struct
    {
        const char* what;
        std::function<void(EntryFlowRfqTest&)> act;
        const char* notice;
    } refusals[] = {
        {"nothing selected", [](EntryFlowRfqTest& t) { t.flow->on_btnCancel_clicked(); }, "当前没有选中项！"},
        {"only matched rows selected",
         [](EntryFlowRfqTest& t) {
             t.Select({"L1"});
             t.flow->on_btnCancel_clicked();
         },
         "当前没有选中有效报单！"},
        {"cancel-all without a valid row", [](EntryFlowRfqTest& t) { t.flow->on_btnCancelAll_clicked(); },
         "当前无有效报单！"},
    };
    for (const auto& r : refusals) {
        flow->notices.clear();
        // The selection is cleared before each step, because the first case needs it empty and the
        // second selects a row for itself.
        Select({});
        r.act(*this);
        EXPECT_EQ(flow->notices, (V{r.notice})) << r.what;
    }
    EXPECT_TRUE(CancelsSent().empty());

    // With the confirmation on, a refused "撤单确认" sends nothing.
    Push("L2", "o");
    Push("L3", "p");
    // Turned on only now, long after the flow was built, so the flow has to look at the setting
    // when the cancel is made.
    CSysConfig::Instance().SetConfirmCancelOrder(true);
    flow->accept = false;
    flow->on_btnCancelAll_clicked();
    // One question names both orders, even though accepting it sends a request for each. The
    // matched L1 is left out.
    EXPECT_EQ(flow->confirms, (std::vector<V>{{"EL3", "EL2"}}));
    EXPECT_TRUE(CancelsSent().empty());
    flow->accept = true;
    flow->on_btnCancelAll_clicked();
    EXPECT_EQ(CancelsSent(), (V{"EL3", "EL2"}));  // from the top down
}

// Closing the dialog by its window frame is neither a yes nor a no, and it must count as a
// refusal.
TEST_F(EntryFlowRfqTest, ClosingTheConfirmationDialogSendsNothing)
{
    Push("L1", "o");
    Push("L2", "o");
    CSysConfig::Instance().SetConfirmCancelOrder(true);
    flow->realConfirm = true;
    std::string title;
    // The timer is armed before the cancel because the modal dialog blocks that call; it fires
    // inside the dialog's own event loop. If no confirmation dialog is up, title stays empty and
    // the check on it fails.
    QTimer::singleShot(50, [&title] {
        if (auto* dialog = qobject_cast<ConfirmDlg*>(QApplication::activeModalWidget())) {
            title = dialog->windowTitle().toStdString();
            dialog->close();
        }
    });
    Select({"L1", "L2"});
    flow->on_btnCancel_clicked();
    EXPECT_EQ(title, CTextMgr::Instance().GetText("撤单确认", "ConfirmDlg"));
    EXPECT_TRUE(CancelsSent().empty());
    // The button must be usable again after the refusal, so that the user can try once more.
    EXPECT_TRUE(flow->findChild<QPushButton*>("btnCancel")->isEnabled());
}

TEST_F(EntryFlowRfqTest, OneCancelPerOrderInSelectionOrderWithTheTipMode)
{
    Push("L1", "o");
    Push("L2", "p");
    Push("L3", "o");
    // Both tips on: always a message; success only; failure only; neither.
    const struct
    {
        // Each round cancels two orders and a message belongs to one order, so the expected number
        // is 2 when the tip applies and 0 when it does not.
        bool onSuccess, onFailure;
        size_t messagesOk, messagesFailed;
    } modes[] = {{true, true, 2, 2}, {true, false, 2, 0}, {false, true, 0, 2}, {false, false, 0, 0}};
    for (const auto& m : modes) {
        CSysConfig::Instance().m_TipCancelOrderSus = m.onSuccess;
        CSysConfig::Instance().m_TipCancelOrderFail = m.onFailure;
        // Four modes with a good and a failed answer make eight rounds. The same two orders serve
        // for all of them, because an answer alone does not change their state.
        for (const bool ok : {true, false}) {
            comm.answers["R402"] = ok ? FakeCommHandler::Answer{0, "00000000", "#rsp_msg=询价撤单成功#"}
                                      : FakeCommHandler::Answer{0, "ERR00001", ""};
            // Earlier rounds are dropped so that CancelsSent gives only this round's requests; the
            // message watch is likewise made anew each time.
            comm.sent.clear();
            MessageWatch watch;
            // L2 is valid as well but not selected, so it must not be cancelled.
            Select({"L3", "L1"});
            flow->on_btnCancel_clicked();
            EXPECT_EQ(CancelsSent(), (V{"EL3", "EL1"}));
            EXPECT_EQ(watch.Added().size(), ok ? m.messagesOk : m.messagesFailed)
                << m.onSuccess << m.onFailure << ok;
        }
    }
    const auto requests = comm.Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().fields.at("acct_no"), "1001000001");
    EXPECT_EQ(requests.back().fields.at("oper_flag"), "1");
    // The answers change no row: the cancel pushes do.
    EXPECT_EQ(Rows(), (V{"L3", "L2", "L1"}));
    // L3 still shows as accepted after eight cancel requests, four of them answered with success.
    EXPECT_EQ(Cell("L3", "state"), "已报入");
}

TEST_F(EntryFlowRfqTest, ClearingAndColumnMessages)
{
    Push("L1", "o");
    Push("L2", "o");
    CMessageBus& bus = CMessageBus::Instance();
    SysInitInfo other{"02", "20261216", "20261217"};
    // The message carries the address of a local object, so that object has to stay in scope until
    // Pump has delivered it. The flow ignores the first field "02" and reacts to "01" below.
    bus.Publish(BusMsgId::kSysInit, reinterpret_cast<WPARAM>(&other), 0, 1);
    Pump();
    EXPECT_EQ(Rows().size(), 2u);
    SysInitInfo gold{"01", "20261216", "20261217"};
    bus.Publish(BusMsgId::kSysInit, reinterpret_cast<WPARAM>(&gold), 0, 1);
    Pump();
    // Only the rows are gone. The store still holds both orders, which is what lets the column
    // message further down bring them back.
    EXPECT_TRUE(Rows().empty());

    const std::string otherList = "MatchFlowRfq";
    // The message names the list whose columns changed, and the name of another list must not
    // cause a rebuild.
    bus.Publish(BusMsgId::kColumnsChanged, reinterpret_cast<WPARAM>(&otherList), 0, 1);
    Pump();
    EXPECT_TRUE(Rows().empty());
    // The name must be matched exactly as spelled here, which differs from the class name.
    const std::string list = "EntrFlowRfq";
    bus.Publish(BusMsgId::kColumnsChanged, reinterpret_cast<WPARAM>(&list), 0, 1);
    Pump();
    // New columns mean a new table, so the rows are built again from the store, newest on top.
    EXPECT_EQ(Rows(), (V{"L2", "L1"}));
    EXPECT_GT(flow->Table()->columnCount(), 10);

    // This message needs no data. It empties the rows but does not stop the flow, as the next push
    // shows.
    bus.Publish(RfqBusMsg::kClearLists, 0, 0, 0);
    Pump();
    EXPECT_TRUE(Rows().empty());
    Push("L3", "o");
    EXPECT_EQ(Rows(), (V{"L3"}));
}

// Sorting moves rows without the flow's doing, so a remembered row index would hit the wrong
// order. L3 was on top when it arrived; sorted by falling price, the top row is L2.
TEST_F(EntryFlowRfqTest, RowsAreFoundByKeyAfterASort)
{
    Filter("radioButton_All");
    Push("L1", "o", {{"price", "452.10"}});
    Push("L2", "o", {{"price", "452.90"}});
    Push("L3", "o", {{"price", "452.50"}});
    GtTableWidget* table = flow->Table();
    table->sortByColumn(table->ColumnIndex("price"), Qt::DescendingOrder);
    Pump();
    Push("L1", "c");
    Cancel("L3");
    EXPECT_EQ(Cell("L1", "state"), "全部成交");
    EXPECT_EQ(Cell("L3", "state"), "已撤单");
    EXPECT_EQ(Cell("L2", "state"), "已报入");
    // A new order joins the sorted rows and is found there by its number.
    Push("L4", "o", {{"price", "452.70"}});
    Push("L4", "p", {{"remainQuantity", "1"}});
    EXPECT_EQ(Cell("L4", "remainAmount"), "1");
    // The new order is sorted in by its price: 452.70 places L4 between L2 at 452.90 and L3 at
    // 452.50, not on top.
    EXPECT_EQ(Column(*table, "localOrderNo"), (V{"L2", "L4", "L3", "L1"}));
    // Of the four orders L2 and L4 are still valid at this point, and the match then removes L2,
    // so L4 alone must remain.
    Filter("radioButton_Valid");
    Push("L2", "c");
    EXPECT_EQ(Rows(), (V{"L4"}));
}

}  // namespace
