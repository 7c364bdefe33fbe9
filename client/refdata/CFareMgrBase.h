#pragma once
// Internal to the client: the customer's fee rates ("2040": the bourse part
// "alm_b_fare_list" and the member part "alm_m_fare_list") and the cost of one
// lot of an order computed from them. The maximum-lots computation is its user.
//
// Locks, in this order: the load mutex, held over a whole load so that one
// "2040" runs at a time (a caller that finds a load running waits and takes
// its outcome); the list mutex over the two lists, held to swap them or to
// compute one order's cost, never during the request. A load swaps the new
// lists in whole: a cost computed meanwhile uses the old rates, never none.

#include "client/refdata/LoadGate.h"
#include "client/refdata/FareCalcItem.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class CAlmList;
struct MaxHandCost;
struct OrderRequest;

class CFareMgrBase
{
public:
    using FeePair = std::pair<double, double>;

    virtual ~CFareMgrBase() = default;

    // The gold exchange's manager for bourse "01", loading its lists first
    // when they are not loaded; null for any other bourse.
    static CFareMgrBase* GetFareMgr(const std::string& bourseId);

    // Replaces both lists from "2040" (a message on failure only) and writes
    // their texts to ServerData.ini, section "FeeTemplate". False on failure,
    // both lists then empty. A call made while another load runs waits for
    // it and returns its outcome.
    bool LoadFares(const std::string& bourseId);
    // Both lists from texts (the request's answer, tests, benchmarks).
    void SetLists(const CAlmList& bourseList, const CAlmList& memberList);
    bool IsLoaded() const;

    // The first rate of the list for the order's product code and fare type;
    // an empty item when none.
    FareCalcItem FindFare(const OrderRequest& order, const std::string& fareType, bool bourseList) const;
    // The cost of the rate: 0 for a zero rate; by money, weight or lot plus
    // 0.00000001; the addend alone for an unknown mode.
    static double CalcFee(double money, double unit, int lots, const FareCalcItem& item);
    // Fills the pair's parts whose rate is present; an empty rate leaves its part.
    static void CalcFeePair(FeePair& pair, double unit, double money, int lots, const FareCalcItem& bourse,
                            const FareCalcItem& member);
    // One order's costs at its price and lots by the instrument's market,
    // kind and direction. False for no direction or an unknown instrument.
    bool ComputeFees(MaxHandCost& cost, const OrderRequest& order) const;

    // The cache file: ServerData.ini unless another one is set (tests).
    void SetCachePath(const std::string& path) { m_cachePath = path; }

protected:
    CFareMgrBase() = default;

private:
    // (product code, fare type) -> position of the first such rate.
    using FareIndex = std::map<std::pair<std::string, std::string>, size_t>;

    static std::vector<FareCalcItem> ParseList(const CAlmList& list);
    static FareIndex IndexList(const std::vector<FareCalcItem>& list);
    // LoadFares, or when `onlyIfNotLoaded` only while no load has succeeded.
    bool LoadOnce(bool onlyIfNotLoaded);
    // One load; no other runs meanwhile.
    bool LoadNow();
    static FareCalcItem FindIn(const std::vector<FareCalcItem>& list, const FareIndex& index,
                               const std::string& prodCode, const std::string& fareType);
    void PutPair(FeePair& pair, const OrderRequest& order, const std::string& fareType, double unit,
                 double money) const;

    LoadGate m_loads;
    mutable std::mutex m_mutex;
    std::vector<FareCalcItem> m_bourse;
    std::vector<FareCalcItem> m_member;
    FareIndex m_bourseIndex;
    FareIndex m_memberIndex;
    bool m_loaded = false;
    std::string m_cachePath;
};
