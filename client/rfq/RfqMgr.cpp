/*
 * Loads the RFQ reference data and keeps the tenor table. Initialize loads instruments and tenors,
 * puts the user's seat and trader into the session and queues a position query; OnSysInit repeats
 * just the reference load. SetTenors publishes each new table as a whole through a shared pointer,
 * and the getters read from a snapshot, so a reload never changes a table that is being read.
 */
#include "client/rfq/RfqMgr.h"

#include "client/comm/ActionPara.h"
#include "client/comm/CDelayReqHandler.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CommHandlerBase.h"
#include "client/comm/CommLog.h"
#include "client/rfq/QuoteMgrRfq.h"
#include "client/rfq/RfqBusMsg.h"
#include "client/rfq/RfqRequests.h"
#include "client/session/CGlobalMgr.h"

RfqMgr& RfqMgr::Instance()
{
    static RfqMgr manager;
    return manager;
}

bool RfqMgr::Initialize()
{
    LoadRefData();

    ReqR416 request;
    request.oper_flag = 1;
    RspR416 answer;
    CGlobalMgr& session = CGlobalMgr::Instance();
    if (RfqApi::QueryLoginUser(answer, request, std::string(), CommHandlerBase::kNotifyFailure) == 0) {
        session.SetTraderId(answer.traderID);
        session.SetSeatId(answer.seatID);
        session.SetTraderDetail(answer.htm_trader_id_detail);
    } else {
        // On failure the seat's trader list is emptied, while the trader and seat ids in the
        // session stay as they were. The position query below is queued either way.
        session.SetTraderDetail(CAlmRecordSet());
        CommLog::Log("RfqMgr::Initialize", __LINE__, CommLog::kError, 0,
                     "[R416]获取seatID和traderID失败，错误信息：[%s][%s]", answer.rsp_code.c_str(),
                     answer.rsp_msg.c_str());
    }

    // A position query already waiting makes this one superfluous.
    CDelayReqHandler::Instance().Post(ActionPara("ReqRfqPosi"));
    return false;
}

int RfqMgr::LoadRefData()
{
    RspR101 instruments;
    // The result is not checked: a failed instrument query does not keep the tenors from loading.
    RfqApi::QueryInst(instruments, CommHandlerBase::kNotifyFailure);

    ReqR414 request;
    request.oper_flag = 1;
    RspR414 answer;
    // A failed query leaves the previous tenor table in use.
    if (RfqApi::QueryTenor(answer, request, std::string(), CommHandlerBase::kNotifyFailure) == 0)
        SetTenors(answer.htm_duedate_mag);
    return 0;
}

void RfqMgr::SetTenors(const CAlmRecordSet& records)
{
    auto table = std::make_shared<Tenors>();
    table->records = records;
    for (size_t r = 0; r < records.RowCount(); ++r) {
        // Just rows of type "s" enter the table. Their order in the answer becomes the order of
        // names, which the spot and forward getters split by position.
        if (records.GetString(r, "duedatetype") != "s")
            continue;
        CDateValue date;
        date.Parse(records.GetString(r, "duedate"), "-");
        const std::string name = records.GetString(r, "ternorname");
        table->dates[name] = date;
        table->names.push_back(name);
    }
    // "Broken" comes last and gets no date here. With five dated rows there are six names:
    // GetSpotTenors gives the first three, GetForwardTenors the other two and "Broken". With two
    // rows, "Broken" is itself the third spot name.
    table->names.push_back(kBroken);
    // The table is complete by now, so the lock is held just for the pointer swap and readers
    // hardly wait.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tenors = std::move(table);
}

void RfqMgr::OnSysInit(const SysInitInfo&)
{
    QuoteMgrRfq& quotes = QuoteMgrRfq::GetInstance();
    quotes.ClearStdQuotes();
    quotes.ClearInstStates();
    LoadRefData();
    // Published after the reload, so subscribers that read the tenors on this message find the new
    // table.
    CMessageBus::Instance().Publish(RfqBusMsg::kRefDataReloaded, 0, 0, 0);
}

std::shared_ptr<const RfqMgr::Tenors> RfqMgr::Snapshot() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The copied pointer keeps the old table alive for its reader after a swap. It is not null
    // even before the first load, since m_tenors starts as an empty table.
    return m_tenors;
}

std::string RfqMgr::GetDueDate(const std::string& tenor) const
{
    const auto table = Snapshot();
    auto it = table->dates.find(tenor);
    return it == table->dates.end() ? std::string() : it->second.ToText("");
}

std::vector<std::string> RfqMgr::GetTenorNames() const
{
    return Snapshot()->names;
}

void RfqMgr::GetAllTenors(std::vector<std::string>& out) const
{
    out = Snapshot()->names;
}

void RfqMgr::GetSpotTenors(std::vector<std::string>& out) const
{
    const auto table = Snapshot();
    if (table->names.size() >= 3)
        out.insert(out.end(), table->names.begin(), table->names.begin() + 3);
}

void RfqMgr::GetForwardTenors(std::vector<std::string>& out) const
{
    const auto table = Snapshot();
    if (table->names.size() > 3)
        out.insert(out.end(), table->names.begin() + 3, table->names.end());
}

std::string RfqMgr::GetTenorByDate(const std::string& date) const
{
    CDateValue wanted;
    wanted.Parse(date, "-");
    const auto table = Snapshot();
    // The map runs in name order, not in the answer's order, which decides between tenors that
    // share a date.
    for (const auto& entry : table->dates)
        if (entry.second.Compare(wanted) == 0)
            return entry.first;
    return kBroken;
}
