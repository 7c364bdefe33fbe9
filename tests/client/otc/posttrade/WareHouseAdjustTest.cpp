// The silver warehouse adjustments: the two-tab window (its silent opening,
// the kind-8 queries, the cell rewrites per tab, "同步" by deal or by
// filters, the exports) and its two details (what the state enables, the
// warehouse combos, the checks of "申请", the four actions with their
// synchronisation and the re-query of the deal's tab), with the family's
// rules over both details.

#include <gtest/gtest.h>

#include "tests/client/comm/TempDir.h"
#include "tests/client/otc/posttrade/PostTradeTestSupport.h"

#include "client/otc/posttrade/CSubsistWareHouseAdjustDlg.h"
#include "client/otc/posttrade/PostTradeWindows.h"
#include "client/otc/posttrade/WareHouseAdjustDetailDlg.h"
#include "client/ui/CusDateEdit.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

using namespace posttradetest;
using Window = CSubsistWareHouseAdjustDlg;
using SfsDetail = CSubsistSFSWareHouseAdjustMListDataDlg;
using OptionDetail = SubsistOptionWareHouseAdjustMListDataDlg;
using Map = std::map<std::string, std::string>;

// What tells the tabs apart in the tests.
struct TabCase
{
    // Object-name prefix of the tab's widgets. Child() puts it before the plain name, so "tab1_"
    // and "m_btnFind" look up "tab1_m_btnFind".
    const char* prefix;
    // Position in the tab widget, which is also the position in kTabs. DetailOver and the
    // expectations compare it with 0 to tell the swap and forward tab from the option tab.
    int index;
    // The type the tab's query sends, and the one a detail's synchronisation sends too, even when
    // the deal itself has another type: a "27" deal on the first tab is synchronised as "25".
    const char* tradeType;
    // The one non-empty entry of the contract combo; its text and its data are the same string.
    const char* contract;
    const char* queryTitle;
    // Object name of the tab's page, which reappears as the end of the export's file name.
    const char* page;
};
// The order matters: the case tables below pick a tab by its position here, and that position has
// to equal the entry's index.
const TabCase kTabs[] = {{"tab1_", 0, "25", "PAg99.99", "即远掉白银仓库调整查询", "tab"},
                         {"tab2_", 1, "29", "OAg99.99", "期权白银仓库调整查询", "tab_2"}};

// DetailOver and ApplyNeedsTheNewWarehouse fill these by position, so a column added, removed or
// moved here needs the same change in their cell lists.
const std::vector<std::string> kDealColumns = {"match_no",    "prod_code",    "otc_trade_type", "otc_entr_stat",
                                               "cust_id",     "member_id",    "new_store_id",   "new_re_store_id",
                                               "stor_id",     "remote_stor_id"};

// Holds the window under test on top of the demo session. The base class loads the reference data
// first, so the window is built with code tables, warehouses and varieties in place, and it is
// destroyed before the base class clears them again.
class WareHouseAdjust : public PostTradeFixture
{
protected:
    WareHouseAdjust()
    {
        // The window is taken from the offered list by its key instead of being constructed
        // directly, so the test also covers that entry. A missing key, or a window of another
        // class, leaves dlg null.
        for (const PostTradeWindow& window : PostTradeWindows())
            if (window.first == "OtcWarehouseAdjust")
                dlg = dynamic_cast<Window*>(window.second(nullptr));
        // An EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor. Only the opening test stops on a null window.
        EXPECT_NE(dlg, nullptr) << "OtcWarehouseAdjust is not offered";
        // The standing answer is a success without rows, so a query a test has not prepared ends
        // in "查询无数据" or an empty table. Tests that set another answer put this one back.
        comm.answers["I427"] = {0, "00000000", "#rsp_msg=查询成功#htm_match_flow=#"};
        for (const char* flag : {"1", "2", "3"})
            comm.byOperation[std::string("I430_") + flag] = {0, "00000000", DemoBody(std::string("I430_") + flag)};
    }
    // The QPointer gives null if the window has already gone, and deleting null does nothing.
    ~WareHouseAdjust() override { delete dlg.data(); }

    // Finds a widget by the tab's prefix and its plain name. A missing one is reported under its
    // full name and null is returned.
    template <class T = QWidget>
    T* Child(const TabCase& tab, const char* name) const
    {
        T* child = dlg->findChild<T*>(QString::fromLatin1(tab.prefix) + name);
        EXPECT_NE(child, nullptr) << tab.prefix << name;
        return child;
    }
    GtTableWidget* Table(const TabCase& tab) const { return Child<GtTableWidget>(tab, "tableWidget"); }
    void Click(const TabCase& tab, const char* name) const { Child<QPushButton>(tab, name)->click(); }
    // The details use the same unprefixed button names, so one helper serves both classes.
    static void Press(QWidget* detail, const char* name)
    {
        detail->findChild<QPushButton*>(QString::fromLatin1(name))->click();
    }

    // Lists one deal of the given cells on the tab ("查询" answered with it).
    void ListOne(const TabCase& tab, const std::vector<std::string>& names, const std::vector<std::string>& cells)
    {
        // The row has to arrive through a real query, since the cell rewrites happen on that path.
        // The deal's answer is set just for this click.
        comm.answers["I427"] = {0, "00000000", DealAnswer(names, {cells})};
        Click(tab, "m_btnFind");
        // Back to the empty answer, and the recorded requests and boxes are dropped, so that what
        // a test counts afterwards comes from its own actions and not from this listing.
        comm.answers["I427"] = {0, "00000000", "#rsp_msg=查询成功#htm_match_flow=#"};
        comm.sent.clear();
        boxes.boxes.clear();
    }
    // A detail over one deal of the tab: the session's own unless told.
    CWareHouseAdjustDetailDlg* DetailOver(const TabCase& tab, const char* tradeType, const char* state,
                                          const char* newStore = "", const char* newFarStore = "",
                                          const char* cust = kCustCode)
    {
        // The instrument follows the tab and not the trade type: "25", "26" and "27" deals all
        // carry PAg99.99 here.
        const char* prod = tab.index == 0 ? "PAg99.99" : "OAg99.99";
        // Cells in the order of kDealColumns. The present near warehouse is S03 and the far one is
        // empty, while newStore and newFarStore are the requested ones.
        ListOne(tab, kDealColumns,
                {"M2612180001", prod, tradeType, state, cust, kMember, newStore, newFarStore, "S03", ""});
        Table(tab)->setCurrentCell(0, 0);
        // The caller deletes the detail, which is returned by its common base so that tests can
        // treat both classes alike.
        if (tab.index == 0)
            return new SfsDetail(dlg, Table(tab), 0);
        return new OptionDetail(dlg, Table(tab), 0);
    }
    static std::vector<std::string> Items(QComboBox* combo)
    {
        // Each entry becomes "text=data", which checks both in one comparison: "未申请" with data 0
        // gives "未申请=0", and the empty first entry gives "=".
        std::vector<std::string> items;
        for (int n = 0; n < combo->count(); ++n)
            items.push_back(combo->itemText(n).toStdString() + "=" + combo->itemData(n).toString().toStdString());
        return items;
    }
    // A plain map lets a request be compared as a whole, so an unexpected extra field fails the
    // test just as a wrong or missing one does.
    static Map Fields(const StrMap& sent) { return Map(sent.begin(), sent.end()); }

    QPointer<Window> dlg;
};

// Opening sends nothing: the window, its tabs and pages, the filters with
// their empty first items and today's dates, the columns the details read.
TEST_F(WareHouseAdjust, OpensSilentlyWithItsTwoTabs)
{
    ASSERT_NE(dlg, nullptr);
    // The base fixture emptied the record before the window was created, so anything found here
    // would have been sent by the opening itself.
    EXPECT_TRUE(comm.sent.empty());
    EXPECT_EQ(dlg->windowTitle(), "询价白银仓库调整");
    EXPECT_EQ(dlg->size(), QSize(1057, 607));
    auto* tabs = dlg->findChild<QTabWidget*>(QStringLiteral("tabWidget"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(tabs->tabText(0), "即远掉白银仓库调整");
    EXPECT_EQ(tabs->tabText(1), "期权白银仓库调整");
    for (const TabCase& tab : kTabs) {
        SCOPED_TRACE(tab.prefix);
        EXPECT_EQ(tabs->widget(tab.index)->objectName(), tab.page);
        EXPECT_EQ(Table(tab)->rowCount(), 0);
        const std::vector<std::string> ids = ColumnIds(Table(tab));
        // Columns both tabs must have; the two loops at the end check those expected of a single
        // tab.
        for (const char* id : {"match_no", "otc_entr_stat", "entr_stat", "op_entr_stat", "new_store_id", "stor_id",
                               "cust_id", "member_id", "member_no", "prod_code", "otc_trade_type", "remark"})
            EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
        EXPECT_EQ(Items(Child<QComboBox>(tab, "m_cmbSilverContract")),
                  (std::vector<std::string>{"=", std::string(tab.contract) + "=" + tab.contract}));
        EXPECT_EQ(Items(Child<QComboBox>(tab, "m_cmbStorChangeDeclareState")),
                  (std::vector<std::string>{"=", "未申请=0", "本方已申请=1", "对方已申请=2"}));
        for (const char* name : {"m_timeTradeDateStart", "m_timeTradeDateEnd"})
            EXPECT_EQ(Child<CusDateEdit>(tab, name)->date(), QDate::currentDate()) << name;
        EXPECT_EQ(Child<QPushButton>(tab, "m_btnExcel")->text(), "导出excel");
    }
    // Far-leg columns are checked on the first tab, whose deals can have a second leg.
    for (const char* id : {"new_re_store_id", "remote_stor_id", "remot_price", "cfets_match_no"}) {
        const std::vector<std::string> ids = ColumnIds(Table(kTabs[0]));
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    }
    for (const char* id : {"day", "order_no", "option_money", "broker_cust_id"}) {
        const std::vector<std::string> ids = ColumnIds(Table(kTabs[1]));
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    }
}

// "查询": kind 8 with the tab's trade type and its filters as they stand
// (the deal number with its blanks); an empty answer says "查询无数据"
// under the tab's query title; the demo deals fill the table.
TEST_F(WareHouseAdjust, QueriesKindEightByTheTabsFilters)
{
    for (const TabCase& tab : kTabs) {
        SCOPED_TRACE(tab.prefix);
        comm.sent.clear();
        boxes.boxes.clear();
        Child<QLineEdit>(tab, "m_editMatchNo")->setText(" M2 ");
        // Entry 2 is "本方已申请" with data 1, so the request below must carry entr_state "1", the data
        // and not the position.
        Child<QComboBox>(tab, "m_cmbStorChangeDeclareState")->setCurrentIndex(2);
        Child<QComboBox>(tab, "m_cmbSilverContract")->setCurrentIndex(1);
        Child<CusDateEdit>(tab, "m_timeTradeDateStart")->SetDateText("20261201");
        Child<CusDateEdit>(tab, "m_timeTradeDateEnd")->SetDateText("20261218");
        // This first query meets the fixture's empty answer, which is what brings up the box
        // checked below.
        Click(tab, "m_btnFind");
        const auto sent = comm.Of("I427");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].GetValue("oper_flag"), "8");
        EXPECT_EQ(sent[0].GetValue("otc_trade_type"), tab.tradeType);
        EXPECT_EQ(sent[0].GetValue("match_no"), " M2 ");
        EXPECT_EQ(sent[0].GetValue("entr_state"), "1");
        EXPECT_EQ(sent[0].GetValue("prod_code"), tab.contract);
        EXPECT_EQ(sent[0].GetValue("start_date"), "20261201");
        EXPECT_EQ(sent[0].GetValue("end_date"), "20261218");
        // The query carries the session's gold trading code, not the customer number used to log
        // in.
        EXPECT_EQ(sent[0].GetValue("cust_id"), kCustCode);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"查询无数据"});
        EXPECT_EQ(boxes.boxes.at(0).title, tab.queryTitle);

        // The same filters again, now answered with the demo deals. The fake gives both tabs the
        // same body, so each is expected to list 13 rows.
        comm.answers["I427"] = {0, "00000000", DemoBody("I427_8")};
        Click(tab, "m_btnFind");
        EXPECT_EQ(Table(tab)->rowCount(), 13);
        EXPECT_EQ(Table(tab)->CellText(0, "match_no"), "M25261218801");
        // The second tab's first query must again find nothing, so the empty answer is restored
        // before the next round.
        comm.answers["I427"] = {0, "00000000", "#rsp_msg=查询成功#htm_match_flow=#"};
    }
}

// Before a value is shown: the state columns' defaults (tab 1 "取消申请"
// for its own and the counterparty's state), warehouses as "[id]name" ("[id]"
// for an unknown one; tab 2 leaves the far-leg columns raw) and tab 2's
// "day" after "T+"; the state codes through the column files.
TEST_F(WareHouseAdjust, CellsAreRewrittenPerTab)
{
    // One raw value per row, with the text expected on each tab. For example, new_re_store_id
    // "S03" becomes "[S03]上海租借金库" on the first tab but stays "S03" on the second.
    const struct
    {
        const char* column;
        const char* value;
        const char* tab1;
        const char* tab2;
    } cases[] = {
        {"otc_entr_stat", "", "未申请", "未申请"},
        {"entr_stat", "", "取消申请", "未申请"},
        {"op_entr_stat", "", "取消申请", "未申请"},
        {"otc_entr_stat", "1", "本方已申请", "本方已申请"},
        {"otc_entr_stat", "3", "取消申请", "取消申请"},
        {"stor_id", "S01", "[S01]上海一号库", "[S01]上海一号库"},
        {"new_store_id", "A001", "[A001]上海白银库", "[A001]上海白银库"},
        {"new_store_id", "X9", "[X9]", "[X9]"},
        {"stor_id", "", "", ""},
        {"new_re_store_id", "S03", "[S03]上海租借金库", "S03"},
        {"remote_stor_id", "A001", "[A001]上海白银库", "A001"},
        {"remote_stor_id", "", "", ""},
        {"day", "2", "", "T+2"},
        {"day", "", "", "T+"},
        {"match_no", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + "=" + c.value);
        for (const TabCase& tab : kTabs) {
            // The answer holds this single column, so the cell's text cannot come from a
            // neighbouring value.
            ListOne(tab, {c.column}, {c.value});
            // A tab without the column is expected to give an empty text whatever the case says:
            // "day" with "2" is "T+2" on the second tab and "" on the first.
            const bool hasColumn = Table(tab)->ColumnIndex(c.column) >= 0;
            EXPECT_EQ(Table(tab)->CellText(0, c.column).toStdString(),
                      hasColumn ? (tab.index == 0 ? c.tab1 : c.tab2) : "")
                << tab.prefix;
        }
    }
    // Confirms that the empty first-tab results for "day" come from the missing column and not
    // from a rewrite that yields nothing.
    ASSERT_LT(Table(kTabs[0])->ColumnIndex("day"), 0) << "tab 1 has no day column";
}

// "同步": I430 1 with the tab's trade type and the typed deal number alone
// (blanks count as typed), else the state, contract and dates; an accepted
// answer ("00000000" or "000000") shows its text, empties the contract,
// state and deal number (the dates stay) and lists the tab again without a
// box; a refused one changes nothing and lists nothing.
TEST_F(WareHouseAdjust, SynchronisesTheDealOrTheFilters)
{
    const struct
    {
        // Two blanks count as a typed deal number: that case must send them unchanged and leave
        // the other filters out.
        const char* typed;
        const char* code;
        bool accepted;
    } cases[] = {
        {"M2612180001", "00000000", true},
        {"  ", "000000", true},
        {"", "00000000", true},
        {"", "ERR4301", false},
    };
    for (const TabCase& tab : kTabs) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(tab.prefix) + "[" + c.typed + "] " + c.code);
            Child<QLineEdit>(tab, "m_editMatchNo")->setText(QString::fromUtf8(c.typed));
            // Entry 3 is "对方已申请" with data 2, which is the entr_stat expected when no deal number
            // is typed.
            Child<QComboBox>(tab, "m_cmbStorChangeDeclareState")->setCurrentIndex(3);
            Child<QComboBox>(tab, "m_cmbSilverContract")->setCurrentIndex(1);
            Child<CusDateEdit>(tab, "m_timeTradeDateStart")->SetDateText("20261201");
            Child<CusDateEdit>(tab, "m_timeTradeDateEnd")->SetDateText("20261218");
            // The body is the successful one in each case, refusal included, so only the answer
            // code can make the window accept or refuse.
            comm.byOperation["I430_1"] = {0, c.code, DemoBody("I430_1")};
            comm.sent.clear();
            boxes.boxes.clear();
            Click(tab, "m_btnSyn");
            const auto sent = comm.Of("I430");
            ASSERT_EQ(sent.size(), 1u);
            // Looks at the first character without trimming, matching the rule that blanks are a
            // typed number.
            const bool byDeal = c.typed[0] != '\0';
            // All fourteen fields are sent in both modes and the unused ones are empty. The names
            // differ from the query's: here entr_stat and begin_date, there entr_state and
            // start_date.
            Map expected = {{"oper_flag", "1"},     {"otc_trade_type", tab.tradeType}, {"match_no", c.typed},
                            {"entr_stat", ""},      {"prod_code", ""},                  {"begin_date", ""},
                            {"end_date", ""},       {"member_no", ""},                  {"seat_id", ""},
                            {"cust_id", ""},        {"entr_flag", ""},                  {"cmnfirm_flag", ""},
                            {"new_store_id", ""},   {"new_re_store_id", ""}};
            if (!byDeal) {
                expected["entr_stat"] = "2";
                expected["prod_code"] = tab.contract;
                expected["begin_date"] = "20261201";
                expected["end_date"] = "20261218";
            }
            EXPECT_EQ(Fields(sent[0]), expected);
            // The accepted case shows this one box even though the query that follows finds no
            // rows; the "查询无数据" of a pressed "查询" must not appear.
            EXPECT_EQ(boxes.Texts(), c.accepted ? std::vector<std::string>{"白银仓库调整状态同步成功，"}
                                                : std::vector<std::string>{});
            const auto requery = comm.Of("I427");
            ASSERT_EQ(requery.size(), c.accepted ? 1u : 0u);
            if (c.accepted) {
                EXPECT_EQ(requery[0].GetValue("otc_trade_type"), tab.tradeType);
                // Joined together, the three are empty only if each of them is, so one comparison
                // shows that the filters were cleared before the tab was listed again.
                EXPECT_EQ(requery[0].GetValue("match_no") + requery[0].GetValue("entr_state") +
                              requery[0].GetValue("prod_code"),
                          "");
                EXPECT_EQ(requery[0].GetValue("start_date"), "20261201");
            }
            // Position 0 is the empty entry. After a refusal the positions chosen above, 1 and 3,
            // must still stand.
            EXPECT_EQ(Child<QComboBox>(tab, "m_cmbSilverContract")->currentIndex(), c.accepted ? 0 : 1);
            EXPECT_EQ(Child<QComboBox>(tab, "m_cmbStorChangeDeclareState")->currentIndex(), c.accepted ? 0 : 3);
            // The number is empty after an accepted answer, and also in the refused case, where
            // nothing was typed to begin with.
            EXPECT_EQ(Child<QLineEdit>(tab, "m_editMatchNo")->text().isEmpty(), c.accepted || !byDeal);
        }
    }
}

// Each tab exports its own table under the name of its page.
TEST_F(WareHouseAdjust, ExportsAreNamedAfterTheTabPages)
{
    for (const TabCase& tab : kTabs) {
        SCOPED_TRACE(tab.prefix);
        TempDir dir;
        const QString before = QDir::currentPath();
        // The export goes to the current folder, so a temporary one is made current for the click.
        // It is switched back before any ASSERT can leave the test.
        QDir::setCurrent(QString::fromStdString(dir.Dir()));
        Click(tab, "m_btnExcel");
        QDir::setCurrent(before);
        const QStringList written = QDir(QString::fromStdString(dir.Dir())).entryList({"*.xlsx"}, QDir::Files);
        ASSERT_EQ(written.size(), 1);
        // With page "tab_2" the name must end in "_tab_2.xlsx"; what stands before that is left
        // open.
        EXPECT_TRUE(written[0].endsWith(QStringLiteral("_") + tab.page + ".xlsx")) << written[0].toStdString();
    }
}

// A double-click opens the clicked deal in its tab's detail.
TEST_F(WareHouseAdjust, DoubleClickOpensTheTabsDetail)
{
    for (const TabCase& tab : kTabs) {
        SCOPED_TRACE(tab.prefix);
        comm.answers["I427"] = {0, "00000000", DemoBody("I427_8")};
        Click(tab, "m_btnFind");
        GtTableWidget* table = Table(tab);
        // The deal number is read after sorting, so the detail has to open the deal displayed in
        // the clicked row, whatever its place in the answer was.
        table->sortByColumn(table->ColumnIndex("match_no"), Qt::DescendingOrder);
        const QString matchNo = table->CellText(2, "match_no");
        std::vector<std::string> seen;
        // Must exist before the double-click: the list runs the detail modally, and the watch's
        // timer is what closes it so that the call can return.
        DetailWatch watch([&](CPostTradeDetailDlg* detail) {
            seen.push_back(detail->metaObject()->className() + std::string(" ") + detail->windowTitle().toStdString());
            EXPECT_EQ(detail->ValueText("match_no"), matchNo);
        });
        const QModelIndex index = table->model()->index(2, 1);
        table->setCurrentIndex(index);
        // Returns once the watch has closed the detail, so the results can be checked straight
        // away without waiting.
        emit table->doubleClicked(index);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], tab.index == 0 ? "CSubsistSFSWareHouseAdjustMListDataDlg 即远掉白银仓库调整"
                                          : "SubsistOptionWareHouseAdjustMListDataDlg 期权白银仓库调整");
    }
}

// The state decides the buttons; "未申请" lists the warehouses serving the
// deal's silver variety (the far leg for a swap only), any other state the
// row's requested warehouse alone, its data the id between the brackets. A
// state no text is known for enables no button, nor a warehouse of a swap
// (the option deal's one combo stays enabled in every state).
TEST_F(WareHouseAdjust, StateDecidesButtonsAndWarehouses)
{
    const std::vector<std::string> silver = {"[A001]上海白银库=A001", "[S03]上海租借金库=S03"};
    const std::vector<std::string> none;
    const struct
    {
        int tab;
        const char* tradeType;
        const char* state;
        const char* newStore;
        const char* newFarStore;
        // Six flags on the first tab and five on the second, whose detail has no far combo. The
        // order must match the one in which the loop collects them.
        std::vector<bool> enabled; // apply, cancel, agree, refuse, near combo, far combo
        std::vector<std::string> nearItems;
        std::vector<std::string> farItems;
    } cases[] = {
        {1, "29", "0", "", "", {true, false, false, false, true}, silver, {}},
        {1, "29", "1", "S03", "", {false, true, false, false, true}, {"[S03]上海租借金库=S03"}, {}},
        {1, "29", "2", "A001", "", {false, false, true, true, true}, {"[A001]上海白银库=A001"}, {}},
        {1, "29", "3", "", "", {true, false, false, false, true}, none, {}},
        {1, "29", "", "", "", {true, false, false, false, true}, silver, {}},
        {0, "27", "0", "", "", {true, false, false, false, true, true}, silver, silver},
        {0, "26", "0", "", "", {true, false, false, false, true, false}, silver, none},
        {0, "27", "1", "A001", "S03", {false, true, false, false, false, false}, {"[A001]上海白银库=A001"},
         {"[S03]上海租借金库=S03"}},
        {0, "27", "2", "X9", "", {false, false, true, true, false, false}, {"[X9]=X9"}, none},
        {0, "25", "3", "S03", "", {true, false, false, false, true, false}, {"[S03]上海租借金库=S03"}, none},
        {0, "27", "9", "S03", "A001", {false, false, false, false, false, false}, {"[S03]上海租借金库=S03"},
         {"[A001]上海白银库=A001"}},
        {1, "29", "9", "S03", "", {false, false, false, false, true}, {"[S03]上海租借金库=S03"}, {}},
    };
    // An empty state behaves like "0" and lists the silver warehouses. State "3" allows "申请"
    // again, but its combo holds the row's requested warehouse, so an empty new_store_id leaves
    // nothing to choose. The unknown id X9 still becomes an entry, "[X9]" with data X9.
    for (const auto& c : cases) {
        const TabCase& tab = kTabs[c.tab];
        SCOPED_TRACE(std::string(tab.prefix) + c.tradeType + "/" + c.state);
        auto* detail = DetailOver(tab, c.tradeType, c.state, c.newStore, c.newFarStore);
        std::vector<bool> enabled;
        for (const char* name : {"m_btnApply", "m_btnCancel", "m_btnAgree", "m_btnRefuse"})
            enabled.push_back(detail->findChild<QPushButton*>(name)->isEnabled());
        enabled.push_back(detail->NearStore()->isEnabled());
        if (detail->FarStore())
            enabled.push_back(detail->FarStore()->isEnabled());
        EXPECT_EQ(enabled, c.enabled);
        EXPECT_EQ(Items(detail->NearStore()), c.nearItems);
        // A filled combo opens on its first entry and an empty one on no entry, so "申请" has a
        // warehouse chosen as soon as there is one to offer.
        EXPECT_EQ(detail->NearStore()->currentIndex(), c.nearItems.empty() ? -1 : 0);
        EXPECT_FALSE(detail->NearStore()->isEditable());
        ASSERT_EQ(detail->FarStore() != nullptr, c.tab == 0);
        if (detail->FarStore()) {
            EXPECT_EQ(Items(detail->FarStore()), c.farItems);
        }
        // The label shows the login customer, while the requests carry the trading code.
        EXPECT_EQ(detail->findChild<QLabel*>("acct_no")->text(), kCustomer);
        delete detail;
    }
    // The variable has the base type and can therefore hold first one detail and then the other.
    auto* sizes = DetailOver(kTabs[0], "25", "0");
    EXPECT_EQ(sizes->size(), QSize(1039, 675));
    delete sizes;
    sizes = DetailOver(kTabs[1], "29", "0");
    EXPECT_EQ(sizes->size(), QSize(959, 718));
    delete sizes;
}

// A deal whose instrument is unknown offers no warehouse, and "申请" then
// says which one is missing; a near-leg warehouse alone passes.
TEST_F(WareHouseAdjust, ApplyNeedsTheNewWarehouse)
{
    const struct
    {
        int tab;
        const char* tradeType;
        bool nearChosen;
        bool farChosen;
        // The text depends on what is missing. On the first tab, no warehouse at all gives
        // "请选择新指定仓库！" and a far one alone gives "新指定仓库必选！"; the option detail uses the second
        // text.
        const char* box; // "" when it is sent
    } cases[] = {
        {1, "29", false, false, "新指定仓库必选！"},
        {0, "27", false, true, "新指定仓库必选！"},
        {0, "27", false, false, "请选择新指定仓库！"},
        {0, "25", false, false, "请选择新指定仓库！"},
        {0, "27", true, false, ""},
    };
    for (const auto& c : cases) {
        const TabCase& tab = kTabs[c.tab];
        SCOPED_TRACE(std::string(tab.prefix) + c.tradeType + (c.nearChosen ? " near" : "") + (c.farChosen ? " far" : ""));
        auto* detail = DetailOver(tab, c.tradeType, "0");
        // The combo opens with its first entry selected, so a missing choice has to be made by
        // hand with -1. Entry 1 is S03, which differs from the default A001 and shows that the
        // chosen value is the one sent.
        detail->NearStore()->setCurrentIndex(c.nearChosen ? 1 : -1);
        if (detail->FarStore())
            detail->FarStore()->setCurrentIndex(c.farChosen ? 0 : -1);
        comm.sent.clear();
        boxes.boxes.clear();
        // A refused action ends there without a synchronisation, which is why exactly one I430 is
        // expected in the case that passes the checks.
        comm.byOperation["I430_2"] = {0, "ERR4302", ""};
        Press(detail, "m_btnApply");
        if (c.box[0]) {
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.box});
            EXPECT_EQ(boxes.boxes.at(0).title, "提示");
            EXPECT_TRUE(comm.Of("I430").empty());
        } else {
            ASSERT_EQ(comm.Of("I430").size(), 1u);
            EXPECT_EQ(comm.Of("I430")[0].GetValue("new_store_id"), "S03");
            EXPECT_EQ(comm.Of("I430")[0].GetValue("new_re_store_id"), "");
        }
        delete detail;
    }
    // No instrument for the deal: nothing to choose.
    ListOne(kTabs[1], kDealColumns, {"M2612180001", "OAG-UNKNOWN", "29", "0", kCustCode, kMember, "", "", "", ""});
    Table(kTabs[1])->setCurrentCell(0, 0);
    // Built on the stack, so it is gone before the fixture deletes the window it was given.
    OptionDetail unknown(dlg, Table(kTabs[1]), 0);
    EXPECT_EQ(unknown.NearStore()->count(), 0) << "an unknown variety lists no warehouse, not every one";
}

// Each action sends its flags, the chosen warehouses and the session's
// codes, then the synchronisation of the deal with the dialog's trade type;
// then "请求成功！", the synchronisation's text, the re-query of the deal's
// tab and the close.
TEST_F(WareHouseAdjust, ActionsSendThenSynchronise)
{
    const struct
    {
        int tab;
        const char* tradeType;
        const char* state;
        const char* button;
        // "申请" and "取消" share kind 2 and are told apart by entr_flag, 1 or 2. Agreeing and
        // refusing share kind 3 and differ in cmnfirm_flag, 0 or 1. The flag that does not apply
        // is sent empty.
        const char* operFlag;
        const char* entrFlag;
        const char* confirm;
        // For a deal in state "0" this is the first warehouse offered, A001; in the other states
        // it is written into the row and must come back unchanged.
        const char* store;
        const char* farStore;
        // The action sends the deal's own type, whereas the synchronisation after it sends the
        // tab's.
        const char* sentType;
    } cases[] = {
        {1, "29", "0", "m_btnApply", "2", "1", "", "A001", "", "29"},
        {1, "29", "1", "m_btnCancel", "2", "2", "", "S03", "", "29"},
        {1, "29", "2", "m_btnAgree", "3", "", "0", "A001", "", "29"},
        {1, "29", "2", "m_btnRefuse", "3", "", "1", "A001", "", "29"},
        {0, "27", "0", "m_btnApply", "2", "1", "", "A001", "A001", "27"},
        {0, "26", "0", "m_btnApply", "2", "1", "", "A001", "", "26"},
        {0, "25", "1", "m_btnCancel", "2", "2", "", "S03", "", "25"},
        {0, "27", "2", "m_btnAgree", "3", "", "0", "A001", "S03", "27"},
        {0, "27", "2", "m_btnRefuse", "3", "", "1", "A001", "S03", "27"},
    };
    for (const auto& c : cases) {
        const TabCase& tab = kTabs[c.tab];
        SCOPED_TRACE(std::string(tab.prefix) + c.tradeType + " " + c.button);
        // A deal not yet applied for has no requested warehouse in its row, so the store cells are
        // filled only for the other states.
        const bool answered = c.state[0] != '0';
        // Guarded, because the detail closes itself after success and may be deleted by that.
        QPointer<CWareHouseAdjustDetailDlg> detail =
            DetailOver(tab, c.tradeType, c.state, answered ? c.store : "", answered ? c.farStore : "");
        // Compared as a std::string, since two const char pointers would compare addresses. The
        // far combo of such a deal is empty, which explains the empty new_re_store_id expected
        // below.
        if (c.tab == 0 && c.tradeType == std::string("26")) {
            ASSERT_EQ(detail->FarStore()->count(), 0);
        }
        Press(detail, c.button);
        const auto sent = comm.Of("I430");
        ASSERT_EQ(sent.size(), 2u);
        // The seat goes out in full as "001600", while member_no is "0016".
        EXPECT_EQ(Fields(sent[0]), (Map{{"oper_flag", c.operFlag},
                                        {"match_no", "M2612180001"},
                                        {"begin_date", ""},
                                        {"end_date", ""},
                                        {"prod_code", ""},
                                        {"entr_stat", ""},
                                        {"entr_flag", c.entrFlag},
                                        {"cmnfirm_flag", c.confirm},
                                        {"new_store_id", c.store},
                                        {"new_re_store_id", c.farStore},
                                        {"member_no", "0016"},
                                        {"seat_id", kMember},
                                        {"cust_id", kCustCode},
                                        {"otc_trade_type", c.sentType}}));
        // The synchronisation identifies the deal by its number and the tab's type alone;
        // warehouses, flags and session codes stay empty.
        EXPECT_EQ(Fields(sent[1]), (Map{{"oper_flag", "1"},
                                        {"match_no", "M2612180001"},
                                        {"begin_date", ""},
                                        {"end_date", ""},
                                        {"prod_code", ""},
                                        {"entr_stat", ""},
                                        {"entr_flag", ""},
                                        {"cmnfirm_flag", ""},
                                        {"new_store_id", ""},
                                        {"new_re_store_id", ""},
                                        {"member_no", ""},
                                        {"seat_id", ""},
                                        {"cust_id", ""},
                                        {"otc_trade_type", tab.tradeType}}));
        EXPECT_EQ(boxes.Texts(),
                  (std::vector<std::string>{"请求成功！", "白银仓库调整状态同步成功，稍后请手动刷新流水... ..."}));
        ASSERT_EQ(comm.sent.back().code, "I427") << "the tab's re-query comes last";
        EXPECT_EQ(comm.sent.back().fields.GetValue("otc_trade_type"), tab.tradeType);
        // The dialog may be deleted or merely hidden, and either may need the event loop, so the
        // check waits up to a second.
        EXPECT_TRUE(WaitUntil([&] { return detail.isNull() || !detail->isVisible(); }, 1000));
        delete detail.data();
    }
}

// The family's rules over both details: another customer's deal, or one
// of another seat, is refused; "000000" counts as success; an action
// accepted but not synchronised leaves the dialog open with its buttons and
// combos disabled, so a second press sends nothing.
TEST_F(WareHouseAdjust, FamilyRulesHoldForBothDetails)
{
    for (const TabCase& tab : kTabs) {
        SCOPED_TRACE(tab.prefix);
        auto* foreign = DetailOver(tab, tab.tradeType, "0", "", "", kOtherCustomer);
        Press(foreign, "m_btnApply");
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"该成交单不属于当前客户，不能操作！"});
        EXPECT_TRUE(comm.Of("I430").empty());
        delete foreign;

        comm.byOperation["I430_2"] = {0, "000000", DemoBody("I430_2")};
        // The action is accepted under the short code "000000" but its synchronisation fails,
        // which produces the half-finished state checked below.
        comm.byOperation["I430_1"] = {0, "ERR4301", ""};
        auto* pending = DetailOver(tab, tab.tradeType, "0");
        Press(pending, "m_btnApply");
        EXPECT_EQ(comm.Of("I430").size(), 2u);
        // Neither "请求成功！" nor the new query follows the action alone; both depend on the
        // synchronisation succeeding.
        EXPECT_TRUE(boxes.boxes.empty());
        EXPECT_TRUE(comm.Of("I427").empty());
        EXPECT_TRUE(pending->Accepted());
        for (const char* name : {"m_btnApply", "m_btnCancel", "m_btnAgree", "m_btnRefuse"})
            EXPECT_FALSE(pending->findChild<QPushButton*>(name)->isEnabled()) << name;
        EXPECT_FALSE(pending->NearStore()->isEnabled());
        // The action has already been accepted, so sending it again would repeat the request. The
        // disabled button ignores the click and the count stays at two.
        Press(pending, "m_btnApply");
        EXPECT_EQ(comm.Of("I430").size(), 2u);
        delete pending;
        comm.byOperation["I430_1"] = {0, "00000000", DemoBody("I430_1")};
    }
}

// The id of a shown warehouse is the text between "[" and "]".
TEST_F(WareHouseAdjust, StoreIdIsTheTextBetweenTheBrackets)
{
    // The id runs from "[" to the first "]" after it: "x[B02]北京]" gives "B02" despite the text in
    // front and the second bracket. If either bracket is missing, as in "S01" or "[S01", the
    // result is empty.
    const std::pair<const char*, const char*> cases[] = {
        {"[S01]上海一号库", "S01"}, {"[A001]x", "A001"}, {"[A001]", "A001"}, {"[]", ""},
        {"S01", ""},              {"", ""},          {"[S01", ""},         {"x[B02]北京]", "B02"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CWareHouseAdjustDetailDlg::StoreIdOf(QString::fromUtf8(c.first)), c.second) << c.first;
}

} // namespace
