// The default declaration window: two tabs that open silently, their deal
// queries, the buttons a clicked deal's state switches, declaring and
// withdrawing the current deal for the session's customer, the
// synchronisation of the filters, and the exports named after the tabs.

#include <gtest/gtest.h>

#include "tests/client/comm/TempDir.h"
#include "tests/client/otc/posttrade/PostTradeTestSupport.h"

#include "client/otc/posttrade/CSubsistOtcBrokerDlg.h"
#include "client/otc/posttrade/PostTradeWindows.h"
#include "client/otc/refdata/OtcCombos.h"
#include "client/ui/CCmbCodeTable.h"

#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

using namespace posttradetest;

const char* const kDeals = "I427_3";

// What tells the tabs apart in the tests.
struct TabCase
{
    const char* prefix;
    int index;
    const char* tradeType;
    const char* queryTitle;
    const char* noRow;
    const char* page;
};
const TabCase kTabs[] = {{"tab1", 0, "25", "即远掉违约申报查询", "没有选中行", "tab"},
                         {"tab2", 1, "29", "期权违约申报查询", "没有选中的行", "tab_2"}};

class OtcBroker : public PostTradeFixture
{
protected:
    OtcBroker()
    {
        for (const PostTradeWindow& window : PostTradeWindows())
            if (window.first == "OtcBroker")
                dlg = dynamic_cast<CSubsistOtcBrokerDlg*>(window.second(nullptr));
        EXPECT_NE(dlg, nullptr) << "OtcBroker is not offered";
        comm.answers["I427"] = {0, "00000000", DemoBody(kDeals)};
    }
    ~OtcBroker() override { delete dlg; }

    template <class T = QWidget>
    T* Child(const TabCase& tab, const char* name) const
    {
        T* child = dlg->findChild<T*>(QString::fromLatin1(tab.prefix) + "_" + name);
        EXPECT_NE(child, nullptr) << tab.prefix << "_" << name;
        return child;
    }
    GtTableWidget* Table(const TabCase& tab) const { return Child<GtTableWidget>(tab, "tableWidget"); }
    QPushButton* Button(const TabCase& tab, const char* name) const { return Child<QPushButton>(tab, name); }

    // Shows the tab and lists its deals.
    void Query(const TabCase& tab)
    {
        dlg->findChild<QTabWidget*>(QStringLiteral("tabWidget"))->setCurrentIndex(tab.index);
        Button(tab, "m_btnFind")->click();
    }
    // The row of the deal; -1 when the table lacks it.
    int Row(const TabCase& tab, const char* matchNo) const
    {
        for (int row = 0; row < Table(tab)->rowCount(); ++row)
            if (Table(tab)->GetCellText(row, "match_no") == matchNo)
                return row;
        return -1;
    }
    // A single click on the deal's row, as the user gives it.
    void Click(const TabCase& tab, const char* matchNo)
    {
        GtTableWidget* table = Table(tab);
        const QModelIndex index = table->model()->index(Row(tab, matchNo), 0);
        table->setCurrentIndex(index);
        emit table->clicked(index);
    }

    CSubsistOtcBrokerDlg* dlg = nullptr;
};

// Opening sends nothing; the window, its tabs, the filters' items and the
// four action buttons enabled.
TEST_F(OtcBroker, OpensSilentlyWithItsTwoTabs)
{
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(comm.sent.empty());
    EXPECT_EQ(dlg->windowTitle(), "询价违约申报");
    EXPECT_EQ(dlg->size(), QSize(946, 610));
    auto* tabs = dlg->findChild<QTabWidget*>(QStringLiteral("tabWidget"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(tabs->tabText(0), "即远掉违约申报");
    EXPECT_EQ(tabs->tabText(1), "期权违约申报");
    for (const TabCase& tab : kTabs) {
        SCOPED_TRACE(tab.prefix);
        EXPECT_EQ(tabs->widget(tab.index)->objectName(), tab.page);
        EXPECT_EQ(Table(tab)->rowCount(), 0);
        for (const char* id : {"match_no", "cust_id", "apply_type", "apply_stat"}) {
            std::vector<std::string> ids = ColumnIds(Table(tab));
            EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
        }
        for (const char* name : {"m_btnBroker", "m_btnCancelBroker", "m_btnSyn", "m_btnFind"})
            EXPECT_TRUE(Button(tab, name)->isEnabled()) << name;
        auto* instruments = Child<CmbInstOtc>(tab, "m_cmbProdCode");
        ASSERT_GE(instruments->count(), 2);
        EXPECT_EQ(instruments->itemText(0), "");
        auto* states = Child<CCmbCodeTable>(tab, "m_cmbEntrState");
        ASSERT_EQ(states->count(), 4);
        EXPECT_EQ(states->itemText(0), "");
        EXPECT_EQ(states->itemText(1), "未申请");
        EXPECT_EQ(states->itemData(2).toString(), "1");
        EXPECT_TRUE(Child<QLineEdit>(tab, "m_editMatchNo")->isClearButtonEnabled());
    }
    EXPECT_EQ(Child<CmbInstOtc>(kTabs[0], "m_cmbProdCode")->itemData(1).toString(), "AU9999.S");
    EXPECT_EQ(Child<CmbInstOtc>(kTabs[1], "m_cmbProdCode")->itemData(1).toString(), "AU9999.O");
    auto* types = Child<QComboBox>(kTabs[0], "m_cmbEntrType");
    ASSERT_EQ(types->count(), 3);
    EXPECT_EQ(types->currentIndex(), 0);
    EXPECT_EQ(types->itemText(1), "即远掉实物交割");
    EXPECT_EQ(types->itemData(2).toString(), "2");
    EXPECT_EQ(dlg->findChild<QComboBox*>(QStringLiteral("tab2_m_cmbEntrType")), nullptr);
}

// "查询": kind 3 with the tab's trade type, the declaration type (always "3"
// on the option tab), the state and the deal number as typed, no dates; an
// empty answer says "查询无数据" under the tab's query title.
TEST_F(OtcBroker, QueriesByTheTabsFilters)
{
    for (const TabCase& tab : kTabs) {
        SCOPED_TRACE(tab.prefix);
        comm.sent.clear();
        boxes.boxes.clear();
        Child<QLineEdit>(tab, "m_editMatchNo")->setText(" M2 ");
        Child<CCmbCodeTable>(tab, "m_cmbEntrState")->setCurrentIndex(2);
        if (tab.index == 0)
            Child<QComboBox>(tab, "m_cmbEntrType")->setCurrentIndex(1);
        comm.answers["I427"] = {0, "00000000", "#rsp_msg=查询成功#htm_match_flow=#"};
        Query(tab);
        const auto sent = comm.Of("I427");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].GetValue("oper_flag"), "3");
        EXPECT_EQ(sent[0].GetValue("otc_trade_type"), tab.tradeType);
        EXPECT_EQ(sent[0].GetValue("entr_type"), tab.index == 0 ? "1" : "3");
        EXPECT_EQ(sent[0].GetValue("entr_state"), "1");
        EXPECT_EQ(sent[0].GetValue("match_no"), " M2 ");
        EXPECT_EQ(sent[0].GetValue("prod_code"), "");
        EXPECT_EQ(sent[0].GetValue("cust_id"), kCustCode);
        EXPECT_EQ(sent[0].GetValue("start_date") + sent[0].GetValue("end_date"), "");
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, "查询无数据");
        EXPECT_EQ(boxes.boxes[0].title, tab.queryTitle);

        // The demo deals fill the table with the server's texts.
        comm.answers["I427"] = {0, "00000000", DemoBody(kDeals)};
        Query(tab);
        EXPECT_EQ(Table(tab)->rowCount(), 6);
        EXPECT_EQ(Table(tab)->GetCellText(0, "match_no"), "M25261217301");
        EXPECT_EQ(Table(tab)->GetCellText(0, "cust_id"), kCustCode);
        EXPECT_EQ(Table(tab)->GetCellText(0, "apply_stat"), "未申请");
    }
}

// The server sends the declaration columns as codes: both tabs show them
// through its code tables (type, state, trade type, side, option type and
// exercise), a click on a deal not declared opens the declaration only, and
// a state no table describes shows its code and opens neither button.
TEST_F(OtcBroker, DeclarationCodesShowAsTheCodeTablesTexts)
{
    comm.answers["I427"] = {
        0, "00000000",
        DealAnswer({"match_no", "cust_id", "apply_type", "apply_stat", "otc_trade_type", "bs", "option_type", "exe_type"},
                   {{"M1", kCustCode, "1", "0", "25", "b", "C", "1"},
                    {"M2", kCustCode, "2", "1", "25", "s", "P", "2"},
                    {"M3", kCustCode, "3", "7", "29", "b", "C", "1"}})};
    for (const TabCase& tab : kTabs) {
        SCOPED_TRACE(tab.prefix);
        Query(tab);
        GtTableWidget* table = Table(tab);
        ASSERT_EQ(table->rowCount(), 3);
        EXPECT_EQ(table->CellText(0, "apply_type"), "即远掉实物交割");
        EXPECT_EQ(table->CellText(1, "apply_type"), "即远掉现金交割");
        EXPECT_EQ(table->CellText(2, "apply_type"), "期权违约");
        EXPECT_EQ(table->CellText(0, "apply_stat"), "未申请");
        EXPECT_EQ(table->CellText(1, "apply_stat"), "已申请");
        EXPECT_EQ(table->CellText(2, "apply_stat"), "7");
        EXPECT_EQ(table->CellText(1, "bs"), "卖");
        if (tab.index == 0) {
            EXPECT_EQ(table->CellText(0, "otc_trade_type"), "即期");
        } else {
            EXPECT_EQ(table->CellText(1, "option_type"), "看跌期权");
            EXPECT_EQ(table->CellText(1, "exe_type"), "美式");
        }
        const struct
        {
            const char* matchNo;
            bool broker;
            bool cancel;
        } clicks[] = {{"M1", true, false}, {"M3", false, false}, {"M2", false, true}, {"M3", false, false}};
        for (const auto& c : clicks) {
            Click(tab, c.matchNo);
            EXPECT_EQ(Button(tab, "m_btnBroker")->isEnabled(), c.broker) << c.matchNo;
            EXPECT_EQ(Button(tab, "m_btnCancelBroker")->isEnabled(), c.cancel) << c.matchNo;
        }
        // The declaration sends the type's code back.
        Click(tab, "M1");
        comm.sent.clear();
        Button(tab, "m_btnBroker")->click();
        ASSERT_EQ(comm.Of("I425").size(), 1u);
        EXPECT_EQ(comm.Of("I425")[0].GetValue("apply_type"), "1");
    }
}

// A single click: "未申请" opens the declaration only, "已申请" the
// withdrawal only, another state neither.
TEST_F(OtcBroker, ClickedDealsStateSwitchesTheButtons)
{
    const TabCase& tab = kTabs[0];
    Query(tab);
    const struct
    {
        const char* matchNo;
        bool broker;
        bool cancel;
    } clicks[] = {
        {"M25261217301", true, false},  // 未申请
        {"M25261217303", false, false}, // 已确认
        {"M25261217302", false, true},  // 已申请
        {"M25261217303", false, false}, // 已确认
        {"M25261217301", true, false},
    };
    for (const auto& c : clicks) {
        Click(tab, c.matchNo);
        EXPECT_EQ(Button(tab, "m_btnBroker")->isEnabled(), c.broker) << c.matchNo;
        EXPECT_EQ(Button(tab, "m_btnCancelBroker")->isEnabled(), c.cancel) << c.matchNo;
    }
    // A header sort keeps the current deal current.
    Table(tab)->setSortingEnabled(true);
    Table(tab)->sortByColumn(0, Qt::DescendingOrder);
    ASSERT_GE(Table(tab)->currentRow(), 0);
    EXPECT_EQ(Table(tab)->GetCellText(Table(tab)->currentRow(), "match_no"), "M25261217301");
}

// Declare and withdraw act on the current deal: none current says so; a
// deal of another customer is refused before the question; "no" sends
// nothing; an accepted request ("00000000" or "000000") names the
// session's customer, the deal and the type's code, says so and lists again
// silently; a refused one shows nothing of the window's own.
TEST_F(OtcBroker, DeclaresAndWithdrawsTheCurrentDealOfTheCustomer)
{
    for (const TabCase& tab : kTabs) {
        SCOPED_TRACE(tab.prefix);
        Query(tab);
        Table(tab)->setCurrentCell(-1, -1);
        boxes.boxes.clear();
        comm.sent.clear();
        Button(tab, "m_btnBroker")->click();
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{tab.noRow});
        EXPECT_EQ(boxes.boxes.at(0).title, "提示");
        EXPECT_TRUE(comm.Of("I425").empty());
    }

    const TabCase& tab = kTabs[0];
    const struct
    {
        const char* what;
        const char* matchNo;
        const char* button;
        bool yes;
        const char* code;
        std::vector<std::string> boxes;
        const char* operFlag;  // of the request sent, "" for none
        const char* applyType;
        bool requery;
    } cases[] = {
        {"declare", "M25261217301", "m_btnBroker", true, "00000000",
         {"确定要违约申报吗？", "发送成功，稍后请手动刷新流水... ..."}, "1", "1", true},
        {"withdraw, answered 000000", "M25261217302", "m_btnCancelBroker", true, "000000",
         {"确定要撤销申报吗？", "发送成功，稍后请手动刷新流水... ..."}, "2", "2", true},
        {"declined", "M25261217301", "m_btnBroker", false, "00000000", {"确定要违约申报吗？"}, "", "", false},
        {"refused", "M25261217301", "m_btnBroker", true, "ERR4250", {"确定要违约申报吗？"}, "1", "1", false},
        {"another customer's deal", "M25261217304", "m_btnBroker", true, "00000000",
         {"该成交单不属于当前客户，不能操作！"}, "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Query(tab);
        Click(tab, c.matchNo);
        comm.byOperation["I425_" + std::string(c.operFlag[0] ? c.operFlag : "1")] = {0, c.code,
                                                                                     "#rsp_msg=已受理#"};
        comm.sent.clear();
        boxes.boxes.clear();
        boxes.yes = c.yes;
        Button(tab, c.button)->click();
        boxes.yes = true;
        EXPECT_EQ(boxes.Texts(), c.boxes);
        const auto sent = comm.Of("I425");
        ASSERT_EQ(sent.size(), c.operFlag[0] ? 1u : 0u);
        if (!sent.empty()) {
            EXPECT_EQ(sent[0].GetValue("oper_flag"), c.operFlag);
            EXPECT_EQ(sent[0].GetValue("match_no"), c.matchNo);
            EXPECT_EQ(sent[0].GetValue("cust_id"), kCustCode);
            EXPECT_EQ(sent[0].GetValue("apply_type"), c.applyType);
            for (const char* key : {"prod_code", "member_id", "apply_type_query", "apply_state"})
                EXPECT_EQ(sent[0].GetValue(key), "") << key;
        }
        EXPECT_EQ(comm.Of("I427").size(), c.requery ? 1u : 0u);
        EXPECT_EQ(Table(tab)->rowCount(), 6) << "the rows stay or come back";
    }
}

// A type text that is no description of "b_int_acct_apply" goes out as it
// stands.
TEST_F(OtcBroker, UnknownTypeTextGoesOutUnchanged)
{
    const TabCase& tab = kTabs[1];
    Query(tab);
    Click(tab, "M29261217301");
    Table(tab)->SetCellText(Table(tab)->currentRow(), "apply_type", "期权其他");
    comm.sent.clear();
    Button(tab, "m_btnBroker")->click();
    ASSERT_EQ(comm.Of("I425").size(), 1u);
    EXPECT_EQ(comm.Of("I425")[0].GetValue("apply_type"), "期权其他");
}

// "同步" sends the filters, not a deal: tab 1 with its type, tab 2 with "3";
// success shows the answer's text and lists again silently, a refusal shows
// it on tab 1 only.
TEST_F(OtcBroker, SynchronisesTheFiltersOfTheTab)
{
    for (const TabCase& tab : kTabs) {
        for (const bool accepted : {true, false}) {
            SCOPED_TRACE(std::string(tab.prefix) + (accepted ? " accepted" : " refused"));
            Query(tab);
            Click(tab, tab.index == 0 ? "M25261217301" : "M29261217301");
            Child<QLineEdit>(tab, "m_editMatchNo")->setText("M9");
            Child<CmbInstOtc>(tab, "m_cmbProdCode")->setCurrentIndex(1);
            Child<CCmbCodeTable>(tab, "m_cmbEntrState")->setCurrentIndex(1);
            if (tab.index == 0)
                Child<QComboBox>(tab, "m_cmbEntrType")->setCurrentIndex(2);
            comm.byOperation["I425_3"] = {0, accepted ? "00000000" : "ERR4253", "#rsp_msg=状态已同步#"};
            comm.answers["I427"] = {0, "00000000", "#rsp_msg=查询成功#htm_match_flow=#"};
            comm.sent.clear();
            boxes.boxes.clear();
            Button(tab, "m_btnSyn")->click();
            const auto sent = comm.Of("I425");
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].GetValue("oper_flag"), "3");
            EXPECT_EQ(sent[0].GetValue("member_id"), kMember);
            EXPECT_EQ(sent[0].GetValue("prod_code"), tab.index == 0 ? "AU9999.S" : "AU9999.O");
            EXPECT_EQ(sent[0].GetValue("cust_id"), kCustomer);
            EXPECT_EQ(sent[0].GetValue("match_no"), "M9");
            EXPECT_EQ(sent[0].GetValue("apply_state"), "0");
            EXPECT_EQ(sent[0].GetValue("apply_type_query"), tab.index == 0 ? "2" : "3");
            EXPECT_EQ(sent[0].GetValue("apply_type"), "");
            const bool boxShown = accepted || tab.index == 0;
            EXPECT_EQ(boxes.Texts(), boxShown ? std::vector<std::string>{"状态已同步"} : std::vector<std::string>{});
            EXPECT_EQ(comm.Of("I427").size(), accepted ? 1u : 0u);
            EXPECT_EQ(Table(tab)->rowCount(), accepted ? 0 : 6) << "an empty re-query shows no box";
            comm.answers["I427"] = {0, "00000000", DemoBody(kDeals)};
            Child<QLineEdit>(tab, "m_editMatchNo")->clear();
            Child<CmbInstOtc>(tab, "m_cmbProdCode")->setCurrentIndex(0);
            Child<CCmbCodeTable>(tab, "m_cmbEntrState")->setCurrentIndex(0);
        }
    }
}

// Each tab exports its own table under the name of its page; an empty
// table gives the header only.
TEST_F(OtcBroker, ExportsAreNamedAfterTheTabPages)
{
    for (const TabCase& tab : kTabs) {
        SCOPED_TRACE(tab.prefix);
        dlg->findChild<QTabWidget*>(QStringLiteral("tabWidget"))->setCurrentIndex(tab.index);
        TempDir dir;
        const QString before = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(dir.Dir()));
        Button(tab, "m_btnExcel")->click();
        QDir::setCurrent(before);
        const QStringList written = QDir(QString::fromStdString(dir.Dir())).entryList({"*.xlsx"}, QDir::Files);
        ASSERT_EQ(written.size(), 1);
        EXPECT_TRUE(written[0].endsWith(QStringLiteral("_") + tab.page + ".xlsx")) << written[0].toStdString();
    }
}

} // namespace
