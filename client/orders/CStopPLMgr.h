#pragma once
// Internal to the client: the stop-profit/stop-loss manager of deferred
// positions. Each opening match of a deferred order it saw working ("o" or
// "p") gets a stop-profit and a stop-loss that close the new position a set
// number of ticks away from a base price: local pre-orders of kinds 2 and 1,
// held and fired by the pre-order manager, or server condition orders
// ("4074"). The settings and the matches handled today live in the
// logged-in customer's section of config_user.ini (PreOrderStore), so a match
// delivered again after a restart gets no second pair, and one customer's
// settings never make stops for another.

#include "client/comm/InsInfo.h"

#include "framework/threads/CMutex.h"

#include <map>
#include <set>
#include <string>
#include <vector>

struct MatchInfo;
struct OrderInfo;

// Stop distances of one instrument in ticks; 0 switches a level off.
struct StopPLInstSetting
{
    int StopProfitAjust = 0;  // stop-profit
    int StopLossAjust = 0;    // fixed stop-loss
    int DysAjust = 0;         // trailing stop-loss
};

// A stop price `ticks` away from the base, on the losing side of the
// position (below for a long one); 0 when ticks is 0.
double StopPriceFromTicks(int ticks, double base, bool isLong, double tick);

class CStopPLMgr
{
public:
    using InstSettings = std::map<InsInfo, StopPLInstSetting>;

    // Base price types.
    static constexpr int kMatchPrice = 0;
    static constexpr int kPositionAverage = 1;

    static CStopPLMgr& Instance();

    int GetBasePriceType() const { return m_basePriceType; }
    int GetOrderPriceType() const { return m_orderPriceType; }
    int GetAdjustTicks() const { return m_adjustTicks; }
    bool IsServerMode() const { return m_serverMode; }
    InstSettings GetInstSettings() const;

    // Store the settings; they take effect at the next ReadSetting.
    void WriteStopPLSetting(int basePriceType, int orderPriceType, int adjustTicks, bool serverMode);
    void WriteInstSetting(const InstSettings& settings);
    // "StopPLSetting" and "InstSetting" into the members. Fewer than four
    // numbers keep the general settings and load no instrument.
    void ReadSetting();
    // Post-login: the logged-in customer's settings (the defaults when he has
    // none), and the matches he handled on this trading day (another day's
    // list is emptied). The orders tracked for the session before go.
    void Load();

    // Keeps the order tracked while its status is "o" or "p", forgets it otherwise.
    void OnDeferOrder(const OrderInfo& order);
    // An opening match (kind 3) of a tracked order creates the stop orders of
    // the opened position.
    void OnDeferMatch(const MatchInfo& match);
    bool IsTracked(const std::string& localOrderNo) const;
    // Creates the stop orders of one opening match, once per match and side.
    void HandleOpenPosiMatch(const MatchInfo& match);
    void SaveHandledMatchNo();

    // 1 (last price) for setting 0; else 2 (best bid) closing a long
    // position, 3 (best ask) closing a short one.
    static int StopOrderPriceType(int setting, bool isLong);
    // The "InstSetting" text of a map.
    static std::string InstSettingText(const InstSettings& settings);

private:
    void WriteStopPLSettingLOG(int basePriceType, int orderPriceType, int adjustTicks) const;
    // The base price of the stops; false when there is none.
    bool BasePrice(double& base, const MatchInfo& match, bool isLong) const;
    void MakeLocalStops(const MatchInfo& match, const StopPLInstSetting& setting, double base, double tick,
                        bool isLong) const;
    void MakeServerStops(const MatchInfo& match, const StopPLInstSetting& setting, double base, bool isLong) const;

    mutable CMutex m_mutex;
    int m_basePriceType = kMatchPrice;
    int m_orderPriceType = 0;
    int m_adjustTicks = 0;
    bool m_serverMode = false;
    InstSettings m_instSettings;
    std::vector<std::string> m_handled;
    std::set<std::string> m_tracked;
};
