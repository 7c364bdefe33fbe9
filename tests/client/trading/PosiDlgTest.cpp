// The positions panel: one row per held side with the short row above the
// long one, the formatted values, the calculator's bus messages, the refresh
// request and the row actions with their refusals.

#include "TradeDlgTestSupport.h"

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/session/PosiItem.h"
#include "client/trading/PosiConfirmDlg.h"
#include "client/trading/PosiDlg.h"
#include "client/trading/TradingBusMsg.h"
#include "client/ui/CusTableView.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>

#include <fstream>
#include <thread>

namespace {

// The lists run in parallel, split at ∧: the entry at one position of each list describes one
// column. Position 2, for instance, is all_posi, captioned 持仓, 80 wide, with alignment 3.
// UserColumnIndexs selects positions from them, here all ten, and the tests address cells by the
// IDs.
const char* const kColumns =
    "[Info]\n"
    "UserColumnIndexs=0∧1∧2∧3∧4∧5∧6∧7∧8∧9\n"
    "AllColumnIDs=inst_code∧long_short∧all_posi∧yes_posi∧tod_posi∧useful_posi∧avg_price∧open_avg∧posi_pl∧gua_money\n"
    "AllColumnNames=合约∧多空∧持仓∧昨仓∧今仓∧可用∧持仓均价∧开仓均价∧浮动盈亏∧保证金\n"
    "AllColumnWidths=80∧80∧80∧80∧80∧80∧80∧80∧80∧80\n"
    "AllColumnAligns=1∧1∧3∧3∧3∧3∧3∧3∧3∧3\n"
    "[setting]\n";

// Two columns instead of ten, so a reload shows in the column count alone.
const char* const kFewColumns =
    "[Info]\n"
    "UserColumnIndexs=0∧1\n"
    "AllColumnIDs=inst_code∧posi_pl\n"
    "AllColumnNames=合约∧浮动盈亏\n"
    "AllColumnWidths=80∧80\n"
    "AllColumnAligns=1∧3\n"
    "[setting]\n";

// The panel with its boxes and confirmations recorded.
class RecordingPosi : public PosiDlg
{
public:
    // Texts passed to ShowMessage, oldest first. They pile up until a test clears them.
    std::vector<QString> messages;
    // "title|text" of each confirmation run.
    std::vector<QString> confirms;

protected:
    // Recording instead of opening a box keeps a refusal from blocking the test.
    void ShowMessage(const QString& text) override { messages.push_back(text); }
    // Takes over the dialog: title and text are copied first, because the delete ends its life.
    // The 0 returned equals QDialog::Rejected, so the tests see what was asked without anyone
    // accepting it.
    int RunConfirm(PosiConfirmDlg* dialog) override
    {
        confirms.push_back(dialog->windowTitle() + "|" + dialog->Text());
        delete dialog;
        return 0;
    }
};

// What bus 157 and 122 carried.
struct Published : CSubscriberBase
{
    // Runs before the body of the fixture's constructor, since the object is a member there, so
    // publications are caught before any panel exists.
    Published()
    {
        CMessageBus::Instance().Subscribe(TradingBusMsg::kPositionFill, this);
        CMessageBus::Instance().Subscribe(BusMsgId::kTryClosePosition, this);
    }
    ~Published() { CMessageBus::Instance().UnsubscribeAll(this); }
    // For both ids w is the address of an OrderRequest, which is copied because it belongs to the
    // publisher. Everything that is not a trial lands in fills, so a further subscription would
    // need its own branch here.
    void OnMessage(int id, WPARAM w, LPARAM, int) override
    {
        (id == BusMsgId::kTryClosePosition ? trials : fills).push_back(*reinterpret_cast<const OrderRequest*>(w));
    }
    std::vector<OrderRequest> fills;
    std::vector<OrderRequest> trials;
};

// Panels are made inside the tests, after the column file and the positions are in place, because
// a panel fills itself while it is constructed.
class Positions : public PanelSendTest
{
protected:
    Positions()
    {
        config.m_exeDir = dir.path().toStdString() + "/";
        // An ofstream creates no directories; without List the column file would silently not be
        // written.
        QDir(dir.path()).mkpath("List");
        WriteColumns(kColumns);
        // Both click settings start switched on; ClicksFollowTheirSettings turns them off for
        // itself.
        config.m_ClickUpdateOrder = true;
        config.m_DbClickSendOrder = true;
    }
    ~Positions() override
    {
        // The account data sits in a singleton that outlives the fixture. Loading a table without
        // rows keeps this test's forward positions out of the next one.
        CusInfoSge::Instance().Select("01").ReadForwardPositions(Table({"t5_prod_code", "t5_long_amt"}, {}));
    }

    void WriteColumns(const char* text) const
    {
        // The temporary stream closes at the end of the statement, so the file is complete on
        // return. Opening it truncates, so a second call replaces the column list.
        std::ofstream(dir.path().toStdString() + "/List/Posi.ini", std::ios::binary) << text;
    }
    // Deferred rows: id, long amount, short amount, today long, usable long,
    // usable short, long average, long margin.
    static void SetDeferred(const std::vector<std::vector<std::string>>& rows)
    {
        // Each load replaces the deferred positions, and an empty list leaves none. A panel that
        // already exists learns of it through PositionsChanged().
        CusInfoSge::Instance().Select("01").ReadDeferPositions(
            Table({"td_prod_code", "td_long_amt", "td_short_amt", "td_day_open_long", "td_can_use_long",
                   "td_can_use_short", "td_long_posi_avg_price", "td_long_margin"},
                  rows));
    }
    static void SetForward(const std::string& id, int longAmt)
    {
        // The whole amount is also usable, and no average or margin is given, so those cells have
        // nothing to show.
        const std::string a = std::to_string(longAmt);
        CusInfoSge::Instance().Select("01").ReadForwardPositions(
            Table({"t5_prod_code", "t5_long_amt", "t5_can_use_long"}, {{id, a, a}}));
    }
    static void PositionsChanged()
    {
        // Static, because the message carries only the address: the string must still exist if a
        // handler looks at it after this function has returned.
        static const std::string bourse = "01";
        CMessageBus::Instance().Publish(BusMsgId::kPositions, reinterpret_cast<WPARAM>(&bourse), 0, 1);
    }
    // "instrument side" from the top.
    static std::vector<std::string> Rows(const PosiDlg& panel)
    {
        std::vector<std::string> rows;
        // Reads the key stored with each row rather than the cell texts, so the order can be
        // checked whatever the columns show.
        for (int r = 0; r < panel.Table()->RowCount(); ++r)
            rows.push_back(panel.RowKey(r).ins.prodCode + (panel.RowKey(r).isLong ? " long" : " short"));
        return rows;
    }
    static std::string Cell(const PosiDlg& panel, const std::string& id, bool isLong, const char* column)
    {
        // Looks the row up again on each call, because a refresh may move it.
        return panel.Table()->GetCellText(panel.FindRow(Key(id), isLong), column);
    }
    static void Select(PosiDlg& panel, const std::string& id, bool isLong)
    {
        // The row actions work on the selected row. That is why the tests can call the click slots
        // with an invalid QModelIndex and still reach the row chosen here.
        panel.Table()->selectRow(panel.FindRow(Key(id), isLong));
    }

    QTemporaryDir dir;
    Published published;
};

using Names = std::vector<std::string>;
using Texts = std::vector<QString>;

}  // namespace

TEST_F(Positions, OneRowPerHeldSideShortAboveLong)
{
    // Ag has a long side only and gets one row; Au holds both sides and gets two.
    SetDeferred({{"Ag(T+D)", "2", "0", "0", "2", "0", "5700", "800"},
                 {"Au(T+D)", "3", "1", "1", "3", "1", "450.2", "1234567.891"}});
    SetForward("Au(T+5)", 4);
    RecordingPosi panel;
    EXPECT_EQ(panel.objectName(), "PosiDlg");
    // Forward instruments entered last, each new instrument at the top.
    EXPECT_EQ(Rows(panel), (Names{"Au(T+5) long", "Au(T+D) short", "Au(T+D) long", "Ag(T+D) long"}));
    EXPECT_EQ(Cell(panel, "Au(T+D)", true, "long_short"), "多仓");
    // The leading spaces belong to the cell text and are compared too.
    EXPECT_EQ(Cell(panel, "Au(T+D)", false, "long_short"), "       空仓");
    EXPECT_EQ(Cell(panel, "Au(T+D)", true, "inst_code"), "Au(T+D)");
    EXPECT_EQ(Cell(panel, "Au(T+D)", true, "all_posi"), "3");
    // Yesterday's amount is what is held less what was opened today: 3 - 1 = 2.
    EXPECT_EQ(Cell(panel, "Au(T+D)", true, "yes_posi"), "2");
    EXPECT_EQ(Cell(panel, "Au(T+D)", true, "tod_posi"), "1");
    EXPECT_EQ(Cell(panel, "Au(T+D)", true, "useful_posi"), "3");
    EXPECT_EQ(Cell(panel, "Au(T+D)", true, "avg_price"), "450.20");
    // Amounts are grouped in thousands and cut to two decimals: 1234567.891 shows as 1,234,567.89.
    EXPECT_EQ(Cell(panel, "Au(T+D)", true, "gua_money"), "1,234,567.89");
    EXPECT_EQ(Cell(panel, "Ag(T+D)", true, "avg_price"), "5,700.00");
    EXPECT_EQ(Cell(panel, "Au(T+D)", false, "all_posi"), "1");
}

TEST_F(Positions, ForwardRowsShowTheServersAveragesOrLeaveThemEmpty)
{
    // A forward long of 2 lots at the quotation 450 (unit 1000), its row
    // with or without the average prices and margin.
    StoreQuote("Au(T+5)", {{"last", "450"}});
    using Cells = std::vector<std::string>;
    // Names and values are parallel: the value at one position belongs to the field name at the
    // same position.
    struct Case
    {
        const char* what;
        Names names;
        Names values;
        Cells cells;  // avg_price, open_avg, posi_pl, gua_money
    };
    const Names amounts = {"t5_prod_code", "t5_long_amt", "t5_can_use_long"};
    // Starts from the amounts, so the first three values mean the same in each case.
    Names prices = amounts;
    for (const char* name : {"t5_long_posi_avg_price", "t5_long_open_avg_price", "t5_long_margin"})
        prices.push_back(name);
    // A price field that is absent and one that is present but empty must look the same. Neither
    // may count as 0, which would give a profit of 2 x 450 x 1000 = 900,000.
    const Case cases[] = {
        {"amounts only", amounts, {"Au(T+5)", "2", "2"}, {"", "", "", ""}},
        {"empty values", prices, {"Au(T+5)", "2", "2", "", "", ""}, {"", "", "", ""}},
        // 2 x (450 - 449.5) x 1000
        {"priced", prices, {"Au(T+5)", "2", "2", "449.5", "448", "90000"},
         {"449.50", "448.00", "1,000.00", "90,000.00"}},
    };
    for (const Case& c : cases) {
        CusInfoSge::Instance().Select("01").ReadForwardPositions(Table(c.names, {c.values}));
        // A new panel for each case, so no cell can be left over from the case before.
        RecordingPosi panel;
        Cells cells;
        for (const char* column : {"avg_price", "open_avg", "posi_pl", "gua_money"})
            cells.push_back(Cell(panel, "Au(T+5)", true, column));
        EXPECT_EQ(cells, c.cells) << c.what;
        EXPECT_EQ(Cell(panel, "Au(T+5)", true, "all_posi"), "2") << c.what;
    }

    // A re-pricing writes the profit of a priced side and empties the cell
    // of a side whose average is unknown.
    RecordingPosi panel;
    // A copy of the stored position as the last case, the priced one, left it, with its average
    // known.
    PosiItem item = CusInfoSge::Instance().Select("01").GetForwardPositions().at(Key("Au(T+5)"));
    // Publishes from another thread, as a calculator outside the GUI thread would. The join ends
    // before item is changed again, so the test itself never writes a record that is being
    // published.
    auto publish = [&item] {
        std::thread([&item] {
            CMessageBus::Instance().Publish(BusMsgId::kPositionPriced, reinterpret_cast<WPARAM>(&item), 0, 0);
        }).join();
    };
    item.longSide.floatPL = 1500;
    publish();
    // The wait runs the event loop, in which the update reaches the table. The empty cell checked
    // below proves something only after a figure has been there.
    ASSERT_TRUE(WaitUntil([&] { return Cell(panel, "Au(T+5)", true, "posi_pl") == "1,500.00"; }, 2000));
    // 900000 is the profit against an average of 0: 2 x (450 - 0) x 1000. With the average marked
    // unknown this figure must not appear, and the old 1,500.00 must go as well.
    item.longSide.posiAvgKnown = false;
    item.longSide.floatPL = 900000;
    publish();
    EXPECT_TRUE(WaitUntil([&] { return Cell(panel, "Au(T+5)", true, "posi_pl").empty(); }, 2000))
        << Cell(panel, "Au(T+5)", true, "posi_pl");
}

TEST_F(Positions, RefreshFollowsTheCalculator)
{
    // A long amount of 0 gives no long row.
    SetDeferred({{"Au(T+D)", "0", "3", "0", "0", "3", "0", "0"}});
    RecordingPosi panel;
    EXPECT_EQ(Rows(panel), (Names{"Au(T+D) short"}));
    SetDeferred({{"Au(T+D)", "2", "3", "0", "2", "3", "0", "0"}});
    PositionsChanged();
    QCoreApplication::processEvents();
    // The long side is new, yet it goes below the short row that was already there.
    EXPECT_EQ(Rows(panel), (Names{"Au(T+D) short", "Au(T+D) long"}));
    SetDeferred({});
    PositionsChanged();
    // No event loop turn is needed here: published on the GUI thread, the message has refreshed
    // the rows by the time it returns.
    EXPECT_EQ(Rows(panel), Names{});

    // From the thread that ran the query: refreshed on the GUI thread.
    SetDeferred({{"Au(T+D)", "2", "0", "0", "2", "0", "0", "0"}});
    std::thread([] { PositionsChanged(); }).join();
    // The publisher has finished, but the GUI thread has not run its event loop since, so the
    // table must still be untouched. The wait below lets the handed-over refresh run.
    EXPECT_EQ(panel.Table()->RowCount(), 0);
    EXPECT_TRUE(WaitUntil([&] { return panel.Table()->RowCount() == 1; }, 2000));
}

TEST_F(Positions, RepricedPositionRewritesOnlyItsProfit)
{
    SetDeferred({{"Au(T+D)", "3", "1", "0", "3", "1", "450.2", "100"}});
    RecordingPosi panel;
    PosiItem item;
    item.inst = Key("Au(T+D)");
    item.longSide.floatPL = 4800.5;
    item.shortSide.floatPL = -1234567.891;
    // Differs from the 100 of the loaded row, so a handler that also rewrote the margin would be
    // noticed.
    item.longSide.margin = 999;
    std::thread([&] {
        CMessageBus::Instance().Publish(BusMsgId::kPositionPriced, reinterpret_cast<WPARAM>(&item), 0, 0);
    }).join();
    ASSERT_TRUE(WaitUntil([&] { return Cell(panel, "Au(T+D)", true, "posi_pl") == "4,800.50"; }, 2000));
    // Needs no wait of its own: both sides travel in one message.
    EXPECT_EQ(Cell(panel, "Au(T+D)", false, "posi_pl"), "-1,234,567.89");
    EXPECT_EQ(Cell(panel, "Au(T+D)", true, "gua_money"), "100.00");

    // An instrument without a row: its profit must not create one, so the two Au rows remain the
    // only ones.
    PosiItem other;
    other.inst = Key("Ag(T+D)");
    other.longSide.floatPL = 1;
    CMessageBus::Instance().Publish(BusMsgId::kPositionPriced, reinterpret_cast<WPARAM>(&other), 0, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.Table()->RowCount(), 2);
}

TEST_F(Positions, ColumnChangeOfItsOwnListReloads)
{
    SetDeferred({{"Au(T+D)", "3", "0", "0", "3", "0", "450.2", "100"}});
    RecordingPosi panel;
    // The file changes before either message, so a reload on the wrong name would show two columns
    // at once.
    WriteColumns(kFewColumns);
    std::string other = "MatchFlow";
    CMessageBus::Instance().Publish(BusMsgId::kColumnsChanged, reinterpret_cast<WPARAM>(&other), 0, 1);
    EXPECT_EQ(panel.Table()->ColumnCount(), 10);
    std::string own = "Posi";
    CMessageBus::Instance().Publish(BusMsgId::kColumnsChanged, reinterpret_cast<WPARAM>(&own), 0, 1);
    EXPECT_EQ(panel.Table()->ColumnCount(), 2);
    // The reload also fills the rows again, not just the header.
    EXPECT_EQ(Rows(panel), (Names{"Au(T+D) long"}));
}

TEST_F(Positions, RefreshAsksForDeferredAndForwardPositions)
{
    RecordingPosi panel;
    const QList<QAction*> actions = panel.Table()->ContextMenu()->actions();
    QStringList captions;
    for (QAction* a : actions)
        captions << a->text();
    // Only the last five entries belong to this check; entries ahead of them do not matter. 刷新 is
    // therefore found at size() - 5.
    EXPECT_EQ(captions.mid(captions.size() - 5), (QStringList{"刷新", "平仓", "反手平仓", "锁仓", "平仓试算"}));
    actions[actions.size() - 5]->trigger();
    const auto sent = fake.Requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, "1020");
    EXPECT_EQ(sent[0].fields.GetValue("qry_defer"), "1");
    EXPECT_EQ(sent[0].fields.GetValue("qry_forward"), "1");
    // The fund query is not part of this refresh; its field reads as empty.
    EXPECT_EQ(sent[0].fields.GetValue("qry_fund"), "");
}

TEST_F(Positions, ActionsWithoutASelectedRow)
{
    SetDeferred({{"Au(T+D)", "3", "0", "0", "3", "0", "450.2", "100"}});
    RecordingPosi panel;
    panel.HandleCovPosi();
    panel.HanbleReversePosi();
    panel.HandleLockPosi();
    panel.on_tableView_clicked(QModelIndex());
    // One refusal for each of the three actions and one for the click.
    EXPECT_EQ(panel.messages, Texts(4, "当前选中多行或者没有选中项"));
    panel.HandleTryCov();
    // A trial is not refused without a selection: it goes out with an empty instrument and adds no
    // message.
    ASSERT_EQ(published.trials.size(), 1u);
    EXPECT_EQ(published.trials[0].ins.prodCode, "");
    EXPECT_TRUE(published.fills.empty());
    EXPECT_TRUE(panel.confirms.empty());
}

TEST_F(Positions, CloseOfALongRowAtTheBid)
{
    StoreQuote("Au(T+D)", {{"bid1", "451.78"}, {"ask1", "451.82"}, {"last", "451.80"}});
    // Three lots are held long but only two are usable, which tells the closable amount from the
    // held one.
    SetDeferred({{"Au(T+D)", "3", "1", "0", "2", "1", "450.2", "100"}});
    RecordingPosi panel;
    Select(panel, "Au(T+D)", true);
    panel.HandleCovPosi();
    ASSERT_EQ(published.fills.size(), 1u);
    const OrderRequest& fill = published.fills[0];
    EXPECT_EQ(fill.ins.prodCode, "Au(T+D)");
    // Direction 2 sells, the way out of a long position, and so the bid of 451.78 is the price,
    // not the last price of 451.80.
    EXPECT_EQ(fill.tradeType.direction, 2);
    EXPECT_EQ(fill.tradeType.kind, 4);
    EXPECT_EQ(fill.amount, 2) << "the closable amount";
    EXPECT_DOUBLE_EQ(fill.price, 451.78);
    ASSERT_EQ(panel.confirms.size(), 1u);
    EXPECT_TRUE(panel.confirms[0].startsWith("平仓|"));
    EXPECT_TRUE(panel.confirms[0].contains("多空方向：多仓"));
    EXPECT_TRUE(panel.confirms[0].contains("平仓价格：451.78"));

    // The short row closes by buying at the ask.
    Select(panel, "Au(T+D)", false);
    // A double click does the same as the close action: one more fill and one more confirmation.
    panel.on_tableView_doubleClicked(QModelIndex());
    ASSERT_EQ(published.fills.size(), 2u);
    EXPECT_EQ(published.fills[1].tradeType.direction, 1);
    EXPECT_DOUBLE_EQ(published.fills[1].price, 451.82);
    EXPECT_TRUE(panel.confirms[1].contains("多空方向：空仓"));
}

TEST_F(Positions, ReverseAndLockKeepTheDirectionAndOpen)
{
    StoreQuote("Au(T+D)", {{"bid1", "451.78"}, {"ask1", "451.82"}});
    SetDeferred({{"Au(T+D)", "3", "0", "0", "3", "0", "450.2", "100"}});
    RecordingPosi panel;
    Select(panel, "Au(T+D)", true);
    panel.HanbleReversePosi();
    panel.HandleLockPosi();
    EXPECT_TRUE(published.fills.empty()) << "only the close fills the order-entry panel";
    ASSERT_EQ(panel.confirms.size(), 2u);
    EXPECT_TRUE(panel.confirms[0].startsWith("反手平仓|平仓："));
    EXPECT_TRUE(panel.confirms[1].startsWith("锁仓|"));
    // Locking a long position opens the opposite side for the same amount, so the 3 lots are sold
    // to open.
    EXPECT_TRUE(panel.confirms[1].contains("交易方向：卖出开仓"));
    EXPECT_TRUE(panel.confirms[1].contains("报单手数：3"));
    EXPECT_TRUE(panel.confirms[1].contains("指令类型：普通限价指令"));
    // The trial is published without a confirmation and carries the closing direction, a sell for
    // the long row.
    panel.HandleTryCov();
    ASSERT_EQ(published.trials.size(), 1u);
    EXPECT_EQ(published.trials[0].ins.prodCode, "Au(T+D)");
    EXPECT_EQ(published.trials[0].tradeType.direction, 2);
}

TEST_F(Positions, ClicksFollowTheirSettings)
{
    StoreQuote("Au(T+D)", {{"bid1", "451.78"}, {"ask1", "451.82"}});
    SetDeferred({{"Au(T+D)", "3", "0", "0", "3", "0", "450.2", "100"}});
    RecordingPosi panel;
    Select(panel, "Au(T+D)", true);
    // Changed after the panel was built: the settings are looked at when the click comes.
    config.m_ClickUpdateOrder = false;
    config.m_DbClickSendOrder = false;
    panel.on_tableView_clicked(QModelIndex());
    panel.on_tableView_doubleClicked(QModelIndex());
    EXPECT_TRUE(published.fills.empty());
    EXPECT_TRUE(panel.confirms.empty());
    config.m_ClickUpdateOrder = true;
    panel.on_tableView_clicked(QModelIndex());
    EXPECT_EQ(published.fills.size(), 1u);
    // A single click fills the order but asks for no confirmation; closing does both.
    EXPECT_TRUE(panel.confirms.empty());
}

TEST_F(Positions, RefusalsOfForwardPositionsAndMissingPrices)
{
    SetDeferred({{"Au(T+D)", "3", "1", "0", "3", "1", "450.2", "100"}});
    SetForward("Au(T+5)", 4);
    RecordingPosi panel;

    Select(panel, "Au(T+5)", true);
    // A click on a forward row is not refused; it only prepares an order, for 0 lots.
    panel.on_tableView_clicked(QModelIndex());
    ASSERT_EQ(published.fills.size(), 1u);
    EXPECT_EQ(published.fills[0].amount, 0) << "closable amounts come from the deferred positions";
    panel.HandleCovPosi();
    panel.HanbleReversePosi();
    panel.HandleLockPosi();
    panel.HandleTryCov();
    EXPECT_EQ(panel.messages, Texts(4, "远期合约，不允许平仓操作！"));
    // The forward check covers the trial as well, although a trial without any selection is let
    // through.
    EXPECT_TRUE(published.trials.empty());

    // No quotation: no price to close at.
    panel.messages.clear();
    // The missing price depends on the side. Closing or locking a long sells and needs the bid;
    // reversing a short buys and needs the ask.
    Select(panel, "Au(T+D)", true);
    panel.HandleCovPosi();
    panel.HandleLockPosi();
    Select(panel, "Au(T+D)", false);
    panel.HanbleReversePosi();
    EXPECT_EQ(panel.messages, (Texts{"当前市场不存在买一价，不允许此操作！", "当前市场不存在买一价，不允许此操作！",
                                     "当前市场不存在卖一价，不允许此操作！"}));
    EXPECT_TRUE(panel.confirms.empty());

    // Nothing closable on the side (all of it frozen): no 0-lot close, lock or reverse.
    StoreQuote("Au(T+D)", {{"bid1", "451.78"}, {"ask1", "451.82"}, {"last", "451.80"}});
    // With quotations now stored, the price no longer stands in the way, so the usable long amount
    // of 0 is the reason for the refusal. The short side keeps 1 usable lot.
    SetDeferred({{"Au(T+D)", "3", "1", "0", "0", "1", "450.2", "100"}});
    PositionsChanged();
    WaitMs(20);
    // Drops the three price refusals above, so the count below covers only the new ones.
    panel.messages.clear();
    Select(panel, "Au(T+D)", true);
    panel.HandleCovPosi();
    panel.HanbleReversePosi();
    panel.HandleLockPosi();
    EXPECT_EQ(panel.messages, Texts(3, "当前持仓可平数量为0，不允许此操作！"));
    EXPECT_TRUE(panel.confirms.empty());
    Select(panel, "Au(T+D)", false);
    panel.HandleCovPosi();
    ASSERT_EQ(panel.confirms.size(), 1u) << "the short side still closes its 1 lot";
    EXPECT_TRUE(panel.confirms[0].contains("平仓数量：1"));
}
