/*
 * Holds the period lists and period dates by trade type, and passes member and seat questions to
 * its OtcParticipantTables. Periods arrive either on demand, when GetPeriods finds none, or
 * through the system-initialisation message: OnMessage moves to the application's thread,
 * ReloadPeriods forces the query, ParsePeriods rebuilds both maps, and a bus message tells the
 * listeners. The const look-ups never load, so they answer from whatever the maps hold at that
 * moment.
 */
#include "client/otc/refdata/OtcMgr.h"

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CommHandlerBase.h"
#include "client/comm/QueuedCall.h"
#include "client/otc/api/OtcRecords.h"
#include "client/otc/refdata/OtcBusMsg.h"
#include "client/otc/refdata/OtcInstList.h"
#include "client/session/CGlobalMgr.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {

const char* const kPeriodCaption = "信用询价期限查询";
const char* const kSpot = "25";
const char* const kForward = "26";
const char* const kSwap = "27";

} // namespace

OtcMgr& OtcMgr::Instance()
{
    static OtcMgr manager;
    return manager;
}

OtcMgr::OtcMgr()
{
    // The subscription starts with the first call of Instance(); an initialisation message
    // published before that does not reach the manager.
    CMessageBus::Instance().Subscribe(BusMsgId::kSysInit, this);
}

OtcMgr::~OtcMgr()
{
    CMessageBus::Instance().Unsubscribe(BusMsgId::kSysInit, this);
}

bool OtcMgr::GetPeriods(std::vector<std::string>& out, const std::string& tradeType)
{
    // An empty map is the sign for "not loaded", so after a failed request or an answer without
    // rows the next call asks again.
    if (m_periods.empty())
        QueryPeriods(false);
    // The result is ignored on purpose of the flow: a type without periods still gets the
    // pseudo-period, so an empty `out` comes back holding just "BROKEN".
    CopyPeriods(tradeType, out);
    if (tradeType != kSpot)
        out.push_back(kBroken);
    return true;
}

bool OtcMgr::CopyPeriods(const std::string& tradeType, std::vector<std::string>& out) const
{
    auto it = m_periods.find(tradeType);
    if (it == m_periods.end())
        return false;
    out = it->second;
    return true;
}

std::string OtcMgr::GetPeriodDate(const std::string& tradeType, const std::string& period) const
{
    auto type = m_periodDates.find(tradeType);
    if (type == m_periodDates.end())
        return {};
    auto it = type->second.find(period);
    return it == type->second.end() ? std::string() : it->second;
}

bool OtcMgr::IsPeriodValid(const std::string& tradeType, const std::string& date) const
{
    auto type = m_periodDates.find(tradeType);
    if (type == m_periodDates.end())
        return false;
    // Dates are compared as text, so the argument must be in the form the server sent.
    for (const auto& period : type->second)
        if (period.second == date)
            return true;
    return false;
}

bool OtcMgr::QueryPeriods(bool force)
{
    if (!force && !m_periods.empty())
        return true;
    ReqI301 request;
    request.oper_flag = 1;
    RspI301 answer;
    if (CommHandlerBase::Current().SendTypedRequest(answer, request, ReqI301::Desc().code, kPeriodCaption,
                                                    CommHandlerBase::kNotifyFailure, 0) == 0)
        ParsePeriods(answer.htm);
    return true;
}

void OtcMgr::ParsePeriods(const CAlmRecordSet& rows)
{
    // Both maps are emptied first, because the rows are appended below and a reload would
    // otherwise double the lists.
    m_periods.clear();
    m_periodDates.clear();
    for (std::size_t r = 0; r < rows.RowCount(); ++r) {
        const std::string type = rows.GetString(r, "otc_trade_type");
        const std::string period = rows.GetString(r, "period");
        const std::string date = rows.GetString(r, "period_date");
        m_periods[type].push_back(period);
        // Rows "25" T1, "26" T2 and "27" T3 leave T1, T2, T3 under "27", and T1 and T2 also under
        // their own types. The date map holds one date per period name, so the last row with a
        // name decides.
        if (type == kSpot || type == kForward) {
            m_periods[kSwap].push_back(period);
            m_periodDates[kSwap][period] = date;
        }
        m_periodDates[type][period] = date;
    }
}

bool OtcMgr::LoadAll()
{
    // The instruments are fetched again on each call, and a failure here does not stop the period
    // query.
    OtcInstList::Instance().Load();
    QueryPeriods(false);
    return true;
}

bool OtcMgr::QueryMembers(bool force)
{
    if (!force && m_participants.HasMembers())
        return true;
    return m_participants.QueryMembers(ReqI111());
}

std::string OtcMgr::GetMemberAbbr(const std::string& memberNo)
{
    QueryMembers(false);
    // A second attempt, made when the first left the cache empty. Once members are held, an
    // unknown number gives an empty name without a request.
    if (!m_participants.HasMembers())
        QueryMembers(false);
    return m_participants.MemberAbbr(memberNo);
}

bool OtcMgr::QuerySeats(bool force)
{
    if (!force && m_participants.HasSeats())
        return true;
    return m_participants.QuerySeats();
}

std::string OtcMgr::GetSeatAbbr(const std::string& seatId)
{
    return m_participants.GetSeatAbbr(seatId);
}

bool OtcMgr::FillSeatInfo(OtcSeatInfo& seat)
{
    QuerySeats(false);
    return m_participants.FindSeat(seat.member_id, seat);
}

std::string OtcMgr::GetMemberId() const
{
    return CGlobalMgr::Instance().GetCustMemberId();
}

void OtcMgr::ReloadPeriods()
{
    // The reload comes first so that listeners find the new tables. The message goes out after a
    // failed request too, with the old tables still in place.
    QueryPeriods(true);
    CMessageBus::Instance().Publish(OtcBusMsg::kPeriodsReloaded, 0, 0, 1);
}

void OtcMgr::OnMessage(int msgId, WPARAM, LPARAM, int)
{
    if (msgId != BusMsgId::kSysInit)
        return;
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is no thread to post to, so the reload runs on the
    // calling thread.
    if (!app) {
        ReloadPeriods();
        return;
    }
    // On the GUI thread at once; from the receiver thread, queued to it.
    RunOnThreadOf(app, [this] { ReloadPeriods(); });
}

void OtcMgr::Clear()
{
    m_periods.clear();
    m_periodDates.clear();
    m_participants.Clear();
}
