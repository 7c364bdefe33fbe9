/*
 * Answers fund look-ups from a map that one query fills as a whole. EnsureLoaded and Refresh both
 * go through Load, which calls Parse only after a successful answer; the look-ups read the map and
 * send nothing.
 */
#include "client/etf/CEtfInfoMgr.h"

#include "client/comm/CommHandlerBase.h"
#include "client/etf/EtfRequestApi.h"

CEtfInfoMgr& CEtfInfoMgr::Instance()
{
    static CEtfInfoMgr instance;
    return instance;
}

CEtfInfoMgr& CEtfInfoMgr::EnsureLoaded()
{
    // A successful answer without funds also leaves the map empty, so the next call queries again.
    if (m_funds.empty())
        Load();
    return *this;
}

bool CEtfInfoMgr::Refresh()
{
    return Load();
}

bool CEtfInfoMgr::Load()
{
    ReqEtfFundInfo request;
    request.oper_flag = 1;
    RspEtfFundInfo answer;
    if (EtfRequestApi::QueryFundInfo(answer, request, CommHandlerBase::kNotifyFailure) != 0)
        return false;
    Parse(answer.htm_result);
    return true;
}

void CEtfInfoMgr::Parse(const CAlmRecordSet& records)
{
    // Ends the validity of every pointer that Find has given out.
    m_funds.clear();
    for (size_t row = 0; row < records.RowCount(); ++row) {
        EtfFundInfo fund;
        ReadFundRow(records, row, fund);
        if (fund.etf_id.empty())
            continue;
        // A copy of its own, unaffected when the record's strings move into the map.
        const std::string key = fund.etf_id;
        m_funds[key] = std::move(fund);
    }
}

std::string CEtfInfoMgr::GetEtfName(const std::string& etfId) const
{
    const EtfFundInfo* fund = Find(etfId);
    return fund ? fund->etf_name : std::string();
}

const EtfFundInfo* CEtfInfoMgr::Find(const std::string& etfId) const
{
    const auto found = m_funds.find(etfId);
    return found == m_funds.end() ? nullptr : &found->second;
}

std::vector<EtfFundInfo> CEtfInfoMgr::Funds() const
{
    std::vector<EtfFundInfo> funds;
    funds.reserve(m_funds.size());
    for (const auto& entry : m_funds)
        funds.push_back(entry.second);
    return funds;
}
