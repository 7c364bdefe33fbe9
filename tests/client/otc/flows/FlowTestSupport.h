#pragma once
// Shared by the OTC flow-table tests: the order-form fixture's logged-in
// customer of member "001600" (own code "1000000001") with instruments of
// every unit kind, orders and replies of the three kinds built with fresh
// keys, published on the bus as the order book publishes them, and the cells
// of a row read by its localOrderNo.

#include <gtest/gtest.h>

#include "tests/client/otc/inquiry/InquiryTestSupport.h"

#include "client/otc/flows/CQpTradeInfoBaseFlowDlg.h"
#include "client/otc/refdata/OtcBusMsg.h"
#include "client/otc/refdata/OtcTradeRecords.h"

#include <string>

namespace flowtest {

using inquirytest::kOwnSeat;
constexpr const char* kOwnCode = "1000000001";
constexpr const char* kOtherCode = "2000000017";

class FlowFixture : public inquirytest::FormFixture
{
protected:
    FlowFixture()
    {
        // Units: AU.G 1 lot = 1 kg ("02"), AU.Z without a unit of its own
        // (takes AU.G's), AU.L 1000 g.
        comm.Set("I101_1",
                 "#rsp_msg=ok#oper_flag=1#htm_prodcode=" +
                     TableText({"prod_code", "otc_trade_type", "variety_type", "variety_id", "inst_unit", "weight_unit",
                                "target_prode_code"},
                               {{"AU.G", "25", "1", "Au99.99", "1", "02", ""},
                                {"AU.Z", "27", "1", "Au99.99", "0", "g", "AU.G"},
                                {"AU.L", "28", "1", "Au99.99", "1000", "g", ""},
                                {"AU.O", "29", "1", "Au99.99", "100", "g", "AU.G"}}) +
                     "#");
        OtcInstList::Instance().Load();
        const char* const items[][3] = {{"b_period", "1M", "一个月"}, {"b_period", "3M", "三个月"},
                                        {"b_opt_price_type", "1", "上金所收盘价"},
                                        {"b_order_answer_state", "3", "已结束"}};
        for (const auto& item : items)
            CCodeTableMgr::Instance().AddCode(item[0], CodeItem{item[1], item[2]});
    }

    // Inquiries of the own seat ("sent") or of 001700 to the own seat in
    // seatID2 ("received"), each under fresh keys.
    static void Base(OtcOrderBase& o, bool sent, const char* type, const char* prefix)
    {
        o.localOrderNo = inquirytest::NextKey(prefix);
        o.orderNo = "OTC" + o.localOrderNo;
        o.otcTradeType = type;
        o.tradeInitMode = "1";
        o.seatID = sent ? kOwnSeat : "001700";
        o.clientID = sent ? kOwnCode : kOtherCode;
        o.clientAbbr = sent ? "金穗贵金属" : "甲银行客户";
        o.traderID = sent ? "T0016001" : "T0017001";
        o.memberID = sent ? "0016" : "0017";
        o.seatID1 = sent ? "001700" : "002100";
        o.seatID2 = sent ? "002100" : kOwnSeat;
        o.AcctNos = sent ? kOwnCode : std::string("1000000009,") + kOwnCode;
        o.state = "1";
        o.quoteTime = "093500";
        o.bidValidTime = "300";
    }
    static OtcSfsOrder Sfs(bool sent, const char* type = "25")
    {
        OtcSfsOrder o;
        Base(o, sent, type, "SF");
        o.instID = "AU.G";
        o.price = "452.30";
        o.buyOrSell1 = "b";
        o.tradeVolume1 = "3";
        o.period1 = "1M";
        o.forwardPoint1 = "0.50";
        o.forwardPoint2 = "2.40";
        o.warehouseID = "S01";
        return o;
    }
    static OtcLendOrder Lend(bool sent)
    {
        OtcLendOrder o;
        Base(o, sent, "28", "LE");
        o.instID = "AU.L";
        o.buyOrSell = "b";
        o.tradeVolume = "5";
        o.period = "1M";
        o.annualrate = "0.0325";
        o.basePrice = "452.30";
        o.lendType = "1";
        o.warehouseID = "S01";
        return o;
    }
    static OtcOptionOrder Option(bool sent)
    {
        OtcOptionOrder o;
        Base(o, sent, "29", "OP");
        o.instID = "AU.O";
        o.tradeVolume = "2";
        o.period = "3M";
        o.optionType = "C";
        o.optionMoney = "3.20";
        o.refPriceType = "1";
        return o;
    }

    template <class Reply>
    static Reply ReplyTo(const OtcOrderBase& o, const std::string& seqNo, const std::string& acctNo = kOwnCode)
    {
        Reply r;
        r.orderNo = o.orderNo;
        r.localOrderNo = o.localOrderNo;
        r.localSeqNo = seqNo;
        r.seatID = "00" + std::to_string(16 + std::stoi(seqNo)) + "00";
        r.clientID = "C" + seqNo;
        r.clientAbbr = "对手" + seqNo;
        r.traderID = "T" + seqNo;
        r.replyValidTime = "300";
        r.bidState = "0";
        r.quoteTime = "093510";
        r.acctNo = acctNo;
        return r;
    }

    // As the order book publishes them, on the calling thread.
    static void Publish(int bus, const void* record, LPARAM lparam = 0)
    {
        CMessageBus::Instance().Publish(bus, reinterpret_cast<WPARAM>(record), lparam, 1);
    }
    static void Push(const OtcSfsOrder& o, LPARAM l = 0) { Publish(OtcBusMsg::kSfsOrder, &o, l); }
    static void Push(const OtcLendOrder& o, LPARAM l = 0) { Publish(OtcBusMsg::kLendOrder, &o, l); }
    static void Push(const OtcOptionOrder& o, LPARAM l = 0) { Publish(OtcBusMsg::kOptionOrder, &o, l); }
    static void Push(const OtcSfsReply& r) { Publish(OtcBusMsg::kSfsReply, &r); }
    static void Push(const OtcLendReply& r) { Publish(OtcBusMsg::kLendReply, &r); }
    static void Push(const OtcOptionReply& r) { Publish(OtcBusMsg::kOptionReply, &r); }

    // The cell of the inquiry's row; "<no row>" when the table has none.
    static std::string Cell(const CQpTradeInfoBaseFlowDlg& flow, const OtcOrderBase& o, const std::string& id)
    {
        const int row = flow.FindRowByLocalOrderNo(o.localOrderNo);
        return row < 0 ? std::string("<no row>") : flow.Table()->GetCellText(row, id);
    }
    static bool HasRow(const CQpTradeInfoBaseFlowDlg& flow, const OtcOrderBase& o)
    {
        return flow.FindRowByLocalOrderNo(o.localOrderNo) >= 0;
    }
};

} // namespace flowtest
