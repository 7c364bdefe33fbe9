#pragma once
// Internal: what the UI kit reads of the gold ETF fund cache, which belongs
// to the ETF area above it: the ETF id combo lists the funds and the
// "FmtEtfId" cells show their names. The ETF area installs its
// implementation at start-up; until then there are no funds and no names.
// GUI thread.

#include "client/comm/ServiceSlot.h"
#include "client/ui/EtfFundInfo.h"

#include <string>
#include <vector>

class EtfLookupServices
{
public:
    virtual ~EtfLookupServices() = default;

    // Copies of the cached funds in ascending fund code; the cache is loaded
    // from the server first when it is empty (a request on this thread).
    virtual std::vector<EtfFundInfo> EnsureLoaded() { return {}; }
    // The fund's name; "" when the cache does not hold the fund. Never loads.
    virtual std::string GetEtfName(const std::string& /*etfId*/) const { return {}; }

    static EtfLookupServices& Get() { return ServiceSlot<EtfLookupServices>::Get(); }
    static void Install(EtfLookupServices* services) { ServiceSlot<EtfLookupServices>::Install(services); }
};
