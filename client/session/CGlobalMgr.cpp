#include "client/session/CGlobalMgr.h"

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"

#include "framework/threads/CMutexGuard.h"

CGlobalMgr& CGlobalMgr::Instance()
{
    static CGlobalMgr instance;
    return instance;
}

std::string CGlobalMgr::CopyCustId() const
{
    CMutexGuard guard(&m_mutex);
    return m_loginUserId;
}

void CGlobalMgr::SetLoginUserId(const std::string& userId)
{
    CMutexGuard guard(&m_mutex);
    m_loginUserId = userId;
}

bool CGlobalMgr::HasExchDate() const
{
    CMutexGuard guard(&m_mutex);
    return !m_exchDate.empty();
}

std::string CGlobalMgr::GetExchDate() const
{
    CMutexGuard guard(&m_mutex);
    return m_exchDate;
}

std::string CGlobalMgr::GetLastExchDate() const
{
    CMutexGuard guard(&m_mutex);
    return m_lastExchDate;
}

std::string CGlobalMgr::GetSysStat() const
{
    CMutexGuard guard(&m_mutex);
    return m_sysStat;
}

void CGlobalMgr::SetExchDate(const std::string& date)
{
    CMutexGuard guard(&m_mutex);
    m_exchDate = date;
}

void CGlobalMgr::SetLastExchDate(const std::string& date)
{
    CMutexGuard guard(&m_mutex);
    m_lastExchDate = date;
}

void CGlobalMgr::SetSysStat(const std::string& state)
{
    CMutexGuard guard(&m_mutex);
    m_sysStat = state;
}

std::string CGlobalMgr::NormalizeBourseId(const std::string& id)
{
    return (id == "01" || id == "05") ? "01" : id;
}

void CGlobalMgr::PlayTipSound(const std::string& fileName) const
{
    if (fileName.empty())
        return;
    // The name lives until the publication returns.
    CMessageBus::Instance().Publish(BusMsgId::kPlaySound, reinterpret_cast<WPARAM>(fileName.c_str()), 0, 1);
}

void CGlobalMgr::SetPublicAddressLookups(AddressLookup ipv4, AddressLookup ipv6)
{
    CMutexGuard guard(&m_mutex);
    m_lookupIpv4 = std::move(ipv4);
    m_lookupIpv6 = std::move(ipv6);
}

void CGlobalMgr::UpdatePublicIpv4()
{
    UpdatePublicAddress(m_lookupIpv4, m_publicIpv4);
}

void CGlobalMgr::UpdatePublicIpv6()
{
    UpdatePublicAddress(m_lookupIpv6, m_publicIpv6);
}

void CGlobalMgr::UpdatePublicAddress(const AddressLookup& lookupField, std::string& addressField)
{
    AddressLookup lookup;
    {
        CMutexGuard guard(&m_mutex);
        lookup = lookupField;
    }
    // The look-up blocks: it runs without the lock.
    const std::string address = lookup ? lookup() : std::string();
    CMutexGuard guard(&m_mutex);
    addressField = address;
}

std::string CGlobalMgr::GetPublicIpv4() const
{
    CMutexGuard guard(&m_mutex);
    return m_publicIpv4;
}

std::string CGlobalMgr::GetPublicIpv6() const
{
    CMutexGuard guard(&m_mutex);
    return m_publicIpv6;
}

void CGlobalMgr::Clear()
{
    CMutexGuard guard(&m_mutex);
    m_loginUserId.clear();
    m_exchDate.clear();
    m_lastExchDate.clear();
    m_sysStat.clear();
    m_publicIpv4.clear();
    m_publicIpv6.clear();
}
