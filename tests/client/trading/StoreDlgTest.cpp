// The storage panel: rows of the calculator's storage at bourse "01", the
// sell order a row prepares and sends, the boxes on the way, the context
// menu with its refresh and pickup items.

#include "TradeDlgTestSupport.h"

#include "tests/client/BrcTestSupport.h"

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CommMetaTypes.h"
#include "client/trading/StoreDlg.h"
#include "client/trading/StorePickupServices.h"
#include "client/trading/TradingBusMsg.h"
#include "client/ui/ConfirmDlg.h"
#include "client/ui/CusTableView.h"

#include <QAction>
#include <QDir>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTemporaryDir>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Column file of the panel. The All lists run in parallel: the same position in each describes one
// column. UserColumnIndexs picks the columns shown and their order by position in those lists.
const char* const kColumns =
    "[Info]\n"
    "UserColumnIndexs=0∧1∧2∧3∧4\n"
    "AllColumnIDs=inst_code∧all_amt∧useful_amt∧exch_freeze∧s_offset_froz\n"
    "AllColumnNames=品种∧库存总量∧可用库存∧交易冻结∧充抵冻结\n"
    "AllColumnWidths=90∧90∧90∧90∧90\n"
    "AllColumnAligns=1∧3∧3∧3∧3\n"
    "[setting]\n";

// Replaces the panel's modal boxes with a record of their texts, so a test runs on without a user
// and can check which boxes came up and in what order.
class RecordingStore : public StoreDlg
{
public:
    std::vector<QString> boxes;
    // 1 accepts the confirmation, 0 declines it.
    int confirmAnswer = 1;

protected:
    void ShowMessage(const QString& text) override { boxes.push_back("message:" + text); }
    int RunConfirm(ConfirmDlg* dialog) override
    {
        // The title is read before the dialog is deleted. This override owns the dialog it is
        // given and has to free it.
        boxes.push_back("confirm:" + dialog->windowTitle());
        delete dialog;
        return confirmAnswer;
    }
};

// Stands in for the pickup window and counts how often the menu item asks for it.
class CountingPickup : public StorePickupServices
{
public:
    void ShowPickup() override { ++calls; }
    int calls = 0;
};

// Prepares column file, settings and storage in the constructor; each test then creates its own
// panel, which reads them. Orders end up in the fake handler and fill messages in the recorder, so
// tests can compare what was filled with what was sent.
class StorePanel : public TradePanelTest
{
protected:
    StorePanel()
    {
        config.m_exeDir = dir.path().toStdString() + "/";
        QDir(dir.path()).mkpath("List");
        // The directory must exist first, as the stream doesn't create it. The temporary stream
        // closes at the end of the statement, so the file is complete before a panel reads it.
        std::ofstream(dir.path().toStdString() + "/List/Store.ini", std::ios::binary) << kColumns;
        config.m_ClickUpdateOrder = true;
        config.m_DbClickSendOrder = true;
        // Confirmation and result tips are off, so a box recorded by a test comes from the check
        // it provokes.
        config.m_ConfirmCovPosi = false;
        config.m_TipSendOrderSus = false;
        config.m_TipSendOrderFail = false;
        AddInst(Key("Ag99.99"), "00", 1);
        // Columns are variety, total, usable and offset-frozen amount. The rows are out of key
        // order and the last is all zero, to show sorting and dropping. Au99.99 has less usable
        // than total, which gives a non-zero freeze.
        SetStorage("01", {{"Au99.99", "3000", "2500", "10"},
                          {"Ag(T+D)", "5000", "5000", "0"},
                          {"Ag99.99", "7000", "7000", "0"},
                          {"Au99.95", "0", "0", "0"}});
        CTradeHandler::Instance().InitSerialNoFrom("U10017093015");
    }
    ~StorePanel() override
    {
        // The calculators outlive the fixture, so both bourses that tests fill are emptied again.
        SetStorage("01", {});
        SetStorage("05", {});
    }

    // Replaces the whole storage of one bourse in the calculator. It publishes nothing, so an open
    // panel keeps its old rows until a storage message or RefreshStoreData.
    static void SetStorage(const std::string& bourse, const std::vector<std::vector<std::string>>& rows)
    {
        CusInfoSge::Instance().Select(bourse).ReadStorage(
            Table({"s_variety_id", "s_curr_amt", "s_can_use_amt", "s_offset_froz"}, rows));
    }
    // Cell texts of one column from top to bottom, so a comparison checks row order as well as
    // content.
    static std::vector<std::string> Rows(const StoreDlg& panel, const char* id = "inst_code")
    {
        std::vector<std::string> rows;
        for (int r = 0; r < panel.Table()->RowCount(); ++r)
            rows.push_back(panel.Table()->GetCellText(r, id));
        return rows;
    }
    // Finds the row by its code cell, so it needs the inst_code column to be shown. An unknown
    // code leaves nothing selected.
    static void Select(StoreDlg& panel, const std::string& code)
    {
        panel.Table()->clearSelection();
        for (int r = 0; r < panel.Table()->RowCount(); ++r)
            if (panel.Table()->GetCellText(r, "inst_code") == code)
                panel.Table()->selectRow(r);
    }
    // Looks for the exact caption; null means that the menu has no such item.
    static QAction* Action(const StoreDlg& panel, const QString& caption)
    {
        for (QAction* a : panel.Table()->ContextMenu()->actions())
            if (a->text() == caption)
                return a;
        return nullptr;
    }
    std::vector<std::string> SentOrders()
    {
        std::vector<std::string> sent;
        // Keeps requests whose code begins with "40", which leaves out queries such as 1020. An
        // entry reads "4012 x2 @452.28": code, lots and price.
        for (const FakeCommHandler::Sent& s : fake.Requests())
            if (s.code.rfind("40", 0) == 0)
                sent.push_back(s.code + " x" + s.fields.GetValue("entr_amount") + " @" +
                               s.fields.GetValue("entr_price"));
        return sent;
    }

    QTemporaryDir dir;
    FakeCommHandler fake;
    // Members are set up before the constructor body, so the recorder listens before any panel
    // exists.
    BusRecorder fills{TradingBusMsg::kStorageFill};
};

}  // namespace

TEST_F(StorePanel, OneRowPerNonZeroVarietyOfBourse01InKeyOrder)
{
    RecordingStore panel;
    EXPECT_EQ(panel.objectName(), "StoreDlg");
    // Keys sort by character: "(" comes before "9", so Ag(T+D) precedes Ag99.99, and both precede
    // Au99.99. Au99.95 is missing because its amounts are zero.
    EXPECT_EQ(Rows(panel), std::vector<std::string>({"Ag(T+D)", "Ag99.99", "Au99.99"}));
    EXPECT_EQ(Rows(panel, "all_amt"), std::vector<std::string>({"5000", "7000", "3000"}));
    EXPECT_EQ(Rows(panel, "useful_amt"), std::vector<std::string>({"5000", "7000", "2500"}));
    // The freeze is total less usable: 3000 - 2500 = 500. The 10 frozen as offset is shown in its
    // own column and doesn't enter into it.
    EXPECT_EQ(Rows(panel, "exch_freeze"), std::vector<std::string>({"0", "0", "500"}));
    EXPECT_EQ(Rows(panel, "s_offset_froz"), std::vector<std::string>({"0", "0", "10"}));
    QVariant key;
    // Row 2 is Au99.99. Its code cell carries the whole instrument under a separate role, which is
    // more than its text tells.
    panel.Table()->GetData(2, "inst_code", key, StoreDlg::kKeyRole);
    EXPECT_STREQ(key.typeName(), "InsInfo");
    // Both names must resolve to the same meta type id, or a value stored under one could not be
    // read as the other.
    EXPECT_EQ(QMetaType::type("D_StoreDlg"), key.userType());
    EXPECT_EQ(key.value<InsInfo>().prodCode, "Au99.99");
    EXPECT_EQ(key.value<InsInfo>().bourseId, "01");

    // Bus 128 of "05" rebuilds with bourse "01"'s storage; ids outside "01"
    // to "05" are ignored.
    SetStorage("05", {{"Au100g", "100", "100", "0"}});
    // The panel still shows three rows while storage now holds one, so any rebuild by the ignored
    // ids would show up at once.
    SetStorage("01", {{"Au99.99", "4000", "4000", "0"}});
    for (const std::string bourse : {"06", "", "00"}) {
        // The payload is the address of a C string. The loop's own copy keeps it alive during the
        // call.
        CMessageBus::Instance().Publish(BusMsgId::kStorage, reinterpret_cast<WPARAM>(bourse.c_str()), 0, 1);
        EXPECT_EQ(Rows(panel).size(), 3u) << bourse;
    }
    // A null bourse is ignored like an unknown one.
    CMessageBus::Instance().Publish(BusMsgId::kStorage, 0, 0, 1);
    EXPECT_EQ(Rows(panel).size(), 3u);
    const std::string bourse05 = "05";
    CMessageBus::Instance().Publish(BusMsgId::kStorage, reinterpret_cast<WPARAM>(bourse05.c_str()), 0, 1);
    // Au100g doesn't appear although the message named "05": the rows come from "01" whatever
    // bourse triggered the rebuild.
    EXPECT_EQ(Rows(panel), std::vector<std::string>({"Au99.99"}));
    EXPECT_EQ(Rows(panel, "all_amt"), std::vector<std::string>({"4000"}));

    // From another thread the rebuild waits for the GUI thread.
    SetStorage("01", {});
    const std::string bourse01 = "01";
    std::thread([&] {
        CMessageBus::Instance().Publish(BusMsgId::kStorage, reinterpret_cast<WPARAM>(bourse01.c_str()), 0, 1);
    }).join();
    // The publishing thread has ended, but the old row is still there because this thread's event
    // loop has not run. WaitUntil lets it run.
    EXPECT_EQ(Rows(panel).size(), 1u);
    EXPECT_TRUE(WaitUntil([&] { return panel.Table()->RowCount() == 0; }, 2000));
}

TEST_F(StorePanel, ClickPreparesASellOfTheUsableLotsAtBid1)
{
    // The three prices differ, so the check on 452.28 proves that the bid is used and not the last
    // or ask price.
    StoreQuote("Au99.99", {{"last", "452.30"}, {"bid1", "452.28"}, {"ask1", "452.35"}});
    RecordingStore panel;
    std::vector<OrderRequest> orders;
    fills.hook = [&](int, WPARAM w, LPARAM l, int flag) {
        // The message carries a pointer to the order, so the hook copies the content while the
        // message is being delivered.
        orders.push_back(*reinterpret_cast<const OrderRequest*>(w));
        EXPECT_EQ(l, 0);
        EXPECT_EQ(flag, 1);
    };
    Select(panel, "Au99.99");
    // The index is empty on purpose: the slot works from the selected row, not from its argument.
    panel.on_tableView_clicked(QModelIndex());
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].ins.prodCode, "Au99.99");
    EXPECT_EQ(orders[0].tradeType.direction, 2);
    EXPECT_EQ(orders[0].tradeType.kind, 1);
    // 2500 / 1000 = 2 whole lots; the remaining 500 is dropped.
    EXPECT_EQ(orders[0].amount, 2) << "2500 of 1000 a lot";
    EXPECT_DOUBLE_EQ(orders[0].price, 452.28);
    EXPECT_TRUE(SentOrders().empty());
    EXPECT_TRUE(panel.boxes.empty());

    config.m_ClickUpdateOrder = false;
    // The setting is read at each click, so switching it off works on an open panel.
    panel.on_tableView_clicked(QModelIndex());
    EXPECT_EQ(orders.size(), 1u);

    // Silver rows do nothing at all.
    config.m_ClickUpdateOrder = true;
    // Both silver rows have usable storage, so an empty amount is not what stops them.
    for (const char* code : {"Ag(T+D)", "Ag99.99"}) {
        Select(panel, code);
        panel.on_tableView_clicked(QModelIndex());
        panel.on_tableView_doubleClicked(QModelIndex());
    }
    EXPECT_EQ(orders.size(), 1u);
    EXPECT_TRUE(panel.boxes.empty());
    EXPECT_TRUE(SentOrders().empty());

    // No row or two rows selected.
    panel.Table()->clearSelection();
    panel.on_tableView_clicked(QModelIndex());
    // In this mode a second selectRow adds to the selection instead of replacing it.
    panel.Table()->setSelectionMode(QAbstractItemView::MultiSelection);
    panel.Table()->selectRow(0);
    panel.Table()->selectRow(2);
    panel.on_tableView_clicked(QModelIndex());
    // One box for the empty selection and one for the two rows; neither click filled anything.
    EXPECT_EQ(panel.boxes, std::vector<QString>(2, "message:当前选中多行或者没有选中项"));
    EXPECT_EQ(orders.size(), 1u);
}

TEST_F(StorePanel, DoubleClickChecksTheBidAndTheConfirmationThenSends4012)
{
    RecordingStore panel;
    Select(panel, "Au99.99");
    // No quotation: filled with price 0, then refused.
    panel.on_tableView_doubleClicked(QModelIndex());
    // The fill goes out before the bid is checked, so the order-entry panel gets the order even
    // when it is refused.
    EXPECT_EQ(fills.Count(TradingBusMsg::kStorageFill), 1);
    EXPECT_EQ(panel.boxes, std::vector<QString>({"message:当前市场不存在买一价，不允许此操作！"}));
    EXPECT_TRUE(SentOrders().empty());

    StoreQuote("Au99.99", {{"last", "452.30"}, {"bid1", "452.28"}, {"ask1", "452.35"}});
    panel.boxes.clear();
    config.m_ConfirmCovPosi = true;
    panel.confirmAnswer = 0;
    panel.on_tableView_doubleClicked(QModelIndex());
    // Declining leaves the fill in place and holds back only the request.
    EXPECT_EQ(panel.boxes, std::vector<QString>({"confirm:卖出库存确认"}));
    EXPECT_EQ(fills.Count(TradingBusMsg::kStorageFill), 2) << "filled before the confirmation";
    EXPECT_TRUE(SentOrders().empty());

    panel.confirmAnswer = 1;
    panel.on_tableView_doubleClicked(QModelIndex());
    // Again 2500 / 1000 = 2 lots at the bid of 452.28.
    EXPECT_EQ(SentOrders(), std::vector<std::string>({"4012 x2 @452.28"}));

    // Without the confirmation setting, and with the double-click setting off.
    config.m_ConfirmCovPosi = false;
    panel.boxes.clear();
    panel.on_tableView_doubleClicked(QModelIndex());
    EXPECT_TRUE(panel.boxes.empty());
    // The fake handler takes nothing from storage, so the repeated double click can sell the same
    // two lots.
    EXPECT_EQ(SentOrders().size(), 2u);
    config.m_DbClickSendOrder = false;
    panel.on_tableView_doubleClicked(QModelIndex());
    EXPECT_EQ(SentOrders().size(), 2u);
    // One fill each without quotation, declined, confirmed and without confirmation. The double
    // click with the setting off adds none.
    EXPECT_EQ(fills.Count(TradingBusMsg::kStorageFill), 4);

    // Usable storage below one lot: refused before any confirmation or request.
    config.m_DbClickSendOrder = true;
    config.m_ConfirmCovPosi = true;
    SetStorage("01", {{"Au99.99", "3000", "900", "0"}});
    // SetStorage doesn't notify the panel, so it is refreshed by hand and the row is selected
    // again. 900 / 1000 then gives 0 lots; the quotation is still there, so the lot check is the
    // one that answers.
    panel.RefreshStoreData();
    Select(panel, "Au99.99");
    panel.boxes.clear();
    panel.on_tableView_doubleClicked(QModelIndex());
    EXPECT_EQ(panel.boxes, std::vector<QString>({"message:报单手数不能为0！"}));
    EXPECT_EQ(fills.Count(TradingBusMsg::kStorageFill), 5) << "the order-entry panel is still filled";
    EXPECT_EQ(SentOrders().size(), 2u);
}

TEST_F(StorePanel, RefreshAsksForStorageOnlyAndPickupNeedsBothSwitches)
{
    CountingPickup pickup;
    StorePickupServices::Install(&pickup);
    const struct
    {
        bool storage;
        bool takeGood;
        bool shown;
    } cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
    // Each case sets its switches before a new panel is built, so the menu starts from them.
    for (const auto& c : cases) {
        config.m_Storage = c.storage;
        config.m_StorageTakeGood = c.takeGood;
        RecordingStore panel;
        EXPECT_EQ(Action(panel, "提货") != nullptr, c.shown) << c.storage << c.takeGood;
        EXPECT_EQ(panel.PickupAction() != nullptr, c.shown);
        ASSERT_NE(Action(panel, "刷新"), nullptr);
        if (c.shown) {
            Action(panel, "提货")->trigger();
            // The item appears in the last case alone, so exactly one call is due in total.
            EXPECT_EQ(pickup.calls, 1);
        }
    }
    // The installed object is local to this test, so its pointer is withdrawn before it goes out
    // of scope.
    StorePickupServices::Install(nullptr);

    // The answer names its fields first and then lists the records. Au100g has 300 in total and
    // 200 usable, so its freeze is 100; Au99.99 is all zero and must not get a row.
    fake.answers["1020"] = {0, "00000000",
                            "#rsp_msg=ok#oper_flag=1#hlm_stor_info=s_variety_id｜s_curr_amt｜s_can_use_amt｜s_offset_froz｜"
                            "∧Au100gˇ300ˇ200ˇ0ˇ｜Au99.99ˇ0ˇ0ˇ0ˇ｜∧#"};
    RecordingStore panel;
    Action(panel, "刷新")->trigger();
    const std::vector<FakeCommHandler::Sent> sent = fake.Requests();
    // Asserted, not just expected, because the lines below index the first request.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, "1020");
    EXPECT_EQ(sent[0].fields.GetValue("qry_storage"), "1");
    for (const char* other : {"qry_fund", "qry_defer", "qry_forward", "qry_cust_info"})
        EXPECT_NE(sent[0].fields.GetValue(other), "1") << other;
    // The answer comes back as bus 128 on this thread.
    EXPECT_EQ(Rows(panel), std::vector<std::string>({"Au100g"}));
    EXPECT_EQ(Rows(panel, "exch_freeze"), std::vector<std::string>({"100"}));
}

TEST_F(StorePanel, ColumnReloadOnlyForItsOwnListAndAMissingFileLeavesRowsWithoutKeys)
{
    RecordingStore panel;
    // The index list 1∧0 shows the two columns in reverse, so all_amt comes first.
    std::ofstream(dir.path().toStdString() + "/List/Store.ini", std::ios::binary)
        << "[Info]\nUserColumnIndexs=1∧0\nAllColumnIDs=inst_code∧all_amt\nAllColumnNames=品种∧总量\n"
           "AllColumnWidths=90∧90\nAllColumnAligns=1∧3\n[setting]\n";
    const std::string other = "Fund";
    // This message carries the address of a std::string, unlike the storage message with its C
    // string; the two must not be mixed up.
    CMessageBus::Instance().Publish(BusMsgId::kColumnsChanged, reinterpret_cast<WPARAM>(&other), 0, 1);
    // The file has already changed, so five columns show that a message for another list triggers
    // no reload.
    EXPECT_EQ(panel.Table()->ColumnCount(), 5);
    const std::string store = "Store";
    CMessageBus::Instance().Publish(BusMsgId::kColumnsChanged, reinterpret_cast<WPARAM>(&store), 0, 1);
    EXPECT_EQ(panel.Table()->ColumnCount(), 2);
    EXPECT_EQ(panel.Table()->ColumnIdAt(0), "all_amt");
    // Changing the columns doesn't lose the rows.
    EXPECT_EQ(Rows(panel).size(), 3u);

    QFile::remove(dir.path() + "/List/Store.ini");
    CMessageBus::Instance().Publish(BusMsgId::kColumnsChanged, reinterpret_cast<WPARAM>(&store), 0, 1);
    EXPECT_EQ(panel.Table()->ColumnCount(), 0);
    // Selected by number, since Select needs the code column that has just gone.
    panel.Table()->selectRow(0);
    panel.on_tableView_doubleClicked(QModelIndex());
    // A row without its instrument key can't become an order, so the double click neither fills
    // nor sends.
    EXPECT_EQ(fills.Count(TradingBusMsg::kStorageFill), 0);
    EXPECT_TRUE(SentOrders().empty());
}
