// The option post-trade windows: the close-out and exercise lists (their
// filters, cell rewrites, the exercise start-date check, "同步") and their
// details (the close-out enabling table and premium rule, the four
// close-out actions with their synchronisation, the exercise application
// after its question), with the family's rules over both details.

#include <gtest/gtest.h>

#include "tests/client/otc/posttrade/PostTradeTestSupport.h"

#include "client/otc/posttrade/CSubsistOptionClosePositionApplyMListDataDlg.h"
#include "client/otc/posttrade/CSubsistOptionExerciseApplyDlg.h"
#include "client/otc/posttrade/CSubsistOptionExerciseApplyMListDataDlg.h"
#include "client/otc/posttrade/CSubsistWareHouseAdjustDlg.h"
#include "client/otc/posttrade/PostTradeWindows.h"
#include "client/otc/posttrade/SubsistOptionClosePositionApplyDlg.h"
#include "client/session/CGlobalMgr.h"
#include "client/ui/CusDateEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using namespace posttradetest;
using CloseList = SubsistOptionClosePositionApplyDlg;
using ExerciseList = CSubsistOptionExerciseApplyDlg;
using CloseDetail = CSubsistOptionClosePositionApplyMListDataDlg;
using ExerciseDetail = CSubsistOptionExerciseApplyMListDataDlg;

const char* const kExchDate = "20261217";

class OptionPostTrade : public PostTradeFixture
{
protected:
    OptionPostTrade()
    {
        CGlobalMgr::Instance().SetExchDate(kExchDate);
        closeList = Open<CloseList>("OtcPortOperation");
        exerciseList = Open<ExerciseList>("OtcOptionPort");
        comm.answers["I427"] = {0, "00000000", "#rsp_msg=查询成功#htm_match_flow=#"};
    }
    ~OptionPostTrade() override
    {
        delete closeList.data();
        delete exerciseList.data();
        CGlobalMgr::Instance().SetExchDate(std::string());
    }

    template <class T>
    T* Open(const char* key)
    {
        for (const PostTradeWindow& window : PostTradeWindows())
            if (window.first == key)
                return dynamic_cast<T*>(window.second(nullptr));
        ADD_FAILURE() << key << " is not offered";
        return nullptr;
    }
    template <class T>
    static T* Child(QWidget* window, const char* name)
    {
        T* child = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    static void Click(QWidget* window, const char* name) { Child<QPushButton>(window, name)->click(); }
    static void SetStart(QWidget* list, const char* date)
    {
        Child<CusDateEdit>(list, "m_timeTradeDateStart")->SetDateText(date);
    }
    static std::map<std::string, std::string> Fields(const StrMap& sent)
    {
        return std::map<std::string, std::string>(sent.begin(), sent.end());
    }
    // Fills a list with one deal of the given cells.
    static void FillOne(CPostTradeListDlg* list, const std::vector<std::string>& names,
                        const std::vector<std::string>& cells)
    {
        CAlmRecordSet deals;
        otctest::Packet(DealAnswer(names, {cells})).GetRecordSet("htm_match_flow", deals);
        list->FillTable(deals);
    }
    // A close-out detail over one deal: the session's own unless told.
    CloseDetail* CloseOver(const char* state, const char* premium, const char* cust = kCustCode)
    {
        FillOne(closeList, {"match_no", "prod_code", "cust_id", "member_id", "otc_port_operation_state",
                            "clos_position_amount"},
                {"M29261215001", "AU9999.O", cust, kMember, state, premium});
        auto* detail = new CloseDetail(closeList);
        detail->FillFromRow(closeList->Table(), 0);
        return detail;
    }
    ExerciseDetail* ExerciseOver(const char* cust = kCustCode)
    {
        FillOne(exerciseList, {"match_no", "prod_code", "cust_id", "member_id", "counter_member_id", "counter_cust_id",
                               "account_date", "option_exercise_status"},
                {"M29261216003", "AG9999.O", cust, kMember, "001700", "2000000017", "20261216", "未行权"});
        auto* detail = new ExerciseDetail(exerciseList);
        detail->FillFromRow(exerciseList->Table(), 0);
        return detail;
    }

    QPointer<CloseList> closeList;
    QPointer<ExerciseList> exerciseList;
};

// Both lists open empty and silent with their sizes, titles and combos, and
// "查询" sends the kind and the list's own filter: the close-out state
// ("" and "全部" alike empty) or the exercise type.
TEST_F(OptionPostTrade, ListsQueryWithTheirOwnFilters)
{
    EXPECT_TRUE(comm.sent.empty());
    EXPECT_EQ(closeList->windowTitle(), "期权平仓申请");
    EXPECT_EQ(closeList->size(), QSize(1130, 595));
    EXPECT_EQ(exerciseList->windowTitle(), "期权行权申请");
    EXPECT_EQ(exerciseList->size(), QSize(1150, 638));
    EXPECT_EQ(Child<QComboBox>(closeList, "m_cmbProdCode")->itemData(1).toString(), "AU9999.O");
    auto* state = Child<QComboBox>(closeList, "m_cmbEntrState");
    ASSERT_EQ(state->count(), 6);
    auto* exeType = Child<QComboBox>(exerciseList, "m_cmbExeciseType");
    ASSERT_EQ(exeType->count(), 3);
    EXPECT_EQ(exeType->itemText(1), "欧式");

    const struct
    {
        const char* text;
        const char* sent;
    } states[] = {{"", ""}, {"未申请", "0"}, {"对方已申请", "2"}, {"取消申请", "3"}, {"全部", ""}};
    for (const auto& s : states) {
        SCOPED_TRACE(s.text);
        comm.sent.clear();
        state->setCurrentIndex(state->findText(QString::fromUtf8(s.text)));
        Click(closeList, "m_btnFind");
        ASSERT_EQ(comm.Of("I427").size(), 1u);
        EXPECT_EQ(comm.Of("I427")[0].GetValue("oper_flag"), "5");
        EXPECT_EQ(comm.Of("I427")[0].GetValue("entr_state"), s.sent);
        EXPECT_EQ(comm.Of("I427")[0].GetValue("exe_type"), "");
    }
    EXPECT_EQ(boxes.boxes.back().title, "期权平仓申请查询");
    comm.sent.clear();
    exeType->setCurrentIndex(2);
    SetStart(exerciseList, kExchDate);
    Click(exerciseList, "m_btnFind");
    ASSERT_EQ(comm.Of("I427").size(), 1u);
    EXPECT_EQ(comm.Of("I427")[0].GetValue("oper_flag"), "4");
    EXPECT_EQ(comm.Of("I427")[0].GetValue("exe_type"), "2");
    EXPECT_EQ(comm.Of("I427")[0].GetValue("entr_state"), "");
    EXPECT_EQ(boxes.boxes.back().title, "期权行权申请查询");
}

// The state column shows "" and "0" as "未申请" ("00" stays) and the codes
// through the column file; "day" reads "T+" or "T + " with its value, also
// when empty.
TEST_F(OptionPostTrade, CellsAreRewrittenPerList)
{
    const struct
    {
        const char* state;
        const char* day;
        const char* shownState;
        const char* closeDay;
        const char* exerciseDay;
    } cases[] = {
        {"", "", "未申请", "T+", "T + "},
        {"0", "2", "未申请", "T+2", "T + 2"},
        {"00", "T+1", "00", "T+T+1", "T + T+1"},
        {"1", "", "本方已申请", "T+", "T + "},
        {"2", "", "对方已申请", "T+", "T + "},
        {"3", "", "取消申请", "T+", "T + "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.state) + "/" + c.day);
        FillOne(closeList, {"otc_port_operation_state", "day"}, {c.state, c.day});
        FillOne(exerciseList, {"day"}, {c.day});
        EXPECT_EQ(closeList->Table()->CellText(0, "otc_port_operation_state"), c.shownState);
        EXPECT_EQ(closeList->Table()->CellText(0, "day"), c.closeDay);
        EXPECT_EQ(exerciseList->Table()->CellText(0, "day"), c.exerciseDay);
    }
}

// An option's reference price is a code of the option price types: every
// option list, and the details over its rows, name it from
// "b_opt_price_type", never from the spot and forward deals' "b_price_type".
TEST_F(OptionPostTrade, OptionReferencePriceIsAnOptionPriceType)
{
    CCodeTableMgr& codes = CCodeTableMgr::Instance();
    codes.Clear();
    codes.AddCode("b_price_type", CodeItem{"1", "上海金早盘价"});
    codes.AddCode("b_opt_price_type", CodeItem{"1", "上海金午盘价"});
    FillOne(closeList, {"match_no", "ref_price_type"}, {"M1", "1"});
    FillOne(exerciseList, {"match_no", "ref_price_type"}, {"M1", "1"});
    EXPECT_EQ(closeList->Table()->CellText(0, "ref_price_type"), "上海金午盘价");
    EXPECT_EQ(exerciseList->Table()->CellText(0, "ref_price_type"), "上海金午盘价");
    CloseDetail close(closeList);
    close.FillFromRow(closeList->Table(), 0);
    EXPECT_EQ(close.ValueText("ref_price_type"), "上海金午盘价");
    ExerciseDetail exercise(exerciseList);
    exercise.FillFromRow(exerciseList->Table(), 0);
    EXPECT_EQ(exercise.ValueText("ref_price_type"), "上海金午盘价");

    CSubsistWareHouseAdjustDlg warehouses;
    comm.answers["I427"] = {0, "00000000", DealAnswer({"match_no", "prod_code", "ref_price_type"}, {{"M2", "OAg99.99", "1"}})};
    warehouses.findChild<QPushButton*>(QStringLiteral("tab2_m_btnFind"))->click();
    ASSERT_EQ(warehouses.Table2()->rowCount(), 1);
    EXPECT_EQ(warehouses.Table2()->CellText(0, "ref_price_type"), "上海金午盘价");
}

// A start exercise date before the exchange's trade date is refused with
// its box before "查询", "同步" or the refresh sends anything, the rows
// kept; the trade date itself, and no known trade date, pass.
TEST_F(OptionPostTrade, ExerciseStartDateIsCheckedBeforeEveryRequest)
{
    const struct
    {
        const char* exchDate;
        const char* start;
        bool refused;
    } cases[] = {
        {kExchDate, "20261216", true},
        {kExchDate, "20251231", true},
        {kExchDate, kExchDate, false},
        {kExchDate, "20261218", false},
        {"", "20200101", false},
    };
    comm.byOperation["I420_3"] = {0, "00000000", DemoBody("I420_3")};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.exchDate) + " " + c.start);
        CGlobalMgr::Instance().SetExchDate(c.exchDate);
        SetStart(exerciseList, c.start);
        for (int action = 0; action < 3; ++action) {
            FillOne(exerciseList, {"match_no"}, {"M1"});
            comm.sent.clear();
            boxes.boxes.clear();
            if (action == 0)
                Click(exerciseList, "m_btnFind");
            else if (action == 1)
                Click(exerciseList, "m_btnSyn");
            else
                exerciseList->Refresh();
            if (c.refused) {
                EXPECT_TRUE(comm.sent.empty()) << action;
                EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"开始行权日期不能小于当前交易日"})) << action;
                EXPECT_EQ(boxes.boxes.at(0).title, "提示");
                EXPECT_EQ(exerciseList->Table()->rowCount(), 1) << "the rows stay";
            } else {
                EXPECT_FALSE(comm.sent.empty()) << action;
            }
        }
    }
}

// "同步" sends the list's synchronisation from the filters; an accepted one
// ("000000" too) shows the answer's text and queries again silently, a
// refused one does neither.
TEST_F(OptionPostTrade, SynchronisationThenASilentQuery)
{
    Child<QLineEdit>(closeList, "m_editMatchNo")->setText("M29261215001");
    SetStart(closeList, "20261201");
    Child<CusDateEdit>(closeList, "m_timeTradeDateEnd")->SetDateText("20261217");
    auto* state = Child<QComboBox>(closeList, "m_cmbEntrState");
    state->setCurrentIndex(state->findText(QStringLiteral("本方已申请")));
    Child<QComboBox>(closeList, "m_cmbProdCode")->setCurrentIndex(1);
    comm.byOperation["I421_1"] = {0, "000000", DemoBody("I421_1")};
    Click(closeList, "m_btnSyn");
    ASSERT_EQ(comm.Of("I421").size(), 1u);
    EXPECT_EQ(Fields(comm.Of("I421")[0]),
              (std::map<std::string, std::string>{
                  {"oper_flag", "1"}, {"match_no", "M29261215001"}, {"cust_id", kCustCode}, {"member_id", kMember},
                  {"prod_code", "AU9999.O"}, {"exch_date", "20261201"}, {"end_exch_date", "20261217"},
                  {"opt_cov_stat_qry", "1"}, {"opt_cov_flag", ""}, {"clos_position_amount", ""}}));
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"期权平仓状态同步成功，"}));
    EXPECT_EQ(comm.Of("I427").size(), 1u);
    EXPECT_EQ(boxes.boxes.size(), 1u) << "no empty-answer box";

    comm.sent.clear();
    boxes.boxes.clear();
    SetStart(exerciseList, "20261220");
    Child<CusDateEdit>(exerciseList, "m_timeTradeDateEnd")->SetDateText("20261231");
    Child<QComboBox>(exerciseList, "m_cmbExeciseType")->setCurrentIndex(1);
    comm.byOperation["I420_3"] = {0, "00000000", DemoBody("I420_3")};
    Click(exerciseList, "m_btnSyn");
    ASSERT_EQ(comm.Of("I420").size(), 1u);
    EXPECT_EQ(Fields(comm.Of("I420")[0]),
              (std::map<std::string, std::string>{
                  {"oper_flag", "3"}, {"match_no", ""}, {"prod_code", ""}, {"member_id", ""}, {"cust_id", ""},
                  {"op_member_id", ""}, {"op_cust_id", ""}, {"start_date", "20261220"}, {"end_date", "20261231"},
                  {"exe_type", "1"}, {"acct_no", ""}}));
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"期权行权状态同步成功"}));
    EXPECT_EQ(comm.Of("I427").size(), 1u);

    comm.sent.clear();
    boxes.boxes.clear();
    comm.byOperation["I421_1"] = {0, "ERR4210", ""};
    Click(closeList, "m_btnSyn");
    EXPECT_EQ(comm.Of("I421").size(), 1u);
    EXPECT_TRUE(comm.Of("I427").empty());
    EXPECT_TRUE(boxes.boxes.empty());
}

// A double-click after sorting opens the clicked deal in the list's detail.
TEST_F(OptionPostTrade, DoubleClickOpensTheClickedDeal)
{
    const std::pair<CPostTradeListDlg*, const char*> lists[] = {{closeList, "I427_5"}, {exerciseList, "I427_4"}};
    for (const auto& list : lists) {
        SCOPED_TRACE(list.second);
        CAlmRecordSet deals;
        otctest::Packet(DemoBody(list.second)).GetRecordSet("htm_match_flow", deals);
        list.first->FillTable(deals);
        GtTableWidget* table = list.first->Table();
        table->sortByColumn(table->ColumnIndex("match_no"), Qt::DescendingOrder);
        const QString matchNo = table->CellText(1, "match_no");
        std::vector<QString> seen;
        DetailWatch watch([&](CPostTradeDetailDlg* detail) {
            EXPECT_EQ(detail->windowTitle(), list.first->windowTitle());
            seen.push_back(detail->ValueText("match_no"));
        });
        list.first->on_tableWidget_doubleClicked(table->model()->index(1, 3));
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], matchNo);
    }
}

// What the close-out state enables (for a withdrawn close-out what no
// close-out enables, nothing for a state no text is known for), and the
// premium preset from the row when it has one.
TEST_F(OptionPostTrade, CloseOutStateDecidesWhatCanBeUsed)
{
    const struct
    {
        const char* state;
        const char* premium;
        std::vector<bool> enabled; // premium, apply, cancel, agree, refuse
    } cases[] = {
        {"0", "", {true, true, false, false, false}},
        {"", "2.5", {true, true, false, false, false}},
        {"1", "2.85", {false, false, true, false, false}},
        {"2", "", {false, false, false, true, true}},
        {"3", "1.2", {true, true, false, false, false}},
        {"3", "", {true, true, false, false, false}},
        {"00", "", {false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        CloseDetail* detail = CloseOver(c.state, c.premium);
        std::vector<bool> enabled = {detail->Premium()->isEnabled()};
        for (const char* name : {"m_btnApply", "m_btnCancel", "m_btnAgree", "m_btnRefuse"})
            enabled.push_back(Child<QPushButton>(detail, name)->isEnabled());
        EXPECT_EQ(enabled, c.enabled);
        EXPECT_EQ(detail->Premium()->text(), c.premium);
        EXPECT_EQ(detail->findChild<QLabel*>("acct_no")->text(), kCustomer);
        delete detail;
    }
    EXPECT_EQ(CloseOver("0", "")->size(), QSize(1031, 738));
}

// Each action sends its flags with the session's customer and the premium
// as it stands, then the synchronisation of the deal; the premium is
// required for "申请" only (a row without one can still be withdrawn,
// agreed or refused); then the boxes, the silent refresh and the close.
TEST_F(OptionPostTrade, CloseOutActionsSendThenSynchronise)
{
    const struct
    {
        const char* button;
        const char* state;
        const char* premium;
        const char* operFlag;
        const char* covFlag;
        bool sent;
    } cases[] = {
        {"m_btnApply", "0", "2.5", "2", "1", true},
        {"m_btnApply", "0", "", "2", "1", false},
        {"m_btnApply", "0", " ", "2", "1", true},
        {"m_btnCancel", "1", "", "2", "2", true},
        {"m_btnAgree", "2", "", "3", "3", true},
        {"m_btnRefuse", "2", "0.35", "3", "4", true},
    };
    comm.byOperation["I421_1"] = {0, "00000000", DemoBody("I421_1")};
    comm.byOperation["I421_2"] = {0, "00000000", DemoBody("I421_2")};
    comm.byOperation["I421_3"] = {0, "00000000", DemoBody("I421_3")};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " [" + c.premium + "]");
        comm.sent.clear();
        boxes.boxes.clear();
        QPointer<CloseDetail> detail = CloseOver(c.state, c.premium);
        if (std::string(c.button) == "m_btnApply")
            detail->Premium()->setText(QString::fromUtf8(c.premium));
        Click(detail, c.button);
        const auto sent = comm.Of("I421");
        if (!c.sent) {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"平仓时，平仓权利金必填！"}));
            delete detail.data();
            continue;
        }
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(Fields(sent[0]), (std::map<std::string, std::string>{
                                       {"oper_flag", c.operFlag}, {"match_no", "M29261215001"}, {"cust_id", kCustCode},
                                       {"member_id", ""}, {"prod_code", "AU9999.O"}, {"exch_date", ""},
                                       {"end_exch_date", ""}, {"opt_cov_stat_qry", ""}, {"opt_cov_flag", c.covFlag},
                                       {"clos_position_amount", c.premium}}));
        EXPECT_EQ(Fields(sent[1]), (std::map<std::string, std::string>{
                                       {"oper_flag", "1"}, {"match_no", "M29261215001"}, {"cust_id", kCustCode},
                                       {"member_id", kMember}, {"prod_code", ""}, {"exch_date", ""},
                                       {"end_exch_date", ""}, {"opt_cov_stat_qry", ""}, {"opt_cov_flag", ""},
                                       {"clos_position_amount", ""}}));
        EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"请求成功！", "期权平仓状态同步成功，稍后请手动刷新流水... ..."}));
        EXPECT_EQ(comm.sent.back().code, "I427") << "the list's refresh comes last";
        EXPECT_TRUE(WaitUntil([&] { return detail.isNull() || !detail->isVisible(); }, 1000));
        delete detail.data();
    }
}

// "申请行权" asks first; a yes sends the exercise for the session's
// customer against the row's counterparty and shows the one success box,
// then the refresh and the close; a no sends nothing.
TEST_F(OptionPostTrade, ExerciseAsksThenApplies)
{
    QPointer<ExerciseDetail> detail = ExerciseOver();
    EXPECT_EQ(detail->size(), QSize(1022, 629));
    EXPECT_EQ(detail->ValueText("feeing_date"), "2026-12-16");
    EXPECT_EQ(detail->ValueText("option_exercise_status_2"), detail->ValueText("option_exercise_status"));
    boxes.yes = false;
    Click(detail, "m_btnApply");
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"确认要行权吗？"}));
    EXPECT_EQ(boxes.boxes[0].title, "确认");
    EXPECT_TRUE(comm.Of("I420").empty());

    boxes.yes = true;
    boxes.boxes.clear();
    SetStart(exerciseList, kExchDate);
    comm.byOperation["I420_2"] = {0, "000000", DemoBody("I420_2")};
    Click(detail, "m_btnApply");
    ASSERT_EQ(comm.Of("I420").size(), 1u);
    EXPECT_EQ(Fields(comm.Of("I420")[0]),
              (std::map<std::string, std::string>{
                  {"oper_flag", "2"}, {"match_no", "M29261216003"}, {"prod_code", "AG9999.O"}, {"member_id", kMember},
                  {"cust_id", kCustCode}, {"op_member_id", "001700"}, {"op_cust_id", "2000000017"},
                  {"start_date", ""}, {"end_date", ""}, {"exe_type", ""}, {"acct_no", kCustomer}}));
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"确认要行权吗？", "请求成功，稍后请手动刷新流水... ..."}));
    EXPECT_EQ(comm.sent.back().code, "I427");
    EXPECT_TRUE(WaitUntil([&] { return detail.isNull() || !detail->isVisible(); }, 1000));
    delete detail.data();
}

// The family's rules over both details: another customer's deal is refused
// before any question; a close-out accepted but not synchronised leaves
// the dialog open with the four buttons and the premium disabled.
TEST_F(OptionPostTrade, FamilyRulesHoldForBothDetails)
{
    CloseDetail* close = CloseOver("0", "2.5", kOtherCustomer);
    ExerciseDetail* exercise = ExerciseOver(kOtherCustomer);
    for (CPostTradeDetailDlg* detail : std::initializer_list<CPostTradeDetailDlg*>{close, exercise}) {
        SCOPED_TRACE(detail->objectName().toStdString());
        boxes.boxes.clear();
        comm.sent.clear();
        Click(detail, "m_btnApply");
        EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"该成交单不属于当前客户，不能操作！"}));
        EXPECT_TRUE(comm.Of("I421").empty() && comm.Of("I420").empty());
        delete detail;
    }

    comm.byOperation["I421_2"] = {0, "00000000", DemoBody("I421_2")};
    comm.byOperation["I421_1"] = {0, "ERR4210", ""};
    boxes.boxes.clear();
    comm.sent.clear();
    close = CloseOver("0", "2.5");
    Click(close, "m_btnApply");
    EXPECT_EQ(comm.Of("I421").size(), 2u);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_TRUE(close->Accepted());
    EXPECT_FALSE(close->Premium()->isEnabled());
    for (const char* name : {"m_btnApply", "m_btnCancel", "m_btnAgree", "m_btnRefuse"})
        EXPECT_FALSE(Child<QPushButton>(close, name)->isEnabled()) << name;
    delete close;
}

} // namespace
