/*
 * Turns a server's host text into the address to connect to. TakeHost decides between literal and
 * resolved text, CurrentAddress reads the entry at the shared index, and NextAddress moves that
 * index on.
 */
#include "api/links/CIPBase.h"

#include "api/net/CConnector.h"
#include "api/net/NetLog.h"

#include <cctype>

void CIPBase::TakeHost(const std::string& host)
{
    m_hostText = host;
    bool letters = false;
    for (unsigned char c : host)
        letters = letters || std::isalpha(c);
    if (!letters) {
        m_literal = true;
        return;
    }
    m_literal = false;
    Resolve();
}

void CIPBase::Resolve()
{
    m_addrs.clear();
    CConnector::ResolveHost(m_hostText, m_addrs);
    PrintIpList();
}

std::string CIPBase::CurrentAddress()
{
    if (m_literal || m_addrs.empty())
        return m_hostText;
    // TakeHost does not reset the index, so a shorter new list could leave it past the end.
    if (m_index >= m_addrs.size())
        m_index = 0;
    return m_addrs[m_index];
}

void CIPBase::NextAddress()
{
    if (m_literal || m_addrs.empty())
        return;
    // With three addresses the index runs 0, 1, 2; the next step resolves the host afresh and
    // returns to 0.
    if (++m_index >= m_addrs.size()) {
        Resolve();
        m_index = 0;
    }
}

void CIPBase::PrintIpList()
{
    std::string list;
    for (const std::string& a : m_addrs)
        list += a + ",";
    NET_LOG("CIPBase::PrintIpList", E_DEBUG, 0, "%s to %s", m_hostText.c_str(), list.c_str());
}
