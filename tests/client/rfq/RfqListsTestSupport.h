/*
 * Builds invented order, cancel and match pushes from field lists handed to MakeBrc, and prepares
 * the shared state the RFQ lists read. A test derived from the fixture starts with configuration,
 * instruments and code tables loaded and with empty order and position stores. It feeds pushes,
 * runs the queued work with Pump and reads the resulting cells back through Column. The stores are
 * process-wide singletons, so the fixture clears them on both entry and exit.
 */
#pragma once
// Shared by the tests of the RFQ order flow, match flow and position lists:
// the program's column files, the code tables and instruments they show, RFQ
// pushes as the server sends them, and the queued bus work run to the end.

#include "tests/client/BrcTestSupport.h"
#include "tests/client/rfq/RfqTestSupport.h"
#include "tests/client/settings/HelpersGuiApp.h"

#include "client/comm/CAlmRecordSet.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/rfq/InstMgrRfq.h"
#include "client/rfq/OrderMgrRfq.h"
#include "client/rfq/PosiMgrRfq.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/GtTableWidget.h"

#include <QCoreApplication>

#include <string>
#include <vector>

namespace rfqtest {

// What the lists' messages queued for the GUI thread, run now.
inline void Pump()
{
    // Work run in one pass may post more work, so two further passes follow. The fixed count also
    // ends the loop when events keep arriving.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The exchange number is derived from the local one: OrderPush("7", "o") carries quoteOrderNo
// "E7", the same pair CancelPush("7") sends.
inline CBroadcastPacket OrderPush(const std::string& local, const std::string& state, BrcFields more = {})
{
    BrcFields f = {{"ApiName", "onRecVtCBonRtnT202"}, {"quoteLocalOrderNo", local},
                   {"quoteOrderNo", "E" + local},     {"orderStatus", state},
                   {"instID", "1001"},                {"price", "452.35"},
                   {"quantity", "3"},                 {"buyOrSell", "b"},
                   {"rfqTradeType", "s"},             {"dueDate", "20261221"},
                   {"ternorName", "SPOT"},            {"applyTime", "093200"},
                   {"RspCode", "RSP000000"},          {"RspMsg", "已报入交易所"}};
    // A field in more replaces the default of the same name or is appended when there is none. If
    // more names a field twice, the later value wins.
    for (const auto& kv : more) {
        bool replaced = false;
        for (auto& existing : f)
            if (existing.first == kv.first) {
                existing.second = kv.second;
                replaced = true;
            }
        if (!replaced)
            f.push_back(kv);
    }
    return MakeBrc(f);
}

// Carries no price, quantity or direction, just the numbers, the instrument and state "d", which
// the fixture's code table shows as 已撤单.
inline CBroadcastPacket CancelPush(const std::string& local)
{
    return MakeBrc({{"ApiName", "onRecVtCBonRtnT212"}, {"quoteLocalOrderNo", local}, {"quoteOrderNo", "E" + local},
                    {"orderStatus", "d"}, {"instID", "1001"}, {"RspMsg", "撤单成功"}});
}

// The local number is made from orderNo, so MatchPush("M1", "E7") carries "LE7", not the "7" of
// OrderPush("7", ...). Override quoteLocalOrderNo where both must agree.
inline CBroadcastPacket MatchPush(const std::string& matchNo, const std::string& orderNo, BrcFields more = {})
{
    BrcFields f = {{"ApiName", "onRecVtCBonRtnT222"}, {"quoteMatchNo", matchNo}, {"quoteOrderNo", orderNo},
                   {"quoteLocalOrderNo", "L" + orderNo},  {"instID", "1001"},        {"matchPrice", "452.35"},
                   {"tradeVolume", "1"},                  {"matchTime", "093201"},   {"buyOrSell", "b"},
                   {"rfqTradeType", "s"},                 {"dueDate", "20261221"},   {"ternorName", "SPOT"},
                   {"tradeOrRegist", "0"},                {"matchType", "1"},        {"nearOrFar", "n"},
                   {"forceOrderFlag", "0"},               {"associatedSwapId", ""}};
    // Unlike in OrderPush, a field that is not among the defaults is dropped silently.
    for (const auto& kv : more)
        for (auto& existing : f)
            if (existing.first == kv.first)
                existing.second = kv.second;
    return MakeBrc(f);
}

// The program's column files, two RFQ instruments (numbers 1001 and 1003),
// the code tables the lists show; empty stores and delayed queue.
class ListsFixture : public GuiTest
{
protected:
    ListsFixture()
    {
        CSysConfig::Instance().Load();
        CAlmRecordSet insts;
        insts.Parse(InstTable({{"Au99.99_RFQ", "1001", "黄金询价", "1000"}, {"Ag99.99_RFQ", "1003", "白银询价", "1000"}}));
        InstMgrRfq::Instance().Fill(insts);
        CCodeTableMgr& codes = CCodeTableMgr::Instance();
        // Each row is a table name followed by code and text pairs.
        const std::vector<std::vector<const char*>> tables = {
            {"b_entr_stat", "o", "已报入", "p", "部分成交", "c", "全部成交", "d", "已撤单", "1", "未报入", "2", "无效"},
            {"b_rfqtradetype", "s", "即期", "f", "远期", "w", "掉期"},
            {"b_buyorsell", "b", "买", "s", "卖"},
            {"b_tradeorregist", "0", "交易", "1", "登记"},
            {"b_rfqmatch_type", "0", "询价成交", "1", "点价成交"},
            {"b_nearorfar", "n", "近端", "f", "远端"},
            {"b_forceorderflag", "0", "正常", "1", "强平"},
        };
        // Starts at 1 to skip the table name; the bound i + 1 keeps a code without a text from
        // reading past the end.
        for (const auto& t : tables)
            for (size_t i = 1; i + 1 < t.size(); i += 2)
                codes.AddCode(t[0], CodeItem{t[i], t[i + 1]});
        OrderMgrRfq::Instance().Clear();
        PosiMgrRfq::Instance().Clear();
    }
    ~ListsFixture() override
    {
        // Runs leftover work before the stores are cleared, so that anything it still writes does
        // not reach the next test.
        Pump();
        OrderMgrRfq::Instance().Clear();
        PosiMgrRfq::Instance().Clear();
    }

    // The cells of one column, top down.
    static std::vector<std::string> Column(const GtTableWidget& table, const std::string& id)
    {
        std::vector<std::string> cells;
        for (int row = 0; row < table.rowCount(); ++row)
            cells.push_back(table.GetCellText(row, id));
        return cells;
    }

    // As a member it is in place before the constructor body runs and outlives the destructor
    // body, including its Pump.
    QueueReset queue;
};

}  // namespace rfqtest
