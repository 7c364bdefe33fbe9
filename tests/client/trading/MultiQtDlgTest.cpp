// The depth quotation panel: the ten levels of each side, the bars scaled on
// the bid table's volume column, the instrument it follows and the orders a
// level prepares.

#include "TradeDlgTestSupport.h"

#include "tests/client/BrcTestSupport.h"

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/refdata/QtCommon.h"
#include "client/trading/MultiQtDlg.h"
#include "client/trading/TradingBusMsg.h"

#include <QFontMetrics>
#include <QTableWidget>
#include <QTemporaryDir>

#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Prices one tick apart from 451.80 / 451.81; volumes as given.
Fields Depth(const std::vector<int>& askLots, const std::vector<int>& bidLots)
{
    // Both vectors need ten entries, since they are indexed without a check. Ask n is 451.80 + n
    // ticks and bid n is 451.81 - n ticks, so the sides start at 451.81 and 451.80 and bid 10 is
    // 451.71. Formatting to two decimals removes the binary rounding error.
    Fields f{{"last", "451.80"}, {"upDown", "1.5"}};
    for (int level = 1; level <= 10; ++level) {
        const std::string n = std::to_string(level);
        f.push_back({"ask" + n, QString::number(451.80 + 0.01 * level, 'f', 2).toStdString()});
        f.push_back({"bid" + n, QString::number(451.81 - 0.01 * level, 'f', 2).toStdString()});
        f.push_back({"askLot" + n, std::to_string(askLots[level - 1])});
        f.push_back({"bidLot" + n, std::to_string(bidLots[level - 1])});
    }
    return f;
}

// One order fill message as received. The order is held by value, because the message carries just
// a pointer to the publisher's object. The tests expect l to be 0 for a click and 1 for a double
// click.
struct OrderFill
{
    OrderRequest order;
    LPARAM l;
    int flag;
};

class DepthPanel : public TradePanelTest
{
protected:
    // The paths point into a temporary directory, so a panel reads its settings from there and not
    // from a real user file. They must be set before a panel is constructed. QTemporaryDir gives
    // its path without the trailing slash.
    DepthPanel()
    {
        config.m_exeDir = dir.path().toStdString() + "/";
        config.m_configUserIniPath = config.m_exeDir + "config_user.ini";
        config.m_ClickMultiQtUpdateOrder = true;
        config.m_DbClickMultiQtSendOrder = true;
        fills.hook = [this](int, WPARAM w, LPARAM l, int flag) {
            orders.push_back({*reinterpret_cast<const OrderRequest*>(w), l, flag});
        };
    }

    // For captions and prices, which are table items and must exist, as the item is used
    // unchecked. Volumes are read from the bar labels instead.
    static QString Text(QTableWidget* table, int row, int column) { return table->item(row, column)->text(); }
    // The event loop has to run after show() so that the columns get their final widths;
    // LayoutBars then fits the bars to them. Bar checks made without this would compare against
    // widths from before the layout.
    static void Show(MultiQtDlg& panel)
    {
        panel.resize(600, 400);
        panel.show();
        WaitMs(20);
        panel.LayoutBars();
    }

    QTemporaryDir dir;
    BusRecorder fills{TradingBusMsg::kOrderFill};
    std::vector<OrderFill> orders;
};

}  // namespace

TEST_F(DepthPanel, StartsOnAuTDWithZerosAndNoBars)
{
    MultiQtDlg panel;
    Show(panel);
    EXPECT_EQ(panel.Instrument().prodCode, "Au(T+D)");
    EXPECT_EQ(panel.Instrument().bourseId, "01");
    // Rows count from 0 and levels from 1, so row 0 is captioned 卖1 or 买1.
    for (int row = 0; row < MultiQtDlg::kLevels; ++row) {
        EXPECT_EQ(Text(panel.AskTable(), row, 0), QString("卖%1").arg(row + 1));
        EXPECT_EQ(Text(panel.BidTable(), row, 0), QString("买%1").arg(row + 1));
        EXPECT_EQ(Text(panel.AskTable(), row, 1), "0.00");
        for (int side : {MultiQtDlg::kAsk, MultiQtDlg::kBid}) {
            const MultiQtDlg::MyLabel* bar = panel.BarLabel(side, row);
            EXPECT_EQ(bar->text(), "0");
            // A bar reaches from BarStartX to the right edge of its label, so a start equal to the
            // width means a bar of no length.
            EXPECT_EQ(bar->BarStartX(), bar->width()) << "no bar";
        }
    }
    EXPECT_EQ(Text(panel.TitleTable(), 0, 0), "Au(T+D)");
    EXPECT_EQ(Text(panel.TitleTable(), 0, 1), "0.00");
    EXPECT_EQ(panel.BarLabel(MultiQtDlg::kAsk, 0)->BarColour(), QColor(100, 255, 100, 200));
    EXPECT_EQ(panel.BarLabel(MultiQtDlg::kBid, 0)->BarColour(), QColor(255, 100, 100, 200));
}

TEST_F(DepthPanel, QuotationsOfItsInstrumentFillPricesVolumesAndBarsOnTheBidColumn)
{
    MultiQtDlg panel;
    Show(panel);
    // The largest volume of both sides together is 40, at ask level 3, and it sets the scale for
    // all bars. On the bid side 20 gives half a bar and 0 gives none.
    std::vector<int> asks = {5, 9, 40, 1, 2, 3, 4, 6, 7, 8};
    std::vector<int> bids = {20, 11, 12, 13, 14, 15, 16, 17, 18, 0};
    StoreQuote("Au(T+D)", Depth(asks, bids));  // bus 5 on this thread: a copy, handled at once
    EXPECT_EQ(Text(panel.AskTable(), 0, 1), "451.81");
    EXPECT_EQ(Text(panel.BidTable(), 9, 1), "451.71");
    EXPECT_EQ(panel.BarLabel(MultiQtDlg::kAsk, 2)->text(), "40");
    EXPECT_EQ(Text(panel.TitleTable(), 0, 1), QString::number(panel.Quote().upDown, 'f', 2));

    const int wa = panel.AskTable()->columnWidth(2);
    const int wb = panel.BidTable()->columnWidth(2);
    // With a column width of 0 the bar checks below would hold without any bar being drawn.
    ASSERT_GT(wb, 0);
    // The ask bars are scaled on the bid column too: volume 40 of 40 gives a length of wb, set
    // against the right edge of a label that is wa wide.
    EXPECT_EQ(panel.BarLabel(MultiQtDlg::kAsk, 2)->BarStartX(), wa - wb) << "the largest is as wide as the bid column";
    // The length is cut to whole pixels before it is subtracted: for wb = 101, 20 of 40 gives
    // 50.5, cut to 50, and a start at 51.
    EXPECT_EQ(panel.BarLabel(MultiQtDlg::kBid, 0)->BarStartX(), wb - static_cast<int>(wb * 0.5));
    EXPECT_EQ(panel.BarLabel(MultiQtDlg::kBid, 9)->BarStartX(), wb);
    EXPECT_EQ(panel.BarLabel(MultiQtDlg::kAsk, 0)->width(), wa);
    EXPECT_EQ(panel.BarLabel(MultiQtDlg::kAsk, 0)->height(), panel.AskTable()->rowHeight(0) - 4);
    // Both level tables show their price and caption columns equally wide.
    EXPECT_EQ(panel.AskTable()->columnWidth(1), panel.BidTable()->columnWidth(1));

    // Another instrument's quotation, and the same id on another bourse, change nothing.
    StoreQuote("Ag(T+D)", Depth(std::vector<int>(10, 99), std::vector<int>(10, 99)));
    // Handed to the panel directly, without going through the store, so the panel itself must
    // compare the bourse as well as the product code.
    QtCommon other(Key("Au(T+D)", "05"));
    other.ask[0] = {77, 1.0};
    panel.onRecvQuotation(&other, 0);
    EXPECT_EQ(panel.BarLabel(MultiQtDlg::kAsk, 0)->text(), "5");

    // A price that formats with "88,888" shows "-"; from another thread the
    // quotation is handled on the GUI thread.
    Fields eights = Depth(asks, bids);
    // This is a second ask10 in the list, and the later entry has to win. Shown with a thousands
    // separator, 88888.00 becomes 88,888.00, which contains the marker.
    eights.push_back({"ask10", "88888.00"});
    // The join ends the storing, not the display: the panel catches up once the event loop runs,
    // which WaitUntil lets it do.
    std::thread([&] { StoreQuote("Au(T+D)", eights); }).join();
    EXPECT_TRUE(WaitUntil([&] { return Text(panel.AskTable(), 9, 1) == "-"; }, 2000));
}

// Paint events of the level bars, by side and row.
class BarPaints : public QObject
{
public:
    // Watches all twenty labels. Install it after the first paints are over, or they count as
    // repaints.
    explicit BarPaints(const MultiQtDlg& panel)
    {
        for (int side : {MultiQtDlg::kAsk, MultiQtDlg::kBid})
            for (int row = 0; row < MultiQtDlg::kLevels; ++row)
                panel.BarLabel(side, row)->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted.insert(watched);
        // False passes the event on; true would swallow it and the label would not be drawn.
        return false;
    }
    // A set, so a label painted several times still counts once.
    std::set<QObject*> painted;
};

TEST_F(DepthPanel, AQuotationFromTheBroadcastThreadRepaintsOnlyTheLevelsThatChanged)
{
    std::vector<int> asks = {5, 9, 40, 1, 2, 3, 4, 6, 7, 8};
    const std::vector<int> bids = {20, 11, 12, 13, 14, 15, 16, 17, 18, 0};
    // Stored before the panel exists, so the panel starts from this depth and the next quotation
    // differs from it in a single volume.
    StoreQuote("Au(T+D)", Depth(asks, bids));
    MultiQtDlg panel;
    Show(panel);
    // Lets the paints caused by showing the panel finish before the filter is installed.
    WaitMs(100);
    BarPaints paints(panel);
    const QString price = Text(panel.AskTable(), 3, 1);

    // The fourth ask level's volume changes; the largest volume stays.
    asks[3] = 2;
    // Ask level 4 goes from 1 to 2 while the largest volume stays 40. A new largest volume would
    // rescale the other bars and repaint them as well.
    std::thread([&] { StoreQuote("Au(T+D)", Depth(asks, bids)); }).join();
    ASSERT_TRUE(WaitUntil([&] { return panel.BarLabel(MultiQtDlg::kAsk, 3)->text() == "2"; }, 2000));
    // The text is already right here; the extra time lets any surplus repaint arrive, so that the
    // comparison with a single label can catch it.
    WaitMs(50);
    EXPECT_EQ(paints.painted, std::set<QObject*>({panel.BarLabel(MultiQtDlg::kAsk, 3)}));
    EXPECT_EQ(Text(panel.AskTable(), 3, 1), price);

    // Many quotations between two ticks: the panel shows the latest.
    std::thread([&] {
        // Volumes 100 to 140 arrive as 41 quotations in a row. Those in between may be skipped, so
        // the check waits for the last one only.
        for (int lots = 100; lots <= 140; ++lots) {
            asks[2] = lots;
            StoreQuote("Au(T+D)", Depth(asks, bids));
        }
    }).join();
    EXPECT_TRUE(WaitUntil([&] { return panel.BarLabel(MultiQtDlg::kAsk, 2)->text() == "140"; }, 2000));
}

TEST_F(DepthPanel, FollowsTheOrderEntryInstrumentButNotABourseChangeAlone)
{
    // Stored before the panel is built, so that after the switch it has to fetch silver's depth
    // from the store, with no new quotation to help it.
    StoreQuote("Ag(T+D)", Depth(std::vector<int>(10, 3), std::vector<int>(10, 4)));
    MultiQtDlg panel;
    InsInfo sameId = Key("Au(T+D)", "05");
    CMessageBus::Instance().Publish(TradingBusMsg::kTradeInst, reinterpret_cast<WPARAM>(&sameId), 0, 1);
    EXPECT_EQ(panel.Instrument().bourseId, "01");
    // Carries a null pointer in place of an instrument, which the panel must pass over without
    // reading it.
    CMessageBus::Instance().Publish(TradingBusMsg::kTradeInst, 0, 0, 1);
    InsInfo silver = Key("Ag(T+D)");
    CMessageBus::Instance().Publish(TradingBusMsg::kTradeInst, reinterpret_cast<WPARAM>(&silver), 0, 1);
    EXPECT_EQ(panel.Instrument().prodCode, "Ag(T+D)");
    EXPECT_EQ(Text(panel.TitleTable(), 0, 0), "Ag(T+D)");
    // 451.81 rounded to no decimals gives 452, so the number format follows the new instrument
    // too.
    EXPECT_EQ(Text(panel.AskTable(), 0, 1), "452") << "silver's tick has no decimals";
    EXPECT_EQ(panel.BarLabel(MultiQtDlg::kBid, 0)->text(), "4");

    // A new trading day: the store is empty, the panel shows zeros.
    CQuotationStore::GetInstance().ClearQuotes();
    // The message comes from another thread and after the store was emptied. The panel must read
    // the store again on it, as no quotation arrives to reset the levels.
    std::thread([] { CMessageBus::Instance().Publish(BusMsgId::kSysInit, 0, 0, 1); }).join();
    EXPECT_TRUE(WaitUntil([&] { return panel.BarLabel(MultiQtDlg::kBid, 0)->text() == "0"; }, 2000));
}

TEST_F(DepthPanel, LevelsPrepareOneLotOpeningOrdersAtTheirPrice)
{
    StoreQuote("Au(T+D)", Depth(std::vector<int>(10, 3), std::vector<int>(10, 4)));
    MultiQtDlg panel;
    Show(panel);
    // A click on ask level 1.
    emit panel.AskTable()->cellClicked(0, 1);
    // A click on an ask level prepares a buy, direction 1, at that ask price, and a bid level
    // prepares a sell, direction 2. Kind 3 opens a position.
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].order.ins.prodCode, "Au(T+D)");
    EXPECT_EQ(orders[0].order.tradeType.direction, 1);
    EXPECT_EQ(orders[0].order.tradeType.kind, 3);
    EXPECT_EQ(orders[0].order.amount, 1);
    EXPECT_DOUBLE_EQ(orders[0].order.price, 451.81);
    EXPECT_EQ(orders[0].l, 0);
    EXPECT_EQ(orders[0].flag, 0);

    // A double click on bid level 4: first the click, then the double click.
    QTableWidget* bid = panel.BidTable();
    // Qt reports a double click as a click followed by the double click, so with both settings on
    // two orders are published. Bid level 4 is 451.81 - 0.04 = 451.77.
    emit bid->cellClicked(3, 2);
    emit bid->itemDoubleClicked(bid->item(3, 2));
    ASSERT_EQ(orders.size(), 3u);
    for (int i : {1, 2}) {
        EXPECT_EQ(orders[i].order.tradeType.direction, 2);
        EXPECT_DOUBLE_EQ(orders[i].order.price, 451.77);
        EXPECT_EQ(orders[i].order.amount, 1);
    }
    EXPECT_EQ(orders[1].l, 0);
    EXPECT_EQ(orders[2].l, 1);

    const struct
    {
        bool click;
        bool dblClick;
        size_t published;
    } settings[] = {{false, true, 1}, {true, false, 1}, {false, false, 0}};
    // Every pass activates the level once as a click and once as a double click, and each setting
    // silences its own kind alone. The same panel serves all passes, so the settings must be read
    // at the time of the activation.
    for (const auto& s : settings) {
        orders.clear();
        config.m_ClickMultiQtUpdateOrder = s.click;
        config.m_DbClickMultiQtSendOrder = s.dblClick;
        panel.OnLevelActivated(MultiQtDlg::kAsk, 0, false);
        panel.OnLevelActivated(MultiQtDlg::kAsk, 0, true);
        EXPECT_EQ(orders.size(), s.published) << s.click << s.dblClick;
    }
}

TEST_F(DepthPanel, FontSizeSettingSetsTheVolumeFontAndRowHeights)
{
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the panel reads it in its constructor.
    std::ofstream(config.m_configUserIniPath, std::ios::binary) << "[System]\nMultiQtFontSize=16\n";
    MultiQtDlg panel;
    const QFont font = panel.BarLabel(MultiQtDlg::kBid, 5)->font();
    EXPECT_EQ(font.pointSize(), 16);
    // The row height follows the volume font's line spacing, and the title table adds 4 pixels to
    // it.
    const int height = QFontMetrics(font).lineSpacing();
    EXPECT_EQ(panel.AskTable()->rowHeight(9), height);
    EXPECT_EQ(panel.TitleTable()->height(), height + 4);
    EXPECT_NE(panel.AskTable()->item(0, 1)->font().pointSize(), 16) << "prices keep the table font";

    // Opening the stream truncates the file, so the 16 is gone. A size that isn't a number leaves
    // the default font and the default row height. It takes a new panel to see the change.
    std::ofstream(config.m_configUserIniPath, std::ios::binary) << "[System]\nMultiQtFontSize=big\n";
    MultiQtDlg plain;
    EXPECT_NE(plain.BarLabel(MultiQtDlg::kBid, 5)->font().pointSize(), 16);
    EXPECT_EQ(plain.AskTable()->rowHeight(0), MultiQtDlg::kDefaultRowHeight);
}
