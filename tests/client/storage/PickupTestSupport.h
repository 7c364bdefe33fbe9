#pragma once
// Shared by the pickup tests: the storage fixture with the logged-in
// customer 1000000001 (trading code C0016001, trade date 2024-01-05), the
// cities of its two warehouses, the pickup code types and the boxes a step
// shows; the fields of a sent request, a recorder of the lend numbers
// published on the bus, and the pickup applications as the server lists them.

#include "tests/client/rfq/RfqBoxAnswerer.h"
#include "tests/client/storage/StorageTestSupport.h"

#include "client/comm/CMessageBus.h"
#include "client/comm/CSubscriberBase.h"
#include "client/refdata/CCityInfoMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/storage/StorageBusMsg.h"

#include <functional>
#include <map>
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
// or local number, a cancelled one, and one in a warehouse the table lacks.
inline std::string PickupListAnswer()
{
    return "#rsp_msg=查询成功#oper_flag=1#htm_take_sheet_detail=" +
           TableText({"local_sheet_no", "sheet_no", "variety_id", "stor_id", "stat", "take_man", "app_amount"},
                     {{"T1", "TS1", "Au99.99", "S01", "1", "张三", "3000"},
                      {"", "", "Au50g", "B01", "0", "李四", "150"},
                      {"T3", "TS3", "Au99.99", "S01", "3", "张三", "2000"},
                      {"T4", "TS4", "Au99.99", "X09", "1", "王五", "1000"}}) +
           "#";
}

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
