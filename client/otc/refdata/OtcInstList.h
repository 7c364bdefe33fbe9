#pragma once
// Internal to the client: the process-wide list of OTC instruments, in the
// row order of the last successful instrument query ("I101",
// "信用询价合约信息查询"). Filled and read on the GUI thread only, so it has no
// lock; every look-up returns copies. Several instruments may share a
// prod_code: the look-ups by code then answer from the first.

#include "client/otc/refdata/OtcInstInfo.h"

#include <string>
#include <vector>

class OtcInstList
{
public:
    static OtcInstList& Instance();

    // Sends "I101" (oper_flag 1, nothing else) and rebuilds the list from
    // "htm_prodcode"; an answer without rows empties it. False, with the list
    // as it was, when the request failed (the send path said so). Blocks for
    // the exchange.
    bool Load();

    // A copy of the first instrument with that prod_code; all fields empty
    // when there is none.
    OtcInstInfo FindByProdCode(const std::string& prodCode) const;
    std::string GetRefPriceType(const std::string& prodCode) const;
    std::string GetVarietyType(const std::string& prodCode) const;
    // The contract whose "inst_unit" and "weight_unit" weigh one lot of the
    // given one: itself, or its underlying ("target_prode_code") when its own
    // unit is 0 or none and the list holds the underlying (an option without
    // a unit of its own is weighed by its underlying's lots).
    OtcInstInfo LotUnitContract(const OtcInstInfo& inst) const;
    // Appends every instrument of that OTC trade type, in list order.
    void GetByTradeType(std::vector<OtcInstInfo>& out, const std::string& tradeType) const;

    std::size_t Count() const { return m_insts.size(); }

private:
    OtcInstList() = default;
    const OtcInstInfo* Find(const std::string& prodCode) const;

    std::vector<OtcInstInfo> m_insts;
};
