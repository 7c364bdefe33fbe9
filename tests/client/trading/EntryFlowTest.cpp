// The entrust flow: state groups, the order of the rows, the bus messages
// that keep the rows in step with the order book, matches under their
// orders, the order-number filter, and the cancels.

#include "EntryFlowTestSupport.h"
#include "PublishWhileHandling.h"

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/MatchInfo.h"
#include "client/comm/OrderCancelRtn.h"
#include "client/ui/BlinkStandardModel.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>

#include <algorithm>

namespace {

// Tests drive the flow through the order book singleton: orders, matches and cancel returns go
// into COrderHandler, and the flow follows. A flow built after the orders takes its rows from the
// book; one built earlier gets each order as a message, so where a test constructs its flow
// decides which path it covers.
class EntryFlow : public EntryFlowFixture
{
protected:
    // Arrival order counts, because it settles where equal and unreadable times end up.
    static void Book(const std::vector<OrderInfo>& orders)
    {
        for (const OrderInfo& o : orders)
            COrderHandler::Instance().OnOrder(o);
    }
    // Builds a match for the order with this local number. The order need not exist, which one
    // test uses to check that a stray match adds no row.
    static MatchInfo Match(const std::string& local, const std::string& matchNo, int lots, double price = 451.80)
    {
        MatchInfo m;
        m.localOrderNo = local;
        // The same "N" prefix that MakeOrder gives by default, so the match carries its order's
        // number.
        m.orderNo = "N" + local;
        m.matchNo = matchNo;
        m.req.ins = Key("Au(T+D)");
        m.req.tradeType.direction = 1;
        m.req.tradeType.kind = 3;
        m.req.price = price;
        m.req.amount = lots;
        return m;
    }
    // Sends a cancel return with the new state in status. It sets no apply time and passes a blank
    // OrderInfo, so whatever else a row needs has to come from the row itself or the book.
    static void Cancelled(const std::string& local, const std::string& status)
    {
        OrderCancelRtn c;
        c.ins = Key("Au(T+D)");
        c.localOrderNo = local;
        c.orderNo = "N" + local;
        c.status = status;
        c.RspMsg = "撤单成功";
        COrderHandler::Instance().OnCancelReturn(c, OrderInfo());
    }
};

TEST_F(EntryFlow, EachStateGroupHoldsItsStatesAndEverySwitchRebuildsFromTheBook)
{
    {
        // An inner scope, so this flow is gone before the book is filled. Valid comes last because
        // it is checked at the start: checking it again would signal no change, whereas after the
        // other buttons it is a real switch.
        RecordingFlow empty;
        for (QRadioButton* b : {empty.Ui().radioButton_Invalid, empty.Ui().radioButton_Match, empty.Ui().radioButton_All,
                                empty.Ui().radioButton_Valid}) {
            b->setChecked(true);
            EXPECT_EQ(empty.Table()->RowCount(), 0) << b->objectName().toStdString();
        }
    }
    const char* const states[] = {"o", "p", "c", "2", "3", "8", "a", "d", "s", "u", "1"};
    std::vector<OrderInfo> orders;
    int n = 0;
    // Times rise by a second per state, from 09:30:10 for "o" to 09:30:20 for "1", so each group
    // reads in reverse of this list.
    for (const char* s : states)
        orders.push_back(MakeOrder(std::string("L") + s, s, "09:30:" + std::to_string(10 + n++)));
    Book(orders);

    RecordingFlow flow;
    EXPECT_EQ(flow.StateGroup(), 1);
    EXPECT_TRUE(flow.Ui().radioButton_Valid->isChecked());
    struct Case
    {
        QRadioButton* button;
        int group;
        std::vector<std::string> rows;  // newest first
    };
    // "o" and "p" are working, "c" is matched and seven states are invalid. "1" belongs to none of
    // these and shows only under All, which is why that group has eleven rows. Valid is again
    // last, so that every case switches.
    const Case cases[] = {
        {flow.Ui().radioButton_Invalid, 2, {"Lu", "Ls", "Ld", "La", "L8", "L3", "L2"}},
        {flow.Ui().radioButton_Match, 3, {"Lc"}},
        {flow.Ui().radioButton_All, 0, {"L1", "Lu", "Ls", "Ld", "La", "L8", "L3", "L2", "Lc", "Lp", "Lo"}},
        {flow.Ui().radioButton_Valid, 1, {"Lp", "Lo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        c.button->setChecked(true);
        EXPECT_EQ(flow.StateGroup(), c.group);
        EXPECT_EQ(Column(flow), c.rows);
    }
    // Cells as written on insertion.
    EXPECT_EQ(flow.Table()->GetCellText(0, "state"), "部分成交");
    // Row 0 is Lp here, since the last case left the Valid group showing with its newest order on
    // top.
    EXPECT_EQ(flow.Table()->GetCellText(0, "orderNo"), "NLp");
    EXPECT_EQ(flow.Table()->GetCellText(0, "amount"), "2");
    EXPECT_EQ(flow.Table()->GetCellText(0, "applyTime"), "09:30:11");
    EXPECT_EQ(flow.RowKey(0).localOrderNo, "Lp");
    EXPECT_EQ(flow.RowKey(0).orderNo, "NLp");
    EXPECT_EQ(flow.RowKey(0).state, "p");
}

TEST_F(EntryFlow, RowsStandNewestFirstTiesBelowAndUnreadableTimesOnTop)
{
    // A and C share a time, and C, coming later, goes below A. D has no colons in its time, so it
    // cannot be placed by time.
    Book({MakeOrder("A", "o", "09:30:05"), MakeOrder("B", "o", "09:31:00"), MakeOrder("C", "o", "09:30:05"),
          MakeOrder("D", "o", "093010"), MakeOrder("E", "o", "09:29:00")});
    RecordingFlow flow;
    // D's time does not parse: it went to the top when it came, and E came after it.
    EXPECT_EQ(Column(flow), (std::vector<std::string>{"E", "D", "B", "A", "C"}));

    // A new order of an equal time stands below the rows of that time.
    COrderHandler::Instance().OnOrder(MakeOrder("F", "o", "09:29:00"));
    // The results fit a search from the top that passes rows of a newer or equal time and stops at
    // an older or unreadable one. E stopped at D although it is the oldest; F passes E, its equal,
    // and stops at D as well.
    EXPECT_EQ(Column(flow), (std::vector<std::string>{"E", "F", "D", "B", "A", "C"}));
    // An empty time counts as unreadable too, so G goes to the top.
    COrderHandler::Instance().OnOrder(MakeOrder("G", "o", ""));
    EXPECT_EQ(Column(flow).front(), "G");
}

// The refresh places all rows by one sort; it must give the table that
// inserting the orders one by one gives (the position read from the rows).
TEST_F(EntryFlow, RefreshOrdersTheRowsAsOneByOneInsertionDoes)
{
    // The fixed seed gives the same orders on every run, so a failure can be repeated.
    QRandomGenerator random(7);
    std::vector<OrderInfo> orders;
    for (int i = 0; i < 300; ++i) {
        // About one order in ten has an empty time and one in ten a time without colons. The rest
        // fall within 40 seconds, so many of them tie.
        const int kind = random.bounded(10);
        std::string time;
        if (kind == 0)
            time = "";
        else if (kind == 1)
            time = "0930" + std::to_string(10 + random.bounded(50));
        else
            time = QTime(9, 30).addSecs(random.bounded(40)).toString("hh:mm:ss").toStdString();
        orders.push_back(MakeOrder("R" + std::to_string(i), "o", time));
    }
    Book(orders);
    // Built after the book is filled, so these rows come from the refresh.
    RecordingFlow flow;
    const std::vector<std::string> sorted = Column(flow);
    ASSERT_EQ(sorted.size(), orders.size());

    // Only the table is emptied; the same orders then go in one at a time, in arrival order.
    flow.Table()->ClearRows();
    for (const OrderInfo& o : orders)
        flow.InsertOrder(o);
    EXPECT_EQ(Column(flow), sorted);

    // Without an apply-time column no row reads a time: the newest is on top.
    WriteColumns(EntrFlowColumns("applyTime"));
    // Despite the variable's name this is the flow's own list, so the message makes it reload its
    // columns.
    std::string other = "EntrFlow";
    CMessageBus::Instance().Publish(BusMsgId::kColumnsChanged, reinterpret_cast<WPARAM>(&other), 0, 0);
    ASSERT_EQ(flow.Table()->ColumnIndex("applyTime"), -1);
    // These rows come from the refresh after the reload; the insertions below must give the same
    // order again.
    const std::vector<std::string> reversed = Column(flow);
    flow.Table()->ClearRows();
    for (const OrderInfo& o : orders)
        flow.InsertOrder(o);
    EXPECT_EQ(Column(flow), reversed);
    EXPECT_EQ(reversed.front(), "R299");
}

TEST_F(EntryFlow, OrderMessagesUpdateInsertOrRemoveByTheGroup)
{
    Book({MakeOrder("A", "o", "09:30:00")});
    RecordingFlow flow;
    // The changed, unreadable time must not matter: the row is found by its order and updated in
    // place.
    OrderInfo partial = MakeOrder("A", "p", "093001");
    partial.remainAmount = 1;
    partial.RspMsg = "部分成交了";
    COrderHandler::Instance().OnOrder(partial);
    ASSERT_EQ(Column(flow), std::vector<std::string>{"A"});
    EXPECT_EQ(flow.Table()->GetCellText(0, "remainAmount"), "1");
    EXPECT_EQ(flow.Table()->GetCellText(0, "state"), "部分成交");
    EXPECT_EQ(flow.Table()->GetCellText(0, "rspMsg"), "部分成交了");
    EXPECT_EQ(flow.RowKey(0).state, "p");

    // "c" is outside the group on show, so the update has to remove the row rather than rewrite
    // it.
    OrderInfo done = MakeOrder("A", "c", "");
    done.remainAmount = 0;
    COrderHandler::Instance().OnOrder(done);
    EXPECT_EQ(flow.Table()->RowCount(), 0) << "\"c\" leaves the working orders";

    flow.Ui().radioButton_Match->setChecked(true);
    // The removed order comes back from the book, which kept it in its new state.
    ASSERT_EQ(Column(flow), std::vector<std::string>{"A"});
    COrderHandler::Instance().OnOrder(MakeOrder("B", "o", "09:31:00"));
    EXPECT_EQ(Column(flow), std::vector<std::string>{"A"}) << "an order outside the group gets no row";
    // B has been in the book without a row. Its change to "c" brings it into this group, so an
    // update has to insert a row here.
    OrderInfo bDone = MakeOrder("B", "c", "09:31:00");
    bDone.remainAmount = 0;
    COrderHandler::Instance().OnOrder(bDone);
    EXPECT_EQ(Column(flow), (std::vector<std::string>{"B", "A"}));
}

TEST_F(EntryFlow, AReturnWithoutOrderNumberKeepsTheRowsNumberAndItsCancel)
{
    Book({MakeOrder("A", "o", "09:30:00", "100001")});
    RecordingFlow flow;
    OrderInfo noNumber = MakeOrder("A", "p", "", "x");
    // Cleared after the call, so that the return really arrives with an empty number.
    noNumber.orderNo.clear();
    noNumber.remainAmount = 1;
    COrderHandler::Instance().OnOrder(noNumber);
    EXPECT_EQ(flow.Table()->GetCellText(0, "orderNo"), "100001");
    // The cell and the row key must both keep the old number, or the table and the cancel would
    // disagree.
    EXPECT_EQ(flow.RowKey(0).orderNo, "100001");
    Select(flow, {0});
    flow.Click(flow.Ui().btnCancel);
    EXPECT_EQ(Cancels(), std::vector<std::string>{"100001"});

    // An order whose number never came is not cancelled with an empty number.
    fake.sent.clear();
    OrderInfo never = MakeOrder("B", "o", "09:31:00");
    // MakeOrder would otherwise leave "NB" here.
    never.orderNo.clear();
    COrderHandler::Instance().OnOrder(never);
    // Looked up by local number, the only one this order has.
    Select(flow, {flow.FindOrderRow("B", "01")});
    flow.Click(flow.Ui().btnCancel);
    EXPECT_TRUE(Cancels().empty());
    EXPECT_EQ(flow.boxes.back(), "info:当前没有选中有效报单！");
}

TEST_F(EntryFlow, CancelReturnsKeepOrRemoveTheRowByTheNewState)
{
    Book({MakeOrder("A", "o", "09:30:00"), MakeOrder("B", "o", "09:30:01"), MakeOrder("C", "o", "09:30:02")});
    RecordingFlow flow;
    // A cancel return that leaves the order working keeps its row.
    Cancelled("A", "p");
    EXPECT_EQ(flow.FindOrderRow("A", "01") >= 0, true);
    // "p" still belongs to the working group, so the row stays and its key takes the new state.
    EXPECT_EQ(flow.RowKey(flow.FindOrderRow("A", "01")).state, "p");
    // The cancelled one goes at once, before its order message.
    Cancelled("B", "d");
    EXPECT_EQ(Column(flow), (std::vector<std::string>{"C", "A"}));

    flow.Ui().radioButton_All->setChecked(true);
    Cancelled("C", "d");
    // Under All no state is left out, so the cancelled order keeps its row and only its text and
    // key change.
    const int row = flow.FindOrderRow("C", "01");
    ASSERT_GE(row, 0);
    EXPECT_EQ(flow.Table()->GetCellText(row, "state"), "已撤单");
    EXPECT_EQ(flow.RowKey(row).state, "d");

    // Under "无效单" a cancelled order without a row is taken from the book.
    flow.Ui().radioButton_Invalid->setChecked(true);
    // B lost its row under Valid but reappears here, so the book recorded the cancel as well.
    EXPECT_EQ(Column(flow), (std::vector<std::string>{"C", "B"}));
    Cancelled("A", "d");
    // A goes to the bottom, where its 09:30:00 belongs. The cancel return carries no time, so the
    // place comes from the booked order.
    EXPECT_EQ(Column(flow), (std::vector<std::string>{"C", "B", "A"}));
}

TEST_F(EntryFlow, NewDayEmptiesTheRowsAndColumnChangesReloadThem)
{
    Book({MakeOrder("A", "o", "09:30:00"), MakeOrder("B", "o", "09:30:01")});
    RecordingFlow flow;
    const int columns = flow.Table()->ColumnCount();
    CMessageBus::Instance().Publish(BusMsgId::kSysInit, 0, 0, 1);
    EXPECT_EQ(flow.Table()->RowCount(), 0);
    // Only the rows go; the column layout outlives the new day.
    EXPECT_EQ(flow.Table()->ColumnCount(), columns);

    // The message emptied the table, not the book, so a refresh can bring the orders back.
    flow.RefreshOrders();
    std::string other = "MatchFlow";
    // The file now really lacks a column, so an unchanged count shows that the flow went by the
    // name in the message and did not reload.
    WriteColumns(EntrFlowColumns("inst_code"));
    CMessageBus::Instance().Publish(BusMsgId::kColumnsChanged, reinterpret_cast<WPARAM>(&other), 0, 0);
    EXPECT_EQ(flow.Table()->ColumnCount(), columns) << "another list's change is not ours";

    // The full column set is restored before the flow is told to reload.
    WriteColumns(EntrFlowColumns());
    std::string ours = "EntrFlow";
    CMessageBus::Instance().Publish(BusMsgId::kColumnsChanged, reinterpret_cast<WPARAM>(&ours), 0, 0);
    ASSERT_EQ(Column(flow), (std::vector<std::string>{"B", "A"}));
    // After the reload, an update and a cancel check that the new rows can still be found by order
    // and still carry their order numbers.
    OrderInfo partial = MakeOrder("A", "p", "");
    partial.remainAmount = 1;
    COrderHandler::Instance().OnOrder(partial);
    EXPECT_EQ(flow.Table()->GetCellText(flow.FindOrderRow("A", "01"), "remainAmount"), "1");
    Select(flow, {flow.FindOrderRow("A", "01")});
    flow.Click(flow.Ui().btnCancel);
    EXPECT_EQ(Cancels(), std::vector<std::string>{"NA"});
}

TEST_F(EntryFlow, MatchesStandNewestFirstUnderTheirOrderWhichBlinks)
{
    Book({MakeOrder("A", "o", "09:30:00"), MakeOrder("B", "o", "09:30:01")});
    RecordingFlow flow;
    COrderHandler& book = COrderHandler::Instance();
    // M2 comes second, so it becomes child 0 and pushes M1 down to 1. Prices show two decimals:
    // 451.9 reads "451.90".
    book.OnMatch(Match("A", "M1", 1, 451.8));
    book.OnMatch(Match("A", "M2", 1, 451.9));
    const int a = flow.FindOrderRow("A", "01");
    // Matches are child rows of the order's index. Such an index is good only until the model
    // changes, so later checks fetch a new one.
    const QModelIndex parent = flow.Table()->ModelIndex(a);
    BlinkStandardModel* model = flow.Table()->BlinkModel();
    ASSERT_EQ(model->rowCount(parent), 2);
    EXPECT_EQ(model->index(0, flow.Table()->ColumnIndex("price"), parent).data().toString(), "451.90");
    EXPECT_EQ(model->index(1, flow.Table()->ColumnIndex("price"), parent).data().toString(), "451.80");
    EXPECT_EQ(model->index(0, flow.Table()->ColumnIndex("amount"), parent).data().toString(), "1");
    EXPECT_TRUE(model->index(a, 0).data(257).toBool()) << "the order row blinks";
    EXPECT_EQ(model->index(a, 0).data(260).toInt(), 5000);

    // A match of a row hidden by the filter is added; one without a row is not.
    flow.Ui().lineEdit_orderNo->setText("NA");
    // Called directly, because setText does not emit editingFinished.
    flow.FilterByOrderNo();
    // B is filtered out of view, yet it is still found: row numbers here refer to the unfiltered
    // table.
    const int b = flow.FindOrderRow("B", "01");
    book.OnMatch(Match("B", "M3", 2));
    EXPECT_EQ(model->rowCount(flow.Table()->ModelIndex(b)), 1);
    book.OnMatch(Match("Z", "M4", 2));
    EXPECT_EQ(flow.Table()->RowCount(), 2);
    // A refresh rebuilds orders only.
    flow.RefreshOrders();
    // The matches added above are gone after the refresh, and only a new match message would add
    // any.
    EXPECT_EQ(model->rowCount(flow.Table()->ModelIndex(0)), 0);
}

TEST_F(EntryFlow, OrdersAndMatchesPublishedWhileTheFlowHandlesThemAreAllShown)
{
    RecordingFlow flow;
    constexpr int kOrders = 150;
    const auto local = [](int i) { return "O" + std::to_string(i); };
    // Record i: order O<i>, a second later than the one before, and a match of one of its lots.
    EXPECT_TRUE(PublishWhileHandling(
        kOrders,
        [&](int i) {
            // The order goes first, because a match without a row for its order is dropped. Rising
            // times keep the newest order in row 0: order 150 is at 09:32:30.
            COrderHandler::Instance().OnOrder(
                MakeOrder(local(i), "o", QTime(9, 30).addSecs(i).toString("hh:mm:ss").toStdString()));
            COrderHandler::Instance().OnMatch(Match(local(i), "M" + std::to_string(i), 1));
        },
        [&] {
            // Progress is read from the top row. Record i is finished only when its match is there
            // too: O7 with one child counts as 7, without it as 6. An empty table has no number to
            // parse and counts as 0.
            if (flow.Table()->RowCount() == 0)
                return 0;
            const int top = std::stoi(flow.Table()->GetCellText(0, "localOrderNo").substr(1));
            return flow.Table()->BlinkModel()->rowCount(flow.Table()->ModelIndex(0)) == 1 ? top : top - 1;
        }));
    std::vector<std::string> expected;
    for (int i = kOrders; i >= 1; --i)
        expected.push_back(local(i));
    EXPECT_EQ(Column(flow), expected);
    BlinkStandardModel* model = flow.Table()->BlinkModel();
    // Exactly one child per order means that no match was lost, doubled or put under another
    // order.
    for (int row = 0; row < flow.Table()->RowCount(); ++row)
        EXPECT_EQ(model->rowCount(flow.Table()->ModelIndex(row)), 1) << "order " << Column(flow)[row];
}

TEST_F(EntryFlow, FilterKeepsMatchingOrderNumbersAndCancelAllStillCancelsHiddenRows)
{
    Book({MakeOrder("A", "o", "09:30:00", "100011"), MakeOrder("B", "p", "09:30:01", "100022"),
          MakeOrder("C", "o", "09:30:02", "200033")});
    // Working like the others, but on bourse "03", so that cancelling everything has an order to
    // leave out.
    COrderHandler::Instance().OnOrder([] {
        OrderInfo o = MakeOrder("D", "o", "", "100044");
        o.req.ins.bourseId = "03";
        return o;
    }());
    RecordingFlow flow;
    flow.Ui().lineEdit_orderNo->setText("1000");
    // setText emits no editingFinished, so the signal is raised by hand to test its connection.
    QMetaObject::invokeMethod(flow.Ui().lineEdit_orderNo, "editingFinished");
    ASSERT_NE(flow.Table()->FilterModel(), nullptr);
    // "1000" fits 100011, 100022 and 100044, and hides 200033.
    EXPECT_EQ(flow.Table()->FilterModel()->rowCount(), 3);
    flow.Ui().radioButton_All->setChecked(true);
    EXPECT_EQ(flow.Table()->FilterModel()->rowCount(), 3) << "a refresh keeps the filter";
    // The columns reloaded without "inst_code": the filter moves with "orderNo".
    WriteColumns(EntrFlowColumns("inst_code"));
    std::string list = "EntrFlow";
    CMessageBus::Instance().Publish(BusMsgId::kColumnsChanged, reinterpret_cast<WPARAM>(&list), 0, 0);
    EXPECT_EQ(flow.Table()->FilterModel()->rowCount(), 3);
    WriteColumns(EntrFlowColumns());
    CMessageBus::Instance().Publish(BusMsgId::kColumnsChanged, reinterpret_cast<WPARAM>(&list), 0, 0);
    flow.Ui().radioButton_Valid->setChecked(true);
    flow.Ui().lineEdit_orderNo->setText("");
    flow.FilterByOrderNo();
    // An empty filter text hides nothing, so all four working orders show.
    EXPECT_EQ(flow.Table()->FilterModel()->rowCount(), 4);

    flow.Ui().lineEdit_orderNo->setText("200");
    flow.FilterByOrderNo();
    EXPECT_EQ(flow.Table()->FilterModel()->rowCount(), 1);
    // Only 200033 is visible now, but the button goes through the unfiltered rows.
    flow.Click(flow.Ui().btnCancelAll);
    std::vector<std::string> cancels = Cancels();
    // Sorted because the test does not care in which order the cancels go out.
    std::sort(cancels.begin(), cancels.end());
    EXPECT_EQ(cancels, (std::vector<std::string>{"100011", "100022", "200033"}))
        << "hidden working rows too; not the bourse-03 order";

    fake.sent.clear();
    // The book still holds working orders, but this group shows none of them: the button acts on
    // the rows of the current group, not on the book.
    flow.Ui().radioButton_Invalid->setChecked(true);
    flow.Click(flow.Ui().btnCancelAll);
    EXPECT_TRUE(Cancels().empty());
    EXPECT_EQ(flow.boxes.back(), "info:当前没有选中有效报单！");
}

TEST_F(EntryFlow, CancelTheSelection)
{
    // Two working orders and a completed one; X below is working but on bourse "03". Each kind is
    // selected in turn.
    Book({MakeOrder("A", "o", "09:30:00"), MakeOrder("B", "p", "09:30:01"), MakeOrder("C", "c", "09:30:02")});
    COrderHandler::Instance().OnOrder([] {
        OrderInfo o = MakeOrder("X", "o", "09:30:03");
        o.req.ins.bourseId = "03";
        return o;
    }());
    RecordingFlow flow;
    flow.Ui().radioButton_All->setChecked(true);
    // These row numbers serve the whole test, since no order row is added or removed afterwards; a
    // match only adds a child.
    const int a = flow.FindOrderRow("A", "01");
    const int b = flow.FindOrderRow("B", "01");
    const int c = flow.FindOrderRow("C", "01");
    const int x = flow.FindOrderRow("X", "03");

    flow.Table()->clearSelection();
    flow.Click(flow.Ui().btnCancel);
    EXPECT_EQ(flow.boxes.back(), "info:当前没有选中项！");

    COrderHandler::Instance().OnMatch(Match("A", "M1", 1));
    // The selection belongs to the filter model, so the match's index in the source model has to
    // be mapped first.
    flow.Table()->selectionModel()->select(
        flow.Table()->FilterModel()->mapFromSource(flow.Table()->BlinkModel()->index(0, 0, flow.Table()->ModelIndex(a))),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // An invalid index is enough, as the handler works from the selection. Its message differs
    // from the one the button gives.
    emit flow.Table()->doubleClicked(QModelIndex());
    EXPECT_EQ(flow.boxes.back(), "info:当前没有有效报单！") << "a double click on a match row";

    Select(flow, {x});
    flow.Click(flow.Ui().btnCancel);
    EXPECT_EQ(flow.boxes.back(), "info:当前没有选中有效报单！");
    // Neither counts: C is completed and X is on the other bourse.
    Select(flow, {c, x});
    flow.Click(flow.Ui().btnCancel);
    EXPECT_EQ(flow.boxes.back(), "info:当前没有选中有效报单！");
    EXPECT_TRUE(Cancels().empty());

    // Confirmation asked and declined: nothing goes out.
    config.m_ConfirmCancelOrder = true;
    // 0 declines the confirmation and 1 accepts it.
    flow.confirmAnswer = 0;
    Select(flow, {a, b, x});
    flow.Click(flow.Ui().btnCancel);
    EXPECT_EQ(flow.boxes.back(), "confirm:撤单确认");
    EXPECT_TRUE(Cancels().empty());

    // Confirmed: one cancel per working order; a refused one does not stop the next.
    flow.confirmAnswer = 1;
    // Every cancel gets this refusal, so two sent requests show that the first failure did not end
    // the loop.
    fake.answers["4061"] = {0, "HJ0001", ""};
    Select(flow, {b, a, x});
    flow.Click(flow.Ui().btnCancel);
    std::vector<std::string> cancels = Cancels();
    std::sort(cancels.begin(), cancels.end());
    EXPECT_EQ(cancels, (std::vector<std::string>{"NA", "NB"}));

    // A double click cancels the selection at once when no confirmation is asked.
    config.m_ConfirmCancelOrder = false;
    fake.answers.clear();
    fake.sent.clear();
    Select(flow, {a});
    // Again an invalid index: the selected row A decides what is cancelled.
    emit flow.Table()->doubleClicked(QModelIndex());
    EXPECT_EQ(Cancels(), std::vector<std::string>{"NA"});
}

TEST_F(EntryFlow, ModifyIsForAccountType1AndOneWorkingOrder)
{
    // Set before the flow is built, as each flow below is checked right after its construction.
    SetAcctType("2");
    {
        RecordingFlow flow;
        // isHidden is used rather than isVisible, which would also be false for a button whose
        // window was never shown.
        EXPECT_TRUE(flow.Ui().btnModify->isHidden());
    }
    SetAcctType("1");
    Book({MakeOrder("A", "o", "09:30:00"), MakeOrder("B", "o", "09:30:01"), MakeOrder("C", "c", "09:30:02")});
    RecordingFlow flow;
    EXPECT_FALSE(flow.Ui().btnModify->isHidden());
    flow.Table()->clearSelection();
    flow.Click(flow.Ui().btnModify);
    EXPECT_EQ(flow.boxes.back(), "info:当前没有选中项！");
    // Both rows are working orders, so the number selected is the only ground for the refusal.
    Select(flow, {0, 1});
    flow.Click(flow.Ui().btnModify);
    EXPECT_EQ(flow.boxes.back(), "info:改单仅支持选中一个，当前选中过多！");
    // The completed order C has no row under Valid, so All is needed to select it.
    flow.Ui().radioButton_All->setChecked(true);
    Select(flow, {flow.FindOrderRow("C", "01")});
    flow.Click(flow.Ui().btnModify);
    EXPECT_EQ(flow.boxes.back(), "info:请选择有效报单！");
    // None of the three refusals got as far as opening the modify dialog or sending a request.
    EXPECT_EQ(flow.Count("modify:"), 0);
    EXPECT_TRUE(fake.Requests().empty());
}

} // namespace
