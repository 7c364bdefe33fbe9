// The lending return-parameter modification: the list's state filter and
// cell rewrites, its synchronisation of one deal or of the filters, the
// detail's varieties, warehouses and buttons by the application state, the
// varieties and warehouses of a contract over the demo data and over a
// server whose variety ids are codes, the checks before an application, and
// what each button sends before the synchronisation of the deal.

#include <gtest/gtest.h>

#include "tests/client/RefDataFixtures.h"
#include "tests/client/otc/posttrade/PostTradeTestSupport.h"

#include "client/otc/posttrade/CSubsistLendParaModifyDlg.h"
#include "client/otc/posttrade/CSubsistLendParaModifyMListDataDlg.h"
#include "client/ui/CusDateEdit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using namespace posttradetest;
using ParaDetail = CSubsistLendParaModifyMListDataDlg;

const std::vector<std::string> kColumns = {"match_no", "prod_code",     "cust_id",     "member_id",
                                           "entr_stat", "new_varietyid", "new_storeid", "back_stor_id"};

class LendParaModify : public PostTradeFixture
{
protected:
    LendParaModify()
    {
        list = new CSubsistLendParaModifyDlg();
        comm.answers["I427"] = {0, "00000000", "#rsp_msg=查询成功#htm_match_flow=#"};
    }
    ~LendParaModify() override
    {
        delete list.data();
    }

    // The list showing these deals (kColumns) as an answer fills it.
    void Show(const std::vector<std::vector<std::string>>& rows)
    {
        CAlmRecordSet deals;
        otctest::Packet(DealAnswer(kColumns, rows)).GetRecordSet("htm_match_flow", deals);
        list->FillTable(deals);
        comm.sent.clear();
    }
    // The detail over one deal of the given cells (kColumns).
    ParaDetail* Detail(const std::vector<std::string>& cells)
    {
        Show({cells});
        auto* detail = new ParaDetail(list);
        detail->FillFromRow(list->Table(), 0);
        return detail;
    }
    static QPushButton* Button(QWidget* window, const char* name)
    {
        return window->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    static std::vector<std::string> Items(const QComboBox* combo)
    {
        std::vector<std::string> items;
        for (int n = 0; n < combo->count(); ++n)
            items.push_back(combo->itemText(n).toStdString() + "=" + combo->itemData(n).toString().toStdString());
        return items;
    }
    static std::vector<bool> Enabled(ParaDetail* detail)
    {
        std::vector<bool> states;
        for (const char* name : {"m_btnApply", "m_btnCancel", "m_btnAgree", "m_btnRefuse"})
            states.push_back(Button(detail, name)->isEnabled());
        states.push_back(detail->VarietyCombo()->isEnabled());
        states.push_back(detail->StoreCombo()->isEnabled());
        return states;
    }

    QPointer<CSubsistLendParaModifyDlg> list;
};

// "" and "0" show "未申请", other states their text; the warehouses show
// "[id]name", "[id]" for an id no warehouse has, "" for none. "" and "全部"
// both ask for every state.
TEST_F(LendParaModify, ListShowsStatesAndWarehousesAndSendsTheStateFilter)
{
    Show({{"M1", "Au9999.L", kCustCode, kMember, "", "", "", "S01"},
          {"M2", "Au9999.L", kCustCode, kMember, "0", "202", "X09", ""},
          {"M3", "Au9999.L", kCustCode, kMember, "1", "202", "B01", "S01"}});
    GtTableWidget* table = list->Table();
    EXPECT_EQ(table->CellText(0, "entr_stat"), "未申请");
    EXPECT_EQ(table->CellText(1, "entr_stat"), "未申请");
    EXPECT_EQ(table->CellText(2, "entr_stat"), "本方已申请");
    EXPECT_EQ(table->CellText(0, "back_stor_id"), "[S01]上海一号库");
    EXPECT_EQ(table->CellText(1, "new_storeid"), "[X09]");
    EXPECT_EQ(table->CellText(1, "back_stor_id"), "");
    EXPECT_EQ(table->CellText(2, "new_varietyid"), "Au99.95");

    auto* state = list->findChild<QComboBox*>(QStringLiteral("m_cmbParaModifyState"));
    const struct
    {
        const char* text;
        const char* sent;
    } states[] = {{"", ""}, {"全部", ""}, {"未申请", "0"}, {"取消申请", "3"}};
    for (const auto& s : states) {
        state->setCurrentIndex(state->findText(QString::fromUtf8(s.text)));
        comm.sent.clear();
        Button(list, "m_btnFind")->click();
        ASSERT_EQ(comm.Of("I427").size(), 1u);
        EXPECT_EQ(comm.Of("I427")[0].GetValue("entr_state"), s.sent) << s.text;
    }
}

// With a deal number "同步" asks first and names the deal and the member
// only; declined, nothing goes out. Without one it asks nothing and names
// the session's customer and the filters. Success: the answer's text, then
// a silent query; a failure: neither.
TEST_F(LendParaModify, SynchronisationOfOneDealOrOfTheFilters)
{
    list->findChild<QLineEdit*>("m_editMatchNo")->setText("M2806261214001");
    boxes.yes = false;
    Button(list, "m_btnSyn")->click();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "同步成交单【成交单编号：M2806261214001】？");
    EXPECT_EQ(boxes.boxes[0].title, "确认");
    EXPECT_TRUE(comm.sent.empty());

    boxes.yes = true;
    boxes.boxes.clear();
    comm.byOperation["I422_2"] = {0, "00000000", DemoBody("I422_2")};
    Button(list, "m_btnSyn")->click();
    ASSERT_EQ(comm.Of("I422").size(), 1u);
    StrMap one = comm.Of("I422")[0];
    for (const auto& field : one) {
        const std::string expected = field.first == "oper_flag" ? "2"
                                     : field.first == "match_no" ? "M2806261214001"
                                     : field.first == "member_id" ? kMember
                                                                   : "";
        EXPECT_EQ(field.second, expected) << field.first;
    }
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"同步成交单【成交单编号：M2806261214001】？", "成交单同步成功，"}));
    EXPECT_EQ(comm.Of("I427").size(), 1u);

    list->findChild<QLineEdit*>("m_editMatchNo")->clear();
    list->findChild<QComboBox*>("m_cmbProdCode")->setCurrentIndex(2);
    auto* state = list->findChild<QComboBox*>("m_cmbParaModifyState");
    state->setCurrentIndex(state->findText("对方已申请"));
    list->findChild<CusDateEdit*>("m_timeTradeDateStart")->SetDateText("20261201");
    list->findChild<CusDateEdit*>("m_timeTradeDateEnd")->SetDateText("20261217");
    boxes.boxes.clear();
    comm.sent.clear();
    Button(list, "m_btnSyn")->click();
    ASSERT_EQ(comm.Of("I422").size(), 1u);
    const StrMap all = comm.Of("I422")[0];
    const std::pair<const char*, std::string> fields[] = {
        {"oper_flag", "2"},  {"match_no", ""},           {"member_id", kMember},       {"cust_id", kCustomer},
        {"prod_code", "AG9999.L"}, {"entr_stat", "2"},   {"start_date", "20261201"},   {"end_date", "20261217"},
        {"exch_date", ""},   {"acct_no", ""},            {"otc_port_operation_flag", ""}, {"variety_id", ""},
        {"stor_id", ""}};
    for (const auto& field : fields)
        EXPECT_EQ(all.GetValue(field.first), field.second) << field.first;
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"成交单同步成功，"}));

    comm.byOperation["I422_2"] = {0, "ERR4220", ""};
    boxes.boxes.clear();
    comm.sent.clear();
    Button(list, "m_btnSyn")->click();
    EXPECT_EQ(comm.Of("I422").size(), 1u);
    EXPECT_TRUE(comm.Of("I427").empty());
    EXPECT_TRUE(boxes.boxes.empty());
}

// "未申请", and a withdrawn application ("3") alike, offer the varieties of
// the contract's metal and the warehouses of the chosen one's variety type,
// with only "申请"; other states show the pending variety and warehouse in
// disabled combos, with their buttons: none for a state no text is known
// for.
TEST_F(LendParaModify, DetailFollowsTheApplicationState)
{
    const std::vector<std::string> gold = {"[B01]北京库=B01",       "[B02]北京租借金库=B02", "[S01]上海一号库=S01",
                                           "[S02]上海二号库=S02",   "[S03]上海租借金库=S03", "[Z01]深圳库=Z01"};
    const std::vector<std::string> silver = {"[A001]上海白银库=A001", "[S03]上海租借金库=S03"};
    const struct
    {
        const char* prod;
        const char* state;
        std::vector<std::string> varieties;
        std::vector<std::string> stores;
        std::vector<bool> enabled; // apply, cancel, agree, refuse, variety, store
    } cases[] = {
        {"Au9999.L", "0", {"Au99.99=201", "Au99.95=202"}, gold, {true, false, false, false, true, true}},
        {"Ag9999.L", "", {"Ag99.99=208"}, silver, {true, false, false, false, true, true}},
        {"PT9995.L", "0", {}, {}, {true, false, false, false, true, true}},
        {"Au9999.L", "1", {"Au99.95=202"}, {"[B01]北京库="}, {false, true, false, false, false, false}},
        {"Au9999.L", "2", {"Au99.95=202"}, {"[B01]北京库="}, {false, false, true, true, false, false}},
        {"Au9999.L", "3", {"Au99.99=201", "Au99.95=202"}, gold, {true, false, false, false, true, true}},
        {"Au9999.L", "7", {"Au99.95=202"}, {"[B01]北京库="}, {false, false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.prod) + " " + c.state);
        const bool pending = std::string(c.state) != "0" && *c.state;
        ParaDetail* detail = Detail({"M1", c.prod, kCustCode, kMember, c.state, pending ? "202" : "",
                                     pending ? "B01" : "", "S01"});
        EXPECT_EQ(Items(detail->VarietyCombo()), c.varieties);
        EXPECT_EQ(Items(detail->StoreCombo()), c.stores);
        EXPECT_EQ(Enabled(detail), c.enabled);
        EXPECT_EQ(detail->ValueText("back_stor_id"), "[S01]上海一号库");
        EXPECT_EQ(detail->ValueText("createTime"), "");
        delete detail;
    }
    ParaDetail* detail = Detail({"M1", "Au9999.L", kCustCode, kMember, "0", "", "", ""});
    detail->VarietyCombo()->setCurrentIndex(1);
    EXPECT_EQ(Items(detail->StoreCombo()), gold);
    EXPECT_EQ(detail->StoreCombo()->currentIndex(), 0);
    delete detail;
}

// The varieties of the contract's metal, which its id names in any case
// and only where a word of it begins, with the ids the variety table holds
// for their names (the fixed ones where it holds none), and the warehouses
// whose variety types name the chosen one's id or its type: over the demo
// data (fixed ids, warehouses listing types) and over a server whose
// variety ids are codes (Au9999, type "1"; no Ag99.99, which keeps "208")
// and whose warehouses list types ("13": types 1 and 3) or a variety id.
// "申请" sends the variety and warehouse offered.
TEST_F(LendParaModify, ApplicationOffersTheServersVarietyIdsAndTheirWarehouses)
{
    const auto loadCoded = [] {
        CVarietyMgr::Instance().Clear();
        CVarietyMgr::Instance().ParseHtm(Table({"variety_id", "name", "variety_type", "destroy_flag"},
                                               {{"Au9999", "Au99.99", "1", "0"}, {"Au9995", "Au99.95", "1", "0"}}));
        CStorInfoMgr::GetInstance().Clear();
        CStorInfoMgr::GetInstance().ParseHtm(Table({"stor_id", "stor_name", "use_variety_type"},
                                                   {{"SH01", "上海黄金库", "1"},
                                                    {"SH02", "上海贵金属库", "13"},
                                                    {"BJ01", "北京库", "Au9999"},
                                                    {"SZ01", "深圳库", "208"}}));
    };
    const std::vector<std::string> demoGold = {"[B01]北京库=B01",     "[B02]北京租借金库=B02", "[S01]上海一号库=S01",
                                               "[S02]上海二号库=S02", "[S03]上海租借金库=S03", "[Z01]深圳库=Z01"};
    const std::vector<std::string> codedGold = {"[BJ01]北京库=BJ01", "[SH01]上海黄金库=SH01",
                                                "[SH02]上海贵金属库=SH02"};
    const std::vector<std::string> codedSilver = {"[SZ01]深圳库=SZ01"};
    const struct
    {
        bool coded;
        const char* prod;
        std::vector<std::string> varieties;
        std::vector<std::string> stores;
        const char* variety; // sent; none when nothing is offered
        const char* store;
    } cases[] = {
        {false, "Au9999.L", {"Au99.99=201", "Au99.95=202"}, demoGold, "201", "B01"},
        {false, "AG9999.L", {"Ag99.99=208"}, {"[A001]上海白银库=A001", "[S03]上海租借金库=S03"}, "208", "A001"},
        {true, "AU.LEND", {"Au99.99=Au9999", "Au99.95=Au9995"}, codedGold, "Au9999", "BJ01"},
        {true, "AUX.CNY", {"Au99.99=Au9999", "Au99.95=Au9995"}, codedGold, "Au9999", "BJ01"},
        {true, "ag.lend", {"Ag99.99=208"}, codedSilver, "208", "SZ01"},
        {true, "PAg99.99", {"Ag99.99=208"}, codedSilver, "208", "SZ01"},
        {true, "SHAU.LEND", {}, {}, nullptr, nullptr},
        {true, "XAU.LEND", {}, {}, nullptr, nullptr},
    };
    comm.byOperation["I422_1"] = {0, "00000000", "#rsp_msg=已受理#"};
    comm.byOperation["I422_2"] = {0, "00000000", DemoBody("I422_2")};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prod);
        if (c.coded)
            loadCoded();
        QPointer<ParaDetail> detail = Detail({"M1", c.prod, kCustCode, kMember, "0", "", "", ""});
        EXPECT_EQ(Items(detail->VarietyCombo()), c.varieties);
        EXPECT_EQ(Items(detail->StoreCombo()), c.stores);
        boxes.boxes.clear();
        Button(detail, "m_btnApply")->click();
        const auto sent = comm.Of("I422", "1");
        if (!c.variety) {
            EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"还金品种不能为空"}));
            EXPECT_TRUE(sent.empty());
        } else {
            EXPECT_EQ(sent.size(), 1u);
            for (const StrMap& request : sent) {
                EXPECT_EQ(request.GetValue("variety_id"), c.variety);
                EXPECT_EQ(request.GetValue("stor_id"), c.store);
            }
        }
        delete detail.data();
    }
    // The other variety of the type: the warehouses of the type, not those
    // naming the first one's id.
    ParaDetail* detail = Detail({"M1", "AU.LEND", kCustCode, kMember, "0", "", "", ""});
    detail->VarietyCombo()->setCurrentIndex(1);
    EXPECT_EQ(Items(detail->StoreCombo()), (std::vector<std::string>{"[SH01]上海黄金库=SH01", "[SH02]上海贵金属库=SH02"}));
    delete detail;
}

// "申请" asks for a variety, then a warehouse; nothing goes out without them.
TEST_F(LendParaModify, ApplyNeedsAVarietyThenAWarehouse)
{
    ParaDetail* none = Detail({"M1", "PT9995.L", kCustCode, kMember, "0", "", "", ""});
    Button(none, "m_btnApply")->click();
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"还金品种不能为空"}));
    EXPECT_EQ(boxes.boxes[0].title, "提示");
    delete none;
    boxes.boxes.clear();
    ParaDetail* noStore = Detail({"M1", "Au9999.L", kCustCode, kMember, "0", "", "", ""});
    noStore->StoreCombo()->clear();
    Button(noStore, "m_btnApply")->click();
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"还金仓库不能为空"}));
    EXPECT_TRUE(comm.Of("I422").empty());
    delete noStore;
}

// Each button sends its operation for the session's customer and member,
// the variety and warehouse with "申请" only, then the synchronisation of
// the deal; then "请求成功！", the synchronisation's text with the suffix,
// the list's silent query and the close.
TEST_F(LendParaModify, ButtonsSendTheirOperationThenSynchronise)
{
    const struct
    {
        const char* button;
        const char* state;
        const char* operFlag;
        const char* code;
        const char* variety;
        const char* store;
    } cases[] = {
        {"m_btnApply", "0", "1", "1", "201", "B01"},
        {"m_btnCancel", "1", "1", "2", "", ""},
        {"m_btnAgree", "2", "3", "0", "", ""},
        {"m_btnRefuse", "2", "3", "1", "", ""},
    };
    comm.byOperation["I422_2"] = {0, "00000000", DemoBody("I422_2")};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        comm.byOperation[std::string("I422_") + c.operFlag] = {0, "00000000", "#rsp_msg=已受理#"};
        QPointer<ParaDetail> detail = Detail({"M7", "Au9999.L", kCustCode, kMember, c.state, "202", "B01", ""});
        boxes.boxes.clear();
        Button(detail, c.button)->click();
        const auto sent = comm.Of("I422");
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0].GetValue("oper_flag"), c.operFlag);
        EXPECT_EQ(sent[0].GetValue("otc_port_operation_flag"), c.code);
        EXPECT_EQ(sent[0].GetValue("match_no"), "M7");
        EXPECT_EQ(sent[0].GetValue("cust_id"), kCustCode);
        EXPECT_EQ(sent[0].GetValue("member_id"), kMember);
        EXPECT_EQ(sent[0].GetValue("variety_id"), c.variety);
        EXPECT_EQ(sent[0].GetValue("stor_id"), c.store);
        EXPECT_EQ(sent[1].GetValue("oper_flag"), "2");
        EXPECT_EQ(sent[1].GetValue("match_no"), "M7");
        EXPECT_EQ(sent[1].GetValue("member_id"), kMember);
        EXPECT_EQ(sent[1].GetValue("cust_id"), "");
        EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"请求成功！", "成交单同步成功，稍后请手动刷新流水... ..."}));
        EXPECT_EQ(comm.Of("I427").size(), 1u);
        EXPECT_TRUE(WaitUntil([&] { return detail.isNull() || !detail->isVisible(); }, 1000));
        delete detail.data();
    }
}

// The family's rules: "000000" is success; a deal of another customer or
// seat, or a session without a code, is refused before anything is sent;
// an accepted application whose synchronisation fails leaves the dialog
// open with every button and combo disabled, and a second press sends
// nothing.
TEST_F(LendParaModify, FamilyRulesHold)
{
    enum Outcome { kDone, kRefused, kOpenDisabled };
    const struct
    {
        const char* cust;
        const char* member;
        const char* code;
        const char* syncCode;
        bool session;
        Outcome outcome;
    } cases[] = {
        {kCustCode, kMember, "000000", "000000", true, kDone},
        {kOtherCustomer, kMember, "00000000", "00000000", true, kRefused},
        {kCustCode, "001700", "00000000", "00000000", true, kRefused},
        {kCustCode, kMember, "00000000", "00000000", false, kRefused},
        {kCustCode, kMember, "00000000", "ERR4220", true, kOpenDisabled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cust) + " " + c.member + " " + c.code + " " + c.syncCode);
        CGlobalMgr::Instance().Clear();
        CGlobalMgr::Instance().SetLoginUserId(kCustomer);
        comm.answers["2012"] = c.session ? PostTradeComm::Answer{0, "00000000", DemoBody("2012_7")}
                                         : PostTradeComm::Answer{0, "ERR20120", ""};
        comm.byOperation["I422_1"] = {0, c.code, "#rsp_msg=已受理#"};
        comm.byOperation["I422_2"] = {0, c.syncCode, "#rsp_msg=已同步，#"};
        QPointer<ParaDetail> detail = Detail({"M1", "Au9999.L", c.cust, c.member, "0", "", "", ""});
        boxes.boxes.clear();
        comm.sent.clear();
        Button(detail, "m_btnApply")->click();
        switch (c.outcome) {
        case kDone:
            EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"请求成功！", "已同步，稍后请手动刷新流水... ..."}));
            EXPECT_EQ(comm.Of("I427").size(), 1u);
            break;
        case kRefused:
            EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"该成交单不属于当前客户，不能操作！"}));
            EXPECT_TRUE(comm.Of("I422").empty());
            EXPECT_EQ(Enabled(detail), (std::vector<bool>{true, false, false, false, true, true}));
            break;
        case kOpenDisabled:
            EXPECT_TRUE(boxes.boxes.empty());
            EXPECT_TRUE(comm.Of("I427").empty());
            EXPECT_EQ(Enabled(detail), (std::vector<bool>(6, false)));
            comm.sent.clear();
            QMetaObject::invokeMethod(detail, "on_m_btnApply_clicked");
            EXPECT_TRUE(comm.sent.empty());
            break;
        }
        delete detail.data();
    }
}

} // namespace
