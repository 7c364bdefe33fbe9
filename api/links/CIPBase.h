#pragma once
// Internal to VantorApi: the address list of a short link's server. A host
// with letters is resolved into all its addresses, which the link rotates
// over from request to request; a literal address is used as it is.

#include <string>
#include <vector>

class CIPBase
{
public:
    virtual ~CIPBase() = default;

    void TakeHost(const std::string& host);
    std::string CurrentAddress();
    void NextAddress();
    void PrintIpList();

    bool IsLiteral() const { return m_literal; }
    size_t AddressCount() const { return m_addrs.size(); }
    size_t CurrentIndex() const { return m_index; }

private:
    void Resolve();

    std::vector<std::string> m_addrs;
    size_t m_index = 0;
    std::string m_hostText;
    bool m_literal = true;
};
