/*
 * Sets up contracts, periods and price types for the form tests and puts orders and replies into
 * the shared order book. The constructor first sets the server answers, then reloads OtcMgr from
 * them and adds the price type names. A test stores an order with StoreSfs, passes the returned
 * order to OpenSfs to show it in a form, and to PushSfsReply to answer it; the order's local
 * number links the three. The managers are singletons, so their state outlives a single fixture.
 */
#pragma once
// Shared by the spot/forward/swap form tests: spot, forward and swap
// contracts (one of silver, one of a variety the variety table lacks) with
// their periods, no exchange instruments (a server lists OTC contracts only in
// the OTC list), the reference-price types, and spot and swap orders and
// replies in the order book.

#include "tests/client/otc/inquiry/LoanFormTestSupport.h"

#include "client/otc/inquiry/CSFSOrderDlg.h"
#include "client/otc/inquiry/CSFSOrderDlgForm.h"
#include "client/refdata/CInstMgr.h"

namespace inquirytest {

class SfsFixture : public FormFixture
{
protected:
    SfsFixture()
    {
        // Both answers must be in place before LoadAll below, which reads them. ref_price_type is
        // a comma-separated list of codes, so AU.S offers X and Y and PT.S only 1.
        comm.Set("I101_1",
                 "#rsp_msg=ok#oper_flag=1#htm_prodcode=" +
                     TableText({"prod_code", "otc_trade_type", "variety_type", "variety_id", "inst_unit", "weight_unit",
                                "ref_price_type"},
                               {{"AU.S", "25", "1", "Au99.99", "1000", "g", "X,Y"},
                                {"PT.S", "25", "1", "Pt99.95", "1000", "g", "1"},
                                {"AU.F", "26", "1", "Au99.99", "1000", "g", "X,Y,1"},
                                {"AU.W", "27", "1", "Au99.99", "1000", "g", "X,Y,1"},
                                {"AG.W", "27", "3", "Ag99.99", "15", "kg", "1,X"},
                                {"AG.S", "25", "3", "Ag99.99", "15", "kg", "1"}}) +
                     "#");
        // Periods belong to a trade type, not to a contract: SPOT exists for 25 and 27 but not for
        // 26. BROKEN has no due date, for tests of a period that yields none.
        comm.Set("I301_1", otctest::PeriodAnswer({{"25", "TODAY", "20240105"},
                                                  {"25", "SPOT", "20240109"},
                                                  {"26", "1M", "20240205"},
                                                  {"26", "BROKEN", ""},
                                                  {"27", "SPOT", "20240109"},
                                                  {"27", "1M", "20240205"},
                                                  {"27", "3M", "20240405"},
                                                  {"27", "BROKEN", ""}}));
        // Contracts and periods from an earlier load must go first, or they would mix with the
        // ones set above.
        OtcMgr::Instance().Clear();
        OtcMgr::Instance().LoadAll();
        CCodeTableMgr& codes = CCodeTableMgr::Instance();
        const char* const items[][3] = {{"b_price_type", "X", "参考价格"},
                                        {"b_price_type", "Y", "其他价格"},
                                        {"b_price_type", "1", "上金所收盘价"}};
        // These are the codes used in the contracts' ref_price_type lists, here given the names to
        // display.
        for (const auto& item : items)
            codes.AddCode(item[0], CodeItem{item[1], item[2]});
    }
    // Instruments added with AddExchange would otherwise still be there for the next test.
    ~SfsFixture() override { CInstMgr::Instance().ClearInsts(); }

    // An exchange instrument of that code, the fallback of a contract whose
    // variety the variety table lacks.
    static void AddExchange(const std::string& code, int varietyType)
    {
        InstRecord r;
        r.key = InsInfo(code);
        r.key.instCode = code;
        r.inst_code = code;
        r.varietyType = varietyType;
        r.active = true;
        CInstMgr::Instance().AddInst(r);
    }

    // An order in the book sent by `initiator` to 001700 and 002100: a swap
    // of AU.W ("27") with both legs, or a spot order of AU.S ("25").
    static OtcSfsOrder StoreSfs(const std::string& mode, const std::string& initiator, const std::string& type,
                                const std::string& state = "1")
    {
        OtcSfsOrder o;
        o.localOrderNo = NextKey("LS");
        // The trade type is part of the number, so a swap starts with OTC27 and a spot order with
        // OTC25.
        o.orderNo = NextKey(("OTC" + type).c_str());
        o.MsgType = "D111";
        o.tradeInitMode = mode;
        o.otcTradeType = type;
        o.seatID = initiator;
        o.traderID = "T" + initiator;
        o.clientID = initiator == kOwnSeat ? "1000000001" : "2000000017";
        o.clientAbbr = initiator == kOwnSeat ? "金穗贵金属" : "甲银行客户";
        o.state = state;
        o.price = "452.30";
        o.settleAccoutsType = "2";
        o.clearingType = "1";
        o.bidValidTime = "30";
        o.remark = "附加";
        // Any type other than 27 takes the spot branch, but otcTradeType keeps the type passed in,
        // so the two have to fit together.
        if (type == "27") {
            o.instID = "AU.W";
            // Direction, volume and due date are set for the first leg only; the second has just
            // its period, forward point and reference price.
            o.buyOrSell1 = "b";
            o.tradeVolume1 = "5";
            o.period1 = "1M";
            o.period2 = "3M";
            o.dueDate1 = "20240205";
            o.forwardPoint1 = "1.5";
            o.forwardPoint2 = "-2.5";
            // The legs differ on purpose of coverage: type Y names its source as text and has no
            // price, while type X comes with the price 455.10.
            o.refPriceType1 = "Y";
            o.otherRefPriceInfo1 = "伦敦金";
            o.refPriceType2 = "X";
            o.refPrice2 = "455.10";
        } else {
            o.instID = "AU.S";
            o.buyOrSell = "s";
            o.tradeVolume = "8";
            o.period = "SPOT";
            // A spot order repeats its direction, volume and period in the fields of the first
            // leg, and the two sets must agree.
            o.buyOrSell1 = "s";
            o.tradeVolume1 = "8";
            o.period1 = "SPOT";
            o.dueDate1 = "20240109";
            o.forwardPoint1 = "0.8";
            o.refPriceType1 = "X";
            o.refPrice1 = "451.00";
        }
        // An initiator does not receive its own order: one from 001700 goes to the own seat and
        // 002100 instead.
        o.seatID1 = initiator == "001700" ? kOwnSeat : "001700";
        o.localSeqNo1 = "1";
        o.seatID2 = "002100";
        o.localSeqNo2 = "2";
        // Repeats the two receivers and their sequence numbers from the fields above. A reply has
        // to use the matching pair, for example seat 002100 with number 2.
        o.tradeBothSideInfoData = Table({"seatID", "localSeqNo"}, {{o.seatID1, "1"}, {"002100", "2"}});
        COtcTradeMgr::Instance().StoreSfsOrder(o, false);
        COtcTradeMgr::Instance().SetTrack(o, "D111");
        return o;
    }

    // Hands a reply packet straight to the trade manager, with the order's keys and default terms
    // for both legs.
    static void PushSfsReply(const OtcSfsOrder& o, const std::string& seat, const std::string& seqNo,
                             const std::vector<std::pair<std::string, std::string>>& more = {})
    {
        std::vector<std::pair<std::string, std::string>> fields = {
            {"orderNo", o.orderNo},   {"localOrderNo", o.localOrderNo}, {"localSeqNo", seqNo},
            {"seatID", seat},         {"traderID", "T" + seat},         {"clientID", "C" + seat},
            {"clientAbbr", "客户" + seat}, {"replyValidTime", "300"},   {"bidState", "0"},
            {"price", "452.35"},      {"tradeVolume1", "4"},            {"forwardPoint1", "12"},
            {"tradeVolume2", "4"},    {"forwardPoint2", "24.5"}};
        // The extra fields are appended and so set after the defaults, which lets a test give a
        // key such as price again with its own value.
        fields.insert(fields.end(), more.begin(), more.end());
        CBroadcastPacket packet;
        packet.SetString("ApiName", "onOtcBroadcastReplySFS");
        for (const auto& [key, value] : fields)
            packet.SetString(key, value);
        COtcTradeMgr::Instance().OnReplySfs(packet);
    }

    static void OpenSfs(const OtcSfsOrder& o, LPARAM lparam = 2)
    {
        // The message carries type 25 for a swap too; the stored order keeps its own type, 27.
        Open(InquiryBusMsg::kOpenSfsOrder, o.localOrderNo, o.tradeInitMode, "25", lparam);
    }
};

} // namespace inquirytest
