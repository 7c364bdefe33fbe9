#include "client/refdata/CInstMgr.h"

#include "framework/threads/CMutexGuard.h"

CInstMgr& CInstMgr::Instance()
{
    static CInstMgr instance;
    return instance;
}

std::string CInstMgr::GetInstIdByInstNo(const std::string& instNo) const
{
    CMutexGuard guard(&m_mutex);
    auto it = m_idByNo.find(instNo);
    return it == m_idByNo.end() ? std::string() : it->second;
}

void CInstMgr::SetInstNo(const std::string& instNo, const std::string& instId)
{
    CMutexGuard guard(&m_mutex);
    m_idByNo[instNo] = instId;
}

void CInstMgr::Clear()
{
    CMutexGuard guard(&m_mutex);
    m_idByNo.clear();
}
