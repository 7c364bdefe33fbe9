#include "tools/bankserver/COrderReturnFeed.h"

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
const std::size_t kAnswerBodyOffset = 61;
const char* const kAccepted = "00000000";
const int kTradingLink = 2;

std::map<std::string, std::string> Pairs(const std::string& text, std::size_t offset)
{
    CKVBase fields;
    if (text.size() > offset)
        fields.Parse(text.substr(offset));
    return fields.GetFieldMap();
}

std::string AnswerCode(const std::string& answer)
{
    if (answer.size() < kAnswerCodeOffset + kAnswerCodeLength)
        return std::string();
    std::string code = answer.substr(kAnswerCodeOffset, kAnswerCodeLength);
    code.erase(code.find_last_not_of(' ') + 1);
    return code;
}

std::string Value(const std::map<std::string, std::string>& fields, const char* key)
{
    auto it = fields.find(key);
    return it == fields.end() ? std::string() : it->second;
}

} // namespace

COrderReturnFeed::COrderReturnFeed(CBankServer& bank, CBrcServer& brc) : m_bank(bank), m_brc(brc)
{
    m_bank.Link(kTradingLink).SetAnswerRule([this](const CShortLinkServer::Received& request,
                                                   CAnswerBook::Answer& answer) {
        if (request.code == kCancelCode)
            return DecideCancel(request.text, answer);
        return IsOrderCode(request.code) && DecideRefusal(request.code, answer);
    });
}

COrderReturnFeed::~COrderReturnFeed()
{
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

int COrderReturnFeed::PollLocked()
{
    const std::vector<CShortLinkServer::Received> frames = m_bank.Link(kTradingLink).ReceivedFrames();
    if (frames.size() < m_seen)
        m_seen = 0; // the record was cleared
    int pushed = 0;
    for (std::size_t i = m_seen; i < frames.size(); ++i) {
        const CShortLinkServer::Received& r = frames[i];
        // Only what the link answered with success counts: the answer that
        // went out is the one the client acts on.
        const bool accepted = AnswerCode(r.answer) == kAccepted;
        if (r.code == kCancelCode) {
            auto it = m_orders.find(Value(Pairs(r.text, kBodyOffset), "cancel_order_no"));
            if (it == m_orders.end() || it->second.cancelReturned)
                continue;
            if (!accepted) {
                it->second.cancelRequested = false; // the answers file refused it: the order stays open
                continue;
            }
            it->second.cancelReturned = true;
            m_brc.PushCancelReturn(it->second.fields, it->first);
            continue;
        }
        if (!accepted || !IsOrderCode(r.code))
            continue;
        std::map<std::string, std::string> fields = Pairs(r.text, kBodyOffset);
        // The client keys its orders by the local order number of the answer.
        const std::string local = Value(Pairs(r.answer, kAnswerBodyOffset), "local_order_no");
        if (!local.empty())
            fields["local_order_no"] = local;
        // The request's "b_market_id" ("02" deferred, else spot) names the returns.
        std::string orderNo;
        m_brc.PushOrderReturns(fields, &orderNo);
        m_orders[orderNo].fields = fields;
        ++pushed;
    }
    m_seen = frames.size();
    return pushed;
}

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

bool COrderReturnFeed::DecideRefusal(const std::string& code, CAnswerBook::Answer& answer)
{
    std::string section;
    {
        std::lock_guard<std::mutex> g(m_lock);
        if (m_refused.count(code) == 0)
            return false;
        section = m_refusedSection;
    }
    if (m_bank.Answers().Lookup(section, answer))
        return true;
    answer = m_bank.Answers().Find(code, kTradingLink);
    answer.rspCode = "HJ5001";
    // "报单失败" in GBK, as answers travel.
    answer.body = "rsp_msg=\xb1\xa8\xb5\xa5\xca\xa7\xb0\xdc#";
    return true;
}

bool COrderReturnFeed::DecideCancel(const std::string& requestText, CAnswerBook::Answer& answer)
{
    std::lock_guard<std::mutex> g(m_lock);
    // An order the client learnt the number of has had its returns, but the
    // poller may not have looked yet: catch up first.
    PollLocked();
    auto it = m_orders.find(Value(Pairs(requestText, kBodyOffset), "cancel_order_no"));
    if (it != m_orders.end() && !it->second.cancelRequested) {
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
