#pragma once
// Internal to the client: the one copy of the gold ETF funds, keyed by fund
// code and filled from the fund query 4510. Codes compare as byte strings,
// so the funds iterate in ascending byte order of the code (numeric order
// for codes of equal length). A load replaces the whole content; a failed
// one changes nothing. Nothing is kept between runs.
//
// GUI thread only: the fund table, the ETF forms, the ETF id combo and the
// table cells read it there, and a load blocks that thread for the exchange.
// A record from Find, or an iterator, stays valid until the next load.

#include "client/ui/EtfFundInfo.h"

#include <map>
#include <string>
#include <vector>

class CAlmRecordSet;

class CEtfInfoMgr
{
public:
    using FundMap = std::map<std::string, EtfFundInfo>;

    static CEtfInfoMgr& Instance();

    // Loads the funds when the cache holds none; the cache itself, to
    // iterate at once.
    CEtfInfoMgr& EnsureLoaded();
    // Loads unconditionally: true when the query succeeded (the cache then
    // holds exactly its funds, possibly none), false when it failed.
    bool Refresh();
    // Replaces the content with the rows of a fund table: a row without
    // "etf_id" is dropped, of two rows of one code the later wins.
    void Parse(const CAlmRecordSet& records);

    // "" when the fund is not cached. Never loads.
    std::string GetEtfName(const std::string& etfId) const;
    // Null when the fund is not cached. Never loads.
    const EtfFundInfo* Find(const std::string& etfId) const;

    FundMap::const_iterator begin() const { return m_funds.begin(); }
    FundMap::const_iterator end() const { return m_funds.end(); }
    bool empty() const { return m_funds.empty(); }
    size_t size() const { return m_funds.size(); }
    // Copies of the funds in key order.
    std::vector<EtfFundInfo> Funds() const;
    // Forgets every fund (tests; the cache otherwise lives until exit).
    void Clear() { m_funds.clear(); }

private:
    // 4510 with oper_flag 1, a system message on failure only; the cache is
    // replaced when it succeeded.
    bool Load();

    FundMap m_funds;
};
