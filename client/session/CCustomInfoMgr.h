#pragma once
// Internal to the client: the facade through which the client reads the
// customer's funds, positions and storage and asks for their refresh
// ("1020"). It answers for the gold exchange's bourses "01" and "05" only;
// any other bourse gets zeros, false or empty maps. Any thread.

#include "client/session/CusInfoSgeBase.h"
#include "client/session/FundSummary.h"

#include <string>

struct OrderRequest;
struct UserInfoReq;
struct UserInfoRsp;

class CCustomInfoMgr
{
public:
    static CCustomInfoMgr& Instance();

    FundSummary GetFund(const std::string& bourseId) const;
    CusInfoSgeBase::PosiMap GetDeferPositions(const std::string& bourseId) const;
    CusInfoSgeBase::PosiMap GetForwardPositions(const std::string& bourseId) const;
    CusInfoSgeBase::StorMap GetStorage(const std::string& bourseId) const;
    // Usable lots of the long or short side of the deferred position.
    bool GetCanCloseAmount(int& lots, const InsInfo& key, bool longSide) const;
    bool GetCanUseStorage(double& amount, const InsInfo& key) const;
    // Usable storage of the key in lots of the instrument.
    int GetHandsFromStorage(const InsInfo& key) const;
    // The largest lots of the order; never negative. The caller's order stays
    // as it is (the computation works on a copy).
    int GetMaxAmount(const OrderRequest& order) const;

    // Sends "1020" for the parts asked (positions: deferred and forward). -1
    // when nothing is asked, else 0 whatever the outcome.
    int RefreshCustInfo(bool positions, bool storage, bool fund);
    // A successful answer goes to the calculator of the request's bourse.
    void OnCustInfoAnswer(const UserInfoRsp& answer, const UserInfoReq& request);
};
