// The match flow: rows from the match book newest first, one row per match
// key and bourse, the cells of a match, the new trading day, the column
// change and matches that arrive from the broadcast thread.

#include "TradeDlgTestSupport.h"
#include "PublishWhileHandling.h"

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/MatchInfo.h"
#include "client/session/COrderHandler.h"
#include "client/trading/MatchFlowDlg.h"
#include "client/ui/CusTableView.h"

#include <QDir>
#include <QHeaderView>
#include <QTemporaryDir>

#include <fstream>
#include <thread>

namespace {

// Columns appear in file order, so column 0 is matchNo, which the sorting tests rely on. Each list
// has eight entries, one for each id.
const char* const kColumns =
    "[Info]\n"
    "UserColumnIndexs=0∧1∧2∧3∧4∧5∧6∧7\n"
    "AllColumnIDs=matchNo∧orderNo∧instCode∧exchType∧price∧amount∧matchTime∧bourse_id\n"
    "AllColumnNames=成交编号∧报单号∧合约∧交易类型∧成交价格∧成交手数∧成交时间∧交易所\n"
    "AllColumnWidths=80∧80∧80∧80∧80∧80∧80∧80\n"
    "AllColumnAligns=1∧1∧1∧1∧3∧3∧2∧2\n"
    "[setting]\n";

// Without "instCode": rows carry no key.
const char* const kColumnsWithoutKey =
    "[Info]\n"
    "UserColumnIndexs=0∧1∧2\n"
    "AllColumnIDs=matchNo∧orderNo∧price\n"
    "AllColumnNames=成交编号∧报单号∧成交价格\n"
    "AllColumnWidths=80∧80∧80\n"
    "AllColumnAligns=1∧1∧3\n"
    "[setting]\n";

// The defaults describe an opening long trade of two lots; with direction 1, kind 3 is shown as
// "开多仓" and kind 4 as "平空仓".
MatchInfo Match(const std::string& matchNo, const std::string& orderNo, const std::string& inst = "Au(T+D)",
                int kind = 3, double price = 451.8, const std::string& bourse = "01")
{
    MatchInfo m;
    m.matchNo = matchNo;
    m.orderNo = orderNo;
    // The key is made from the match and order numbers, so both must be set before this call.
    SetMatchKey(m);
    m.req.ins = Key(inst, bourse);
    m.req.tradeType.direction = 1;
    m.req.tradeType.kind = kind;
    m.req.price = price;
    m.req.amount = 2;
    m.matchTime = "093015";
    return m;
}

// Publishes a match without entering it in the book, which lets a test tell rows that came by
// message from rows loaded out of the book. The match is passed by address and has to live until
// Publish returns.
void Announce(const MatchInfo& match)
{
    CMessageBus::Instance().Publish(BusMsgId::kMatch, reinterpret_cast<WPARAM>(&match), 0, 0);
}

// The book is shared by the whole process, so it is emptied before and after each test; otherwise
// a new panel would load the matches of the test before.
class MatchFlow : public TradePanelTest
{
protected:
    MatchFlow()
    {
        config.m_exeDir = dir.path().toStdString() + "/";
        QDir(dir.path()).mkpath("List");
        WriteColumns(kColumns);
        COrderHandler::Instance().Clear();
    }
    ~MatchFlow() override { COrderHandler::Instance().Clear(); }

    void WriteColumns(const char* text) const
    {
        std::ofstream(dir.path().toStdString() + "/List/MatchFlow.ini", std::ios::binary) << text;
    }
    // The match numbers from the top.
    static std::vector<std::string> Rows(const MatchFlowDlg& panel)
    {
        std::vector<std::string> rows;
        for (int r = 0; r < panel.Table()->RowCount(); ++r)
            rows.push_back(panel.Table()->GetCellText(r, "matchNo"));
        return rows;
    }

    QTemporaryDir dir;
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(MatchFlow, BuiltFromTheBookNewestFirst)
{
    for (const char* no : {"A", "B", "C"})
        COrderHandler::Instance().OnMatch(Match(no, "1"));
    MatchFlowDlg panel;
    EXPECT_EQ(panel.objectName(), "MatchFlowDlg");
    EXPECT_EQ(Rows(panel), (Names{"C", "B", "A"}));
    EXPECT_EQ(panel.RowKey(0).matchKey, MatchHeadRecord::MakeKey("C", "1"));
    EXPECT_EQ(panel.RowKey(0).bourseId, "01");
}

TEST_F(MatchFlow, CellsOfAMatch)
{
    struct Case
    {
        const char* inst;
        int kind;
        double price;
        const char* shown;
    };
    // The decimals follow the contract: 451.8 in Au(T+D) reads 451.80, 5720 in Ag(T+D) has no
    // decimals, and an unknown contract gets two, so 1.005 reads 1.01. Kinds 8 and 9 show "--"
    // whatever the price.
    const Case cases[] = {{"Au(T+D)", 3, 451.8, "451.80"},
                          {"Au(T+D)", 4, 1234.5, "1,234.50"},
                          {"Ag(T+D)", 3, 5720, "5,720"},
                          {"Au(T+D)", 8, 451.8, "--"},
                          {"Au(T+D)", 9, 451.8, "--"},
                          {"Unknown", 3, 1.005, "1.01"}};
    MatchFlowDlg panel;
    int n = 0;
    for (const Case& c : cases) {
        // A fresh match number for each case keeps it from being dropped as a duplicate. As new
        // rows go to the top, row 0 is the case just announced.
        const MatchInfo m = Match("M" + std::to_string(++n), "O1", c.inst, c.kind, c.price);
        Announce(m);
        const CusTableView& t = *panel.Table();
        EXPECT_EQ(t.GetCellText(0, "price"), c.shown) << c.inst << " kind " << c.kind;
        EXPECT_EQ(t.GetCellText(0, "instCode"), c.inst);
        EXPECT_EQ(t.GetCellText(0, "orderNo"), "O1");
        EXPECT_EQ(t.GetCellText(0, "amount"), "2");
        EXPECT_EQ(t.GetCellText(0, "matchTime"), "09:30:15");
        EXPECT_EQ(t.GetCellText(0, "bourse_id"), "01");
    }
    // After six announcements case i is in row 5 - i: row 5 holds the first case, of kind 3, and
    // row 4 the second, of kind 4.
    EXPECT_EQ(panel.Table()->GetCellText(5, "exchType"), "开多仓");
    EXPECT_EQ(panel.Table()->GetCellText(4, "exchType"), "平空仓");
}

TEST_F(MatchFlow, OneRowPerMatchKeyAndBourse)
{
    MatchFlowDlg panel;
    Announce(Match("12", "3"));
    EXPECT_EQ(panel.AddMatch(Match("12", "3")), -1) << "same key, same bourse";
    Announce(Match("12", "3"));
    EXPECT_EQ(panel.Table()->RowCount(), 1);
    // The key joins its parts with the book's separator: these are two matches.
    Announce(Match("1", "23"));
    EXPECT_EQ(panel.Table()->RowCount(), 2);
    Announce(Match("12", "3", "Au(T+D)", 3, 451.8, "05"));
    EXPECT_EQ(panel.Table()->RowCount(), 3) << "same key on another bourse";
    // Rows from the top are now "12"/"3" on bourse "05", "1"/"23", and "12"/"3" on "01", hence
    // rows 0 and 2 for the same key.
    EXPECT_EQ(panel.FindRow(MatchHeadRecord::MakeKey("12", "3"), "05"), 0);
    EXPECT_EQ(panel.FindRow(MatchHeadRecord::MakeKey("12", "3"), "01"), 2);
    // Match and order number run together without a separator would give "123" for both pairs
    // above; no row may answer to that.
    EXPECT_EQ(panel.FindRow("123", "01"), -1);
}

TEST_F(MatchFlow, NewTradingDayEmptiesTheRowsAndKeepsTheColumns)
{
    COrderHandler::Instance().OnMatch(Match("A", "1"));
    MatchFlowDlg panel;
    // Sets a sort so that the new day has something to reset: a sort indicator section of -1 below
    // means that no column is sorted.
    panel.Table()->sortByColumn(0, Qt::AscendingOrder);
    CMessageBus::Instance().Publish(BusMsgId::kSysInit, 0, 0, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.Table()->RowCount(), 0);
    EXPECT_EQ(panel.Table()->ColumnCount(), 8);
    EXPECT_EQ(panel.Table()->horizontalHeader()->sortIndicatorSection(), -1);
    // The same key comes back with the next day's book.
    Announce(Match("A", "1"));
    Announce(Match("B", "1"));
    EXPECT_EQ(Rows(panel), (Names{"B", "A"}));
}

TEST_F(MatchFlow, ColumnChangeOfItsOwnListRebuildsFromTheBook)
{
    COrderHandler::Instance().OnMatch(Match("A", "1"));
    MatchFlowDlg panel;
    // Serves as a marker: while "X" is in the table no rebuild has happened, and a rebuild from
    // the book must remove it.
    Announce(Match("X", "9"));  // shown, not in the book
    WriteColumns(kColumnsWithoutKey);

    std::string other = "EntrFlow";
    CMessageBus::Instance().Publish(BusMsgId::kColumnsChanged, reinterpret_cast<WPARAM>(&other), 0, 1);
    // A message without a list name must be ignored just like one that names another list.
    CMessageBus::Instance().Publish(BusMsgId::kColumnsChanged, 0, 0, 1);
    EXPECT_EQ(panel.Table()->ColumnCount(), 8);
    EXPECT_EQ(Rows(panel), (Names{"X", "A"}));

    std::string own = "MatchFlow";
    CMessageBus::Instance().Publish(BusMsgId::kColumnsChanged, reinterpret_cast<WPARAM>(&own), 0, 1);
    EXPECT_EQ(panel.Table()->ColumnCount(), 3);
    EXPECT_EQ(Rows(panel), (Names{"A"}));
    // Without the key column no row is found: every announced match is a row.
    Announce(Match("A", "1"));
    // The second "A" would be refused as a duplicate if the panel could still compare keys. With
    // "instCode" gone from the columns the rows hold no key, and FindRow returns -1 even for a
    // match that is shown.
    EXPECT_EQ(Rows(panel), (Names{"A", "A"}));
    EXPECT_EQ(panel.FindRow(MatchHeadRecord::MakeKey("A", "1"), "01"), -1);
}

TEST_F(MatchFlow, NewMatchGoesToTheTopUnderAHeaderSort)
{
    MatchFlowDlg panel;
    Announce(Match("B", "1"));
    Announce(Match("A", "1"));
    panel.Table()->setSortingEnabled(true);
    panel.Table()->sortByColumn(0, Qt::AscendingOrder);
    EXPECT_EQ(Rows(panel), (Names{"A", "B"}));
    // Under the ascending sort "Z" belongs at the bottom, so finding it above "A" shows that
    // arrival decides the place of a new row and the sort is not applied again.
    Announce(Match("Z", "1"));
    Announce(Match("0", "1"));
    EXPECT_EQ(Rows(panel), (Names{"0", "Z", "A", "B"}));
    Announce(Match("A", "1"));
    EXPECT_EQ(panel.Table()->RowCount(), 4) << "a known key found after the rows moved";
}

TEST_F(MatchFlow, MatchesFromTheBroadcastThreadAreShownOnceOnTheGuiThread)
{
    COrderHandler::Instance().OnMatch(Match("A", "1"));
    MatchFlowDlg panel;
    // The book's announcement of a match already loaded (it reached the book
    // while the panel was being built), and a new one, both from elsewhere.
    std::thread broadcast([] {
        // This match ends with the thread's function, before the GUI thread handles the message,
        // so the panel has to work on a copy.
        const MatchInfo again = Match("A", "1");
        Announce(again);
        COrderHandler::Instance().OnMatch(Match("B", "1"));
    });
    broadcast.join();
    EXPECT_EQ(panel.Table()->RowCount(), 1) << "nothing written on the other thread";
    EXPECT_TRUE(WaitUntil([&] { return panel.Table()->RowCount() == 2; }, 2000));
    // The wait above ends as soon as there are two rows. This pause gives a wrongly added third
    // row, a second "A", time to appear before the final check.
    WaitMs(20);
    EXPECT_EQ(Rows(panel), (Names{"B", "A"}));
}

TEST_F(MatchFlow, MatchesPublishedWhileThePanelHandlesThemAreEachShownOnceNewestFirst)
{
    MatchFlowDlg panel;
    constexpr int kMatches = 200;
    // Record i is match "M<i>" reaching the book from the broadcast thread.
    EXPECT_TRUE(PublishWhileHandling(
        kMatches, [](int i) { COrderHandler::Instance().OnMatch(Match("M" + std::to_string(i), "1")); },
        [&] {
            // Reports progress as the number in the top row: "M57" on top means that record 57 has
            // been handled, and an empty table counts as 0. This holds because the newest match
            // goes to the top.
            const CusTableView& t = *panel.Table();
            return t.RowCount() == 0 ? 0 : std::stoi(t.GetCellText(0, "matchNo").substr(1));
        }));
    Names expected;
    for (int i = kMatches; i >= 1; --i)
        expected.push_back("M" + std::to_string(i));
    EXPECT_EQ(Rows(panel), expected);
}

TEST_F(MatchFlow, MissingColumnFileGivesAnEmptyTable)
{
    // The fixture has already written the file, so it is removed here, before the panel is built.
    QFile::remove(dir.path() + "/List/MatchFlow.ini");
    COrderHandler::Instance().OnMatch(Match("A", "1"));
    MatchFlowDlg panel;
    EXPECT_EQ(panel.Table()->ColumnCount(), 0);
    // The handler must accept a null record, and the match announced next must not upset a table
    // without columns; asking such a table for a cell gives an empty text.
    panel.OnRecvMatchFlow(nullptr, 0);
    Announce(Match("B", "1"));
    EXPECT_EQ(panel.Table()->GetCellText(0, "matchNo"), "");
}
