/*
 * Checks what the standard and non-standard quote boards show and open, by feeding quotations to
 * the quote store or straight to a board and reading the cells back as text. A board fills from
 * the store when it is built, so a test of that fill stores its quotations first; later pushes
 * come from another thread and need a wait while events run. Cells are addressed by quote key and
 * field, since sorting, refills and the user's layout move rows and columns. Instruments, tenors,
 * quotes and settings sit in shared singletons, which the fixture sets up again before each test.
 */
#include <gtest/gtest.h>

#include "tests/client/BrcTestSupport.h"
#include "tests/client/rfq/RfqTestSupport.h"
#include "tests/client/settings/HelpersGuiApp.h"

#include "client/comm/BrcNoticeRecords.h"
#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/rfq/InstMgrRfq.h"
#include "client/rfq/QuoteMgrRfq.h"
#include "client/rfq/RfqBusMsg.h"
#include "client/rfq/RfqMgr.h"
#include "client/rfq/RfqQtDlg.h"
#include "client/rfq/RfqUnStdQtDlg.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/CusTableView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardItem>
#include <QTemporaryDir>

#include <fstream>
#include <memory>

namespace {

CAlmRecordSet Set(const std::string& text)
{
    CAlmRecordSet set;
    set.Parse(text);
    return set;
}

// Replaces the whole tenor table. Dates go in with dashes, while the keys built from them carry
// 20261217; an empty list is valid and leaves no standard lines.
void Tenors(const std::vector<std::vector<std::string>>& rows)
{
    RfqMgr::Instance().SetTenors(Set(rfqtest::TenorTable(rows)));
}

// Boards whose click-to-trade tickets are recorded instead of opened.
template <typename Board>
class Recording : public Board
{
public:
    // Grows with each ticket, so a test clears it before a double click whose result it counts on
    // its own.
    std::vector<RfqOrderFields> opened;

protected:
    // Takes the place of the ticket dialog, so a double click returns at once; the order is copied
    // and can be read after the call.
    void OpenClickToTrade(const RfqOrderFields& order) override { opened.push_back(order); }
};

class RfqBoardTest : public GuiTest
{
protected:
    // Two instruments and three tenors give each board 2 x (3 single + 3 paired) = 12 standard
    // lines, the row count the tests below rely on.
    RfqBoardTest()
    {
        // Goes back to the default settings, so a column layout loaded by another test does not
        // carry over.
        CSysConfig::Instance().Load();
        InstMgrRfq::Instance().Fill(Set(rfqtest::InstTable({{"B1", "7001", "甲", "1000"}, {"B2", "7002", "乙", "1000"}})));
        Tenors({{"s", "2026-12-17", "TODAY"}, {"s", "2026-12-18", "TOM"}, {"s", "2026-12-21", "SPOT"}});
    }
    // The store outlives the test; a quotation left in it would show up in the first fill of the
    // next board.
    ~RfqBoardTest() override { QuoteMgrRfq::GetInstance().ClearStdQuotes(); }

    template <typename Board>
    static std::string Cell(Board& board, int row, int field)
    {
        // A field id is not a column position: the list settings decide where a field stands, so
        // it is translated for each read.
        const int column = board.FieldColumn(field);
        // Qt returns no data for an invalid index, so a row that was not found reads as empty
        // text; tests that depend on a row check its number first.
        return board.Table()->model()->index(row, column).data().toString().toStdString();
    }
    // Sets only what identifies a line. Instrument number and tenor names stay empty, and an empty
    // far date means a single tenor: B1, 20261217, 20261221 is the line TODAY-SPOT.
    static RfqQuoteKey Key(const std::string& inst, const std::string& due, const std::string& far = "")
    {
        RfqQuoteKey k;
        k.instID = inst;
        k.dueDate = due;
        k.farDueDate = far;
        return k;
    }
};

TEST_F(RfqBoardTest, StandardLinesFromInstrumentsAndTenors)
{
    // Single tenors come first, then every nearer tenor paired with each later one: n tenors give
    // n + n(n-1)/2 lines, so 3 give 6, 4 give 10 and none gives none.
    const struct
    {
        std::vector<std::vector<std::string>> rows;
        std::vector<std::string> lines;  // of the first instrument
    } cases[] = {
        {{{"s", "2026-12-17", "TODAY"}, {"s", "2026-12-18", "TOM"}, {"s", "2026-12-21", "SPOT"}},
         {"B1 TODAY", "B1 TOM", "B1 SPOT", "B1 TODAY-TOM", "B1 TODAY-SPOT", "B1 TOM-SPOT"}},
        {{}, {}},
        {{{"s", "2026-12-17", "TODAY"}, {"s", "2026-12-18", "TOM"}, {"s", "2026-12-21", "SPOT"}, {"s", "2027-01-18", "1M"}},
         {"B1 TODAY", "B1 TOM", "B1 SPOT", "B1 1M", "B1 TODAY-TOM", "B1 TODAY-SPOT", "B1 TODAY-1M", "B1 TOM-SPOT",
          "B1 TOM-1M", "B1 SPOT-1M"}},
    };
    for (const auto& c : cases) {
        Tenors(c.rows);
        std::vector<RfqQuoteKey> keys;
        InstMgrRfq::Instance().BuildStdQuoteKeys(keys);
        // Twice the listed lines, because the second instrument gets the same set after the first
        // one's.
        ASSERT_EQ(keys.size(), c.lines.size() * 2);
        for (size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(keys[i].StdLineText(), c.lines[i]);
        if (!keys.empty()) {
            // Index 4 falls on a different pair in each case. With three tenors it follows three
            // singles and TODAY-TOM, so it is TODAY-SPOT; with four tenors it follows four
            // singles, so it is TODAY-TOM.
            EXPECT_EQ(keys[4].dueDate, "20261217");
            EXPECT_EQ(keys[4].farDueDate, c.lines.size() == 6 ? "20261221" : "20261218");
            EXPECT_EQ(keys[0].instNo, "7001");
            EXPECT_EQ(keys.back().instID, "B2");
        }
    }
}

TEST_F(RfqBoardTest, StandardBoardFillsUpdatesAndRefills)
{
    QuoteMgrRfq& store = QuoteMgrRfq::GetInstance();
    // A state push carries the instrument number in instID, while a quotation carries the name
    // there and the number in instNo. The state belongs to all lines of that number, so TOM shows
    // 5 without a quotation.
    store.OnRecvInstState(MakeBrc({{"instID", "7001"}, {"instState", "5"}}));
    store.OnRecvStdQuotation(MakeBrc({{"instID", "B1"}, {"dueDate", "20261217"}, {"ternorName", "TODAY"},
                                      {"instNo", "7001"}, {"lastPrice", "1234.5"}, {"lastSettle", "1230"},
                                      {"bidPrice1", "1234.5"}, {"bidLot1", "3"}, {"askPrice1", "1235"},
                                      {"singleWeight", "12.5"}, {"tradeVolume", "88888888"}}));
    Recording<RfqQtDlg> board;
    ASSERT_EQ(board.Table()->RowCount(), 12);
    const int today = board.RowOf(Key("B1", "20261217"));
    const int tom = board.RowOf(Key("B1", "20261218"));
    EXPECT_EQ(Cell(board, today, RfqQtDlg::kInstNo), "B1 TODAY");
    EXPECT_EQ(Cell(board, today, RfqQtDlg::kTradeState), "5");
    EXPECT_EQ(Cell(board, today, RfqQtDlg::kLast), "1,234.500");
    // Last price less last settlement: 1234.5 - 1230 = 4.5.
    EXPECT_EQ(Cell(board, today, RfqQtDlg::kUpDown), "4.500");
    // A plain ratio, not a percentage: 4.5 / 1230 = 0.00366, shown with three decimals.
    EXPECT_EQ(Cell(board, today, RfqQtDlg::kUpDownRate), "0.004");
    EXPECT_EQ(Cell(board, today, RfqQtDlg::kSingleWeight), "12.5");
    // The volume sent was 88888888, which the board shows as no value.
    EXPECT_EQ(Cell(board, today, RfqQtDlg::kTradeVolume), "-");
    EXPECT_EQ(Cell(board, today, RfqQtDlg::kBidLot1), "3");
    EXPECT_EQ(Cell(board, tom, RfqQtDlg::kLast), "-");  // not known to the store yet
    EXPECT_EQ(Cell(board, tom, RfqQtDlg::kTradeState), "5");

    // An update writes only what differs from what the row shows.
    RfqStdQuote q;
    q.key = Key("B1", "20261217");
    ASSERT_TRUE(store.GetStdQuote(q));
    board.HandleRecvQuotation(q);  // the first update differs from a default record everywhere
    // A marker that no quotation could produce: it survives only while the board leaves this cell
    // alone.
    board.Table()->SetCellQTextAt(today, board.FieldColumn(RfqQtDlg::kLast), "X");
    // Only the weight moves, by 0.0004; the last price is still 1234.5, so its cell must keep the
    // marker.
    q.singleWeight = 12.5004;
    board.HandleRecvQuotation(q);
    EXPECT_EQ(Cell(board, today, RfqQtDlg::kLast), "X");
    q.singleWeight = 13.5;
    q.lastPrice = 1240;
    board.HandleRecvQuotation(q);
    EXPECT_EQ(Cell(board, today, RfqQtDlg::kLast), "1,240.000");
    // The fill showed the weight as 12.5; a changed weight is written with three decimals.
    EXPECT_EQ(Cell(board, today, RfqQtDlg::kSingleWeight), "13.500");

    // Pushes arrive on the broadcast thread and are applied on the GUI thread.
    std::thread([&store] {
        store.OnRecvStdQuotation(MakeBrc({{"instID", "B1"}, {"dueDate", "20261218"}, {"ternorName", "TOM"},
                                          {"instNo", "7001"}, {"lastPrice", "1236"}}));
        store.OnRecvInstState(MakeBrc({{"instID", "7001"}, {"instState", "6"}}));
        // ZZ is not among the instruments, so it has no line on the board and the push must pass
        // without effect.
        store.OnRecvStdQuotation(MakeBrc({{"instID", "ZZ"}, {"dueDate", "20261218"}, {"lastPrice", "1"}}));
    }).join();
    ASSERT_TRUE(WaitUntil([&] { return Cell(board, tom, RfqQtDlg::kLast) == "1,236.000"; }, 2000));
    // The price awaited above was pushed first; this pause lets the state and the unknown line
    // arrive too.
    WaitMs(20);
    // The TODAY-SPOT line never had a quotation, yet it takes the new state through its instrument
    // number.
    for (int row : {today, tom, board.RowOf(Key("B1", "20261217", "20261221"))})
        EXPECT_EQ(Cell(board, row, RfqQtDlg::kTradeState), "6") << row;
    // B2 has number 7002, for which no state was sent.
    EXPECT_EQ(Cell(board, board.RowOf(Key("B2", "20261217")), RfqQtDlg::kTradeState), "");

    // A new day of another bourse changes nothing; of "01" it refills.
    SysInitInfo other;
    other.bourse_id = "02";
    // The message carries the record's address, so the record stays in the test's scope beyond the
    // waits.
    CMessageBus::Instance().Publish(BusMsgId::kSysInit, reinterpret_cast<WPARAM>(&other), 0, 1);
    // No change is expected, so there is no condition to wait for, only a fixed time in which a
    // wrong refill would show.
    WaitMs(30);
    EXPECT_EQ(Cell(board, tom, RfqQtDlg::kLast), "1,236.000");
    // Emptied before the new day so that the refill is visible: with the quotation still stored,
    // TOM would show 1,236.000 again and the wait for "-" would not end.
    store.ClearStdQuotes();
    SysInitInfo ours;
    ours.bourse_id = "01";
    CMessageBus::Instance().Publish(BusMsgId::kSysInit, reinterpret_cast<WPARAM>(&ours), 0, 1);
    // The row is looked up at each poll, because a refill may place the lines anew.
    ASSERT_TRUE(WaitUntil([&] { return Cell(board, board.RowOf(Key("B1", "20261218")), RfqQtDlg::kLast) == "-"; },
                          2000));
    // The same quotation as before the refill is written again.
    store.OnRecvStdQuotation(MakeBrc({{"instID", "B1"}, {"dueDate", "20261218"}, {"ternorName", "TOM"},
                                      {"instNo", "7001"}, {"lastPrice", "1236"}}));
    // This fails if the board still compares with values from before the refill: 1236 would count
    // as unchanged and the cell would stay "-".
    EXPECT_TRUE(WaitUntil(
        [&] { return Cell(board, board.RowOf(Key("B1", "20261218")), RfqQtDlg::kLast) == "1,236.000"; }, 2000));

    // Two new days in a row, delivered as an event dispatcher that hands
    // posted events to nested loops does (Qt's own, without glib): the
    // second refill follows the first, which lets events run, instead of
    // running inside it, and the rows stand once.
    CMessageBus::Instance().Publish(BusMsgId::kSysInit, reinterpret_cast<WPARAM>(&ours), 0, 1);
    CMessageBus::Instance().Publish(BusMsgId::kSysInit, reinterpret_cast<WPARAM>(&ours), 0, 1);
    QCoreApplication::sendPostedEvents();
    // Refills running into each other could leave each line twice, 24 rows instead of 12.
    EXPECT_EQ(board.Table()->RowCount(), 12);
}

// The board is built after the store holds a quotation (the RFQ page is
// built on first selection); the next quotation returns cells to empty and
// every cell follows it, the double click too.
TEST_F(RfqBoardTest, StandardBoardCellsFollowEveryQuotationAfterTheFill)
{
    QuoteMgrRfq& store = QuoteMgrRfq::GetInstance();
    store.OnRecvStdQuotation(MakeBrc({{"instID", "B1"}, {"dueDate", "20261217"}, {"ternorName", "TODAY"},
                                      {"instNo", "7001"}, {"bidPrice1", "452.35"}, {"bidLot1", "3"},
                                      {"tradeVolume", "10"}, {"sequenceNo", "5"}}));
    Recording<RfqQtDlg> board;
    const int row = board.RowOf(Key("B1", "20261217"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(Cell(board, row, RfqQtDlg::kBid1), "452.350");
    EXPECT_EQ(Cell(board, row, RfqQtDlg::kTradeVolume), "10");

    std::thread([&store] {
        // The price 88888.888 stands for no bid and shows "-", while a lot or volume of 0 is a
        // real figure and shows "0". The empty sequence number must clear its cell.
        store.OnRecvStdQuotation(MakeBrc({{"instID", "B1"}, {"dueDate", "20261217"}, {"ternorName", "TODAY"},
                                          {"instNo", "7001"}, {"bidPrice1", "88888.888"}, {"bidLot1", "0"},
                                          {"tradeVolume", "0"}, {"sequenceNo", ""}}));
    }).join();
    ASSERT_TRUE(WaitUntil([&] { return Cell(board, row, RfqQtDlg::kBid1) == "-"; }, 2000));
    EXPECT_EQ(Cell(board, row, RfqQtDlg::kBidLot1), "0");
    EXPECT_EQ(Cell(board, row, RfqQtDlg::kTradeVolume), "0");
    EXPECT_EQ(Cell(board, row, RfqQtDlg::kSequenceNo), "");
    // The click must see the latest quotation; a board still holding the bid of its first fill
    // would open a ticket at 452.35.
    board.on_tableView_doubleClicked(board.Table()->model()->index(row, board.FieldColumn(RfqQtDlg::kBid1)));
    EXPECT_TRUE(board.opened.empty()) << "no bid left to trade against";
}

// Whole figures drop only what lies within 0.01 below the next integer.
TEST_F(RfqBoardTest, StandardBoardIntegerCellsAreCutNotRounded)
{
    Recording<RfqQtDlg> board;
    const int row = board.RowOf(Key("B1", "20261218"));
    ASSERT_GE(row, 0);
    struct Case { double value; const char* shown; };
    // 10.995 is 0.005 below 11 and becomes 11; 10.6 is 0.4 below and is cut to 10; 7.49 is cut to
    // 7.
    for (const Case& c : {Case{10.6, "10"}, Case{10.995, "11"}, Case{7.49, "7"}}) {
        RfqStdQuote q;
        q.key = Key("B1", "20261218");
        q.tradeVolume = c.value;
        q.Posi = c.value;
        q.turnOver = c.value;
        board.HandleRecvQuotation(q);
        EXPECT_EQ(Cell(board, row, RfqQtDlg::kTradeVolume), c.shown) << c.value;
        EXPECT_EQ(Cell(board, row, RfqQtDlg::kPosi), c.shown) << c.value;
        EXPECT_EQ(Cell(board, row, RfqQtDlg::kTurnOver), c.shown) << c.value;
    }
}

TEST_F(RfqBoardTest, StandardBoardClicksFollowSortedRows)
{
    QuoteMgrRfq& store = QuoteMgrRfq::GetInstance();
    store.OnRecvStdQuotation(MakeBrc({{"instID", "B2"}, {"dueDate", "20261221"}, {"ternorName", "SPOT"},
                                      {"instNo", "7002"}, {"bidPrice1", "1234.5"}, {"askPrice1", "1235.25"},
                                      {"bidLot1", "2"}, {"askLot1", "4"}}));
    Recording<RfqQtDlg> board;
    // Descending order moves the B2 lines away from their place in the fill, so a row number
    // remembered from the fill would lead to another line.
    board.Table()->sortByColumn(board.FieldColumn(RfqQtDlg::kInstNo), Qt::DescendingOrder);
    const RfqQuoteKey spot = Key("B2", "20261221");
    const int row = board.RowOf(spot);
    ASSERT_GE(row, 0);
    EXPECT_EQ(Cell(board, row, RfqQtDlg::kInstNo), "B2 SPOT");
    EXPECT_EQ(Cell(board, row, RfqQtDlg::kBid1), "1,234.500");

    BusRecorder bus({RfqBusMsg::kLineSelected});
    RfqQuoteKey clicked;
    // The key is copied inside the hook, since the message only lends a pointer to it.
    bus.hook = [&clicked](int, WPARAM w, LPARAM, int) { clicked = *reinterpret_cast<const RfqQuoteKey*>(w); };
    board.on_tableView_clicked(board.Table()->model()->index(row, 3));
    ASSERT_EQ(bus.Count(RfqBusMsg::kLineSelected), 1);
    EXPECT_EQ(clicked.StdLineText(), "B2 SPOT");
    // The key used for the search has no instrument number, so 7002 shows that the click sends the
    // board's own full key.
    EXPECT_EQ(clicked.instNo, "7002");

    // The customer trades against the quote: a double click on the bid sells at 1234.5, one on the
    // ask buys at 1235.25. Lots and last price open nothing.
    const struct
    {
        int field;
        const char* side;  // empty: nothing opens
        double price;
    } clicks[] = {{RfqQtDlg::kBid1, "s", 1234.5},  {RfqQtDlg::kAsk1, "b", 1235.25}, {RfqQtDlg::kBidLot1, "", 0},
                  {RfqQtDlg::kAskLot1, "", 0},    {RfqQtDlg::kLast, "", 0}};
    for (const auto& c : clicks) {
        board.opened.clear();
        board.on_tableView_doubleClicked(board.Table()->model()->index(row, board.FieldColumn(c.field)));
        if (!*c.side) {
            EXPECT_TRUE(board.opened.empty()) << c.field;
            continue;
        }
        ASSERT_EQ(board.opened.size(), 1u) << c.field;
        EXPECT_EQ(board.opened[0].buyOrSell, c.side);
        EXPECT_DOUBLE_EQ(board.opened[0].price, c.price);
        EXPECT_EQ(board.opened[0].rfqTradeType, "s");
        EXPECT_EQ(board.opened[0].key.StdLineText(), "B2 SPOT");
    }
    // A "-" price opens nothing.
    board.opened.clear();
    // B2 TOM never received a quotation, so its bid shows "-".
    const int tom = board.RowOf(Key("B2", "20261218"));
    board.on_tableView_doubleClicked(board.Table()->model()->index(tom, board.FieldColumn(RfqQtDlg::kBid1)));
    EXPECT_TRUE(board.opened.empty());
    // An update after the sort still reaches the line's own row.
    board.HandleRecvQuotation([&] {
        RfqStdQuote q;
        q.key = spot;
        q.lastPrice = 99;
        return q;
    }());
    EXPECT_EQ(Cell(board, board.RowOf(spot), RfqQtDlg::kLast), "99.000");
    // The update's key names no tenor, yet the line keeps its text.
    EXPECT_EQ(Cell(board, board.RowOf(spot), RfqQtDlg::kInstNo), "B2 SPOT");
}

TEST_F(RfqBoardTest, UserLayoutMovesTheWeightColumn)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("List");
    std::ofstream(dir.path().toStdString() + "/config.ini") << "[info]\r\nIniEncMode=n\r\n";
    // Read before the settings switch to the temporary folder, as the path would then lead there.
    const std::string shipped = CSysConfig::Instance().GetListIniPath(RfqQtDlg::kListName);
    std::ifstream in(shipped);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string from = "UserColumnIndexs=0∧1∧2∧";
    // Without a match, find gives npos and the replace below would throw instead of failing the
    // test with a clear message.
    ASSERT_NE(text.find(from), std::string::npos);
    text.replace(text.find(from), from.size(), "UserColumnIndexs=1∧15∧0∧2∧");  // weight second
    // Takes the weight out of its old place, so that column 15 is listed once.
    text.replace(text.find("∧15∧16∧"), std::string("∧15∧16∧").size(), "∧16∧");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // settings are loaded.
    std::ofstream(dir.path().toStdString() + "/List/QtStdRFQ.ini") << text;
    CSysConfig::Instance().Load(dir.path().toStdString() + "/");
    QuoteMgrRfq::GetInstance().OnRecvStdQuotation(
        MakeBrc({{"instID", "B1"}, {"dueDate", "20261221"}, {"singleWeight", "12.5"}}));
    {
        // Built after the load so that it takes up the changed layout, and gone before the default
        // settings return.
        RfqQtDlg board;
        EXPECT_EQ(board.FieldColumn(RfqQtDlg::kSingleWeight), 1);
        EXPECT_EQ(Cell(board, board.RowOf(Key("B1", "20261221")), RfqQtDlg::kSingleWeight), "12.5");
    }
    CSysConfig::Instance().Load();
}

TEST_F(RfqBoardTest, NonStandardBoardRows)
{
    // Both dates of N1 get a name from this table, while 20261230, used for N2 below, has none.
    Tenors({{"s", "2026-12-17", "TODAY"}, {"s", "2027-01-18", "1M"}});
    QuoteMgrRfq& store = QuoteMgrRfq::GetInstance();
    // A sell quote fills the ask side only. With no match yet, the price stays "-"; the
    // seven-digit natural date cannot be split into a date and is shown as it came.
    store.OnRecvUnStdQuotation(MakeBrc({{"instID", "N1"}, {"dueDate", "20261217"}, {"farDueDate", "20270118"},
                                        {"instNo", "8001"}, {"sequenceNo", "1"}, {"buyOrSell", "s"},
                                        {"price", "1.255"}, {"quantity", "3"}, {"quoteDate", "20261217"},
                                        {"naturalDate", "2026121"}}));
    Recording<RfqUnStdQtDlg> board;
    // Rows are counted from here, so lines already in the store do not disturb the test.
    const int shownBefore = board.Table()->RowCount();
    const int first = board.RowOf(Key("N1", "20261217", "20270118"));
    ASSERT_GE(first, 0);
    EXPECT_EQ(Cell(board, first, RfqUnStdQtDlg::kInstID), "N1 20261217-20270118");
    EXPECT_EQ(Cell(board, first, RfqUnStdQtDlg::kAskPrice), "1.255");
    EXPECT_EQ(Cell(board, first, RfqUnStdQtDlg::kBidPrice), "-");
    EXPECT_EQ(Cell(board, first, RfqUnStdQtDlg::kPrice), "-");
    EXPECT_EQ(Cell(board, first, RfqUnStdQtDlg::kQuoteDate), "2026-12-17");
    EXPECT_EQ(Cell(board, first, RfqUnStdQtDlg::kNaturalDate), "2026121");

    // A match for a line shown nowhere creates its row with an empty book.
    std::thread([&store] {
        store.OnRecvUnStdMatch(MakeBrc({{"instID", "N2"}, {"dueDate", "20261230"}, {"sequenceNo", "5"},
                                        {"matchPrice", "452.5"}, {"tradeVolume", "2"}}));
        store.OnRecvUnStdQuotation(MakeBrc({{"instID", "N1"}, {"dueDate", "20261217"}, {"farDueDate", "20270118"},
                                            {"sequenceNo", "2"}, {"buyOrSell", "b"}, {"price", "1.25"},
                                            {"quantity", "4"}}));
    }).join();
    ASSERT_TRUE(WaitUntil([&] { return board.Table()->RowCount() == shownBefore + 1; }, 2000));
    ASSERT_TRUE(WaitUntil([&] { return Cell(board, first, RfqUnStdQtDlg::kBidPrice) == "1.250"; }, 2000));
    const int second = board.RowOf(Key("N2", "20261230"));
    // Positions count from 1, and the new line is added at the end.
    EXPECT_EQ(Cell(board, second, RfqUnStdQtDlg::kPos), std::to_string(shownBefore + 1));
    EXPECT_EQ(Cell(board, second, RfqUnStdQtDlg::kPrice), "452.500");
    EXPECT_EQ(Cell(board, second, RfqUnStdQtDlg::kQuantity), "2");
    EXPECT_EQ(Cell(board, second, RfqUnStdQtDlg::kAskPrice), "-");
    EXPECT_EQ(board.Table()->RowCount(), shownBefore + 1);  // the second quotation rewrote its row

    // The key gets its tenor names from the tenor table; clicks carry it.
    BusRecorder bus({RfqBusMsg::kLineSelected});
    RfqQuoteKey clicked;
    bus.hook = [&clicked](int, WPARAM w, LPARAM, int) { clicked = *reinterpret_cast<const RfqQuoteKey*>(w); };
    board.on_tableView_clicked(board.Table()->model()->index(first, 0));
    EXPECT_EQ(clicked.ternorName, "TODAY");
    EXPECT_EQ(clicked.farTernorName, "1M");
    board.on_tableView_clicked(board.Table()->model()->index(second, 0));
    // 20261230 is not in the tenor table, so the line gets this name instead.
    EXPECT_EQ(clicked.ternorName, "Broken");
    EXPECT_EQ(clicked.TradeType(), "f");  // one tenor, not a spot one

    board.on_tableView_doubleClicked(board.Table()->model()->index(first, board.FieldColumn(RfqUnStdQtDlg::kAskPrice)));
    board.on_tableView_doubleClicked(board.Table()->model()->index(first, board.FieldColumn(RfqUnStdQtDlg::kAskLot)));
    // Two double clicks, one ticket: the ask price opens it, the ask lot does not.
    ASSERT_EQ(board.opened.size(), 1u);
    EXPECT_EQ(board.opened[0].buyOrSell, "b");
    EXPECT_DOUBLE_EQ(board.opened[0].price, 1.255);
    // Near and far tenor together make type "w", where the single spot line gave "s".
    EXPECT_EQ(board.opened[0].rfqTradeType, "w");
    EXPECT_EQ(board.opened[0].key.farTernorName, "1M");

    // A new day keeps the rows.
    SysInitInfo ours;
    ours.bourse_id = "01";
    CMessageBus::Instance().Publish(BusMsgId::kSysInit, reinterpret_cast<WPARAM>(&ours), 0, 1);
    WaitMs(30);
    EXPECT_EQ(board.Table()->RowCount(), shownBefore + 1);
}

}  // namespace
