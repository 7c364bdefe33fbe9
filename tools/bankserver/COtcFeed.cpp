/*
 * Plays the exchange side of the OTC flows: accepted requests on link 2 are turned into the
 * broadcasts a client would see next. Poll reads the frames that arrived since its last run, sends
 * an inquiry through InquiryPushes and any other OTC action through ControlPushes, and hands the
 * results to Send. Inquiries that may be answered later are kept in m_inquiries, where
 * ControlPushes looks them up, so an action has an effect only after its inquiry was stored. Two
 * switch files steer a test by hand: one refuses the next inquiry, the other names pushes for
 * PushOnDemand to make up. Texts are put together in UTF-8 and converted once, in Send.
 */
#include "tools/bankserver/COtcFeed.h"

#include "framework/packet/CodePage.h"
#include "tools/bankserver/CBankServer.h"
#include "tools/bankserver/CBrcServer.h"
#include "tools/bankserver/CDemoAccounts.h"
#include "tools/bankserver/CShortLinkServer.h"
#include "tools/bankserver/CTradeFrame.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

using tradeframe::NowHms;
using tradeframe::Value;

namespace {

const char* const kRspOk = "RSP000000";
const char* const kRefusedCode = "RSP100023";
// Inquiry and reply states, codes of the code table "b_order_answer_state"
// that the login answer serves: the flows show their descriptions.
const char* const kPending = "0";
const char* const kAccepted = "1";
// Only a reply gets this state. An inquiry whose reply was refused goes back to pending in
// ControlPushes, and a refused inquiry is marked by its RspCode instead.
const char* const kRefused = "2";
const char* const kWithdrawn = "3";
// The short name of a customer the answers file does not know.
const char* const kDefaultShortName = "金穗贵金属";
// The warehouse a counterparty lends from.
const char* const kLenderStore = "S03";

// The four inquiry codes: the family of their broadcasts, the trade type
// (empty: the request's own), the kinds of the echo and the answer, and the
// return that names the accepted inquiry with its order number.
struct InquiryCode
{
    const char* code;
    // Used twice: it is spliced into the API names of the echo and the answer ("onOtcBroadcast" +
    // family + "Req" or "Rsp"), and InquiryPushes picks the fields of the order by it. Changing a
    // value changes both.
    const char* family;
    const char* tradeType;
    // Spot, forward and swap share one reply API, so a reply's API name alone does not tell the
    // family.
    const char* replyApi;
    const char* echoKind;
    const char* answerKind;
    // Spelled out rather than built from the family, because the swap return ends in "Rtn" while
    // the other three end with the family name.
    const char* returnApi;
    const char* returnKind;
};
// InquiryPushes scans this table for the request code and returns no pushes for a code it does not
// hold. Poll lists the same four codes by hand, so a new inquiry code has to go into both places.
const InquiryCode kInquiryCodes[] = {
    {"I402", "SF", "", "onOtcBroadcastReplySFS", "D110", "D111", "onOtcBroadcastSF", "D122"},
    {"I404", "Swap", "27", "onOtcBroadcastReplySFS", "D110", "D111", "onOtcBroadcastSwapRtn", "D122"},
    {"I406", "Lend", "28", "onOtcBroadcastReplyLend", "D150", "D151", "onOtcBroadcastLend", "D162"},
    {"I408", "Option", "29", "onOtcBroadcastReplyOption", "D170", "D171", "onOtcBroadcastOption", "D182"},
};

// The counterparties of the answers file ("I111" kind 2).
std::string SeatName(const std::string& seat)
{
    if (seat == "001700")
        return "甲银行";
    if (seat == "002100")
        return "乙银行";
    if (seat == COtcFeed::kOwnSeat)
        return "示范银行";
    // A seat without a name of its own still gets a readable one: "002200" becomes "对手方002200".
    return "对手方" + seat;
}

// Splits a seat list at comma, bar, semicolon or blank. Empty pieces are dropped, so
// "001700,,002100|" gives two seats and an empty list gives none; callers can rely on each seat
// having at least one character.
std::vector<std::string> Seats(const std::string& list)
{
    std::vector<std::string> seats;
    std::string seat;
    // The added comma closes the last seat, which would otherwise stay in the buffer and be lost.
    for (char c : list + ",") {
        if (c == ',' || c == '|' || c == ';' || c == ' ') {
            if (!seat.empty())
                seats.push_back(seat);
            seat.clear();
        } else {
            seat += c;
        }
    }
    return seats;
}

// The counterparty table of an order: one row per target seat.
std::string BothSides(const std::vector<std::string>& seats)
{
    // The column names come first and "∧" ends them; then each row holds its cells, each closed by
    // "ˇ", with "｜" after the row, and a last "∧" ends the rows. One seat 002100 gives
    // "seatID｜localSeqNo｜∧002100ˇ1ˇ｜∧".
    std::string table = "seatID｜localSeqNo｜∧";
    // The limit of five must stay equal to the one in InquiryPushes, so that the table, the
    // numbered seat fields and the replies cover the same seats. The sequence number counts from
    // 1.
    for (std::size_t i = 0; i < seats.size() && i < 5; ++i)
        table += seats[i] + "ˇ" + std::to_string(i + 1) + "ˇ｜";
    return table + "∧";
}

// Always four decimals, for made-up rates, points and premiums: 3.2 becomes "3.2000". A typed rate
// with more digits would be rounded here, which is why InquiryPushes uses PercentAsFraction for
// it.
std::string Fraction(double value)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", value);
    return buf;
}

// Every digit of a rate the customer typed: 3.125 % is 0.03125.
std::string PercentAsFraction(const std::string& percent)
{
    char buf[32];
    // "%.10g" keeps up to ten significant digits and drops trailing zeros, so "2.5" becomes
    // "0.025". Text that is no number counts as 0 in atof and gives "0"; the caller handles an
    // empty rate before it gets here.
    std::snprintf(buf, sizeof buf, "%.10g", std::atof(percent.c_str()) / 100);
    return buf;
}

bool Exists(const std::string& path)
{
    // F_OK asks only whether the path exists, so an empty switch file works as well as a filled
    // one.
    return access(path.c_str(), F_OK) == 0;
}

// A spot, forward or swap reply: prices and points to an inquiry (page "1"),
// lots to a quote (page "2"), each seat a little apart from the one before.
void FillSfsReply(COtcFeed::Fields& reply, const COtcFeed::Fields& r, bool swap, std::size_t i)
{
    const double step = static_cast<double>(i);
    char text[32];
    if (Value(r, "trade_init_mode") == "2") {
        // The lots tell the seats apart: the first seat answers 3, the second 4, the third 5,
        // whatever volume the request held. This overwrites the volume that ReplyPush put in.
        const std::string lots = std::to_string(3 + i);
        reply["price"] = Value(r, "price");
        reply["tradeVolume"] = reply["tradeVolume1"] = lots;
        // A swap request carries its near points in "forward_point", the spot and forward request
        // in "forward_price"; reading the wrong key would give an empty point.
        reply["forwardPoint"] = reply["forwardPoint1"] = Value(r, swap ? "forward_point" : "forward_price");
        if (swap) {
            reply["tradeVolume2"] = lots;
            reply["forwardPoint2"] = Value(r, "remote_forward_point");
        }
        return;
    }
    const double asked = std::atof(Value(r, "price").c_str());
    // A missing, zero or negative price falls back to 452.30, so that the reply still shows a
    // usable one. An asked price of 450 gives 450.05 from the first seat and 450.10 from the
    // second.
    std::snprintf(text, sizeof text, "%.2f", (asked > 0 ? asked : 452.30) + 0.05 * (step + 1));
    reply["price"] = text;
    reply["forwardPoint"] = reply["forwardPoint1"] = Fraction(1.2 + 0.1 * step);
    if (swap) {
        // Both legs take the full volume asked. Outside a swap there are no leg fields to fill,
        // and the reply keeps the tradeVolume set by ReplyPush.
        reply["tradeVolume1"] = reply["tradeVolume2"] = Value(r, "volume");
        reply["forwardPoint2"] = Fraction(2.4 + 0.1 * step);
    }
}

} // namespace

// Without a folder both switch files are looked for in the working directory of the process. The
// paths are fixed here; whether the files exist is checked anew on every Poll.
COtcFeed::COtcFeed(CBrcServer& brc, CBankServer& bank, const std::string& folder)
    : m_brc(brc), m_bank(bank), m_refuseFile(folder.empty() ? "otc_answer_refuse_next" : folder + "/otc_answer_refuse_next"),
      m_pushFile(folder.empty() ? "otc_push_next" : folder + "/otc_push_next")
{
}

COtcFeed::~COtcFeed()
{
    // The destructor body runs before the members are destroyed, so whatever Stop has to finish
    // can still use them.
    Stop();
}

// Returns the number of pushes for which Broadcast gave a positive result, not the sum of those
// results: a push counts once at most. Pushes go out in the order of the vector, which is the
// order a client has to see them in.
int COtcFeed::Send(const std::vector<Fields>& pushes, const std::string& user)
{
    int sent = 0;
    // Each push is copied on purpose: the conversion below changes the fields in place, and the
    // caller's list stays in UTF-8.
    for (Fields push : pushes) {
        for (auto& field : push)
            Utf8ToAnsi(field.second);
        sent += m_brc.Broadcast(push, user) > 0;
    }
    return sent;
}

std::string COtcFeed::CustomerId(const std::string& account, const char* key) const
{
    // The value is turned into UTF-8 like the rest of a push. Left as it came, it would be taken
    // for UTF-8 by the conversion in Send and garbled.
    std::string value = CDemoAccounts::CustomerValue(m_bank.Answers(), account, key);
    AnsiToUtf8(value);
    return value;
}

// Falls back to the account number itself when the account has no customer code, so that the
// clientID of a push is not empty for a known account.
std::string COtcFeed::CodeOf(const std::string& account) const
{
    const std::string code = CustomerId(account, "cust_id");
    return code.empty() ? account : code;
}

// Looks up the account in m_customer, so the name follows the last account that Poll saw in a
// request.
std::string COtcFeed::OwnShortName() const
{
    const std::string name = CustomerId(m_customer, "cust_abbr");
    return name.empty() ? kDefaultShortName : name;
}

// Builds what the replies of all families have in common, in the pending state. The caller adds
// the terms: price and points, rate and base price, or premium. The account is the one in
// m_customer, so Poll must have set that before it asks for pushes.
COtcFeed::Fields COtcFeed::ReplyPush(const std::string& api, const std::string& orderNo, const std::string& localNo,
                                     const std::string& seqNo, const std::string& seat, const std::string& volume,
                                     const std::string& validTime) const
{
    return {{"ApiName", api},
            {"orderNo", orderNo},
            {"localOrderNo", localNo},
            {"localSeqNo", seqNo},
            {"seatID", seat},
            {"seatName", SeatName(seat)},
            {"tradeVolume", volume},
            {"replyValidTime", validTime},
            {"bidState", kPending},
            {"state", kPending},
            {"quoteTime", NowHms()},
            {"acctNo", m_customer},
            {"RspCode", kRspOk}};
}

// Gives the pushes in the order a client expects: echo, answer, return with the order number, then
// one pending reply for each target seat up to five. A refused inquiry ends after the answer, and
// an unknown code gives an empty list.
std::vector<COtcFeed::Fields> COtcFeed::InquiryPushes(const std::string& code, const Fields& r,
                                                      const std::string& localNo, bool refused)
{
    const InquiryCode* kind = nullptr;
    for (const InquiryCode& k : kInquiryCodes)
        if (code == k.code)
            kind = &k;
    if (!kind)
        return {};
    Inquiry inquiry;
    inquiry.family = kind->family;
    inquiry.tradeType = *kind->tradeType ? kind->tradeType : Value(r, "otc_trade_type");
    inquiry.localNo = localNo;
    char number[32];
    // Trade type and running number make the order number: a swap with m_next at 7 becomes
    // "OTC27000007". The counter is shared with PushOnDemand and moves on even for a refused
    // inquiry, so a number is not given out twice.
    std::snprintf(number, sizeof number, "OTC%s%06llu", inquiry.tradeType.c_str(),
                  static_cast<unsigned long long>(m_next++));
    inquiry.orderNo = number;
    const std::vector<std::string> targets = Seats(Value(r, "list_counter_member_id"));

    // The base copied into echo, answer and return, so a field added here shows up in all three.
    // It holds no orderNo, because the echo goes out before the inquiry has one. A key missing
    // from the request is meant to travel as whatever Value gives for it.
    Fields order = {{"localOrderNo", localNo},
                    {"otcTradeType", inquiry.tradeType},
                    {"instID", Value(r, "prod_code")},
                    {"tradeVolume", Value(r, "volume")},
                    {"buyOrSell", Value(r, "bs")},
                    {"period", Value(r, "period")},
                    {"price", Value(r, "price")},
                    {"remark", Value(r, "remark")},
                    {"bidValidTime", Value(r, "valid_time")},
                    {"tradeInitMode", Value(r, "trade_init_mode")},
                    {"MemberIDs", Value(r, "list_counter_member_id")},
                    {"AcctNos", Value(r, "acct_no")},
                    {"clientID", CodeOf(Value(r, "acct_no"))},
                    {"seatID", kOwnSeat},
                    {"memberID", "0016"},
                    {"quoteTime", NowHms()},
                    {"state", kPending}};
    // Seats after the fifth get no numbered fields and, further down, no reply, while MemberIDs
    // still carries the request's list as it came.
    for (std::size_t i = 0; i < targets.size() && i < 5; ++i) {
        order["seatID" + std::to_string(i + 1)] = targets[i];
        order["localSeqNo" + std::to_string(i + 1)] = std::to_string(i + 1);
    }
    order["tradeBothSideInfoData"] = BothSides(targets);
    if (inquiry.family == "SF") {
        order["forwardPoint"] = Value(r, "forward_price");
        order["dueDate"] = Value(r, "due_date");
        order["refPriceType"] = Value(r, "ref_price_type");
        order["refPriceDate"] = Value(r, "ref_price_date");
        order["refPriceUpDown"] = Value(r, "ref_price_up_down");
        order["refPrice"] = Value(r, "ref_price");
        order["otherRefPriceInfo"] = Value(r, "other_ref_price_info");
        order["warehouseID"] = Value(r, "stor_id");
        order["settleAccoutsType"] = Value(r, "settle_accouts_type");
        order["clearingType"] = Value(r, "liqu_type");
    } else if (inquiry.family == "Swap") {
        const std::string bs = Value(r, "bs");
        order["buyOrSell1"] = bs;
        // The far leg runs against the near one: a near "b" gives a far "s", and anything else
        // gives a far "b".
        order["buyOrSell2"] = bs == "b" ? "s" : "b";
        order["tradeVolume1"] = order["tradeVolume2"] = Value(r, "volume");
        order["period1"] = Value(r, "period");
        order["period2"] = Value(r, "remote_period");
        order["dueDate1"] = Value(r, "due_date");
        order["dueDate2"] = Value(r, "remote_due_date");
        order["forwardPoint1"] = Value(r, "forward_point");
        order["forwardPoint2"] = Value(r, "remote_forward_point");
        order["settleAccoutsType"] = Value(r, "settle_accouts_type");
        order["clearingType"] = Value(r, "liqu_type");
        order["refPriceType1"] = Value(r, "ref_price_type");
        order["refPriceType2"] = Value(r, "remote_ref_price_type");
        order["refPriceDate1"] = Value(r, "ref_price_date");
        order["refPriceDate2"] = Value(r, "remote_ref_price_date");
        order["refPriceUpDown1"] = Value(r, "ref_price_up_down");
        order["refPriceUpDown2"] = Value(r, "remote_ref_price_up_down");
        order["refPrice1"] = Value(r, "ref_price");
        order["refPrice2"] = Value(r, "remote_ref_price");
        order["otherRefPriceInfo1"] = Value(r, "other_ref_price_info");
        order["otherRefPriceInfo2"] = Value(r, "remote_other_ref_price_info");
        order["warehouseID"] = Value(r, "stor_id");
        order["warehouseID2"] = Value(r, "remote_stor_id");
    } else if (inquiry.family == "Lend") {
        // "I406" carries the rate as percent, the pushes as a fraction.
        order["annualrate"] = Value(r, "annualrate").empty() ? "" : PercentAsFraction(Value(r, "annualrate"));
        order["basePrice"] = Value(r, "base_price");
        order["lendType"] = Value(r, "lend_type");
        order["interestType"] = Value(r, "interest_type");
        order["dueDate"] = Value(r, "due_date");
        order["payDate"] = Value(r, "pay_date");
        order["clearingType"] = Value(r, "liqu_type");
        order["warehouseID"] = Value(r, "stor_id");
        order["befMatchNo"] = Value(r, "bef_match_no");
    } else {
        order["optionType"] = Value(r, "option_type");
        order["exeType"] = Value(r, "exe_type");
        order["exeDate"] = Value(r, "exe_date");
        order["optionMoney"] = Value(r, "option_money");
        order["settleAccountsDate"] = Value(r, "settle_accouts_date");
        order["settleAccoutsType"] = Value(r, "settle_accouts_type");
        order["refPriceType"] = Value(r, "ref_price_type");
        order["refPriceUpDown"] = Value(r, "ref_price_up_down");
        order["warehouseID"] = Value(r, "stor_id");
    }

    // Echo, answer and return are separate copies of the order, so that the codes and texts of one
    // do not leak into the next.
    std::vector<Fields> pushes;
    Fields echo = order;
    echo["ApiName"] = "onOtcBroadcast" + inquiry.family + "Req";
    echo["MsgType"] = kind->echoKind;
    echo["RspCode"] = kRspOk;
    pushes.push_back(echo);
    Fields answer = order;
    answer["ApiName"] = "onOtcBroadcast" + inquiry.family + "Rsp";
    answer["MsgType"] = kind->answerKind;
    // A refused answer carries the order number too; RspCode and RspMsg tell the two outcomes
    // apart.
    answer["orderNo"] = inquiry.orderNo;
    answer["RspCode"] = refused ? kRefusedCode : kRspOk;
    answer["RspMsg"] = refused ? "询价被拒绝：对手方席位不可用" : "询价已发出";
    pushes.push_back(answer);
    // Leaving here keeps the refused inquiry out of m_inquiries, so later actions on its number
    // find nothing and produce no pushes.
    if (refused)
        return pushes;
    // An accepted answer changes no table: the return names the order.
    Fields ret = order;
    ret["ApiName"] = kind->returnApi;
    ret["MsgType"] = kind->returnKind;
    ret["orderNo"] = inquiry.orderNo;
    ret["RspCode"] = kRspOk;
    pushes.push_back(ret);

    // The position in the list becomes the localSeqNo, the same number the seat has in the order.
    // A later accept or refuse names the reply by it.
    for (std::size_t i = 0; i < targets.size() && i < 5; ++i) {
        const std::string seat = targets[i];
        Fields reply = ReplyPush(kind->replyApi, inquiry.orderNo, localNo, std::to_string(i + 1), seat,
                                 Value(r, "volume"), "300");
        // The ids are derived from the seat: 001700 gives trader "T0017001", client "2001700001"
        // and member "0017".
        reply["traderID"] = "T" + seat + "1";
        reply["clientID"] = "2" + seat + "001";
        reply["clientAbbr"] = SeatName(seat) + "客户";
        reply["memberID"] = seat.substr(0, 4);
        if (inquiry.family == "Lend") {
            // Each seat asks 0.0005 more than the one before: 0.0245, then 0.0250, then 0.0255.
            // Different terms let a user see which reply he picks.
            reply["annualrate"] = Fraction(0.0245 + 0.0005 * static_cast<double>(i));
            reply["basePrice"] = Value(r, "base_price");
            reply["interest"] = Fraction(0.0200 + 0.0005 * static_cast<double>(i));
            // The lender names the warehouse: the counterparty when the customer borrows.
            reply["warehouseID"] = Value(r, "bs") == "b" ? kLenderStore : "";
        } else if (inquiry.family == "Option") {
            reply["optionMoney"] = Fraction(3.2 + 0.1 * static_cast<double>(i));
        } else {
            FillSfsReply(reply, r, inquiry.family == "Swap", i);
        }
        pushes.push_back(reply);
    }
    // Stored only once the pushes are complete, under the exchange's order number. ControlPushes
    // needs the family and both numbers from here.
    m_inquiries[inquiry.orderNo] = inquiry;
    return pushes;
}

// An accepted reply accepts its inquiry; after a refused one the inquiry
// still waits for the others. A withdrawn inquiry ends.
std::vector<COtcFeed::Fields> COtcFeed::ControlPushes(const std::string& code, const Fields& r)
{
    // The cancel request names its order under a key of its own; the other actions use "order_no".
    const std::string orderNo = Value(r, code == "I410" ? "cancel_order_no" : "order_no");
    auto it = m_inquiries.find(orderNo);
    if (it == m_inquiries.end()) {
        // An action may name the inquiry by its local number instead. The scan does not stop at a
        // hit, so if several inquiries share a local number the last one visited is used.
        for (auto i = m_inquiries.begin(); i != m_inquiries.end(); ++i)
            if (i->second.localNo == orderNo)
                it = i;
    }
    if (it == m_inquiries.end())
        return {};
    // A reference into the container, good for the whole call because nothing below adds or
    // removes an inquiry.
    const Inquiry& inquiry = it->second;
    std::vector<Fields> pushes;
    // The stored family decides the API and the terms, not the request code, so the reply fits the
    // inquiry it belongs to even if the other code of the pair was sent.
    if (code == "I407" || code == "I409") {
        // The customer's answer to an inquiry he received, as its initiator sees it.
        Fields reply =
            ReplyPush(inquiry.family == "Lend" ? "onOtcBroadcastReplyLend" : "onOtcBroadcastReplyOption",
                      inquiry.orderNo, inquiry.localNo, Value(r, "local_seq_no"), kOwnSeat, Value(r, "volume"),
                      Value(r, "valid_time"));
        reply["traderID"] = "T0016001";
        reply["clientID"] = CodeOf(m_customer);
        if (inquiry.family == "Lend") {
            const double percent = std::atof(Value(r, "annual_rate").c_str());
            // The request gives percent and the push a fraction: "2.6" becomes "0.0260", rounded
            // to four decimals. An empty rate stays empty instead of turning into 0.0000. The key
            // is "annual_rate" here, but "annualrate" in the lending inquiry.
            reply["annualrate"] = Value(r, "annual_rate").empty() ? "" : Fraction(percent / 100);
            reply["basePrice"] = Value(r, "base_price");
            reply["warehouseID"] = Value(r, "stor_id");
        } else {
            reply["optionMoney"] = Value(r, "option_money");
        }
        pushes.push_back(reply);
        return pushes;
    }
    if (code == "I403" || code == "I405") {
        // The customer's answer to a spot, forward or swap inquiry he received:
        // lots on the quote page, prices and points on the inquiry page.
        const std::string volume = Value(r, "volume");
        Fields reply = ReplyPush("onOtcBroadcastReplySFS", inquiry.orderNo, inquiry.localNo, Value(r, "local_seq_no"),
                                 kOwnSeat, volume, Value(r, "valid_time"));
        reply["traderID"] = "T0016001";
        reply["clientID"] = CodeOf(m_customer);
        reply["tradeVolume1"] = volume;
        reply["price"] = Value(r, "price");
        // Both kinds of reply name the near points "forward_point", unlike the spot and forward
        // inquiry, which uses "forward_price". The value fills the plain and the first-leg field,
        // so a reader of either finds it.
        reply["forwardPoint"] = reply["forwardPoint1"] = Value(r, "forward_point");
        // Only a swap has a far leg; for "I403" these fields are left out rather than sent empty.
        if (code == "I405") {
            reply["tradeVolume2"] = volume;
            reply["forwardPoint2"] = Value(r, "remote_forward_point");
        }
        pushes.push_back(reply);
        return pushes;
    }
    // Withdraws the customer's own reply, so the own seat stands on both sides. The state of the
    // inquiry is not pushed, since other replies to it may still be open.
    if (code == "I426") {
        pushes.push_back({{"ApiName", "onOtcBroadcastReplyState"},
                          {"seatID1", kOwnSeat},
                          {"seatID2", kOwnSeat},
                          {"orderNo", inquiry.orderNo},
                          {"localSeqNo", Value(r, "local_seq_no")},
                          {"bidState", kWithdrawn},
                          {"remark", "已撤销"},
                          {"localOrderNo", inquiry.localNo}});
        return pushes;
    }
    // Withdraws the whole inquiry: one state push for the inquiry and none for its single replies.
    if (code == "I410") {
        pushes.push_back({{"ApiName", "onOtcBroadcastInquiryState"},
                          {"orderNo", inquiry.orderNo},
                          {"localOrderNo", inquiry.localNo},
                          {"state", kWithdrawn}});
        return pushes;
    }
    // Of the codes Poll lets through, only "I411" gets this far. The flag "1" accepts, and any
    // other value, an empty one included, refuses.
    const bool accepted = Value(r, "otc_port_operation_flag") == "1";
    pushes.push_back({{"ApiName", "onOtcBroadcastReplyState"},
                      {"seatID1", kOwnSeat},
                      {"seatID2", Value(r, "counter_member_id")},
                      {"orderNo", inquiry.orderNo},
                      {"localSeqNo", Value(r, "local_seq_no")},
                      {"bidState", accepted ? kAccepted : kRefused},
                      {"remark", accepted ? "已接受" : "已拒绝"},
                      {"localOrderNo", inquiry.localNo}});
    // Follows the reply's state and settles the inquiry: accepted closes it with "1", while a
    // refusal sends "0" again so that the remaining replies can still be chosen.
    pushes.push_back({{"ApiName", "onOtcBroadcastInquiryState"},
                      {"orderNo", inquiry.orderNo},
                      {"localOrderNo", inquiry.localNo},
                      {"state", accepted ? kAccepted : kPending}});
    return pushes;
}

// Makes up an inquiry from seat 001700 to 002100 and the own seat, which is number 2 in the list.
// With n = 5 the order is "OTC25R00005" and its local number "ROTC25R00005". Nothing is stored
// here; ReceivedSfs builds on this and registers its order, so that it can be answered.
COtcFeed::Fields COtcFeed::Return(std::uint64_t n) const
{
    char orderNo[32];
    std::snprintf(orderNo, sizeof orderNo, "OTC25R%05llu", static_cast<unsigned long long>(n));
    return {{"ApiName", "onOtcBroadcastSF"},
            {"MsgType", "D122"},
            {"RspCode", kRspOk},
            {"orderNo", orderNo},
            {"localOrderNo", std::string("R") + orderNo},
            {"otcTradeType", "25"},
            {"instID", "AU9999.S"},
            {"tradeVolume", "10"},
            {"buyOrSell", "s"},
            {"period", "T+1"},
            {"price", "452.30"},
            {"bidValidTime", "300"},
            {"seatID", "001700"},
            {"traderID", "T0017001"},
            {"clientID", "2000000017"},
            {"clientAbbr", "甲银行客户"},
            {"memberID", "0017"},
            {"seatID1", "002100"},
            {"localSeqNo1", "1"},
            {"seatID2", kOwnSeat},
            {"localSeqNo2", "2"},
            {"AcctNos", "1000000009," + m_customer},
            {"MemberIDs", std::string("002100,") + kOwnSeat},
            {"state", kPending},
            {"quoteTime", NowHms()}};
}

COtcFeed::Fields COtcFeed::ReceivedSfs(bool swap, const std::string& mode, std::uint64_t n)
{
    // Starts from the plain return and overwrites what differs, so a change in Return shows up
    // here as well. The number is built again because it contains the trade type.
    Fields order = Return(n);
    const std::string type = swap ? "27" : "25";
    char orderNo[32];
    std::snprintf(orderNo, sizeof orderNo, "OTC%sR%05llu", type.c_str(), static_cast<unsigned long long>(n));
    order["orderNo"] = orderNo;
    order["localOrderNo"] = std::string("R") + orderNo;
    order["otcTradeType"] = type;
    order["tradeInitMode"] = mode;
    order["settleAccoutsType"] = "1";
    order["clearingType"] = "0";
    order["tradeBothSideInfoData"] = BothSides({"002100", kOwnSeat});
    // On the inquiry page the price is for the replier to name, so it must not be there already.
    // The quote page keeps the 452.30 from Return.
    if (mode == "1")
        order.erase("price");
    Inquiry inquiry;
    inquiry.family = swap ? "Swap" : "SF";
    inquiry.tradeType = type;
    inquiry.orderNo = orderNo;
    inquiry.localNo = order["localOrderNo"];
    // Registered so that a following "I403" or "I405" finds the order in ControlPushes and gets
    // its reply push.
    m_inquiries[inquiry.orderNo] = inquiry;
    // A spot or forward order is complete at this point; the rest replaces the API and instrument
    // and adds the two legs of a swap.
    if (!swap)
        return order;
    order["ApiName"] = "onOtcBroadcastSwapRtn";
    order["instID"] = "AU9999.W";
    order["buyOrSell1"] = "s";
    order["buyOrSell2"] = "b";
    order["tradeVolume1"] = order["tradeVolume2"] = order["tradeVolume"];
    order["period1"] = "T+2";
    order["period2"] = "1M";
    order["dueDate1"] = m_bank.Calendar().Shift("20240109");
    // As with the price, the points of both legs are given only on the quote page and left to the
    // replier on the inquiry page.
    if (mode == "2") {
        order["forwardPoint1"] = "0.50";
        order["forwardPoint2"] = "2.40";
    }
    return order;
}

// One set of fields serves whatever notice is asked for: it joins the state fields of several
// notices, and the code only sets the API name and the match number.
COtcFeed::Fields COtcFeed::Notice(const std::string& code, std::uint64_t n) const
{
    char matchNo[32];
    // The first character of the code is dropped: "K162" with n = 4 gives "M162000004". substr(1)
    // needs a code of at least one character, which words read from a stream have. snprintf cuts a
    // longer result to fit the buffer.
    std::snprintf(matchNo, sizeof matchNo, "M%s%06llu", code.substr(1).c_str(), static_cast<unsigned long long>(n));
    return {{"ApiName", code},
            {"matchNo", matchNo},
            {"otcMatchTicketState", "1"},
            {"brokerID", "B001"},
            {"optionExerciseStatus", "1"},
            {"clientID", CodeOf(m_customer)},
            {"wareParamModifyState", "1"},
            {"returnWareState", "1"},
            {"otcPortOperationFlag", "1"},
            {"lendState", "1"}};
}

// Makes up a lending or option inquiry from seat 001700 with the own seat as number 1. The word
// gives both choices: its start the family, its last character the page, so "option2" with n = 12
// is an option quote numbered "OTC29Q00012". The word must not be empty.
COtcFeed::Fields COtcFeed::Received(const std::string& word, std::uint64_t n)
{
    const bool lend = word.rfind("lend", 0) == 0;
    const std::string mode = word.substr(word.size() - 1);
    Inquiry inquiry;
    inquiry.family = lend ? "Lend" : "Option";
    inquiry.tradeType = lend ? "28" : "29";
    char number[32];
    std::snprintf(number, sizeof number, "OTC%sQ%05llu", inquiry.tradeType.c_str(), static_cast<unsigned long long>(n));
    inquiry.orderNo = number;
    inquiry.localNo = std::string("R") + number;
    // Registered like an inquiry the customer sent himself, so that his "I407" or "I409" finds it.
    m_inquiries[inquiry.orderNo] = inquiry;
    Fields order = {{"ApiName", lend ? "onOtcBroadcastLend" : "onOtcBroadcastOption"},
                    {"MsgType", lend ? "D162" : "D182"},
                    {"RspCode", kRspOk},
                    {"orderNo", inquiry.orderNo},
                    {"localOrderNo", inquiry.localNo},
                    {"otcTradeType", inquiry.tradeType},
                    {"tradeInitMode", mode},
                    {"buyOrSell", "b"},
                    {"period", lend ? "1M" : "3M"},
                    {"bidValidTime", "300"},
                    {"seatID", "001700"},
                    {"traderID", "T0017001"},
                    {"clientID", "2000000017"},
                    {"clientAbbr", "甲银行客户"},
                    {"memberID", "0017"},
                    {"seatID1", kOwnSeat},
                    {"localSeqNo1", "1"},
                    {"seatID2", "002100"},
                    {"localSeqNo2", "2"},
                    {"tradeBothSideInfoData", BothSides({kOwnSeat, "002100"})},
                    {"AcctNos", m_customer},
                    {"MemberIDs", std::string(kOwnSeat) + ",002100"},
                    {"state", kPending},
                    {"quoteTime", NowHms()},
                    {"remark", "请于今日内应答"}};
    // The inquiry page fixes the lots, the quote page the price.
    if (lend) {
        order["instID"] = "AU9999.L";
        order["lendType"] = "1";
        order["interestType"] = "1";
        order["clearingType"] = "0";
        order["dueDate"] = m_bank.Calendar().Shift("20240205");
        order["payDate"] = m_bank.Calendar().Shift("20240205");
        if (mode == "1") {
            order["tradeVolume"] = "20";
        } else {
            order["basePrice"] = "452.30";
            order["annualrate"] = "0.0260";
        }
    } else {
        order["instID"] = "AU9999.O";
        order["optionType"] = "C";
        order["exeType"] = "1";
        order["price"] = "460.00";
        order["settleAccoutsType"] = "2";
        order["refPriceType"] = "1";
        order["refPriceUpDown"] = "0.5";
        order["settleAccountsDate"] = m_bank.Calendar().Shift("20240405");
        order["exeDate"] = m_bank.Calendar().Shift("20240405");
        if (mode == "1")
            order["tradeVolume"] = "2";
        else
            order["optionMoney"] = "3.50";
    }
    return order;
}

// One inquiry of each kind, addressed to the own seat or sent from it, with
// replies and states; keys carry the push number so that a second push adds
// new rows.
std::vector<COtcFeed::Fields> COtcFeed::FlowPushes(std::uint64_t n) const
{
    struct Kind
    {
        const char* type;
        const char* family; // of the API names
        const char* reply;
        const char* inst;
        const char* volume;
        const char* ret;
    };
    const Kind kinds[] = {{"25", "SF", "onOtcBroadcastReplySFS", "AU9999.S", "10", "D122"},
                          {"28", "Lend", "onOtcBroadcastReplyLend", "AU9999.L", "20", "D162"},
                          {"29", "Option", "onOtcBroadcastReplyOption", "AU9999.O", "2", "D182"}};
    const std::string other = "2000000017";
    char tag[16];
    // Four digits of the push number, so 7 gives "0007" and an order like "OTC25R0007". The tag
    // starts over after 10000 numbers.
    std::snprintf(tag, sizeof tag, "%04llu", static_cast<unsigned long long>(n % 10000));
    // One call gives 31 pushes: five for the received inquiries and their replies, eight for each
    // of the three sent ones, and two for the refused one.
    std::vector<Fields> pushes;
    // The side letter keeps the orders of one call apart, as they share kind and tag: "R" for
    // received, "S" for sent, "X" for refused. The flag chooses whose seat, trader and client
    // stand as the initiator.
    auto order = [&](const Kind& k, const std::string& side, bool sent) {
        const std::string no = std::string("OTC") + k.type + side + tag;
        Fields o = {{"orderNo", no},
                    {"localOrderNo", "F" + no},
                    {"otcTradeType", k.type},
                    {"instID", k.inst},
                    {"tradeVolume", k.volume},
                    {"buyOrSell", "b"},
                    {"period", std::string(k.type) == "25" ? "T+1" : "1M"},
                    {"price", std::string(k.type) == "29" ? "460.00" : "452.30"},
                    {"bidValidTime", "300"},
                    {"tradeInitMode", "1"},
                    {"state", kPending},
                    {"quoteTime", NowHms()},
                    {"RspCode", kRspOk}};
        // insert leaves a key alone that is already there, so the fields added below must not
        // repeat one of the common ones; to replace a value, assign it instead.
        if (sent) {
            o.insert({{"seatID", kOwnSeat}, {"traderID", "T0016001"}, {"clientID", CodeOf(m_customer)},
                      {"clientAbbr", OwnShortName()}, {"memberID", "0016"}, {"AcctNos", m_customer},
                      {"seatID1", "001700"}, {"seatID2", "002100"}, {"seatID3", "002200"},
                      {"MemberIDs", "001700,002100,002200"}});
        } else {
            o.insert({{"seatID", "001700"}, {"traderID", "T0017001"}, {"clientID", other},
                      {"clientAbbr", "甲银行客户"}, {"memberID", "0017"}, {"AcctNos", "1000000009," + m_customer},
                      {"seatID1", "002100"}, {"seatID2", kOwnSeat}, {"MemberIDs", std::string("002100,") + kOwnSeat}});
        }
        if (std::string(k.type) == "28")
            o.insert({{"annualrate", "0.0250"}, {"basePrice", "452.30"}, {"lendType", "1"}, {"interestType", "1"},
                      {"warehouseID", "S01"}});
        else if (std::string(k.type) == "29")
            o.insert({{"optionType", "C"}, {"exeType", "1"}, {"optionMoney", "3.20"}, {"refPriceType", "1"}});
        return o;
    };
    auto reply = [&](const Kind& k, const Fields& o, int seq, const std::string& acct) {
        static const char* const seats[] = {"001700", "002100", "002200"};
        // Sequence 1, 2 and 3 map to the seats in the same order as seatID1 to seatID3 of a sent
        // inquiry, so a reply's number and seat agree with its order.
        const std::string seat = seats[(seq - 1) % 3];
        Fields r = {{"ApiName", k.reply},
                    {"orderNo", o.at("orderNo")},
                    {"localOrderNo", o.at("localOrderNo")},
                    {"localSeqNo", std::to_string(seq)},
                    {"seatID", seat},
                    {"seatName", SeatName(seat)},
                    {"clientID", "C" + seat},
                    {"clientAbbr", SeatName(seat) + "客户"},
                    {"traderID", "T" + seat + "1"},
                    {"tradeVolume", k.volume},
                    {"replyValidTime", "300"},
                    {"bidState", kPending},
                    {"quoteTime", NowHms()},
                    {"acctNo", acct},
                    {"RspCode", kRspOk}};
        if (std::string(k.type) == "28")
            r.insert({{"annualrate", Fraction(0.0420 + 0.0005 * seq)}, {"interest", std::to_string(100 + 50 * seq)},
                      {"basePrice", "452.30"}});
        else if (std::string(k.type) == "29")
            r.insert({{"optionMoney", Fraction(3.1 + 0.1 * seq)}});
        else
            r.insert({{"price", Fraction(452.30 + 0.05 * seq)}, {"forwardPoint", Fraction(1.1 + 0.1 * seq)}});
        return r;
    };
    // The received inquiries come first. The lending one gets a reply on the customer's account
    // and the option one a reply on another account; the spot one stays without a reply.
    for (const Kind& k : kinds) {
        Fields received = order(k, "R", false);
        received["ApiName"] = std::string("onOtcBroadcast") + k.family;
        received["MsgType"] = k.ret;
        pushes.push_back(received);
        if (std::string(k.type) == "28")
            pushes.push_back(reply(k, received, 2, m_customer));
        if (std::string(k.type) == "29")
            pushes.push_back(reply(k, received, 1, other));
    }
    for (const Kind& k : kinds) {
        const Fields sent = order(k, "S", true);
        const bool lend = std::string(k.type) == "28";
        Fields echo = sent;
        echo["ApiName"] = std::string("onOtcBroadcast") + k.family + "Req";
        echo["MsgType"] = lend ? "D150" : std::string(k.type) == "29" ? "D170" : "D110";
        // The order already has its number in this method, so the echo has to blank it to look as
        // it does in the live flow, where only the answer brings the number.
        echo["orderNo"] = "";
        pushes.push_back(echo);
        Fields answer = sent;
        answer["ApiName"] = std::string("onOtcBroadcast") + k.family + "Rsp";
        answer["MsgType"] = lend ? "D151" : std::string(k.type) == "29" ? "D171" : "D111";
        answer["RspMsg"] = "询价已发出";
        pushes.push_back(answer);
        // An accepted answer changes no table: the return names the order.
        Fields ret = sent;
        ret["ApiName"] = std::string("onOtcBroadcast") + k.family;
        ret["MsgType"] = k.ret;
        pushes.push_back(ret);
        // The third reply belongs to a different account, so the data holds a row that is not the
        // customer's own.
        for (int seq = 1; seq <= 3; ++seq)
            pushes.push_back(reply(k, sent, seq, seq == 3 ? other : m_customer));
        // Accepts reply 2. Seat and sequence number have to match what the reply lambda made for
        // 2, which is 002100; the inquiry's own state follows in the next push.
        pushes.push_back({{"ApiName", "onOtcBroadcastReplyState"}, {"seatID1", kOwnSeat}, {"seatID2", "002100"},
                          {"orderNo", sent.at("orderNo")}, {"localSeqNo", "2"}, {"bidState", kAccepted},
                          {"remark", "已接受"}, {"localOrderNo", sent.at("localOrderNo")}});
        pushes.push_back({{"ApiName", "onOtcBroadcastInquiryState"}, {"orderNo", sent.at("orderNo")},
                          {"localOrderNo", sent.at("localOrderNo")}, {"state", kAccepted}});
    }
    const Kind& refusedKind = kinds[0];
    Fields refused = order(refusedKind, "X", true);
    refused["ApiName"] = "onOtcBroadcastSFReq";
    refused["MsgType"] = "D110";
    refused["orderNo"] = "";
    pushes.push_back(refused);
    // The same record is reused for the answer, so the blank order number stays: this refused
    // inquiry never shows one.
    refused["ApiName"] = "onOtcBroadcastSFRsp";
    refused["MsgType"] = "D111";
    refused["RspCode"] = kRefusedCode;
    refused["RspMsg"] = "询价被拒绝：对手方席位不可用";
    pushes.push_back(refused);
    return pushes;
}

// Words are separated by any white space and handled in order, so the text of the switch file may
// span several lines. Returns the count from Send.
int COtcFeed::PushOnDemand(const std::string& words)
{
    std::istringstream in(words);
    std::vector<std::string> asked;
    for (std::string word; in >> word;)
        asked.push_back(word);
    // An empty or blank file asks for one return and two notices, so creating the file is enough
    // for a quick test.
    if (asked.empty())
        asked = {"return", "K162", "K252"};
    std::vector<Fields> pushes;
    for (const std::string& word : asked) {
        // Each word uses up one number, and "flows" spreads its single number over all its orders.
        // Asking twice for the same word therefore gives new orders instead of repeats.
        const std::uint64_t n = m_next++;
        if (word == "return") {
            pushes.push_back(Return(n));
        } else if (word == "lend1" || word == "lend2" || word == "option1" || word == "option2") {
            pushes.push_back(Received(word, n));
        } else if (word == "sfs1" || word == "sfs2" || word == "swap1" || word == "swap2") {
            // The second letter separates "swap1" from "sfs1", and the last character is the page.
            // Both are sound only because the condition above lets through just these four words.
            pushes.push_back(ReceivedSfs(word[1] == 'w', word.substr(word.size() - 1), n));
        } else if (word == "flows") {
            const std::vector<Fields> flows = FlowPushes(n);
            pushes.insert(pushes.end(), flows.begin(), flows.end());
        } else {
            // Any other word is taken as the API name of a notice and not checked, so a misspelt
            // word is sent out as a notice of that name.
            pushes.push_back(Notice(word, n));
        }
    }
    // Made-up pushes answer no request, so there is no sender to name and the user is left empty.
    return Send(pushes, std::string());
}

// One round: first the new frames in the order they came, then the push file. With that order, a
// push asked for by file already uses the account from the frames of the same round. Returns the
// number of pushes Send counted.
int COtcFeed::Poll()
{
    int sent = 0;
    // The position is worked on in a local and written back to m_seen after the loop, once the
    // frames have been dealt with.
    std::size_t seen = m_seen;
    const std::vector<CShortLinkServer::Received> frames = m_bank.Link(2).ReceivedFramesAfter(seen);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const CShortLinkServer::Received& f = frames[i];
        const bool inquiry = f.code == "I402" || f.code == "I404" || f.code == "I406" || f.code == "I408";
        const bool control = f.code == "I403" || f.code == "I405" || f.code == "I407" || f.code == "I409" ||
                             f.code == "I410" || f.code == "I411" || f.code == "I426";
        // Only requests that got an accepting answer have consequences; one that was turned down
        // in its answer leads to no broadcast and does not use up the refuse file.
        if ((!inquiry && !control) || !tradeframe::Accepted(f.answer))
            continue;
        // Requests travel in GBK; the pushes are put together in UTF-8.
        Fields request = tradeframe::RequestFields(f.text);
        for (auto& field : request)
            AnsiToUtf8(field.second);
        // Remembers the last account named in a request. A request without one leaves the former
        // value, which replies, notices and made-up inquiries then use as the customer.
        if (!Value(request, "acct_no").empty())
            m_customer = Value(request, "acct_no");
        // The sender's links: his login, or the account he names.
        const std::string sender = f.customer.empty() ? Value(request, "acct_no") : f.customer;
        if (!inquiry) {
            sent += Send(ControlPushes(f.code, request), sender);
            continue;
        }
        std::string localNo = Value(tradeframe::AnswerFields(f.answer), "local_order_no");
        // Without a local number in the answer one is made from the code and the counter: "I402"
        // with m_next at 7 gives "L402000007". The counter is only read here; InquiryPushes then
        // takes the same 7 for the order number.
        if (localNo.empty()) {
            char number[32];
            std::snprintf(number, sizeof number, "L%s%06llu", f.code.c_str() + 1, static_cast<unsigned long long>(m_next));
            localNo = number;
        }
        // Checked for inquiries only, so an accept or cancel in between does not use it up.
        // Removing the file before the pushes are made limits the refusal to this one inquiry,
        // even if more follow in the same round.
        const bool refused = Exists(m_refuseFile);
        if (refused)
            unlink(m_refuseFile.c_str());
        sent += Send(InquiryPushes(f.code, request, localNo, refused), sender);
    }
    m_seen = seen;
    // The file is read whole and removed before the pushes go out, so its words are carried out
    // once and not again in the next round. If it is empty, words.str() is empty too, and
    // PushOnDemand uses its default set.
    if (Exists(m_pushFile)) {
        std::ifstream in(m_pushFile);
        std::stringstream words;
        words << in.rdbuf();
        unlink(m_pushFile.c_str());
        sent += PushOnDemand(words.str());
    }
    return sent;
}
