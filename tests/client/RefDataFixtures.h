// Reference data for tests and demo programs: instrument rows, quotations
// and record sets built from a few values.
#pragma once

#include "client/comm/CAlmRecordSet.h"
#include "client/comm/CBroadcastPacket.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/CQuotationStore.h"

#include <string>
#include <utility>
#include <vector>

// An active instrument of 1000 units a lot, its code also its name.
inline void AddInstRecord(const InsInfo& key, const std::string& market, double tick, const std::string& variety)
{
    InstRecord r;
    r.key = key;
    r.key.instCode = key.prodCode;
    r.inst_code = key.prodCode;
    r.prod_name = key.prodCode;
    r.market_id = market;
    r.tick = tick;
    r.measure_unit = 1000;
    r.priceMultiplier = 1000;
    r.exch_unit = "1000";
    r.active = true;
    r.variety_id = variety;
    CInstMgr::Instance().AddInst(r);
}

// Gold instruments are of Au99.99, silver ones ("Ag…") of Ag99.9.
inline std::string VarietyOfCode(const std::string& code)
{
    return code.substr(0, 2) == "Ag" ? "Ag99.9" : "Au99.99";
}

// Stores a quotation of the instrument (bourse "01") from named fields.
inline void StoreQuote(const std::string& instId, const std::vector<std::pair<std::string, std::string>>& fields)
{
    CBroadcastPacket p;
    p.SetString("instID", instId);
    for (const auto& [name, value] : fields)
        p.SetString(name, value);
    CQuotationStore::GetInstance().OnQuotation(p);
}

// A record set of the named columns and rows, as a server answer holds it.
inline CAlmRecordSet Table(const std::vector<std::string>& names, const std::vector<std::vector<std::string>>& rows)
{
    std::string text;
    for (const std::string& name : names)
        text.append(name).append("｜");
    text.append("∧");
    for (const auto& row : rows) {
        for (const std::string& value : row)
            text.append(value).append("ˇ");
        text.append("｜");
    }
    CAlmRecordSet set;
    set.Parse(text.append("∧"));
    return set;
}
