#pragma once
// Shared by the OTC order-form tests: a logged-in customer of member "001600"
// with the OTC reference data the forms read (lending and option contracts,
// periods, seats, warehouses, code tables) answered by a communication
// handler that records every request and can run a step while one is out;
// orders and replies put into the order book under fresh keys; and the boxes
// the forms show, answered and recorded.

#include "tests/client/RefDataFixtures.h"
#include "tests/client/otc/refdata/OtcRefTestSupport.h"
#include "tests/client/rfq/RfqBoxAnswerer.h"
#include "tests/client/settings/HelpersGuiApp.h"

#include "client/comm/CBroadcastPacket.h"
#include "client/comm/CMessageBus.h"
#include "client/otc/inquiry/OtcOrderWPara.h"
#include "client/otc/refdata/COtcTradeMgr.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CStorInfoMgr.h"
#include "client/refdata/CVarietyMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/GtTableWidget.h"

#include <QTableWidgetItem>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace inquirytest {

constexpr const char* kOwnSeat = "001600";

// Records like RefComm; `during` runs on the sending thread while a request
// is out, before it is answered (a blocked request, a click queued meanwhile).
class FormComm : public otctest::RefComm
{
public:
    int SendAndReceive(CRspPacket& rsp, CReqPacket& req, CallContext& ctx) override
    {
        if (during)
            during(ctx.code);
        return RefComm::SendAndReceive(rsp, req, ctx);
    }
    // The fields of the requests of a code, in order.
    std::vector<StrMap> Fields(const std::string& code)
    {
        std::vector<StrMap> out;
        for (const Sent& s : Of(code))
            out.push_back(s.fields);
        return out;
    }
    // The codes of the order forms' actions sent so far (no reference look-ups).
    std::vector<std::string> Codes()
    {
        std::vector<std::string> codes;
        for (const Sent& s : sent)
            if (s.code.rfind("I4", 0) == 0)
                codes.push_back(s.code);
        return codes;
    }

    std::function<void(const std::string& code)> during;
};

// A key no test used before: the order book keeps everything for the run.
inline std::string NextKey(const char* prefix)
{
    static std::atomic<int> next{1};
    return prefix + std::to_string(next++);
}

// A check of a form's action: the message it shows, then how to satisfy it.
using CheckStep = std::pair<const char*, std::function<void()>>;

// Runs `act` before each step: it must show exactly the step's message in a
// box titled "提示" and send no `code`; then the step fills what was asked.
// After the last step `act` sends one `code` and shows nothing.
inline void ExpectChecksInOrder(FormComm& comm, const std::string& code, const std::function<void()>& act,
                                const std::vector<CheckStep>& steps)
{
    for (const auto& [message, fill] : steps) {
        RfqBoxAnswerer boxes;
        act();
        ASSERT_EQ(boxes.boxes.size(), 1u) << message;
        EXPECT_EQ(boxes.boxes[0].text, message);
        EXPECT_EQ(boxes.boxes[0].title, "提示");
        EXPECT_TRUE(comm.Of(code).empty()) << message;
        fill();
    }
    RfqBoxAnswerer boxes;
    act();
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(comm.Of(code).size(), 1u);
}

class FormFixture : public GuiTest
{
protected:
    FormFixture() : m_exeDir(CSysConfig::Instance().m_exeDir)
    {
        CSysConfig::Instance().m_exeDir = std::string(KORVANE_BIN_DIR) + "/";
        OtcMgr::Instance().Clear();
        COtcDataMgr::Instance().Clear();
        comm.Set("2012", "#rsp_msg=ok#oper_flag=7#cust_id=1000000001#member_id=001600#member_no=0016#");
        comm.Set("I101", otctest::InstAnswer({}));
        comm.Set("I101_1", otctest::FormInstAnswer({{"AU.L", "28", "1", "Au99.99", "1000", "g", "", "", ""},
                                                    {"AG.L", "28", "3", "Ag99.99", "15", "kg", "", "", ""},
                                                    {"AU.O", "29", "1", "Au99.99", "1000", "g", "1", "1,2", "AU.S"},
                                                    {"AG.O", "29", "3", "Ag99.99", "15", "kg", "2", "1,2", "AG.W"},
                                                    {"AU.S", "25", "1", "Au99.99", "1000", "g", "", "", ""},
                                                    {"AG.W", "27", "3", "Ag99.99", "15", "kg", "", "", ""}}));
        comm.Set("I301_1", otctest::PeriodAnswer({{"28", "1M", "20240205"},
                                                  {"28", "3M", "20240405"},
                                                  {"29", "TODAY", "20240105"},
                                                  {"29", "SPOT", "20240109"},
                                                  {"29", "1M", "20240205"}}));
        comm.Set("I111_2", otctest::RefAnswer({"member_id", "seatabbr"},
                                              {{"001600", "示范银行"}, {"001700", "甲银行"}, {"002100", "乙银行"}}));
        OtcMgr::Instance().LoadAll();

        CCodeTableMgr& codes = CCodeTableMgr::Instance();
        codes.Clear();
        const char* const items[][3] = {
            {"b_trade_init_mode", "1", "询价"},   {"b_trade_init_mode", "2", "报价"},
            {"b_lendtype", "1", "普通拆借"},      {"b_lendtype", "2", "续借"},
            {"b_lend_flag", "b", "拆入"},         {"b_lend_flag", "s", "拆出"},
            {"b_otc_liqu_type", "0", "交易所清算"}, {"b_otc_liqu_type", "1", "非交易所清算"},
            {"b_interest_type", "1", "实际/360"}, {"b_interest_type", "2", "实际/365"},
            {"b_order_answer_state", "0", "未处理"}, {"b_order_answer_state", "1", "已接受"},
            {"b_order_answer_state", "2", "已拒绝"}, {"b_exch_unit", "g", "克"},
            {"b_exch_unit", "kg", "千克"},        {"b_buyorsell", "b", "买"},
            {"b_buyorsell", "s", "卖"},           {"b_otc_settle_type", "1", "实物交割"},
            {"b_otc_settle_type", "2", "现金交割"}, {"otc_option_type", "C", "看涨"},
            {"otc_option_type", "P", "看跌"},     {"b_exe_type", "1", "欧式"},
            {"b_priceunit", "1", "元/克"},        {"b_priceunit", "2", "元/千克"},
            {"b_opt_price_type", "1", "上金所收盘价"}, {"b_opt_price_type", "2", "伦敦定盘价"},
        };
        for (const auto& item : items)
            codes.AddCode(item[0], CodeItem{item[1], item[2]});
        // The warehouses name the variety types they store, the variety
        // table gives the contracts' varieties theirs.
        CVarietyMgr::Instance().Clear();
        CVarietyMgr::Instance().ParseHtm(Table({"variety_id", "name", "variety_type", "destroy_flag"},
                                               {{"Au99.99", "黄金99.99", "1", "0"}, {"Ag99.99", "白银99.99", "2", "0"}}));
        comm.Set("1006", "#rsp_msg=ok#htm_stor_info=#");
        CStorInfoMgr::GetInstance().ParseHtm(Table({"stor_id", "stor_name", "use_variety_type"},
                                                   {{"S01", "上海一号库", "1,2"},
                                                    {"B01", "北京库", "1"},
                                                    {"Z01", "深圳库", "2"}}));
    }
    ~FormFixture() override
    {
        CSysConfig::Instance().m_exeDir = m_exeDir;
        CCodeTableMgr::Instance().Clear();
        CStorInfoMgr::GetInstance().Clear();
        CVarietyMgr::Instance().Clear();
        OtcMgr::Instance().Clear();
        COtcDataMgr::Instance().Clear();
    }

    // Publishes the order reference on the bus, as the flow tables do.
    static void Open(int bus, const std::string& localOrderNo, const std::string& mode, const std::string& type,
                     LPARAM lparam = 2)
    {
        const OtcOrderWPara payload("", localOrderNo, mode, type);
        CMessageBus::Instance().Publish(bus, reinterpret_cast<WPARAM>(&payload), lparam, 1);
    }

    // A reply broadcast of the order's family, stored as the receiver thread would.
    static void PushReply(const std::string& api, const std::vector<std::pair<std::string, std::string>>& fields)
    {
        CBroadcastPacket packet;
        packet.SetString("ApiName", api);
        for (const auto& [key, value] : fields)
            packet.SetString(key, value);
        if (api == "onOtcBroadcastReplyLend")
            COtcTradeMgr::Instance().OnReplyLend(packet);
        else
            COtcTradeMgr::Instance().OnReplyOption(packet);
    }

    // The cells of a row by column id.
    static std::string Cell(const GtTableWidget* table, int row, const char* id) { return table->GetCellText(row, id); }
    static bool Editable(const GtTableWidget* table, const QAbstractItemDelegate* delegate, int row, const char* id)
    {
        QWidget* editor = delegate->createEditor(nullptr, QStyleOptionViewItem(),
                                                 table->model()->index(row, table->ColumnIndex(id)));
        delete editor;
        return editor != nullptr;
    }

    otctest::Session session;
    FormComm comm;

private:
    std::string m_exeDir;
};

} // namespace inquirytest
