#pragma once
// Internal to the client: the OTC reference data the order forms and combos
// need: the credit-inquiry periods of every OTC trade type with their dates
// ("I301"), and the OTC members and seats ("I111"). Lists are fetched on
// demand and kept until the program ends.
//
// Everything runs on the GUI thread, so there is no lock: the period reload
// of a system initialisation (bus 32, published on the broadcast receiver
// thread) is posted to the GUI thread, which reloads and then publishes 163
// there; the receiver thread never waits for the "I301" exchange.

#include "client/comm/CSubscriberBase.h"
#include "client/otc/refdata/OtcParticipantTables.h"

#include <map>
#include <string>
#include <vector>

class CAlmRecordSet;

class OtcMgr : public CSubscriberBase
{
public:
    // The free-date pseudo-period; offered for every trade type but spot "25".
    static constexpr const char* kBroken = "BROKEN";

    static OtcMgr& Instance();

    // Replaces `out` with the trade type's periods (kept as it was when the
    // type has none), then appends "BROKEN" unless the type is "25". Loads
    // the periods first while there are none. Always true.
    bool GetPeriods(std::vector<std::string>& out, const std::string& tradeType);
    // The same list without loading and without "BROKEN": false, `out`
    // untouched, when the type has no periods.
    bool CopyPeriods(const std::string& tradeType, std::vector<std::string>& out) const;
    // "yyyyMMdd" as the server sent it; empty for an unknown type or period.
    std::string GetPeriodDate(const std::string& tradeType, const std::string& period) const;
    // Whether the date is the date of one of the type's periods.
    bool IsPeriodValid(const std::string& tradeType, const std::string& date) const;
    // "信用询价期限查询": all periods of all types. Without force nothing is
    // sent while periods are held. A failed request keeps the old tables.
    // Always true.
    bool QueryPeriods(bool force);
    // Rebuilds both period tables from "I301" rows. Spot and forward periods
    // are also swap periods: they are appended to "27" in row order, with
    // their dates.
    void ParsePeriods(const CAlmRecordSet& rows);
    // The instrument list, then the periods while there are none. Always true.
    bool LoadAll();

    // Members (oper_flag 4, fields empty): true when loaded or already held.
    bool QueryMembers(bool force);
    // Loads the members while there are none, twice at most in one call.
    std::string GetMemberAbbr(const std::string& memberNo);
    bool QuerySeats(bool force);
    std::string GetSeatAbbr(const std::string& seatId);
    // Loads the seats while there are none; copies the cached seat of the
    // record's member_id over it. False, record untouched, when unknown.
    bool FillSeatInfo(OtcSeatInfo& seat);
    // The customer's member id from the session ("2012" when not yet known).
    std::string GetMemberId() const;

    // Bus 32: the forced period reload and bus 163, on the GUI thread.
    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    // Forgets everything (tests: the manager lives for the program).
    void Clear();

    OtcMgr(const OtcMgr&) = delete;
    OtcMgr& operator=(const OtcMgr&) = delete;

private:
    OtcMgr();
    ~OtcMgr();
    void ReloadPeriods();

    std::map<std::string, std::vector<std::string>> m_periods;               // by trade type
    std::map<std::string, std::map<std::string, std::string>> m_periodDates; // type -> period -> date
    OtcParticipantTables m_participants;
};
