#pragma once
// Internal to the client: the customer picture of one gold-exchange bourse:
// fund summary, deferred ("td") and forward ("t5") positions, storage by
// variety name and the frozen amounts of product groups, filled from the
// "1020" answers and re-priced by quotations; and the largest amount an
// order can have.
//
// Locks: one per map and one for the fund summary (the group frozen amounts
// live under the td lock). The only nesting is fund, then td, then t5 (the
// floating profit and loss sum); no lock is held while a bus message is
// published. Readers get copies.

#include "client/session/CusInfoBase.h"
#include "client/session/PosiItem.h"

#include <map>
#include <mutex>
#include <string>

class CAlmRecordSet;
class StrMap;
struct MaxHandCost;
struct OrderRequest;
struct QtCommon;
struct UserInfoReq;
struct UserInfoRsp;

class CusInfoSgeBase : public CusInfoBase
{
public:
    using PosiMap = std::map<InsInfo, PosiItem>;
    using StorMap = std::map<InsInfo, StorItem>;
    using LargeFrozMap = std::map<std::string, LargeFrozItem>;

    explicit CusInfoSgeBase(const std::string& bourseId);

    void GetFund(FundSummary& out) const override;

    // A successful "1020" answer: the tables the request asked for replace
    // their maps; then bus 127, storage (128) and funds (22).
    void OnCustInfoAnswer(const UserInfoRsp& answer, const UserInfoReq& request);
    void ReadLargeFrozen(const CAlmRecordSet& table);
    void ReadDeferPositions(const CAlmRecordSet& table);
    void ReadForwardPositions(const CAlmRecordSet& table);
    void ReadStorage(const CAlmRecordSet& table);
    void ReadFund(const StrMap& fields);
    // Forgets the fund summary: no figure is known until the next answer.
    void ClearFund();

    // A stored quotation re-prices the held position of its instrument (bus
    // 50, then 51 with a copy of the position).
    void OnQuotation(const QtCommon& quote);
    // Sets the last price and the floating profit and loss of both held sides
    // (0 for a side whose position average is unknown).
    static void UpdatePosiPrice(PosiItem& item, double price);
    // Sum over the held sides of both position maps whose position average is
    // known; takes the td and t5 locks (the caller holds the fund lock).
    double SumFloatPL() const;

    PosiMap GetDeferPositions() const;
    PosiMap GetForwardPositions() const;
    StorMap GetStorage() const;
    int GetCanCloseAmount(const InsInfo& key, bool longSide) const;
    double GetCanUseStorage(const InsInfo& key) const;
    // The usable storage of an instrument: storage is kept by variety name,
    // so it is read under the key named after the instrument's variety.
    double GetCanUseStorageOfInst(const InsInfo& inst) const;
    bool GetLargeFrozen(LargeFrozItem& out, const std::string& groupId) const;

    // The largest lots of a working copy of an order (lots set to 1, the
    // price possibly set to the average price); may be negative.
    int GetMaxAmount(OrderRequest& order);
    // The lots `balance` pays for; `out` untouched when no cost applies.
    void GetMaxHand(int& out, const OrderRequest& order, double balance) const;
    // Lots that the usable storage of the order's substitute varieties covers.
    int GetStorageHands(const OrderRequest& order, double unit) const;

private:
    void ReadPositions(PosiMap& map, std::mutex& mutex, const CAlmRecordSet& table, const char* prefix, bool td);
    void PublishFloatPL();
    void SetFloatPL();

    mutable std::mutex m_fundMutex;
    mutable std::mutex m_tdMutex;
    mutable std::mutex m_t5Mutex;
    mutable std::mutex m_storMutex;
    PosiMap m_td;
    PosiMap m_t5;
    StorMap m_storage;
    LargeFrozMap m_large;
};
