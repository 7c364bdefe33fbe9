// The pre-order list: rows by state filter, the manager's bus messages, and
// the delete, send and trigger-modification actions against a scripted server.

#include "SpecialOrdersTestSupport.h"

#include "tests/client/settings/HelpersGuiApp.h"

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/PreOrderInfo.h"
#include "client/orders/CPreOrderMgr.h"
#include "client/orders/PreModifyDlg.h"
#include "client/orders/PreOrderFlowDlg.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/CQuotationStore.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CSysMsgList.h"
#include "client/settings/CTextMgr.h"
#include "client/ui/ConfirmDlg.h"
#include "client/ui/GtTableWidget.h"

#include <QDir>
#include <QItemSelectionModel>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// The lists run in parallel: entry n of the names, widths and alignments belongs to entry n of
// AllColumnIDs, and the index lists count from 0. Adding a column means extending all of them. The
// tests address cells by these IDs.
const char* const kColumns =
    "[Info]\n"
    "UserColumnIndexs=0∧1∧2∧3∧4∧5∧6∧7∧8\n"
    "DefaultColumnIndexs=0∧1∧2∧3∧4∧5∧6∧7∧8\n"
    "AllColumnIDs=Type∧State∧TriCondition∧ProdCode∧ExchType∧Price∧hand∧Time∧OrderType\n"
    "AllColumnNames=预埋单类型∧状态∧触发条件∧合约∧交易类型∧价格∧手数∧创建时间∧指令类型\n"
    "AllColumnWidths=130∧70∧170∧90∧130∧90∧50∧70∧110\n"
    "AllColumnAligns=1∧2∧1∧1∧1∧3∧3∧2∧1\n"
    "DefaultDpi=1\n"
    "[setting]\n";
// The codes that are scripted and counted as orders. A test sending an order under another code
// would have to add it here, or Orders() would miss it.
const char* const kOrderCodes[] = {"4041", "4042", "4043", "4044", "4045"};

// The list with its boxes answered by the test: each box is recorded as
// "info:", "ask:" or "confirm:" and its text.
class AnsweredList : public PreOrderFlowDlg
{
public:
    std::vector<QString> boxes;
    bool askAnswer = true;
    int confirmAnswer = 1;
    // Runs after the confirmation's text is recorded and before its answer is returned, which lets
    // a test change records or quotes as if the box were still open.
    std::function<void()> duringConfirm;
    // Stands in for the user in the modification dialog and receives the live dialog, so a test
    // can inspect or edit it. By default it cancels.
    std::function<int(PreModifyDlg&)> modify = [](PreModifyDlg&) { return int(QDialog::Rejected); };

protected:
    void ShowInfo(const QString& text) override { boxes.push_back("info:" + text); }
    bool Ask(const QString& text) override
    {
        boxes.push_back("ask:" + text);
        return askAnswer;
    }
    int RunConfirm(ConfirmDlg* dialog) override
    {
        boxes.push_back("confirm:" + dialog->windowTitle() + "|" + dialog->Label()->text());
        // The override owns the dialog it is given and has to delete it; the title and label are
        // therefore read first.
        delete dialog;
        if (duringConfirm)
            duringConfirm();
        return confirmAnswer;
    }
    int RunModify(PreModifyDlg& dialog) override { return modify(dialog); }
};

// The defaults describe a sell of two lots that closes a long position. Delivery applications are
// made with direction 1 and order kind 8 and a price of 0.
PreOrderInfo Record(int kind, double price = 400, int direction = 2, int orderKind = 4)
{
    PreOrderInfo r;
    r.kind = kind;
    r.order.ins = InsInfo("Au(T+D)");
    r.order.tradeType.direction = direction;
    r.order.tradeType.kind = orderKind;
    r.order.price = price;
    r.order.amount = 2;
    r.order.orderType = "0";
    r.createTimeText = "09:30:00";
    return r;
}

// A stop loss fires at or below 395, a stop profit at or above 410. The order itself is priced
// from the best bid plus the given number of ticks, and the match number ties the two halves of a
// pair together.
PreOrderInfo StopRecord(int kind, const std::string& matchNo, int ticks = -3)
{
    PreOrderInfo r = Record(kind);
    r.SetMatchNo(matchNo);
    r.triggerPriceType = PreOrderInfo::kLastPrice;
    r.compareType = kind == PreOrderInfo::kStopLoss ? PreOrderInfo::kAtOrBelow : PreOrderInfo::kAtOrAbove;
    r.triggerPrice = kind == PreOrderInfo::kStopLoss ? 395 : 410;
    r.orderPriceType = PreOrderInfo::kBid1Price;
    r.orderPriceOffsetTicks = ticks;
    return r;
}

class PreOrderList : public GuiTest
{
protected:
    PreOrderList()
    {
        // The paths point into a temporary directory before any list is built, so the tests read
        // their own column file and leave the user's configuration alone.
        config.m_exeDir = dir.path().toStdString() + "/";
        config.m_configUserIniPath = config.m_exeDir + "config_user.ini";
        QDir(dir.path()).mkpath("List");
        // The unnamed stream is flushed and closed at the end of this statement, so the file is
        // complete when the first list reads it.
        std::ofstream(config.m_exeDir + "List/PreOrder.ini", std::ios::binary) << kColumns;
        // Off by default, so a send goes straight through; tests about the confirmation switch it
        // on.
        config.SetConfirmSendPreOrder(false);
        CTextMgr::Instance().Load();  // the comparison captions
        AddTestInst("Au(T+D)", "02", 0.01);
        CCodeTableMgr::Instance().AddCode("b_order_type", CodeItem{"0", "普通限价指令"});
        CCodeTableMgr::Instance().AddCode("exch_code", CodeItem{"4043", "现货延期交收平多仓"});
        // The manager is a singleton and may still hold records from before, which would upset the
        // row counts.
        mgr.ClearAll();
        for (const char* code : kOrderCodes)
            comm.scripts[code] = [this](const StrMap&) { return orderAnswer; };
    }
    ~PreOrderList() override
    {
        mgr.ClearAll();
        // Puts back the whole configuration at once, the paths as well as the confirmation switch.
        config = saved;
        CCodeTableMgr::Instance().Clear();
        CQuotationStore::GetInstance().ClearQuotes();
        CInstMgr::Instance().ClearInsts();
    }

    // Lets the queued bus messages reach the list.
    static void Settle() { WaitMs(20); }
    // The limits are fixed at 300 and 500, so a test can leave the allowed range with a price such
    // as 600.
    static void Quote(double last, double bid, double ask)
    {
        StoreQuote("Au(T+D)", {{"last", std::to_string(last)},
                               {"bid1", std::to_string(bid)},
                               {"ask1", std::to_string(ask)},
                               {"highLimit", "500"},
                               {"lowLimit", "300"}});
    }
    static std::vector<int> Ids(const PreOrderFlowDlg& list)
    {
        std::vector<int> ids;
        for (int row = 0; row < list.tableWidget->rowCount(); ++row)
            ids.push_back(list.RowId(row));
        return ids;
    }
    static std::string Cell(const PreOrderFlowDlg& list, int id, const std::string& column)
    {
        return list.tableWidget->GetCellText(list.FindRow(id), column);
    }
    static void Select(PreOrderFlowDlg& list, const std::vector<int>& rows)
    {
        list.tableWidget->clearSelection();
        // Rows are added to the selection one by one through the selection model, after the old
        // selection was cleared.
        for (int row : rows)
            list.tableWidget->selectionModel()->select(list.tableWidget->model()->index(row, 0),
                                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Returns -1 for a record the manager no longer has, which tells a deleted record from one in
    // any state.
    int StateOf(int id) const
    {
        PreOrderInfo r;
        return mgr.GetPreOrder(r, id) ? r.state : -1;
    }
    // Counts requests and not successes: a refused order is included.
    size_t Orders() const
    {
        size_t n = 0;
        for (const char* code : kOrderCodes)
            n += comm.SentWith(code).size();
        return n;
    }

    CSysConfig& config = CSysConfig::Instance();
    // Copied while the members are initialised, before the constructor body changes anything.
    const CSysConfig saved = CSysConfig::Instance();
    QTemporaryDir dir;
    CPreOrderMgr& mgr = CPreOrderMgr::Instance();
    ScriptedComm comm;
    // Read at each request, so assigning to it changes the reply to the next order.
    ScriptedComm::Answer orderAnswer{0, "00000000", "#rsp_msg=ok#local_order_no=L9#"};
};

}  // namespace

TEST_F(PreOrderList, OpensOnAllWithTheNewestOnTopAndReloadsInManagerOrder)
{
    const int a = mgr.AddPreOrder(Record(PreOrderInfo::kManual));
    const int b = mgr.AddPreOrder(Record(PreOrderInfo::kManual));
    PreOrderInfo failed = Record(PreOrderInfo::kManual);
    failed.state = PreOrderInfo::kSendFailed;
    const int c = mgr.AddPreOrder(failed);
    AnsweredList list;
    EXPECT_TRUE(list.rdbAll->isChecked());
    EXPECT_EQ(list.Filter(), PreOrderFlowDlg::kFilterAll);
    // Opening puts the newest record on top, whereas a change of filter reloads in the manager's
    // order, oldest first. That is why the same three records are expected as c, b, a here and as
    // a, b, c at the end.
    EXPECT_EQ(Ids(list), (std::vector<int>{c, b, a}));
    EXPECT_EQ(list.RowId(-1), -1);

    list.rdbNotSend->setChecked(true);
    EXPECT_EQ(list.Filter(), PreOrderFlowDlg::kFilterNotSent);
    EXPECT_EQ(Ids(list), (std::vector<int>{a, b}));
    list.rdbSendFailed->setChecked(true);
    EXPECT_EQ(Ids(list), (std::vector<int>{c}));
    list.rdbSent->setChecked(true);
    EXPECT_TRUE(Ids(list).empty());
    list.rdbAll->setChecked(true);
    EXPECT_EQ(Ids(list), (std::vector<int>{a, b, c}));
}

TEST_F(PreOrderList, CellsOfConditionsStopsAndManualPreOrders)
{
    PreOrderInfo condition = Record(PreOrderInfo::kCondition, 411.5);
    condition.triggerPriceType = PreOrderInfo::kLastPrice;
    condition.compareType = PreOrderInfo::kAtOrAbove;
    condition.triggerPrice = 412;
    const int cond = mgr.AddPreOrder(condition);
    const int loss = mgr.AddPreOrder(StopRecord(PreOrderInfo::kStopLoss, "M1", -3));
    const int profit = mgr.AddPreOrder(StopRecord(PreOrderInfo::kStopProfit, "M1", 2));
    // The three stops cover the forms of the price text: a negative offset follows a blank, a
    // positive one follows directly with its sign, and zero ticks add nothing.
    const int flat = mgr.AddPreOrder(StopRecord(PreOrderInfo::kStopProfit, "M2", 0));
    const int delivery = mgr.AddPreOrder(Record(PreOrderInfo::kManual, 0, 1, 8));
    AnsweredList list;

    EXPECT_EQ(Cell(list, cond, "TriCondition"), "当最新价>=412.00时发出");
    EXPECT_EQ(Cell(list, cond, "Type"), "条件单（本地）");
    EXPECT_EQ(Cell(list, cond, "State"), "未发送");
    EXPECT_EQ(Cell(list, cond, "ProdCode"), "Au(T+D)");
    EXPECT_NE(Cell(list, cond, "ExchType").find("平多仓"), std::string::npos) << Cell(list, cond, "ExchType");
    EXPECT_EQ(Cell(list, cond, "Price"), "411.50");
    EXPECT_EQ(Cell(list, cond, "hand"), "2");
    EXPECT_EQ(Cell(list, cond, "Time"), "09:30:00");
    EXPECT_EQ(Cell(list, cond, "OrderType"), "普通限价指令");

    EXPECT_EQ(Cell(list, loss, "Type"), "止损单（本地）");
    EXPECT_EQ(Cell(list, loss, "Price"), "买一价 -3T");
    EXPECT_EQ(Cell(list, profit, "Price"), "买一价+2T");
    EXPECT_EQ(Cell(list, flat, "Price"), "买一价");
    EXPECT_EQ(Cell(list, delivery, "TriCondition"), "手动");
    EXPECT_EQ(Cell(list, delivery, "Price"), "--");
}

TEST_F(PreOrderList, FollowsTheManagerOnTheBus)
{
    const int first = mgr.AddPreOrder(Record(PreOrderInfo::kManual));
    AnsweredList list;
    list.rdbSendFailed->setChecked(true);
    const int added = mgr.AddPreOrder(Record(PreOrderInfo::kManual));
    Settle();
    // The bus announces every new record, so the list itself has to apply its filter to what
    // arrives.
    EXPECT_TRUE(Ids(list).empty()) << "an unsent record is not a failed one";

    // Under "未发送" a sent record leaves; under "全部" it shows its new state.
    list.rdbNotSend->setChecked(true);
    EXPECT_EQ(Ids(list), (std::vector<int>{first, added}));
    EXPECT_EQ(mgr.SendOrder(first, 1), 0);
    // The manager changes the state at once, but the list learns of it through a queued message,
    // so the event loop must run before the rows are checked.
    Settle();
    EXPECT_EQ(Ids(list), (std::vector<int>{added}));
    list.rdbAll->setChecked(true);
    orderAnswer = {0, "EBZ00001", "#rsp_msg=refused#"};
    EXPECT_EQ(mgr.SendOrder(added, 1), -1);
    Settle();
    EXPECT_EQ(Cell(list, first, "State"), "已发送");
    EXPECT_EQ(Cell(list, added, "State"), "发送失败");

    // Under "发送失败" a failed record the user sends again stays and shows its new state.
    list.rdbSendFailed->setChecked(true);
    EXPECT_EQ(Ids(list), (std::vector<int>{added}));
    orderAnswer = {0, "00000000", "#rsp_msg=ok#local_order_no=L9#"};
    EXPECT_EQ(mgr.SendOrder(added, 1), 0);
    Settle();
    EXPECT_EQ(Ids(list), (std::vector<int>{added}));
    EXPECT_EQ(Cell(list, added, "State"), "已发送");
    list.rdbAll->setChecked(true);

    // Added on top; trigger changes redraw the condition; code 3 removes, code 4 reloads.
    const int stop = mgr.AddPreOrder(StopRecord(PreOrderInfo::kStopLoss, "M1"));
    Settle();
    EXPECT_EQ(list.RowId(0), stop);
    ASSERT_TRUE(mgr.ModifyTriggerPrice(stop, 391.25));
    Settle();
    EXPECT_EQ(Cell(list, stop, "TriCondition"), "当最新价<=391.25时发出");
    // Published by hand, without touching the manager: the row has to go because of the message
    // alone. The arguments are the record's id, the code 3 and the flag for queued delivery.
    CMessageBus::Instance().Publish(BusMsgId::kPreOrders, static_cast<WPARAM>(stop), 3, 1);
    Settle();
    EXPECT_EQ(list.FindRow(stop), -1);
    EXPECT_EQ(Ids(list).size(), 2u);
    mgr.ClearAll();
    Settle();
    EXPECT_TRUE(Ids(list).empty());
}

TEST_F(PreOrderList, NewColumnsEmptyTheTableOnlyForItsOwnList)
{
    mgr.AddPreOrder(Record(PreOrderInfo::kManual));
    AnsweredList list;
    const std::string other = "EntrFlow";
    // The message carries a pointer to a local string. The checks follow without Settle(), because
    // with flag 0 the list handles the message inside Publish, while the string still exists.
    CMessageBus::Instance().Publish(BusMsgId::kColumnsChanged, reinterpret_cast<WPARAM>(&other), 0, 0);
    EXPECT_EQ(list.tableWidget->rowCount(), 1);
    const std::string own = "PreOrder";
    CMessageBus::Instance().Publish(BusMsgId::kColumnsChanged, reinterpret_cast<WPARAM>(&own), 0, 0);
    // New columns drop the rows and do not load them again; the nine columns are back from the
    // file.
    EXPECT_EQ(list.tableWidget->rowCount(), 0);
    EXPECT_EQ(list.tableWidget->columnCount(), 9);
}

TEST_F(PreOrderList, DeleteRemovesExactlyTheChosenRowsAfterAsking)
{
    std::vector<int> ids;
    for (int i = 0; i < 5; ++i)
        ids.push_back(mgr.AddPreOrder(Record(PreOrderInfo::kManual)));
    AnsweredList list;  // the newest on top
    list.btnDelete->click();
    EXPECT_EQ(list.boxes, std::vector<QString>{"info:当前没有选中项！"});

    BusRecorder bus{BusMsgId::kPreOrders};
    // With the newest on top the rows hold ids 4, 3, 2, 1, 0, so rows 1 and 3 are ids 3 and 1.
    // Deleting two rows that are not adjacent shows whether removing the first shifts the second.
    Select(list, {1, 3});
    list.askAnswer = false;
    list.btnDelete->click();
    EXPECT_EQ(Ids(list).size(), 5u);
    list.askAnswer = true;
    // No new selection is made: it has to survive the declined question.
    list.btnDelete->click();
    EXPECT_EQ(list.boxes.back(), "ask:确认删除所选预埋单？");
    EXPECT_EQ(Ids(list), (std::vector<int>{ids[4], ids[2], ids[0]}));
    std::vector<PreOrderInfo> left;
    mgr.GetPreOrdersByState(left, CPreOrderMgr::kAllStates);
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[1].id, ids[2]);
    EXPECT_TRUE(bus.calls.empty()) << "deleting publishes nothing";
}

TEST_F(PreOrderList, SendAsksConfirmsAndEndsWithTheAnswer)
{
    config.SetConfirmSendPreOrder(true);
    const int id = mgr.AddPreOrder(Record(PreOrderInfo::kManual, 400));
    const int delivery = mgr.AddPreOrder(Record(PreOrderInfo::kManual, 0, 1, 8));
    AnsweredList list;
    list.rdbAll->setChecked(true);

    // Answering no leaves the record unsent and sends nothing, so the same record can be used
    // again for the accepted send below.
    list.confirmAnswer = 0;
    list.SendSelection(list.FindRow(id));
    ASSERT_EQ(list.boxes.size(), 1u);
    EXPECT_TRUE(list.boxes[0].startsWith("confirm:手动发送预埋单确认|下单: Au(T+D) ")) << list.boxes[0].toStdString();
    EXPECT_TRUE(list.boxes[0].endsWith(" 2手 价格: 400.00")) << list.boxes[0].toStdString();
    list.SendSelection(list.FindRow(delivery));
    EXPECT_TRUE(list.boxes.back().endsWith(" 2手")) << "applications carry no price";
    EXPECT_EQ(Orders(), 0u);
    EXPECT_EQ(StateOf(id), PreOrderInfo::kNotSent);

    BusRecorder bus{BusMsgId::kPreOrders};
    list.confirmAnswer = 1;
    list.tableWidget->selectRow(list.FindRow(id));
    list.btnSend->click();
    EXPECT_EQ(Orders(), 1u);
    EXPECT_EQ(StateOf(id), PreOrderInfo::kSent);
    // Exactly one message, code 1 for this id. Passing states on the way to the sent state must
    // not be announced separately.
    EXPECT_EQ(Messages(bus), (std::vector<BusMessage>{{id, 1, 1}}));
    Settle();
    EXPECT_EQ(Cell(list, id, "State"), "已发送");

    // Sent already: refused before any confirmation.
    list.boxes.clear();
    list.SendSelection(list.FindRow(id));
    EXPECT_EQ(list.boxes, std::vector<QString>{"info:当前项不处于未发送状态!"});

    orderAnswer = {0, "EBZ00001", "#rsp_msg=refused#"};
    list.SendSelection(list.FindRow(delivery));
    EXPECT_EQ(StateOf(delivery), PreOrderInfo::kSendFailed);
    // The refused delivery application counts as a request too; its record ends as failed and not
    // as unsent.
    EXPECT_EQ(Orders(), 2u);
}

TEST_F(PreOrderList, SendLooksAgainAfterTheConfirmation)
{
    config.SetConfirmSendPreOrder(true);
    const int taken = mgr.AddPreOrder(Record(PreOrderInfo::kManual));
    const int gone = mgr.AddPreOrder(Record(PreOrderInfo::kManual));
    AnsweredList list;

    // A trigger took the record while the box was open: no second order.
    list.duringConfirm = [&] { mgr.SetState(taken, PreOrderInfo::kSending); };
    list.SendSelection(list.FindRow(taken));
    EXPECT_EQ(list.boxes.back(), "info:当前项不处于未发送状态!");
    list.duringConfirm = [&] { mgr.DeletePreOrder(gone); };
    list.SendSelection(list.FindRow(gone));
    EXPECT_EQ(list.boxes.back(), "info:当前项已不存在, 无法发送报单!");
    EXPECT_EQ(Orders(), 0u);

    // A row whose record vanished before the click ends silently.
    const size_t boxes = list.boxes.size();
    // The manager has lost the record, yet the row may still be in the table; neither that nor row
    // -1 may open a box.
    list.SendSelection(list.FindRow(gone));
    list.SendSelection(-1);
    EXPECT_EQ(list.boxes.size(), boxes);
}

TEST_F(PreOrderList, SendOutsideTheLimitsStaysUnsentWithASystemMessage)
{
    // The limits of 300 and 500 come with the quotation, and the price of 600 fails against them
    // before any request is made. The record stays unsent, not failed, so it can be sent again.
    Quote(400, 399.9, 400.1);
    const int id = mgr.AddPreOrder(Record(PreOrderInfo::kManual, 600));
    AnsweredList list;
    list.SendSelection(list.FindRow(id));
    EXPECT_EQ(Orders(), 0u);
    EXPECT_EQ(StateOf(id), PreOrderInfo::kNotSent);
    const auto messages = CSysMsgList::Instance().GetAll();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().title, "预埋单发送失败");
    EXPECT_EQ(messages.back().content.rfind("报单价格不在涨跌范围之内! ", 0), 0u) << messages.back().content;
}

TEST_F(PreOrderList, AStopIsPricedNowAndTakesItsPartnerAlong)
{
    const int loss = mgr.AddPreOrder(StopRecord(PreOrderInfo::kStopLoss, "M1", -3));
    const int profit = mgr.AddPreOrder(StopRecord(PreOrderInfo::kStopProfit, "M1", -3));
    // Shares the match number with the pair but has the other direction, so it must not be taken
    // for a partner.
    PreOrderInfo otherSide = StopRecord(PreOrderInfo::kStopProfit, "M1", -3);
    otherSide.order.tradeType.direction = 1;
    const int other = mgr.AddPreOrder(otherSide);
    AnsweredList list;

    // Without a quotation no stop order can be priced: the user is told.
    list.SendSelection(list.FindRow(loss));
    ASSERT_EQ(list.boxes.size(), 1u);
    EXPECT_TRUE(list.boxes[0].startsWith("info:没有合约Au(T+D)的行情")) << list.boxes[0].toStdString();
    EXPECT_EQ(Orders(), 0u);
    EXPECT_EQ(StateOf(loss), PreOrderInfo::kNotSent);

    Quote(401, 400.5, 401.5);
    list.SendSelection(list.FindRow(loss));
    ASSERT_EQ(Orders(), 1u);
    // The best bid of 400.50 less three ticks of 0.01 gives 400.47; the record's own price of 400
    // plays no part.
    EXPECT_EQ(comm.sent.back().fields.GetValue("entr_price"), "400.47");
    Settle();
    EXPECT_EQ(StateOf(loss), PreOrderInfo::kSent);
    EXPECT_EQ(list.FindRow(profit), -1) << "the partner went with code 3";
    EXPECT_EQ(StateOf(profit), -1);
    EXPECT_GE(list.FindRow(other), 0) << "a stop of the other direction stays";
}

// The bid moves while "手动发送预埋单确认" is open: the order leaves at the
// price the confirmation showed, not at one computed after the yes.
TEST_F(PreOrderList, AManualStopSendSendsThePriceTheConfirmationShowed)
{
    config.SetConfirmSendPreOrder(true);
    Quote(400.02, 400.00, 400.04);
    const int loss = mgr.AddPreOrder(StopRecord(PreOrderInfo::kStopLoss, "M1", -3));
    AnsweredList list;
    // The bid falls from 400.00 to 398.00. Three ticks below give 399.97 before and 397.97 after,
    // so the price sent tells which quotation was used.
    list.duringConfirm = [] { Quote(398.02, 398.00, 398.04); };
    list.SendSelection(list.FindRow(loss));
    ASSERT_EQ(list.boxes.size(), 1u);
    EXPECT_TRUE(list.boxes[0].endsWith(" 2手 价格: 399.97")) << list.boxes[0].toStdString();
    ASSERT_EQ(Orders(), 1u);
    EXPECT_EQ(comm.sent.back().fields.GetValue("entr_price"), "399.97");
    EXPECT_EQ(StateOf(loss), PreOrderInfo::kSent);
}

TEST_F(PreOrderList, ModifyFreezesThePairExactlyWhileTheDialogIsOpen)
{
    const int cond = mgr.AddPreOrder(Record(PreOrderInfo::kCondition));
    const int loss = mgr.AddPreOrder(StopRecord(PreOrderInfo::kStopLoss, "M1"));
    const int profit = mgr.AddPreOrder(StopRecord(PreOrderInfo::kStopProfit, "M1"));
    // Its own match number keeps this sent stop apart from the M1 pair, which has to stay unsent
    // for the steps below.
    PreOrderInfo sent = StopRecord(PreOrderInfo::kStopLoss, "M2");
    sent.state = PreOrderInfo::kSent;
    const int done = mgr.AddPreOrder(sent);
    AnsweredList list;
    int opened = 0;
    std::vector<int> statesWhileOpen;
    list.modify = [&](PreModifyDlg& dialog) {
        ++opened;
        statesWhileOpen = {StateOf(loss), StateOf(profit)};
        EXPECT_EQ(dialog.windowTitle(), "止损单触发价格修改");
        return int(QDialog::Rejected);
    };

    list.btnPreOrderModify->click();
    EXPECT_EQ(list.boxes.back(), "info:当前没有选中项！");
    // The refusals come in a fixed order: nothing selected, too many rows, wrong kind, wrong
    // state. The counter checked afterwards proves that none of them opened the dialog.
    Select(list, {list.FindRow(loss), list.FindRow(profit)});
    list.btnPreOrderModify->click();
    EXPECT_EQ(list.boxes.back(), "info:改单仅支持选中一个，当前选中过多！");
    Select(list, {list.FindRow(cond)});
    list.btnPreOrderModify->click();
    EXPECT_EQ(list.boxes.back(), "info:只支持止盈止损单修改!");
    Select(list, {list.FindRow(done)});
    list.btnPreOrderModify->click();
    EXPECT_EQ(list.boxes.back(), "info:当前项不处于未发送状态!");
    EXPECT_EQ(opened, 0);

    // Cancelled: the trigger stays and the pair is free again.
    BusRecorder bus{BusMsgId::kPreOrders};
    Select(list, {list.FindRow(loss)});
    list.btnPreOrderModify->click();
    EXPECT_EQ(opened, 1);
    // Both halves are frozen although only the stop loss is edited; otherwise the partner could
    // fire while the user is typing. Freezing and releasing are not announced on the bus, so no
    // message is expected.
    EXPECT_EQ(statesWhileOpen, (std::vector<int>{PreOrderInfo::kFrozen, PreOrderInfo::kFrozen}));
    EXPECT_EQ(StateOf(loss), PreOrderInfo::kNotSent);
    EXPECT_EQ(StateOf(profit), PreOrderInfo::kNotSent);
    EXPECT_TRUE(bus.calls.empty());

    // Accepted unchanged: nothing written; a send meanwhile finds the record taken.
    list.modify = [&](PreModifyDlg& dialog) {
        EXPECT_EQ(mgr.SendOrder(loss, 0), -1) << "frozen: a queued send does nothing";
        EXPECT_DOUBLE_EQ(dialog.EditedRecord().triggerPrice, 395);
        return int(QDialog::Accepted);
    };
    list.btnPreOrderModify->click();
    EXPECT_EQ(Orders(), 0u);
    EXPECT_TRUE(bus.calls.empty()) << "an unchanged trigger is not written";

    // Accepted with a new trigger: changed once, announced with code 2.
    list.modify = [&](PreModifyDlg& dialog) {
        // EditedRecord() gives access to the dialog's own copy, so this assignment has the effect
        // of a committed price.
        dialog.EditedRecord().triggerPrice = 393.5;
        return int(QDialog::Accepted);
    };
    list.btnPreOrderModify->click();
    // One message with code 2 for the edited stop alone. The release of the pair adds none, and
    // both records are unsent again afterwards.
    EXPECT_EQ(Messages(bus), (std::vector<BusMessage>{{loss, 2, 1}}));
    PreOrderInfo changed;
    ASSERT_TRUE(mgr.GetPreOrder(changed, loss));
    EXPECT_DOUBLE_EQ(changed.triggerPrice, 393.5);
    EXPECT_EQ(changed.state, PreOrderInfo::kNotSent);
    EXPECT_EQ(StateOf(profit), PreOrderInfo::kNotSent);
}
