#include "tools/bankserver/COrderReturnFeed.h"

#include <chrono>
#include <vector>

#include "framework/packet/CKVBase.h"
#include "tools/bankserver/CBankServer.h"
#include "tools/bankserver/CBrcServer.h"

namespace {
// A request text: eight-digit length and 64-character header, "#", pairs.
const std::size_t kBodyOffset = 73;
} // namespace

COrderReturnFeed::~COrderReturnFeed()
{
    Stop();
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
    const std::vector<CShortLinkServer::Received> frames = m_bank.Link(2).ReceivedFrames();
    if (frames.size() < m_seen)
        m_seen = 0; // the record was cleared
    int pushed = 0;
    for (std::size_t i = m_seen; i < frames.size(); ++i) {
        const CShortLinkServer::Received& r = frames[i];
        if (!IsOrderCode(r.code) || m_bank.Answers().Find(r.code, 2).rspCode != "00000000")
            continue;
        CKVBase fields;
        if (r.text.size() > kBodyOffset)
            fields.Parse(r.text.substr(kBodyOffset));
        // The request's "b_market_id" ("02" deferred, else spot) names the returns.
        m_brc.PushOrderReturns(fields.GetFieldMap());
        ++pushed;
    }
    m_seen = frames.size();
    return pushed;
}

void COrderReturnFeed::Start(int periodMs)
{
    Stop();
    m_stop = false;
    m_thread = std::thread([this, periodMs] {
        while (!m_stop.load()) {
            PollOnce();
            std::this_thread::sleep_for(std::chrono::milliseconds(periodMs));
        }
    });
}

void COrderReturnFeed::Stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}
