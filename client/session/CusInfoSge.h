#pragma once
// Internal to the client: the customer picture at the Shanghai Gold Exchange:
// one calculator for bourse "01" and one for "05". The client's current
// bourse ("01") takes the maximum amounts and the quotation re-pricing; every
// other operation goes to "05" for bourse "05" and to "01" otherwise.

#include "client/session/CusInfoSgeBase.h"

#include <string>

struct QuoteTick;

class CusInfoSge : public CusInfoBase
{
public:
    static constexpr const char* kCurrentBourse = "01";

    // Created on first use; installs the re-pricing in the quotation store.
    static CusInfoSge& Instance();
    CusInfoSge();

    CusInfoSgeBase& Select(const std::string& bourseId);
    CusInfoSgeBase& Current() { return m_sge01; }

    // The quotation store's re-pricing hook.
    static void OnQuotation(const QtCommon& quote, const QuoteTick& tick);

    // For "01" or "05" a copy of that calculator's map; for the empty bourse
    // the union of both; for any other bourse an empty map.
    CusInfoSgeBase::PosiMap GetDeferPositions(const std::string& bourseId);
    CusInfoSgeBase::PosiMap GetForwardPositions(const std::string& bourseId);
    CusInfoSgeBase::StorMap GetStorage(const std::string& bourseId);
    int GetMaxAmount(OrderRequest& order) { return Current().GetMaxAmount(order); }

private:
    template <typename Map>
    Map Union(Map (CusInfoSgeBase::*get)() const, const std::string& bourseId);

    CusInfoSgeBase m_sge01;
    CusInfoSgeBase m_sge05;
};
