/*
 * Holds the two bourse calculators in one shared object and routes calls to them. Map getters go
 * through Union, which reads one calculator or merges both, while quotations reach the current one
 * only.
 */
#include "client/session/CusInfoSge.h"

#include "client/refdata/QtCommon.h"

// The function-local static is built on the first call, once even when several threads arrive
// together.
CusInfoSge& CusInfoSge::Instance()
{
    static CusInfoSge instance;
    return instance;
}

CusInfoSge::CusInfoSge() : CusInfoBase(kCurrentBourse), m_sge01("01"), m_sge05("05")
{
}

CusInfoSgeBase& CusInfoSge::Select(const std::string& bourseId)
{
    return bourseId == "05" ? m_sge05 : m_sge01;
}

void CusInfoSge::OnQuotation(const QtCommon& quote, const QuoteTick& /*tick*/)
{
    Instance().Current().OnQuotation(quote);
}

// The getter is passed as a member pointer, so one body serves all three maps.
template <typename Map>
Map CusInfoSge::Union(Map (CusInfoSgeBase::*get)() const, const std::string& bourseId)
{
    if (bourseId == "01" || bourseId == "05")
        return (Select(bourseId).*get)();
    if (!bourseId.empty())
        return Map();
    Map all = (m_sge01.*get)();
    const Map second = (m_sge05.*get)();
    // insert keeps an entry that is already there, so a key found in both maps keeps its "01"
    // value.
    all.insert(second.begin(), second.end());
    return all;
}

CusInfoSgeBase::PosiMap CusInfoSge::GetDeferPositions(const std::string& bourseId)
{
    return Union(&CusInfoSgeBase::GetDeferPositions, bourseId);
}

CusInfoSgeBase::PosiMap CusInfoSge::GetForwardPositions(const std::string& bourseId)
{
    return Union(&CusInfoSgeBase::GetForwardPositions, bourseId);
}

CusInfoSgeBase::StorMap CusInfoSge::GetStorage(const std::string& bourseId)
{
    return Union(&CusInfoSgeBase::GetStorage, bourseId);
}
