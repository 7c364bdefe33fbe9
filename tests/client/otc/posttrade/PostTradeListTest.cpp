// The post-trade list windows: nothing sent on opening, the deal query of
// "查询" with the member's filters, what an answer, an empty answer and a
// failure leave in the table, the members' cell rewrites, the application
// states the server sends as codes, the export, the double-click that opens
// the clicked row's detail (also with Ctrl or Shift held), and the
// synchronisation of the reference-price list.

#include <gtest/gtest.h>

#include "tests/client/otc/posttrade/PostTradeTestSupport.h"
#include "tests/client/ui/XlsxProbe.h"

#include "client/otc/posttrade/CSubsistLendActveReturnApplyDlg.h"
#include "client/otc/posttrade/PostTradeWindows.h"
#include "client/otc/posttrade/SubsistChangeRefPriceByMaualInputDlg.h"
#include "client/otc/refdata/OtcCombos.h"
#include "client/ui/CusDateEdit.h"

#include <QDate>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

using namespace posttradetest;

struct Member
{
    const char* key;
    const char* title;
    int width;
    int height;
    const char* kind;
    const char* queryTitle;
    const char* demoSection;
    std::vector<std::string> instruments; // the combo's items after the empty one
    const char* stateCombo;               // "" for none
    int states;                           // its items
    const char* detailMatchNo;            // the detail's label of the deal number
};

const std::vector<Member>& Members()
{
    static const std::vector<Member> members = {
        {"OtcLendActiveReturnToday", "拆借主动还金申请", 979, 641, "7", "拆借主动还金申请查询", "I427_7",
         {"AU9999.L", "AG9999.L", "AU100G.L"}, "", 0, "matchNo"},
        {"OtcInputParaByHand", "即远掉手工输入参考价格变更", 1100, 641, "9", "即远掉手工输入参考价格更变查询", "I427_9",
         {"AU9999.S", "PAg99.99"}, "m_cmbRefPriceChangeState", 4, "match_no"},
        {"OtcLendParaModify", "拆借还金参数修改", 1190, 698, "6", "拆借还金参数修改查询", "I427_6",
         {"AU9999.L", "AG9999.L", "AU100G.L"}, "m_cmbParaModifyState", 6, "match_no"},
    };
    return members;
}

class PostTradeList : public PostTradeFixture
{
protected:
    QWidget* OpenByKey(const char* key)
    {
        for (const PostTradeWindow& window : PostTradeWindows())
            if (window.first == key)
                return window.second(nullptr);
        ADD_FAILURE() << key << " is not offered";
        return nullptr;
    }
    CPostTradeListDlg* Open(const Member& member) { return dynamic_cast<CPostTradeListDlg*>(OpenByKey(member.key)); }
    template <class T>
    static T* Child(QWidget* window, const char* name)
    {
        T* child = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
};

// Both lists open empty with their column files' columns, send nothing, and
// send what "查询" finds in the filters: the deal number with its blanks, the
// dates as they stand, the instrument and (reference prices) the state.
TEST_F(PostTradeList, OpenSilentlyAndQueryByTheFiltersAsTyped)
{
    for (const Member& member : Members()) {
        SCOPED_TRACE(member.key);
        CPostTradeListDlg* list = Open(member);
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(comm.sent.empty());
        EXPECT_EQ(list->windowTitle(), QString::fromUtf8(member.title));
        EXPECT_EQ(list->size(), QSize(member.width, member.height));
        EXPECT_EQ(list->Table()->rowCount(), 0);
        EXPECT_GT(list->Table()->columnCount(), 50);
        auto* instruments = Child<CmbInstOtc>(list, "m_cmbProdCode");
        ASSERT_EQ(instruments->count(), static_cast<int>(member.instruments.size()) + 1);
        EXPECT_EQ(instruments->itemText(0), "");
        for (size_t n = 0; n < member.instruments.size(); ++n)
            EXPECT_EQ(instruments->itemData(static_cast<int>(n) + 1).toString().toStdString(), member.instruments[n]);
        auto* start = Child<CusDateEdit>(list, "m_timeTradeDateStart");
        auto* end = Child<CusDateEdit>(list, "m_timeTradeDateEnd");
        EXPECT_EQ(start->date(), QDate::currentDate());
        EXPECT_EQ(end->date(), QDate::currentDate());

        Child<QLineEdit>(list, "m_editMatchNo")->setText(" M1 ");
        instruments->setCurrentIndex(1);
        start->SetDateText("20261220");
        end->SetDateText("20261201");
        auto* state = list->findChild<QComboBox*>(QString::fromLatin1(member.stateCombo));
        EXPECT_EQ(state != nullptr, *member.stateCombo != 0);
        if (state) {
            EXPECT_EQ(state->currentText(), "");
            EXPECT_EQ(state->count(), member.states);
            state->setCurrentIndex(state->findText(QStringLiteral("本方已申请")));
        }
        comm.answers["I427"] = {0, "00000000", "#rsp_msg=查询成功#htm_match_flow=#"};
        Child<QPushButton>(list, "m_btnFind")->click();
        const auto sent = comm.Of("I427");
        ASSERT_EQ(sent.size(), 1u);
        const StrMap& q = sent[0];
        EXPECT_EQ(q.GetValue("oper_flag"), member.kind);
        EXPECT_EQ(q.GetValue("match_no"), " M1 ");
        EXPECT_EQ(q.GetValue("start_date"), "20261220") << "the order of the dates is the server's to judge";
        EXPECT_EQ(q.GetValue("end_date"), "20261201");
        EXPECT_EQ(q.GetValue("prod_code"), member.instruments[0]);
        EXPECT_EQ(q.GetValue("entr_state"), state ? "1" : "");
        EXPECT_EQ(q.GetValue("cust_id"), kCustCode);
        for (const char* key : {"otc_trade_type", "entr_type", "member_id", "cef_match_no", "exe_type", "acct_no"})
            EXPECT_EQ(q.GetValue(key), "") << key;
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, "查询无数据");
        EXPECT_EQ(boxes.boxes[0].title, member.queryTitle);
        boxes.boxes.clear();
        comm.sent.clear();
        delete list;
    }
}

// Each query starts from an empty table: a second answer replaces the first,
// a failed query leaves nothing (the request layer reports it under the
// query title), and the refresh shows no box for an empty answer.
TEST_F(PostTradeList, EachQueryShowsItsOwnAnswerOnly)
{
    for (const Member& member : Members()) {
        SCOPED_TRACE(member.key);
        CPostTradeListDlg* list = Open(member);
        auto* find = Child<QPushButton>(list, "m_btnFind");
        comm.answers["I427"] = {0, "00000000", DemoBody(member.demoSection)};
        find->click();
        const int demoRows = list->Table()->rowCount();
        EXPECT_GE(demoRows, 5);
        comm.answers["I427"] = {0, "00000000", DealAnswer({"match_no", "prod_code"}, {{"M9", "X"}})};
        find->click();
        ASSERT_EQ(list->Table()->rowCount(), 1);
        EXPECT_EQ(list->Table()->CellText(0, "match_no"), "M9");
        EXPECT_EQ(list->Table()->CellText(0, "cust_id"), "") << "a field the deal lacks leaves its cell empty";

        MessageWatch messages;
        comm.answers["I427"] = {0, "ERR4270", ""};
        find->click();
        EXPECT_EQ(list->Table()->rowCount(), 0);
        ASSERT_EQ(messages.Added().size(), 1u);
        EXPECT_EQ(messages.Added()[0].content, std::string(member.queryTitle) + "失败");

        comm.answers["I427"] = {0, "00000000", "#rsp_msg=查询成功#htm_match_flow=#"};
        list->RefreshList();
        EXPECT_EQ(list->Table()->rowCount(), 0);
        EXPECT_TRUE(boxes.boxes.empty());
        delete list;
    }
}

// The reference-price list writes a new price of "0" as empty and puts a "0"
// before a leading "."; an empty application state shows "未申请"; other
// values pass unchanged, then through the column's format. The active-return
// list shows a deal's rate (a fraction) as percent to its last digit.
TEST_F(PostTradeList, CellsAreRewrittenAsTheMemberSays)
{
    const struct
    {
        const char* value;
        const char* shown;
    } prices[] = {{"0", ""}, {"", ""}, {".25", "0.25"}, {"0.0", "0.0"}, {"00", "00"}, {"-.5", "-.5"}, {"452.5", "452.5"}};
    std::vector<std::vector<std::string>> rows;
    for (const auto& price : prices)
        rows.push_back({price.value, price.value, "", "1"});
    CPostTradeListDlg* refPrice = Open(Members()[1]);
    comm.answers["I427"] = {0, "00000000",
                            DealAnswer({"new_refprice", "new_re_refprice", "entr_stat", "otc_match_state"}, rows)};
    Child<QPushButton>(refPrice, "m_btnFind")->click();
    ASSERT_EQ(refPrice->Table()->rowCount(), static_cast<int>(std::size(prices)));
    for (int row = 0; row < refPrice->Table()->rowCount(); ++row) {
        SCOPED_TRACE(prices[row].value);
        EXPECT_EQ(refPrice->Table()->CellText(row, "new_refprice"), prices[row].shown);
        EXPECT_EQ(refPrice->Table()->CellText(row, "new_re_refprice"), prices[row].shown);
        EXPECT_EQ(refPrice->Table()->CellText(row, "entr_stat"), "未申请");
        EXPECT_EQ(refPrice->Table()->CellText(row, "otc_match_state"), "已成交");
    }
    comm.answers["I427"] = {0, "00000000", DealAnswer({"entr_stat", "ref_price_type"}, {{"1", "X"}, {"2", "1"}})};
    Child<QPushButton>(refPrice, "m_btnFind")->click();
    EXPECT_EQ(refPrice->Table()->CellText(0, "entr_stat"), "本方已申请");
    EXPECT_EQ(refPrice->Table()->CellText(0, "ref_price_type"), "手工输入");
    EXPECT_EQ(refPrice->Table()->CellText(1, "entr_stat"), "对方已申请");
    delete refPrice;

    CPostTradeListDlg* lend = Open(Members()[0]);
    comm.answers["I427"] = {0, "00000000",
                            DealAnswer({"annualrate", "interest", "return_ware_state", "ware_stor_id", "entr_stat"},
                                       {{"0.03125", "1234.5", "0", "S01", ""}, {".0355", "", "1", "X99", ""}})};
    Child<QPushButton>(lend, "m_btnFind")->click();
    GtTableWidget* table = lend->Table();
    EXPECT_EQ(table->CellText(0, "annualrate"), "3.125") << "the deal's fraction as percent";
    EXPECT_EQ(table->CellText(1, "annualrate"), "3.55");
    EXPECT_EQ(table->CellText(0, "interest"), "1,234.50");
    EXPECT_EQ(table->CellText(0, "return_ware_state"), "未还金");
    EXPECT_EQ(table->CellText(1, "return_ware_state"), "主动还金已申请");
    EXPECT_EQ(table->CellText(0, "ware_stor_id"), "上海一号库");
    delete lend;
}

// "导出EXCEL" names the workbook by the time and the window title and writes
// the header row alone for an empty table.
TEST_F(PostTradeList, ExportOfAnEmptyTableWritesTheHeaderOnly)
{
    CPostTradeListDlg* list = Open(Members()[0]);
    EXPECT_EQ(Child<QPushButton>(list, "m_btnExcel")->text(), "导出EXCEL");
    TempDir dir;
    const QString before = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(dir.Dir()));
    Child<QPushButton>(list, "m_btnExcel")->click();
    QDir::setCurrent(before);
    const QStringList written = QDir(QString::fromStdString(dir.Dir())).entryList({"*.xlsx"}, QDir::Files);
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}-\\d{2}_\\d{2}_\\d{2}_\\d{3}_拆借主动还金申请\\.xlsx$"))
                    .match(written[0])
                    .hasMatch())
        << written[0].toStdString();
    const XlsxProbe book = XlsxProbe::Read(QString::fromStdString(dir.Dir()) + "/" + written[0]);
    ASSERT_TRUE(book.ok);
    EXPECT_EQ(book.cells.value("A1").text, "成交单编号");
    EXPECT_FALSE(book.cells.contains("A2"));
    delete list;
}

// A double-click opens the member's detail window-modally over the clicked
// row, also after a sort; nothing is sent on opening.
TEST_F(PostTradeList, DoubleClickOpensTheClickedRowsDetail)
{
    for (const Member& member : Members()) {
        SCOPED_TRACE(member.key);
        CPostTradeListDlg* list = Open(member);
        comm.answers["I427"] = {0, "00000000", DemoBody(member.demoSection)};
        Child<QPushButton>(list, "m_btnFind")->click();
        GtTableWidget* table = list->Table();
        table->sortByColumn(table->ColumnIndex("match_no"), Qt::DescendingOrder);
        const int row = 2;
        const QString matchNo = table->CellText(row, "match_no");
        comm.sent.clear();
        std::vector<QString> seen;
        DetailWatch watch([&](CPostTradeDetailDlg* detail) {
            EXPECT_EQ(detail->parentWidget(), list);
            EXPECT_EQ(detail->windowModality(), Qt::WindowModal);
            EXPECT_EQ(detail->windowTitle(), QString::fromUtf8(member.title));
            seen.push_back(detail->ValueText(member.detailMatchNo));
        });
        list->on_tableWidget_doubleClicked(table->model()->index(row, 1));
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], matchNo);
        EXPECT_TRUE(comm.sent.empty());
        delete list;
    }
}

// "同步" asks the exchange for the change states of the deals the filters
// name, for the session's customer and member, shows the answer's text and
// queries again without the empty-answer box; a failure does neither.
TEST_F(PostTradeList, ReferencePriceSynchronisationThenASilentQuery)
{
    CPostTradeListDlg* list = Open(Members()[1]);
    Child<QLineEdit>(list, "m_editMatchNo")->setText("M27261215002");
    Child<CusDateEdit>(list, "m_timeTradeDateStart")->SetDateText("20261201");
    Child<CusDateEdit>(list, "m_timeTradeDateEnd")->SetDateText("20261217");
    comm.byOperation["I429_1"] = {0, "00000000", DemoBody("I429_1")};
    comm.answers["I427"] = {0, "00000000", "#rsp_msg=查询成功#htm_match_flow=#"};
    Child<QPushButton>(list, "m_btnSyn")->click();
    const auto sync = comm.Of("I429");
    ASSERT_EQ(sync.size(), 1u);
    const std::map<std::string, std::string> fields(sync[0].begin(), sync[0].end());
    EXPECT_EQ(fields, (std::map<std::string, std::string>{
                          {"oper_flag", "1"}, {"cust_id", kCustomer}, {"member_id", kMember}, {"member_no", ""},
                          {"match_no", "M27261215002"}, {"begin_date", "20261201"}, {"end_date", "20261217"},
                          {"apply_stat", ""}, {"prod_code", ""}, {"new_ref_price", ""}, {"new_remot_ref_price", ""},
                          {"apply_flag", ""}, {"cmnfirm_flag", ""}}));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "参考价格变更状态同步成功，");
    EXPECT_EQ(boxes.boxes[0].title, "提示");
    EXPECT_EQ(comm.Of("I427").size(), 1u) << "queried again, silently";

    comm.byOperation["I429_1"] = {0, "ERR4290", ""};
    boxes.boxes.clear();
    comm.sent.clear();
    Child<QPushButton>(list, "m_btnSyn")->click();
    EXPECT_EQ(comm.Of("I429").size(), 1u);
    EXPECT_TRUE(comm.Of("I427").empty());
    EXPECT_TRUE(boxes.boxes.empty());
    delete list;
}

// A list window of an application state, opened by its menu key: its "查询",
// its table, the state's column, the detail's state label, the detail's
// fields and combos, and what the detail enables for the codes "0" to "3"
// and "9": "申请", "撤销", "同意", "拒绝", then the inputs in their order.
struct StateList
{
    const char* key;
    const char* find;
    const char* table;
    const char* column;
    const char* detailLabel;
    std::vector<const char*> inputs;
    std::vector<std::vector<bool>> enabled;
};

constexpr bool on = true;
constexpr bool off = false;

const StateList kStateLists[] = {
    {"OtcInputParaByHand",
     "m_btnFind",
     "tableWidget",
     "entr_stat",
     "entr_stat",
     {"m_editNewRefPrice", "m_editNewReRefPrice"},
     {{on, off, off, off, on, on},
      {off, on, off, off, off, off},
      {off, off, on, on, off, off},
      {on, off, off, off, on, on},
      {off, off, off, off, off, off}}},
    {"OtcLendParaModify",
     "m_btnFind",
     "tableWidget",
     "entr_stat",
     "entr_stat",
     {"m_cmbNewVarietyId", "m_cmbNewStorId"},
     {{on, off, off, off, on, on},
      {off, on, off, off, off, off},
      {off, off, on, on, off, off},
      {on, off, off, off, on, on},
      {off, off, off, off, off, off}}},
    {"OtcPortOperation",
     "m_btnFind",
     "tableWidget",
     "otc_port_operation_state",
     "close_position_apply_state",
     {"m_editClosPositionAmount"},
     {{on, off, off, off, on},
      {off, on, off, off, off},
      {off, off, on, on, off},
      {on, off, off, off, on},
      {off, off, off, off, off}}},
    // No swap: the far-leg warehouse stays off.
    {"OtcWarehouseAdjust",
     "tab1_m_btnFind",
     "tab1_tableWidget",
     "otc_entr_stat",
     "otc_entr_stat",
     {"m_cmbNewStorId", "m_cmbNewRemoteStorId"},
     {{on, off, off, off, on, off},
      {off, on, off, off, off, off},
      {off, off, on, on, off, off},
      {on, off, off, off, on, off},
      {off, off, off, off, off, off}}},
    // The option deal's warehouse combo stays enabled in every state.
    {"OtcWarehouseAdjust",
     "tab2_m_btnFind",
     "tab2_tableWidget",
     "otc_entr_stat",
     "otc_entr_stat",
     {"m_cmbNewStorId"},
     {{on, off, off, off, on},
      {off, on, off, off, on},
      {off, off, on, on, on},
      {on, off, off, off, on},
      {off, off, off, off, on}}},
};

class PostTradeStates : public PostTradeList
{
protected:
    // The list of `lists` over the deals of the given states (one row
    // each, the session's customer, contract `prod`), queried.
    GtTableWidget* Listed(QWidget* window, const StateList& list, const std::vector<std::string>& states,
                          const char* prod = "AU9999.S")
    {
        std::vector<std::vector<std::string>> rows;
        for (size_t n = 0; n < states.size(); ++n)
            rows.push_back({"M" + std::to_string(n + 1), prod, kCustCode, kMember, states[n], "1"});
        comm.answers["I427"] = {
            0, "00000000",
            DealAnswer({"match_no", "prod_code", "cust_id", "member_id", list.column, "otc_match_state"}, rows)};
        Child<QPushButton>(window, list.find)->click();
        return Child<GtTableWidget>(window, list.table);
    }
    // "申请", "撤销", "同意", "拒绝", then the list's inputs: enabled or not.
    static std::vector<bool> Enabled(QWidget* detail, const StateList& list)
    {
        std::vector<bool> enabled;
        for (const char* name : {"m_btnApply", "m_btnCancel", "m_btnAgree", "m_btnRefuse"})
            enabled.push_back(Child<QPushButton>(detail, name)->isEnabled());
        for (const char* name : list.inputs)
            enabled.push_back(Child<QWidget>(detail, name)->isEnabled());
        return enabled;
    }
};

// The server sends the states as codes. Every list shows "0" to "3" as
// "未申请", "本方已申请", "对方已申请" and "取消申请" whatever code tables it
// sent (none for these states, or one of other texts), and each detail
// enables by these texts: "申请" and its inputs for no application and for
// a withdrawn one alike, "撤销" for the own, "同意" and "拒绝" for the
// counterparty's; a code no text is known for shows as it came, and its
// detail enables nothing the customer could act with.
TEST_F(PostTradeStates, CodesShowTheirTextsAndTheDetailActsOnThem)
{
    for (bool misleadingTable : {false, true}) {
        CCodeTableMgr::Instance().Clear();
        // The deals' state "已成交" leaves both reference-price fields to the
        // application state.
        CCodeTableMgr::Instance().AddCode("b_omt_state", CodeItem{"1", "已成交"});
        if (misleadingTable)
            for (const char* code : {"0", "1", "2", "3"})
                CCodeTableMgr::Instance().AddCode("b_post_apply_state", CodeItem{code, "本方已申请"});
        for (const StateList& list : kStateLists) {
            SCOPED_TRACE(std::string(list.table) + " of " + list.key + (misleadingTable ? ", other texts" : ""));
            QWidget* window = OpenByKey(list.key);
            ASSERT_NE(window, nullptr);
            GtTableWidget* table = Listed(window, list, {"0", "1", "2", "3", "9"});
            ASSERT_EQ(table->rowCount(), 5);
            const char* const shown[] = {"未申请", "本方已申请", "对方已申请", "取消申请", "9"};
            for (int row = 0; row < 5; ++row)
                EXPECT_EQ(table->CellText(row, list.column), shown[row]);
            struct Seen
            {
                QString state;
                std::vector<bool> enabled;
            };
            std::vector<Seen> seen;
            DetailWatch watch([&](CPostTradeDetailDlg* detail) {
                seen.push_back({detail->ValueText(list.detailLabel), Enabled(detail, list)});
            });
            for (int row = 0; row < 5; ++row)
                emit table->doubleClicked(table->model()->index(row, 0));
            ASSERT_EQ(seen.size(), 5u);
            for (int row = 0; row < 5; ++row) {
                EXPECT_EQ(seen[row].state, shown[row]);
                EXPECT_EQ(seen[row].enabled, list.enabled[row])
                    << shown[row] << ": apply, cancel, agree, refuse, then the inputs";
            }
            delete window;
        }
    }
}

// With one deal selected, a double-click on another with Ctrl or Shift held
// opens the deal under the pointer, and the list then selects that deal
// alone; so also in the lists whose detail reads the list's table itself.
TEST_F(PostTradeStates, DoubleClickWithCtrlOrShiftOpensTheDealUnderThePointer)
{
    const struct
    {
        const char* key;
        const char* find;
        const char* table;
        const char* prod;
    } lists[] = {
        {"OtcInputParaByHand", "m_btnFind", "tableWidget", "AU9999.S"},
        {"EcoSuppleInput", "m_btnFind", "tableWidget", "AU9999.S"},
        {"OtcWarehouseAdjust", "tab1_m_btnFind", "tab1_tableWidget", "PAg99.99"},
        {"OtcWarehouseAdjust", "tab2_m_btnFind", "tab2_tableWidget", "OAg99.99"},
    };
    for (const auto& l : lists) {
        for (Qt::KeyboardModifier held : {Qt::ControlModifier, Qt::ShiftModifier}) {
            SCOPED_TRACE(std::string(l.table) + " of " + l.key + (held == Qt::ControlModifier ? ", Ctrl" : ", Shift"));
            QWidget* window = OpenByKey(l.key);
            ASSERT_NE(window, nullptr);
            window->show();
            const StateList list = {l.key, l.find, l.table, "entr_stat", "", {}, {}};
            GtTableWidget* table = Listed(window, list, {"0", "0", "0", "0"}, l.prod);
            ASSERT_EQ(table->rowCount(), 4);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
            const auto centre = [table](int row) { return table->visualRect(table->model()->index(row, 0)).center(); };
            QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, centre(0));
            std::vector<QString> seen;
            DetailWatch watch([&](CPostTradeDetailDlg* detail) { seen.push_back(detail->ValueText("match_no")); });
            QTest::mouseClick(table->viewport(), Qt::LeftButton, held, centre(2));
            QTest::mouseDClick(table->viewport(), Qt::LeftButton, held, centre(2));
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0], "M3");
            EXPECT_EQ(table->SelectedRows(), (std::vector<int>{2}));
            delete window;
        }
    }
}

} // namespace
