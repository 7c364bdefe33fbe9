/*
 * Produces the RFQ broadcasts and decides some answers of the trading link. Make derives a push
 * purely from a step number, and PushNext counts the steps, moves the dates and broadcasts.
 * PollOrders reads the new frames of link 2, keeps each accepted order in m_orders and plays its
 * life through PushOrder, so that a later cancel finds it there. The Install methods hang named
 * rules on link 2, which the matching Remove methods take off again. The order state (m_seen,
 * m_orders, both counters) has no lock, so PollOrders must not run on two threads at once.
 */
#include "tools/bankserver/CRfqFeed.h"

#include "framework/util/TextUtil.h"
#include "tools/bankserver/CBankServer.h"
#include "tools/bankserver/CBrcServer.h"
#include "tools/bankserver/CShortLinkServer.h"
#include "tools/bankserver/CTradeFrame.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// The RFQ instruments of the answers file ("R101") and the tenors of "R414",
// dated around the demo data's own day (CDemoCalendar::kBaseDay); a feed of a
// server moves them to the trade date it serves.
struct RfqInst
{
    const char* id;
    const char* no;
    double price;
};
const RfqInst kInsts[] = {{"Au99.99_RFQ", "1001", 450.00}, {"Au99.95_RFQ", "1002", 449.80},
                          {"Ag99.99_RFQ", "1003", 5700.0}};
struct RfqLine
{
    const char* tenor;
    const char* due;
    const char* farTenor;
    const char* farDue;
    const char* type;
};
// The standard lines of the tenors: each alone, then each pair (near before far).
struct Tenor
{
    const char* name;
    const char* due;
};
const Tenor kTenors[] = {{"TODAY", "20240105"}, {"TOM", "20240108"}, {"SPOT", "20240109"},
                         {"1M", "20240205"},    {"3M", "20240408"}};
// Built once on first use, in the order of kTenors: 5 single tenors, then 10 pairs, 15 lines in
// all. The entries point at string literals, so they stay valid for the program's life.
const std::vector<RfqLine>& Lines()
{
    static const std::vector<RfqLine> lines = [] {
        std::vector<RfqLine> out;
        for (const Tenor& t : kTenors)
            out.push_back({t.name, t.due, "", "", std::string(t.name) == "1M" || std::string(t.name) == "3M" ? "f" : "s"});
        for (size_t j = 0; j < 5; ++j)
            for (size_t i = j + 1; i < 5; ++i)
                out.push_back({kTenors[j].name, kTenors[j].due, kTenors[i].name, kTenors[i].due, "w"});
        return out;
    }();
    return lines;
}
// Standard quotations go to the first two instruments; the non-standard
// lines are a broken date and a swap of the first one.
const int kStdInstCount = 2;
const RfqLine kUnStdLines[] = {{"", "20240215", "", "", "f"}, {"", "20240109", "", "20240205", "w"}};
// Steps of one cycle: a standard quotation (plain, then packed), a book change,
// every eighth step a match and every twelfth a state.
const char* const kStates[] = {"2", "5", "6", "5"};

std::string Num(double value, int decimals = 2)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

// A price in thousandths for the compact buffer, rounded half away from zero.
std::int64_t Milli(double value)
{
    return std::llround(value * 1000);
}

} // namespace

// Each item becomes a head byte, the item number times 4 plus the length less 3, then the value's
// bytes. The number must stay at 63 or below to fit the head byte, and the magnitude below 2^47 to
// fit six bytes.
std::string CRfqFeed::PackSigned(const std::vector<std::pair<int, std::int64_t>>& items)
{
    std::string bytes;
    for (const auto& item : items) {
        const std::uint64_t magnitude = static_cast<std::uint64_t>(item.second < 0 ? -item.second : item.second);
        int len = 3;
        // Grows until the top bit of the first byte is free for the sign. 450000 fits in three
        // bytes; 88888888 is above 2^23 and takes four, so as item 8 it gets the head byte 8 * 4 +
        // 1 = 33.
        while (len < 6 && (magnitude >> (8 * len - 1)) != 0)
            ++len;
        bytes += static_cast<char>(item.first * 4 + (len - 3));
        for (int i = len - 1; i >= 0; --i) {
            unsigned char b = static_cast<unsigned char>((magnitude >> (8 * i)) & 0xff);
            // The sign is a bit beside the magnitude, not two's complement: -250 goes out as 80 00
            // FA.
            if (i == len - 1 && item.second < 0)
                b |= 0x80;
            bytes += static_cast<char>(b);
        }
    }
    return Base64Encode(bytes);
}

// The kinds overlap, so the order of the tests matters: step 23 fits both n % 12 == 11 and n % 8
// == 7 and must come out as a state. Steps 0 to 2 are standard quotations, 3 a book change, 7 a
// match, 11 a state.
CRfqFeed::Fields CRfqFeed::Make(std::uint64_t n)
{
    const bool stdStep = n % 4 != 3 && n % 12 != 11;
    const RfqInst& inst = kInsts[stdStep ? n % kStdInstCount : 0];
    const RfqLine& line = stdStep ? Lines()[(n / kStdInstCount) % Lines().size()] : kUnStdLines[(n / 4) % 2];
    // A swap is quoted as the difference of its legs, around zero: its last
    // price and levels run below zero as well as above.
    const bool swap = *line.farDue != '\0';
    const double base = swap ? 0.0 : inst.price;
    const double step = swap ? 0.25 : (inst.price > 1000 ? 1.0 : 0.01);
    // A single-date line runs 0 to 16 steps above its base, 450.00 to 450.16 for the first
    // instrument; a swap runs -8 to 8 steps of 0.25, so -2.00 to 2.00.
    const double last = base + (static_cast<double>(n % 17) - (swap ? 8 : 0)) * step;
    Fields f{{"instID", inst.id}, {"instNo", inst.no}, {"dueDate", line.due}, {"quoteDate", "20240105"},
             {"sequenceNo", std::to_string(n + 1)}};
    // A state drops the fields gathered in f and puts the instrument number into "instID", where
    // the other kinds have the name. Steps 11, 23, 35 and 47 give "2", "5", "6" and "5".
    if (n % 12 == 11)
        return {{"ApiName", "onRecVtidsTRfqBaseB972"}, {"instID", kInsts[0].no}, {"instState", kStates[(n / 12) % 4]}};
    if (n % 8 == 7) {
        f["ApiName"] = "onRecvRfqQuotationUnStdMatch";
        f["farDueDate"] = line.farDue;
        f["tradeType"] = line.type;
        f["buyOrSell"] = n % 16 == 7 ? "b" : "s";
        f["matchPrice"] = Num(last);
        f["tradeVolume"] = std::to_string(1 + n % 5);
        return f;
    }
    if (n % 4 == 3) {
        // A book change: bid or ask, a price near the last one, sometimes a removal.
        f["ApiName"] = "onRecvRfqQuotationUnStd";
        f["farDueDate"] = line.farDue;
        f["tradeType"] = line.type;
        const bool bid = (n / 4) % 2 == 0;
        f["buyOrSell"] = bid ? "b" : "s";
        const double price = bid ? last - step * static_cast<double>(1 + n % 5) : last + step * static_cast<double>(1 + n % 5);
        const int quantity = n % 20 == 19 ? 0 : static_cast<int>(1 + n % 9);
        // Step 3 is packed (3 / 4 = 0), step 19 uses named fields (19 / 4 = 4, remainder 1).
        // Packed quantities are in thousandths like the prices, hence the factor 1000.
        if ((n / 4) % 3 == 0) {
            f["sZipBuff"] = PackSigned({{0, Milli(price)}, {1, quantity * 1000}});
        } else {
            f["price"] = Num(price);
            f["quantity"] = std::to_string(quantity);
        }
        return f;
    }
    f["ApiName"] = "onRecvRfqQuotationStd";
    f["ternorName"] = line.tenor;
    f["farDueDate"] = *line.farDue ? line.farDue : " ";
    f["farTernorName"] = *line.farTenor ? line.farTenor : " ";
    f["tradeType"] = line.type;
    f["quoteTime"] = "0930" + std::string(n % 60 < 10 ? "0" : "") + std::to_string(n % 60);
    // Odd standard steps belong to the second instrument, so that one is always sent packed and
    // the first always with named fields.
    if (n % 2 == 1) {
        // Items 4 to 8 and 14 to 18 are bid and ask prices, 24 to 28 and 34 to 38 their lots, 45
        // the volume; compare the named form below.
        std::vector<std::pair<int, std::int64_t>> items = {{0, Milli(last)}, {50, Milli(base)}};
        // The fifth levels are missing now and then (the empty marks).
        const bool empty5 = n % 3 == 1;
        for (int i = 0; i < 5; ++i) {
            if (i == 4 && empty5) {
                // In thousandths this is the 88888.888 of the named form. The lots of the fifth
                // level are then left out altogether.
                items.push_back({8, 88888888});
                items.push_back({18, 88888888});
                continue;
            }
            items.push_back({4 + i, Milli(last - step * (i + 1))});
            items.push_back({14 + i, Milli(last + step * (i + 1))});
            items.push_back({24 + i, (5 + i) * 1000});
            items.push_back({34 + i, (7 + i) * 1000});
        }
        items.push_back({45, static_cast<std::int64_t>((n + 1) * 1000)});
        f["sZipBuff"] = PackSigned(items);
    } else {
        f["lastPrice"] = Num(last);
        f["openPrice"] = Num(base);
        f["highPrice"] = Num(last + step);
        f["lowPrice"] = Num(base - step);
        f["lastSettle"] = Num(base);
        for (int i = 0; i < 5; ++i) {
            const std::string k = std::to_string(i + 1);
            f["bidPrice" + k] = Num(last - step * (i + 1));
            f["askPrice" + k] = Num(last + step * (i + 1));
            f["bidLot" + k] = std::to_string(5 + i);
            f["askLot" + k] = std::to_string(7 + i);
        }
        if (n % 3 == 0) {
            f["askPrice5"] = "88888.888";
            f["askLot5"] = "88888888";
        }
        f["tradeVolume"] = std::to_string(n + 1);
    }
    return f;
}

int CRfqFeed::PushNext()
{
    // The atomic increment gives each caller its own step, so a direct call beside the running
    // thread does not repeat one. Date keys that a kind lacks, as in a state push, are passed
    // over.
    Fields push = Make(m_step.fetch_add(1));
    if (m_bank)
        for (const char* date : {"dueDate", "farDueDate", "quoteDate"})
            if (auto it = push.find(date); it != push.end())
                it->second = m_bank->Calendar().Shift(it->second);
    return m_brc.Broadcast(push);
}

int CRfqFeed::PushSysInit(const std::string& oldDate, const std::string& newDate)
{
    return m_brc.Broadcast(
        {{"ApiName", "onSysInit"}, {"bourse_id", "01"}, {"old_exch_date", oldDate}, {"new_exch_date", newDate}});
}

using tradeframe::NowHms;
using tradeframe::Value;

// The terms come from the stored request, so the pushes for a cancel still carry the price and
// dates of the original order. The rest is read from o at the time of the call, so o.remain must
// be lowered before the push that reports it.
int CRfqFeed::PushOrder(const Order& o, const char* apiName, const std::string& state, const std::string& rspCode,
                        const std::string& rspMsg)
{
    const Fields& r = o.request;
    return m_brc.Broadcast(Fields{{"ApiName", apiName},
                            {"quoteLocalOrderNo", o.localNo},
                            {"quoteOrderNo", o.orderNo},
                            {"orderStatus", state},
                            {"instID", Value(r, "instno")},
                            {"price", Value(r, "entr_price")},
                            {"quantity", Value(r, "entr_amount")},
                            {"remainQuantity", std::to_string(o.remain)},
                            {"buyOrSell", Value(r, "bs")},
                            {"rfqTradeType", Value(r, "rfqtradetype")},
                            {"dueDate", Value(r, "duedate")},
                            {"farDueDate", Value(r, "farduedate")},
                            {"ternorName", Value(r, "ternorname")},
                            {"farTernorName", Value(r, "farternorname")},
                            {"applyTime", NowHms()},
                            {"NodeType", "10"},
                            {"RspCode", rspCode},
                            {"RspMsg", rspMsg}},
                           o.user);
}

int CRfqFeed::PollOrders()
{
    if (!m_bank)
        return 0;
    std::size_t seen = m_seen;
    const std::vector<CShortLinkServer::Received> frames = m_bank->Link(2).ReceivedFramesAfter(seen);
    int pushed = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const CShortLinkServer::Received& f = frames[i];
        if (f.code != "R401" && f.code != "R402")
            continue;
        if (!tradeframe::Accepted(f.answer))
            continue;
        const Fields request = tradeframe::RequestFields(f.text);
        if (f.code == "R402") {
            // The cancel names the order by its exchange or its local number.
            const std::string no = Value(request, "order_no");
            for (auto& entry : m_orders) {
                Order& o = entry.second;
                // The open test makes a second cancel, or one for a fully matched order, push
                // nothing. It also keeps an empty number from hitting refused orders, whose
                // exchange number is cleared.
                if ((o.orderNo == no || o.localNo == no) && o.open) {
                    o.open = false;
                    pushed += PushOrder(o, "onRecVtCBonRspT211", "d", "RSP000000", "撤单成功") > 0;
                    pushed += PushOrder(o, "onRecVtCBonRtnT212", "d", "RSP000000", "撤单成功") > 0;
                }
            }
            continue;
        }
        Order o;
        o.request = request;
        o.user = CShortLinkServer::HeaderUserId(f);
        // Taken from the answer already given to the request, so that the pushes carry the same
        // local number.
        o.localNo = Value(tradeframe::AnswerFields(f.answer), "local_order_no");
        char number[32];
        // "R" and 15 digits. The counter moves on even if the order is then refused, which leaves
        // a gap in the numbers.
        std::snprintf(number, sizeof number, "R%015llu", static_cast<unsigned long long>(m_nextOrder++));
        o.orderNo = number;
        o.remain = std::atoi(Value(request, "entr_amount").c_str());
        if (!m_refuseFile.empty() && access(m_refuseFile.c_str(), F_OK) == 0) {
            // Removed before the push, so one file refuses one order. That order is stored with
            // open still false and gets no matches.
            unlink(m_refuseFile.c_str());
            o.orderNo.clear();
            pushed += PushOrder(o, "onRecVtCBonRspT201", "o", "RSP100023", "询价报单被拒绝：报价已失效") > 0;
            m_orders[o.localNo] = o;
            continue;
        }
        o.open = true;
        pushed += PushOrder(o, "onReqVtidsT200", "1", "RSP000000", "") > 0;
        pushed += PushOrder(o, "onRecVtCBonRspT201", "o", "RSP000000", "报单已受理") > 0;
        pushed += PushOrder(o, "onRecVtCBonRtnT202", "o", "RSP000000", "已报入交易所") > 0;
        // The order matches in two parts of one hand each, under two match
        // numbers (an order of one hand matches once); the rest waits for a cancel.
        const Fields& r = o.request;
        // An order of 5 hands leaves 4 and then 3, both reported as "p", and stays open; one of 2
        // hands reports "p", then "c"; one of 1 hand stops after a single match with "c".
        for (int part = 0; part < 2 && o.remain > 0; ++part) {
            char matchNo[32];
            std::snprintf(matchNo, sizeof matchNo, "M%015llu", static_cast<unsigned long long>(m_nextMatch++));
            pushed += m_brc.Broadcast(Fields{{"ApiName", "onRecVtCBonRtnT222"},
                                       {"quoteMatchNo", matchNo},
                                       {"quoteOrderNo", o.orderNo},
                                       {"quoteLocalOrderNo", o.localNo},
                                       {"instID", Value(r, "instno")},
                                       {"matchPrice", Value(r, "entr_price")},
                                       {"tradeVolume", "1"},
                                       {"matchTime", NowHms()},
                                       {"buyOrSell", Value(r, "bs")},
                                       {"rfqTradeType", Value(r, "rfqtradetype")},
                                       {"dueDate", Value(r, "duedate")},
                                       {"ternorName", Value(r, "ternorname")},
                                       {"farTernorName", Value(r, "farternorname")},
                                       {"tradeOrRegist", "0"},
                                       {"matchType", Value(r, "isClickMatch") == "1" ? "1" : "0"},
                                       {"nearOrFar", "n"},
                                       {"NodeType", "10"}},
                                      o.user) > 0;
            o.remain -= 1;
            o.open = o.remain > 0;
            pushed += PushOrder(o, "onRecVtCBonRtnT202", o.open ? "p" : "c", "RSP000000", o.open ? "部分成交" : "全部成交") > 0;
        }
        // o is a local copy until here; storing it after the matches gives the map the final rest
        // and open flag.
        m_orders[o.localNo] = o;
    }
    m_seen = seen;
    return pushed;
}

namespace {

const char* const kRegistrationRule = "rfqreg";
const char* const kRegRefuseName = "rfq_reg_refuse_next";

// The registration switch lies beside the order switch.
std::string RegRefusePath(const std::string& orderSwitch)
{
    // "run/refuse" becomes "run/rfq_reg_refuse_next"; a path without a directory, or an empty one,
    // gives the bare name in the working directory.
    const std::size_t slash = orderSwitch.rfind('/');
    return slash == std::string::npos ? std::string(kRegRefuseName) : orderSwitch.substr(0, slash + 1) + kRegRefuseName;
}

// Returns true in both cases, so a rule can pass the result straight on. Without a section such as
// "R411 refused" the answer is built here, with the code "ERR4110" for R411.
bool RefusedAnswer(CAnswerBook& book, const std::string& code, const char* message, CAnswerBook::Answer& answer)
{
    if (book.Lookup(code + " refused", answer))
        return true;
    answer = CAnswerBook::Answer();
    answer.rspCode = "ERR" + code.substr(1) + "0";
    answer.body = std::string("rsp_msg=") + message + "#";
    return true;
}

} // namespace

// The rule captures the bank pointer and the path by value and uses no member of the feed.
void CRfqFeed::InstallRegistrationAnswers()
{
    if (!m_bank)
        return;
    CBankServer* bank = m_bank;
    const std::string refuse = RegRefusePath(m_refuseFile);
    bank->Link(2).SetNamedAnswerRule(
        kRegistrationRule, [bank, refuse](const CShortLinkServer::Received& request, CAnswerBook::Answer& answer) {
            CAnswerBook& book = bank->Answers();
            if (request.code == "R411") {
                if (access(refuse.c_str(), F_OK) != 0)
                    return false;  // by oper_flag from the answers file
                unlink(refuse.c_str());
                return RefusedAnswer(book, request.code, "交易登记被拒绝", answer);
            }
            if (request.code == "R427") {
                const std::string seat = Value(tradeframe::RequestFields(request.text), "seatID");
                if (!seat.empty() && book.Lookup("R427 " + seat, answer))
                    return true;
                return RefusedAnswer(book, request.code, "席位不存在", answer);
            }
            return false;
        });
}

void CRfqFeed::RemoveRegistrationAnswers()
{
    if (m_bank)
        m_bank->Link(2).SetNamedAnswerRule(kRegistrationRule, nullptr);
}

void CRfqFeed::InstallConfirmAnswers()
{
    if (!m_bank)
        return;
    CBankServer* bank = m_bank;
    const std::size_t slash = m_refuseFile.rfind('/');
    const std::string refuse =
        (slash == std::string::npos ? std::string() : m_refuseFile.substr(0, slash + 1)) + "rfq_confirm_refuse";
    bank->Link(2).SetNamedAnswerRule(
        "rfqconfirm", [bank, refuse](const CShortLinkServer::Received& request, CAnswerBook::Answer& answer) {
            // The file is looked up on each R413, so the switch can be set and cleared while the
            // server runs.
            if (request.code != "R413" || access(refuse.c_str(), F_OK) != 0)
                return false;
            return RefusedAnswer(bank->Answers(), request.code, "登记确认被拒绝", answer);
        });
}

void CRfqFeed::RemoveConfirmAnswers()
{
    // The name must equal the one used at installation, or the rule would stay on the link.
    if (m_bank)
        m_bank->Link(2).SetNamedAnswerRule("rfqconfirm", nullptr);
}
