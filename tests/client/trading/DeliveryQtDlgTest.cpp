// The deferred-delivery quotation list: rows of the deferred instruments,
// delivery quotations and fee-rate notices written into their rows, and the
// double click that makes the order-entry panel declare.

#include "TradeDlgTestSupport.h"
#include "PublishWhileHandling.h"

#include "tests/client/BrcTestSupport.h"

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/refdata/COptionalInstMgr.h"
#include "client/refdata/DeferFeeRateNotice.h"
#include "client/refdata/DeliveryQuote.h"
#include "client/session/CBroadcastHandler.h"
#include "client/trading/CDeliveryQtDlg.h"
#include "client/trading/PosiKey.h"
#include "client/trading/StrRecord4.h"
#include "client/trading/TradingBusMsg.h"
#include "client/ui/CusSpinBox.h"
#include "client/ui/GtTableWidget.h"

#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The All* lists run in parallel: entry n of each describes the same column, so an added column
// needs an entry in every one. UserColumnIndexs picks from them by position, and 0 to 7 shows all
// eight. The IDs are what the tests pass to look up a cell.
const char* const kColumns =
    "[Info]\n"
    "UserColumnIndexs=0∧1∧2∧3∧4∧5∧6∧7\n"
    "AllColumnIDs=prod_name∧inst_code∧bid_numb∧ask_numb∧mid_bid_numb∧mid_ask_numb∧direction∧rate\n"
    "AllColumnNames=名称∧合约∧收货∧交货∧中立仓买∧中立仓卖∧支付方向∧递延费率\n"
    "AllColumnWidths=80∧80∧80∧80∧80∧80∧80∧80\n"
    "AllColumnAligns=1∧1∧3∧3∧3∧3∧2∧3\n"
    "[setting]\n";

// Sets up process-wide state (config, code table, chosen instruments, quotation store) and the
// column file before a test body builds its list. Tests feed the list through the broadcast
// handlers or the message bus and read the result back from table cells.
class DeliveryList : public PanelSendTest
{
protected:
    DeliveryList()
    {
        // The trailing slash matters, because file names are appended straight to m_exeDir, as on
        // the next line.
        config.m_exeDir = dir.path().toStdString() + "/";
        config.m_configUserIniPath = config.m_exeDir + "config_user.ini";
        // The directory has to exist first: an ofstream creates no directories and would fail here
        // without an exception.
        QDir(dir.path()).mkpath("List");
        // The temporary stream is destroyed at the end of the statement, so the file is flushed
        // and closed before any list reads it.
        std::ofstream(dir.path().toStdString() + "/List/DeliveryQt.ini", std::ios::binary) << kColumns;
        // The third deferred instrument the tests expect, beside Ag(T+D) and Au(T+D).
        AddInst(Key("mAu(T+D)"), "02", 0.01);
        CCodeTableMgr::Instance().AddCode("b_pay_direction", CodeItem{"1", "多付空"});
        CCodeTableMgr::Instance().AddCode("b_pay_direction", CodeItem{"2", "空付多"});
        // Tests of the chosen instruments turn this off themselves.
        config.m_QtLoadAllInst = true;
    }
    ~DeliveryList() override
    {
        // These singletons outlive the fixture. Without clearing them, the next test would start
        // with this one's choice and quotations.
        COptionalInstMgr::Instance().Clear();
        CQuotationStore::GetInstance().ClearAll();
    }

    // Collects the cells in row order, so a comparison checks the order of the rows as well as
    // their content.
    static std::vector<std::string> Column(const CDeliveryQtDlg& list, const char* id)
    {
        std::vector<std::string> cells;
        for (int r = 0; r < list.Table()->rowCount(); ++r)
            cells.push_back(list.Table()->GetCellText(r, id));
        return cells;
    }
    // The cells come in the fixed order below, which the tests index: 0 is bid_numb, 3
    // mid_ask_numb, 4 direction and 5 rate.
    static std::vector<std::string> RowOf(const CDeliveryQtDlg& list, const std::string& code)
    {
        const int row = list.FindRowByCode(code);
        std::vector<std::string> cells;
        for (const char* id : {"bid_numb", "ask_numb", "mid_bid_numb", "mid_ask_numb", "direction", "rate"})
            cells.push_back(list.Table()->GetCellText(row, id));
        return cells;
    }
    // Runs the broadcast handler on the calling thread. From the GUI thread the row is rewritten
    // by the time this returns; from another thread it changes only later.
    static void Deliver(const std::string& inst, int bid, int ask, int midBid, int midAsk)
    {
        // The packet dies with this function, so a row written later on the GUI thread cannot
        // depend on it.
        CBroadcastPacket p = MakeBrc({{"instID", inst},
                                      {"bidLot", std::to_string(bid)},
                                      {"askLot", std::to_string(ask)},
                                      {"midBidLot", std::to_string(midBid)},
                                      {"midAskLot", std::to_string(midAsk)}});
        CBroadcastHandler::onRecvDeferDeliveryQuotation(p);
    }
    static void FeeRate(const std::string& inst, const std::string& direction, const std::string& rate)
    {
        CBroadcastPacket p = MakeBrc(
            {{"instID", inst}, {"payDirection", direction}, {"feeRate", rate}, {"effectDate", "20261217"}});
        CBroadcastHandler::onDeferFeeRateNotify(p);
    }
    // Calls the slot directly, so the list need not be shown. The code and column must exist, as
    // item() gives null outside the table.
    void DoubleClick(CDeliveryQtDlg& list, const std::string& code, const char* column)
    {
        list.on_tableWidget_itemDoubleClicked(
            list.Table()->item(list.FindRowByCode(code), list.Table()->ColumnIndex(column)));
    }
    // Replaces the chosen instruments but tells no list. An existing list follows only after a bus
    // message.
    void ChooseInstruments(const std::string& line)
    {
        // Opening the stream truncates the file, so a second call leaves only its own line.
        std::ofstream(dir.path().toStdString() + "/chosen.ini", std::ios::binary) << "[01]\ninst=" << line << "\n";
        COptionalInstMgr::Instance().Clear();
        COptionalInstMgr::Instance().LoadFrom(dir.path().toStdString() + "/chosen.ini");
    }

    // Deletes the directory on destruction, so the files last as long as the fixture.
    QTemporaryDir dir;
};

}  // namespace

TEST_F(DeliveryList, RowsOfAllOrOfTheChosenDeferredInstruments)
{
    // Published before the list exists, so the row can only get these numbers from the store when
    // the list is built.
    Deliver("Au(T+D)", 120, 80, 10, 6);
    CDeliveryQtDlg list;
    EXPECT_EQ(list.objectName(), "CDeliveryQtDlg");
    EXPECT_EQ(Column(list, "inst_code"), std::vector<std::string>({"Ag(T+D)", "Au(T+D)", "mAu(T+D)"}));
    EXPECT_EQ(Column(list, "prod_name"), std::vector<std::string>({"Ag(T+D)", "Au(T+D)", "mAu(T+D)"}));
    EXPECT_EQ(RowOf(list, "Au(T+D)"), std::vector<std::string>({"120", "80", "10", "6", "", ""}));
    // Without a quotation the lot cells read "0", while direction and rate stay blank until a
    // notice comes.
    EXPECT_EQ(RowOf(list, "Ag(T+D)"), std::vector<std::string>({"0", "0", "0", "0", "", ""}));

    // Chosen ones: spot and forward instruments and unknown ones get no row,
    // and those after an unknown one still do.
    ChooseInstruments("Au99.99｜01｜∧Unknown(T+D)｜01｜∧Au(T+5)｜01｜∧Au(T+D)｜01｜∧Ag(T+D)｜01｜∧");
    config.m_QtLoadAllInst = false;
    CMessageBus::Instance().Publish(BusMsgId::kOptionalInsts, 0, 0, 1);
    // The rows now follow the order of the chosen line, Au before Ag, not the order seen with all
    // instruments loaded.
    EXPECT_EQ(Column(list, "inst_code"), std::vector<std::string>({"Au(T+D)", "Ag(T+D)"}));

    // A new trading day from the broadcast thread rebuilds on the GUI thread.
    ChooseInstruments("mAu(T+D)｜01｜∧");
    std::thread([] { CMessageBus::Instance().Publish(BusMsgId::kSysInit, 0, 0, 1); }).join();
    // The publisher has finished, but the GUI thread has not yet handled the message, so the two
    // old rows still stand.
    EXPECT_EQ(list.Table()->rowCount(), 2);
    EXPECT_TRUE(WaitUntil([&] { return Column(list, "inst_code") == std::vector<std::string>({"mAu(T+D)"}); }, 2000));
}

TEST_F(DeliveryList, DeliveryQuotationsRewriteTheirRowAppendForKnownOnesAndDropUnknownOnes)
{
    ChooseInstruments("Au(T+D)｜01｜∧");
    config.m_QtLoadAllInst = false;
    CDeliveryQtDlg list;
    ASSERT_EQ(list.Table()->rowCount(), 1);
    // The notice comes first, so the check below also shows that a quotation leaves direction and
    // rate alone.
    FeeRate("Au(T+D)", "1", "0.0002");
    Deliver("Au(T+D)", 1200, 800, 300, 260);
    EXPECT_EQ(RowOf(list, "Au(T+D)"), std::vector<std::string>({"1200", "800", "300", "260", "多付空", "0.0002"}));
    // Ag(T+D) is not chosen but is a known instrument, so its quotation appends a row at the end.
    Deliver("Ag(T+D)", 36000, 29000, 8000, 6500);
    EXPECT_EQ(Column(list, "inst_code"), std::vector<std::string>({"Au(T+D)", "Ag(T+D)"}));
    EXPECT_EQ(RowOf(list, "Ag(T+D)"), std::vector<std::string>({"36000", "29000", "8000", "6500", "", ""}));
    Deliver("Xx(T+D)", 1, 1, 1, 1);
    EXPECT_EQ(list.Table()->rowCount(), 2);

    // From the broadcast thread: written on the GUI thread from a copy.
    std::thread([] { Deliver("Au(T+D)", 1, 2, 3, 4); }).join();
    EXPECT_EQ(RowOf(list, "Au(T+D)")[0], "1200");
    EXPECT_TRUE(WaitUntil([&] { return RowOf(list, "Au(T+D)")[3] == "4"; }, 2000));
}

TEST_F(DeliveryList, FeeRateNoticesFillDirectionAndRateOrDashes)
{
    CDeliveryQtDlg list;
    // An empty field shows as "--", unlike the blank cell of an instrument that never had a
    // notice. Each case leaves at most one field empty, so the other must still appear.
    const struct
    {
        const char* inst;
        const char* direction;
        const char* rate;
        const char* shownDirection;
        const char* shownRate;
    } cases[] = {{"Au(T+D)", "2", "0.0002", "空付多", "0.0002"},
                 {"Ag(T+D)", "", "0.00015", "--", "0.00015"},
                 {"mAu(T+D)", "1", "", "多付空", "--"}};
    for (const auto& c : cases) {
        // Joining inside the loop keeps the captured reference to c valid for the thread.
        std::thread([&] { FeeRate(c.inst, c.direction, c.rate); }).join();
        EXPECT_TRUE(WaitUntil(
            [&] { return list.Table()->GetCellText(list.FindRowByCode(c.inst), "rate") == c.shownRate; }, 2000))
            << c.inst;
        // Read without a wait of its own: once the rate shows, the direction must be there too.
        EXPECT_EQ(list.Table()->GetCellText(list.FindRowByCode(c.inst), "direction"), c.shownDirection) << c.inst;
    }
    FeeRate("Xx(T+D)", "1", "0.1");
    EXPECT_EQ(list.Table()->rowCount(), 3) << "no row for a notice";

    // The store keeps the day's rates: a column reload shows them again.
    const std::string name = "DeliveryQt";
    // The message carries a pointer to the list's name, so name must live until Publish returns.
    // The check right after relies on the reload being done by then.
    CMessageBus::Instance().Publish(BusMsgId::kColumnsChanged, reinterpret_cast<WPARAM>(&name), 0, 1);
    EXPECT_EQ(RowOf(list, "Au(T+D)")[4], "空付多");

    // The record helpers the list uses.
    DeferFeeRateNotice notice;
    // Values are assigned by position: instrument, direction, rate, date.
    StrRecord4::Assign(notice, {"Au(T+D)", "1", "0.3", "20261218"});
    EXPECT_EQ(notice.feeRate, "0.3");
    EXPECT_EQ(notice.effectDate, "20261218");
    // The key takes prodCode from the notice and bourseId from the argument, and leaves instCode
    // empty.
    const PosiKey key(notice, "01");
    EXPECT_EQ(key.prodCode, "Au(T+D)");
    EXPECT_EQ(key.bourseId, "01");
    EXPECT_TRUE(key.instCode.empty());
}

TEST_F(DeliveryList, QuotationsAndFeeRatesPublishedWhileTheListHandlesThemEndOnTheLastOnes)
{
    CDeliveryQtDlg list;
    // Record i: a fee-rate notice of i millionths, then a delivery quotation of i lots.
    const auto rate = [](int i) { return "0.000" + std::to_string(1000 + i).substr(1); };
    EXPECT_TRUE(PublishWhileHandling(
        200,
        [&](int i) {
            // The notice goes before the quotation of the same i, so a bid of i on screen means
            // that the rate of i came earlier.
            FeeRate("Au(T+D)", i % 2 == 0 ? "2" : "1", rate(i));
            Deliver("Au(T+D)", i, i + 1, i + 2, i + 3);
        },
        [&] {
            // The bid tells how far the list has got. std::stoi throws on an empty string, hence
            // the guard.
            const std::string bid = RowOf(list, "Au(T+D)")[0];
            return bid.empty() ? 0 : std::stoi(bid);
        }));
    // 200 is even, so the last direction is "2"; rate(200) takes "200" from 1200 and gives
    // "0.000200".
    EXPECT_EQ(RowOf(list, "Au(T+D)"), (std::vector<std::string>{"200", "201", "202", "203", "空付多", rate(200)}));
    for (const char* other : {"Ag(T+D)", "mAu(T+D)"})
        EXPECT_EQ(RowOf(list, other)[5], "") << other << " keeps its own";
}

TEST_F(DeliveryList, DoubleClickPublishesCodeAndColumn)
{
    CDeliveryQtDlg list;
    BusRecorder bus({TradingBusMsg::kDeliveryFill});
    std::vector<std::string> texts;
    bus.hook = [&](int, WPARAM w, LPARAM l, int flag) {
        // The message carries a pointer to the text, so it is copied during the publish for the
        // comparison afterwards.
        texts.push_back(*reinterpret_cast<const std::string*>(w));
        EXPECT_EQ(l, 0);
        EXPECT_EQ(flag, 1);
    };
    for (const char* column : {"ask_numb", "prod_name", "rate"})
        DoubleClick(list, "Au(T+D)", column);
    // Every column is published as code, "#" and column id, even those that fill nothing; the
    // receiver decides.
    EXPECT_EQ(texts, std::vector<std::string>({"Au(T+D)#ask_numb", "Au(T+D)#prod_name", "Au(T+D)#rate"}));

    // A right click copies the cell under the pointer.
    list.resize(800, 300);
    // The list is shown and given time to lay out, so that the cell has a real rectangle to point
    // at.
    list.show();
    WaitMs(20);
    QTableWidgetItem* cell = list.Table()->item(list.FindRowByCode("Ag(T+D)"), list.Table()->ColumnIndex("inst_code"));
    list.Table()->MenuRequestedSlot(list.Table()->visualItemRect(cell).center());
    EXPECT_EQ(QApplication::clipboard()->text(), "Ag(T+D)");
    list.Table()->ContextMenu()->hide();
}

TEST_F(DeliveryList, DoubleClickOnAMiddlePositionCellMakesTheOrderEntryPanelDeclare)
{
    lookup.chosen = {Key("Au99.99"), Key("Au(T+D)")};
    config.m_OrderClearFirst = false;
    // The panel must exist before the double click: the two are linked only by the bus message.
    RecordingPanel panel;
    CDeliveryQtDlg list;
    const TradeDlgForm& f = panel.Form();
    DoubleClick(list, "Au(T+D)", "mid_ask_numb");
    EXPECT_TRUE(f.rdbTradeFlagMid->isChecked());
    EXPECT_TRUE(f.rdbBuyFlagSell->isChecked());
    EXPECT_EQ(f.btnAsk->text(), "交收中立仓卖");
    EXPECT_EQ(f.spbAmount->value(), 1);
    EXPECT_EQ(Sent(), std::vector<std::string>({"4048 x1"})) << "one lot, through the panel's checks";

    // These columns name no side, so the count below stays at the one request already sent.
    for (const char* column : {"prod_name", "rate"})
        DoubleClick(list, "Au(T+D)", column);
    EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(DeliveryList, WithoutAnInstCodeColumnQuotationsAddNoRows)
{
    // Overwrites the fixture's column file before the list is built, leaving a single column.
    std::ofstream(dir.path().toStdString() + "/List/DeliveryQt.ini", std::ios::binary)
        << "[Info]\nUserColumnIndexs=0\nAllColumnIDs=bid_numb\nAllColumnNames=收货\nAllColumnWidths=80\n"
           "AllColumnAligns=3\n[setting]\n";
    CDeliveryQtDlg list;
    const int rows = list.Table()->rowCount();
    // With no code column a row cannot be found again by its code, so appending on each miss would
    // add three rows here.
    for (int i = 0; i < 3; ++i)
        Deliver("Au(T+D)", i, i, i, i);
    EXPECT_EQ(list.Table()->rowCount(), rows);
}
