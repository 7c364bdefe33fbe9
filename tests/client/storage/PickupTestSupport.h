#pragma once
// Shared by the pickup tests: the storage fixture with the logged-in
// customer 1000000001 (trading code C0016001, trade date 2024-01-05), the
// cities of its two warehouses, the pickup code types and the boxes a step
// shows; the fields of a sent request, a recorder of the lend numbers
// published on the bus, the pickup applications as the server lists them,
// and the pickup panel under its module switches with the reference data
// its application form chains.

#include "tests/client/rfq/RfqBoxAnswerer.h"
#include "tests/client/storage/StorageTestSupport.h"

#include "client/comm/CAlmList.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CSubscriberBase.h"
#include "client/refdata/CCityInfoMgr.h"
#include "client/refdata/CSysParaMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/LoginAnswer.h"
#include "client/session/LoginRequest.h"
#include "client/storage/CTakeGoodDlg.h"
#include "client/storage/StorageBusMsg.h"
#include "client/ui/GtTableWidget.h"

#include <QGridLayout>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace storagetest {

class PickupFixture : public StorageFixture
{
protected:
    PickupFixture()
    {
        CGlobalMgr& session = CGlobalMgr::Instance();
        session.Clear();
        session.SetLoginUserId("1000000001");
        session.SetExchDate("20240105");
        comm.answers["2012"] = {0, "00000000", "#rsp_msg=ok#cust_id=C0016001#"};
        CStorInfoMgr::GetInstance().ParseHtm(
            Table({"stor_id", "stor_name", "city_code"}, {{"S01", "上海一号库", "021"}, {"B01", "北京库", "010"}}));
        CCityInfoMgr::GetInstance().ParseHtm(Table({"all_stor_id", "city_code", "city_name", "stor_id_default"},
                                                   {{"S01", "021", "上海", "S01"}, {"B01", "010", "北京", "B01"}}));
        const char* const items[][3] = {
            {"b_sheet_stat", "0", "已申请"},   {"b_sheet_stat", "1", "申请成功"}, {"b_sheet_stat", "3", "已撤销"},
            {"cert_type", "1", "身份证"},      {"cert_type", "2", "护照"},        {"goods_flow", "1", "首饰加工"},
            {"goods_flow", "4", "其他"},       {"lend_type", "1", "普通租借"},
        };
        for (const auto& item : items)
            CCodeTableMgr::Instance().AddCode(item[0], CodeItem{item[1], item[2]});
    }
    ~PickupFixture() override
    {
        CCityInfoMgr::GetInstance().Clear();
        CGlobalMgr::Instance().Clear();
        GetSysParaMap().Clear();
    }

    // The texts of the boxes shown while `action` ran, each answered at once
    // ("确定", or Cancel for a question when `yes` is clear); their titles
    // are left in `titles`.
    std::vector<std::string> Boxes(const std::function<void()>& action, bool yes = true)
    {
        RfqBoxAnswerer answerer(yes);
        action();
        titles.clear();
        for (const auto& box : answerer.boxes)
            titles.push_back(box.title);
        return answerer.Texts();
    }

    // The requests of one code sent so far, in order.
    std::vector<StrMap> SentOf(const std::string& code) const
    {
        std::vector<StrMap> fields;
        for (const auto& sent : comm.sent)
            if (sent.code == code)
                fields.push_back(sent.fields);
        return fields;
    }

    std::vector<std::string> titles;
};

// Each expected field of a sent request, with its value.
inline void ExpectFields(const StrMap& sent, const std::map<std::string, std::string>& expected)
{
    for (const auto& [key, value] : expected) {
        ASSERT_TRUE(sent.count(key)) << key;
        EXPECT_EQ(sent.at(key), value) << key;
    }
}

// Pickup applications: an accepted one, a pending one without a sheet number
// or local number, a cancelled one, and one in a warehouse the table lacks;
// each names a pickup person other than the row before it.
inline std::string PickupListAnswer()
{
    return "#rsp_msg=查询成功#oper_flag=1#htm_take_sheet_detail=" +
           TableText({"local_sheet_no", "sheet_no", "variety_id", "stor_id", "stat", "take_man", "app_amount"},
                     {{"T1", "TS1", "Au99.99", "S01", "1", "张三", "3000"},
                      {"", "", "Au50g", "B01", "0", "李四", "150"},
                      {"T3", "TS3", "Au99.99", "S01", "3", "赵六", "2000"},
                      {"T4", "TS4", "Au99.99", "X09", "1", "王五", "1000"}}) +
           "#";
}

// The fields of the form's pairs, numbered from 1 as the user reads them.
const char* const kPairFields[] = {"cmbType",  "leLendNo",  "cmbCity",      "cmbStore",       "cmbVariety",
                                   "cmbTakeMan", "cmbCertType", "leCertNum", "leTel",        "leWeight",
                                   "lePsw",    "lePswConfirm", "cmbGoldForward", "leRemark"};

class TakeGoodPanel : public PickupFixture
{
protected:
    TakeGoodPanel() : m_switches(SaveSwitches()) { SetSwitches(true, true, true); }
    ~TakeGoodPanel() override
    {
        panel.reset();
        CSysConfig& config = CSysConfig::Instance();
        config.m_StorageLend = m_switches[0];
        config.m_TakeGoodGoldForward = m_switches[1];
        config.m_TakeGoodRemark = m_switches[2];
    }

    static void SetSwitches(bool lend, bool goldForward, bool remark)
    {
        CSysConfig& config = CSysConfig::Instance();
        config.m_StorageLend = lend;
        config.m_TakeGoodGoldForward = goldForward;
        config.m_TakeGoodRemark = remark;
    }
    void Build()
    {
        panel = std::make_unique<CTakeGoodDlg>();
        comm.answers["5101"] = {0, "00000000", PickupListAnswer()};
    }
    template <typename W = QWidget>
    W* Child(const char* name) const
    {
        return panel->findChild<W*>(QLatin1String(name));
    }
    void Click(const char* button) { Child<QPushButton>(button)->click(); }
    void List()
    {
        EXPECT_TRUE(Boxes([&] { Click("btnQuery"); }).empty());
        ASSERT_EQ(panel->Table()->rowCount(), 4);
    }
    // The rows of the form grid, each the numbers of the pairs it holds; every
    // pair's caption in the cell left of its field.
    std::vector<std::vector<int>> GridRows() const
    {
        QGridLayout* grid = panel->FormGrid();
        const std::vector<QWidget*>& shown = panel->FormWidgets();
        EXPECT_EQ(grid->count(), static_cast<int>(shown.size())) << "only the shown pairs";
        std::vector<std::vector<int>> rows;
        for (int pair = 1; pair <= 14; ++pair) {
            QWidget* field = Child(kPairFields[pair - 1]);
            const int at = grid->indexOf(field);
            if (at < 0)
                continue;
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
            const auto it = std::find(shown.begin(), shown.end(), field);
            EXPECT_TRUE(it != shown.begin() && it != shown.end()) << kPairFields[pair - 1];
            int captionRow = -1, captionColumn = -1;
            grid->getItemPosition(grid->indexOf(*(it - 1)), &captionRow, &captionColumn, &rowSpan, &columnSpan);
            EXPECT_EQ(std::make_pair(captionRow, captionColumn + 1), std::make_pair(row, column))
                << kPairFields[pair - 1];
            if (rows.size() <= static_cast<size_t>(row))
                rows.resize(row + 1);
            rows[row].push_back(pair);
            EXPECT_EQ(static_cast<int>(rows[row].size()) * 2 - 1, column) << kPairFields[pair - 1];
        }
        return rows;
    }

    // What the application form chains (before Build): warehouse S02 of
    // Shanghai and Suzhou, Z01 of Shenzhen; Suzhou listing "S01,S02,,X9"
    // (an empty part and a warehouse the table lacks), Shenzhen listing
    // none; the designated variety "211" (30 g, step 30) and its pickup
    // person "TakeManPcG"; certificate type "s"; two registered persons.
    void LoadApplicationData(const std::string& takeManPcG = "王五,s,,440301198501010022,13800138000")
    {
        CStorInfoMgr::GetInstance().ParseHtm(Table({"stor_id", "stor_name", "city_code"},
                                                   {{"S01", "上海一号库", "021"},
                                                    {"B01", "北京库", "010"},
                                                    {"S02", "上海二号库", "021,0512"},
                                                    {"Z01", "深圳库", "0755"}}));
        CCityInfoMgr::GetInstance().ParseHtm(Table({"all_stor_id", "city_code", "city_name", "stor_id_default"},
                                                   {{"S01", "021", "上海", "S01"},
                                                    {"B01", "010", "北京", "B01"},
                                                    {"S01,S02,,X9", "0512", "苏州", "S01"},
                                                    {"", "0755", "深圳", "Z01"}}));
        LoadVarieties({{"Au99.99", "黄金99.99", "1000", "1000", "g"},
                       {"Au50g", "黄金50g", "50", "100", "g"},
                       {"Ag0", "白银无步长", "30", "0", "kg"},
                       {"211", "熊猫金币", "30", "30", "g"}});
        CCodeTableMgr::Instance().AddCode("cert_type", CodeItem{"s", "居民身份证"});
        SetTakeMen("张三｜1｜310101198001010011｜13900000001∧李四｜2｜E12345678｜13900000002∧");
        comm.answers["9030"] = {0, "00000000",
                                "#rsp_msg=ok#htm_para_info=" +
                                    TableText({"para_id", "para_value"}, {{"TakeManPcG", takeManPcG}}) + "#"};
    }
    // The session's registered pickup persons, as the login answer lists them.
    static void SetTakeMen(const std::string& list)
    {
        LoginAnswer login;
        login.user_id = "1000000001";
        login.exch_date = "20240105";
        login.alm_take_man_list = CAlmList(list, 0);
        CGlobalMgr::Instance().StoreLoginAnswer(LoginRequest(), login);
    }

    std::unique_ptr<CTakeGoodDlg> panel;

private:
    static std::vector<bool> SaveSwitches()
    {
        const CSysConfig& config = CSysConfig::Instance();
        return {config.m_StorageLend, config.m_TakeGoodGoldForward, config.m_TakeGoodRemark};
    }
    std::vector<bool> m_switches;
};

// The lend numbers published on the bus while it lives.
class LendNoRecorder : public CSubscriberBase
{
public:
    LendNoRecorder() { CMessageBus::Instance().Subscribe(StorageBusMsg::kLendNoChosen, this); }
    ~LendNoRecorder() { CMessageBus::Instance().Unsubscribe(StorageBusMsg::kLendNoChosen, this); }
    void OnMessage(int, WPARAM wparam, LPARAM lparam, int flag) override
    {
        published.push_back(*reinterpret_cast<const std::string*>(wparam));
        EXPECT_EQ(lparam, 0);
        EXPECT_EQ(flag, 1);
    }

    std::vector<std::string> published;
};

}  // namespace storagetest
