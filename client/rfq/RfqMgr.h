// Internal: the margin-RFQ manager. When the RFQ page is first opened it loads
// the RFQ instruments (R101) and tenors (R414), takes the user's seat and
// trader (R416) into the session and queues the first RFQ position query; on
// every system initialisation it reloads the instruments and tenors. It owns
// the tenor table.
//
// The tenor table is rebuilt on the broadcast receiver thread (system
// initialisation) while the GUI thread reads it: a new table is built aside
// and swapped in under the lock; every reader works on a copy.
#pragma once

#include "client/comm/CAlmRecordSet.h"

#include "framework/util/CDateValue.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct SysInitInfo;

class RfqMgr
{
public:
    static constexpr const char* kBroken = "Broken";

    static RfqMgr& Instance();

    // R101, R414, then R416 (seat, trader and the seat's traders into the
    // session), then one queued "ReqRfqPosi". Always false.
    bool Initialize();
    // R101, then R414 (the tenor table follows a successful answer). Always 0.
    int LoadRefData();
    // Rebuilds the tenor table from an R414 answer's "htm_duedate_mag".
    void SetTenors(const CAlmRecordSet& records);
    // A new trade day: standard quotations and instrument states go, the
    // reference data is loaded again, bus 97.
    void OnSysInit(const SysInitInfo& info);

    // "yyyyMMdd" of the tenor; empty for a name the table does not hold.
    std::string GetDueDate(const std::string& tenor) const;
    std::vector<std::string> GetTenorNames() const;
    void GetAllTenors(std::vector<std::string>& out) const;
    // The first three names (appended) when there are at least three.
    void GetSpotTenors(std::vector<std::string>& out) const;
    // The names from the fourth on (appended) when there are more than three.
    void GetForwardTenors(std::vector<std::string>& out) const;
    // The first tenor (in name order) whose date equals the text's; "Broken"
    // when none does.
    std::string GetTenorByDate(const std::string& date) const;

    RfqMgr() = default;
    RfqMgr(const RfqMgr&) = delete;
    RfqMgr& operator=(const RfqMgr&) = delete;

private:
    struct Tenors
    {
        CAlmRecordSet records;
        std::vector<std::string> names;
        std::map<std::string, CDateValue> dates;
    };
    std::shared_ptr<const Tenors> Snapshot() const;

    mutable std::mutex m_mutex;
    std::shared_ptr<const Tenors> m_tenors = std::make_shared<Tenors>();
};
