/*
 * Turns the order and cancel requests recorded by the trading link into returns on the broadcast
 * link, and decides refusals while the trading link answers. Two paths meet here: the answer rule
 * installed by the constructor runs DecideCancel or DecideRefusal before an answer goes out, and
 * PollLocked later reads the recorded frames with their answers and pushes what follows from them.
 * Both share m_orders under m_lock: polling adds the orders, a cancel decision marks them, and
 * polling then completes or undoes the mark. Partly filled orders also wait in m_pendingFills
 * until a later poll finds them due.
 */
#include "tools/bankserver/COrderReturnFeed.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <vector>

#include "framework/packet/CKVBase.h"
#include "tools/bankserver/CBankServer.h"
#include "tools/bankserver/CBrcServer.h"

namespace {
// A request text: eight-digit length and 64-character header, "#", pairs.
const std::size_t kBodyOffset = 73;
// An answer text: eight-digit length, 44 characters of the request's header,
// eight-character answer code, "#", pairs.
const std::size_t kAnswerCodeOffset = 52;
const std::size_t kAnswerCodeLength = 8;
// The code's offset 52, plus its 8 characters, plus 1 for the "#".
const std::size_t kAnswerBodyOffset = 61;
const char* const kAccepted = "00000000";
const int kTradingLink = 2;

// A text no longer than the offset is not parsed, which also keeps substr from throwing on a short
// frame.
std::map<std::string, std::string> Pairs(const std::string& text, std::size_t offset)
{
    CKVBase fields;
    if (text.size() > offset)
        fields.Parse(text.substr(offset));
    return fields.GetFieldMap();
}

// A truncated answer gives an empty code, which differs from kAccepted and so counts as not
// accepted.
std::string AnswerCode(const std::string& answer)
{
    if (answer.size() < kAnswerCodeOffset + kAnswerCodeLength)
        return std::string();
    std::string code = answer.substr(kAnswerCodeOffset, kAnswerCodeLength);
    // For a code of blanks only, find_last_not_of gives npos, npos + 1 wraps to 0 and the whole
    // string is erased.
    code.erase(code.find_last_not_of(' ') + 1);
    return code;
}

// A missing key and an empty value look the same to the callers.
std::string Value(const std::map<std::string, std::string>& fields, const char* key)
{
    auto it = fields.find(key);
    return it == fields.end() ? std::string() : it->second;
}

} // namespace

COrderReturnFeed::COrderReturnFeed(CBankServer& bank, CBrcServer& brc) : m_bank(bank), m_brc(brc)
{
    // A rule that returns true has filled in the answer itself; false leaves the answer to the
    // answer book. The lambda holds this, so the destructor has to take the rule away again.
    m_bank.Link(kTradingLink).SetAnswerRule([this](const CShortLinkServer::Received& request,
                                                   CAnswerBook::Answer& answer) {
        if (request.code == kCancelCode)
            return DecideCancel(request.text, answer);
        return IsOrderCode(request.code) && DecideRefusal(request.code, answer);
    });
}

COrderReturnFeed::~COrderReturnFeed()
{
    // The polling thread is stopped first, while the members it uses still exist.
    Stop();
    m_bank.Link(kTradingLink).SetAnswerRule(nullptr);
}

bool COrderReturnFeed::IsOrderCode(const std::string& code)
{
    static const char* const kCodes[] = {"4011", "4012", "4021", "4022", "4041", "4042",
                                         "4043", "4044", "4045", "4046", "4047", "4048"};
    for (const char* c : kCodes)
        if (code == c)
            return true;
    return false;
}

int COrderReturnFeed::PollOnce()
{
    std::lock_guard<std::mutex> g(m_lock);
    return PollLocked();
}

// Expects m_lock to be held: DecideCancel calls it with the lock already taken, and locking the
// non-recursive mutex again would deadlock. The result counts orders only, not cancels or delayed
// fills.
int COrderReturnFeed::PollLocked()
{
    std::size_t seen = m_seen;
    const std::vector<CShortLinkServer::Received> frames = m_bank.Link(kTradingLink).ReceivedFramesAfter(seen);
    int pushed = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const CShortLinkServer::Received& r = frames[i];
        // Only what the link answered with success counts: the answer that
        // went out is the one the client acts on.
        const bool accepted = AnswerCode(r.answer) == kAccepted;
        if (r.code == kCancelCode) {
            // Unknown order numbers are skipped, and cancelReturned keeps a repeated cancel from
            // bringing a second cancel return.
            auto it = m_orders.find(Value(Pairs(r.text, kBodyOffset), "cancel_order_no"));
            if (it == m_orders.end() || it->second.cancelReturned)
                continue;
            if (!accepted) {
                it->second.cancelRequested = false; // the answers file refused it: the order stays open
                continue;
            }
            // Marked before the withhold check, so an order whose return is withheld is finished
            // too: its pending rest is dropped and it is not looked at again.
            it->second.cancelReturned = true;
            // The scenario of a lost cancel return: accepted, never reported.
            if (m_scenarios.withholdCancelLots > 0 && it->second.lots == m_scenarios.withholdCancelLots)
                continue;
            m_brc.PushCancelReturn(it->second.fields, it->first, it->second.user);
            continue;
        }
        if (!accepted || !IsOrderCode(r.code))
            continue;
        std::map<std::string, std::string> fields = Pairs(r.text, kBodyOffset);
        // The client keys its orders by the local order number of the answer.
        const std::string local = Value(Pairs(r.answer, kAnswerBodyOffset), "local_order_no");
        // When the answer carries no number, one sent in the request stays in place.
        if (!local.empty())
            fields["local_order_no"] = local;
        // The request's "b_market_id" ("02" deferred, else spot) names the returns.
        const int lots = std::atoi(Value(fields, "entr_amount").c_str());
        // Applications ("deli_flag") keep their own returns.
        const bool plain = Value(fields, "deli_flag").empty() || Value(fields, "deli_flag") == "0";
        const std::string user = CShortLinkServer::HeaderUserId(r);
        std::string orderNo;
        // The test for a value above 0 keeps a switched-off scenario from matching an order whose
        // amount is missing or not a number, since atoi gives 0 for it.
        if (plain && m_scenarios.partialLots > 0 && lots == m_scenarios.partialLots) {
            orderNo = PushPartialFillLocked(fields, user);
        } else {
            // This path reports the whole amount as one match, so the sink gets all lots before
            // the returns go out. The partial path calls the sink for each match instead.
            if (m_fillSink)
                m_fillSink(fields, lots);
            m_brc.PushOrderReturns(fields, &orderNo, user);
            if (plain && m_scenarios.noOrderNoLots > 0 && lots == m_scenarios.noOrderNoLots)
                PushScenarioReturnLocked(fields, orderNo, "o", 0, false, user);
        }
        // The entry may exist already: PushPartialFillLocked creates it with filled set when a
        // single lot is matched at once. Assigning the fields one by one keeps that flag, where
        // replacing the whole Order would lose it.
        Order& order = m_orders[orderNo];
        order.fields = fields;
        order.lots = lots;
        order.user = user;
        ++pushed;
    }
    m_seen = seen;
    // Runs after the frames, so cancels among them are settled and new orders are in m_orders
    // before a rest is looked up. It also runs when no frame came, which is how a rest goes out in
    // a quiet period.
    PushDueFillsLocked();
    return pushed;
}

// Replaces the earlier list; an empty string clears it. For "4041, 4048" the first pass takes
// "4041" and moves start to 5, the second trims " 4048" to "4048" and moves start to 11, past the
// size of 10, which ends the loop.
void COrderReturnFeed::SetRefusedOrders(const std::string& codes, const std::string& section)
{
    std::lock_guard<std::mutex> g(m_lock);
    m_refused.clear();
    m_refusedSection = section.empty() ? kOrderRefusedSection : section;
    size_t start = 0;
    while (start <= codes.size()) {
        size_t end = codes.find(',', start);
        if (end == std::string::npos)
            end = codes.size();
        std::string code = codes.substr(start, end - start);
        code.erase(0, code.find_first_not_of(' '));
        code.erase(code.find_last_not_of(' ') + 1);
        if (!code.empty())
            m_refused.insert(code);
        start = end + 1;
    }
}

void COrderReturnFeed::RefuseNext(const std::string& code)
{
    std::lock_guard<std::mutex> g(m_lock);
    // A set, so the same code given twice before an order uses it still refuses one order.
    m_refuseNext.insert(code);
}

void COrderReturnFeed::SetRefuseNextFile(const std::string& path)
{
    std::lock_guard<std::mutex> g(m_lock);
    m_refuseNextFile = path;
}

// The file is tried before the codes kept in memory, and at most one of them is used up per order.
// Only the file's first line counts; a file naming another code stays where it is.
bool COrderReturnFeed::TakeRefuseNextLocked(const std::string& code)
{
    if (!m_refuseNextFile.empty()) {
        std::ifstream in(m_refuseNextFile);
        if (in) {
            std::string wanted;
            std::getline(in, wanted);
            wanted.erase(0, wanted.find_first_not_of(" \t\r"));
            wanted.erase(wanted.find_last_not_of(" \t\r") + 1);
            if (wanted.empty() || wanted == code) {
                in.close();
                std::remove(m_refuseNextFile.c_str());
                return true;
            }
        }
    }
    // An entry for this very code is used before the "" entry, which stays for a later order.
    for (const std::string& key : {code, std::string()}) {
        auto it = m_refuseNext.find(key);
        if (it != m_refuseNext.end()) {
            m_refuseNext.erase(it);
            return true;
        }
    }
    return false;
}

bool COrderReturnFeed::DecideRefusal(const std::string& code, CAnswerBook::Answer& answer)
{
    std::string section;
    {
        std::lock_guard<std::mutex> g(m_lock);
        // A code on the standing list is refused without calling TakeRefuseNextLocked, so it does
        // not use up a one-time refusal.
        if (m_refused.count(code) == 0 && !TakeRefuseNextLocked(code))
            return false;
        // Copied under the lock because SetRefusedOrders may change it while the lookups below run
        // unlocked.
        section = m_refusedSection;
    }
    if (m_bank.Answers().Lookup(section, answer))
        return true;
    // The code's ordinary answer supplies the rest of the answer; only the answer code and body
    // are replaced. As the new code is not kAccepted, PollLocked pushes nothing for this order.
    answer = m_bank.Answers().Find(code, kTradingLink);
    answer.rspCode = "HJ5001";
    // "报单失败" in GBK, as answers travel.
    answer.body = "rsp_msg=\xb1\xa8\xb5\xa5\xca\xa7\xb0\xdc#";
    return true;
}

// Returns true when the cancel is refused and the answer filled in, false when the answer book is
// to answer it.
bool COrderReturnFeed::DecideCancel(const std::string& requestText, CAnswerBook::Answer& answer)
{
    std::lock_guard<std::mutex> g(m_lock);
    // An order the client learnt the number of has had its returns, but the
    // poller may not have looked yet: catch up first.
    PollLocked();
    auto it = m_orders.find(Value(Pairs(requestText, kBodyOffset), "cancel_order_no"));
    // A filled order, and the scenario of a refused cancel, are refused as unknown ones are.
    const bool refusedHere = it != m_orders.end() &&
                             (it->second.filled || (m_scenarios.refuseCancelLots > 0 &&
                                                    it->second.lots == m_scenarios.refuseCancelLots));
    // The mark is set here, before the frame can be polled, so a second cancel is refused straight
    // away and a rest falling due meanwhile is not filled. If the answer book's answer turns out
    // not to be a success, PollLocked clears it and the order can be cancelled again.
    if (it != m_orders.end() && !it->second.cancelRequested && !refusedHere) {
        it->second.cancelRequested = true;
        return false; // the answer book's answer for the cancel
    }
    if (m_bank.Answers().Lookup(kCancelRefusedSection, answer))
        return true;
    answer = m_bank.Answers().Find(kCancelCode, kTradingLink); // its envelope
    answer.rspCode = "ERR04061";
    // "撤单失败：委托不存在或已撤销" in GBK, as answers travel.
    answer.body = "rsp_msg=\xb3\xb7\xb5\xa5\xca\xa7\xb0\xdc\xa3\xba\xce\xaf\xcd\xd0\xb2\xbb\xb4\xe6\xd4\xda\xbb\xf2"
                  "\xd2\xd1\xb3\xb7\xcf\xfa#";
    return true;
}

// ---- scenarios of the entrust flow ----------------------------------------------

void COrderReturnFeed::SetScenarios(const Scenarios& scenarios)
{
    // Cancel scenarios compare lots when the cancel is handled, so a change also affects orders
    // already kept. Rests already queued keep their due time.
    std::lock_guard<std::mutex> g(m_lock);
    m_scenarios = scenarios;
}

void COrderReturnFeed::SetFillSink(FillSink sink)
{
    // The sink is called with m_lock held, so it must not call back into PollOnce or the setters
    // of this feed, which would deadlock.
    std::lock_guard<std::mutex> g(m_lock);
    m_fillSink = std::move(sink);
}

void COrderReturnFeed::PushScenarioReturnLocked(const std::map<std::string, std::string>& fields,
                                                const std::string& orderNo, const std::string& status, int remain,
                                                bool withOrderNo, const std::string& user)
{
    const bool deferred = Value(fields, "b_market_id") == "02";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char applyTime[16];
    std::strftime(applyTime, sizeof(applyTime), "%H%M%S", &local);
    CBrcServer::Fields rtn{{"ApiName", deferred ? "onRecvRtnDeferOrder" : "onRecvRtnSpotOrder"},
                           {"RspCode", "RSP000000"},
                           {"localOrderNo", Value(fields, "local_order_no")},
                           {"instID", Value(fields, "prod_code")},
                           {"buyOrSell", Value(fields, "bs")},
                           {"price", Value(fields, "entr_price")},
                           {"amount", Value(fields, "entr_amount")},
                           {"remainAmount", std::to_string(remain)},
                           {"applyTime", applyTime},
                           {"status", status}};
    if (withOrderNo)
        rtn["orderNo"] = orderNo;
    // The key has a capital S here but not in PushScenarioMatchLocked.
    if (deferred)
        rtn["offSetFlag"] = Value(fields, "offset_flag");
    m_brc.Broadcast(rtn, user);
}

void COrderReturnFeed::PushScenarioMatchLocked(const std::map<std::string, std::string>& fields,
                                               const std::string& orderNo, int volume, const std::string& user)
{
    const bool deferred = Value(fields, "b_market_id") == "02";
    CBrcServer::Fields match{{"ApiName", deferred ? "onRecvRtnDeferMatch" : "onRecvRtnSpotMatch"},
                             {"matchNo", std::to_string(400000 + m_scenarioSeq++)},
                             {"orderNo", orderNo},
                             {"localOrderNo", Value(fields, "local_order_no")},
                             {"instID", Value(fields, "prod_code")},
                             {"buyOrSell", Value(fields, "bs")},
                             {"price", Value(fields, "entr_price")},
                             {"volume", std::to_string(volume)}};
    if (deferred)
        match["offsetFlag"] = Value(fields, "offset_flag");
    if (m_fillSink)
        m_fillSink(fields, volume);
    m_brc.Broadcast(match, user);
}

std::string COrderReturnFeed::PushPartialFillLocked(const std::map<std::string, std::string>& fields,
                                                    const std::string& user)
{
    const std::string orderNo = std::to_string(300000 + m_scenarioSeq++);
    const int lots = std::atoi(Value(fields, "entr_amount").c_str());
    // An order of 5 lots sends "o" with 5 remaining, a match of 2 and "p" with 3 remaining; the
    // last 3 are queued. A single lot cannot be split, so it is matched at once and goes straight
    // to "c".
    const int first = lots > 1 ? lots / 2 : lots;
    PushScenarioReturnLocked(fields, orderNo, "o", lots, true, user);
    PushScenarioMatchLocked(fields, orderNo, first, user);
    if (first >= lots) {
        PushScenarioReturnLocked(fields, orderNo, "c", 0, true, user);
        m_orders[orderNo].filled = true;
        return orderNo;
    }
    PushScenarioReturnLocked(fields, orderNo, "p", lots - first, true, user);
    // Only the number and time are queued; PollLocked stores the order's fields, lots and user
    // right after this returns. The steady clock keeps the delay independent of changes to the
    // system time.
    m_pendingFills.push_back(
        {orderNo, std::chrono::steady_clock::now() + std::chrono::milliseconds(m_scenarios.partialRestMs)});
    return orderNo;
}

// A rest goes out at the first poll after its due time, so the polling period adds to the delay.
void COrderReturnFeed::PushDueFillsLocked()
{
    const auto now = std::chrono::steady_clock::now();
    for (auto it = m_pendingFills.begin(); it != m_pendingFills.end();) {
        if (it->due > now) {
            ++it;
            continue;
        }
        auto order = m_orders.find(it->orderNo);
        // A cancelled order gets no further match; its queue entry is still erased below.
        if (order != m_orders.end() && !order->second.cancelRequested && !order->second.cancelReturned) {
            const std::map<std::string, std::string>& fields = order->second.fields;
            const int lots = order->second.lots;
            const std::string& user = order->second.user;
            // Repeats the split of PushPartialFillLocked so that both matches add up to the order:
            // 5 - 2 = 3. The two formulas have to change together.
            PushScenarioMatchLocked(fields, it->orderNo, lots - (lots > 1 ? lots / 2 : lots), user);
            PushScenarioReturnLocked(fields, it->orderNo, "c", 0, true, user);
            // From here on DecideCancel refuses a cancel of this order.
            order->second.filled = true;
        }
        it = m_pendingFills.erase(it);
    }
}
