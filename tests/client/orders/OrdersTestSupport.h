// Shared pieces of the pre-order tests: a bus recorder, instruments and
// quotations of the reference data.
#pragma once

#include "client/comm/BusTypes.h"
#include "client/comm/CBroadcastPacket.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CSubscriberBase.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/CQuotationStore.h"

#include <string>
#include <utility>
#include <vector>

// Records (wparam as a signed id, lparam, flag) of one bus message id.
class BusRecorder : public CSubscriberBase
{
public:
    struct Message
    {
        long long wparam;
        LPARAM lparam;
        int flag;
        bool operator==(const Message& other) const
        {
            return wparam == other.wparam && lparam == other.lparam && flag == other.flag;
        }
    };

    explicit BusRecorder(int id) : m_id(id) { CMessageBus::Instance().Subscribe(id, this); }
    ~BusRecorder() { CMessageBus::Instance().Unsubscribe(m_id, this); }

    void OnMessage(int, WPARAM wparam, LPARAM lparam, int flag) override
    {
        messages.push_back({static_cast<long long>(static_cast<LPARAM>(wparam)), lparam, flag});
    }

    std::vector<Message> messages;

private:
    int m_id;
};

inline void AddTestInst(const std::string& code, const std::string& market, double tick,
                        const std::string& bourse = "01")
{
    InstRecord r;
    r.key = InsInfo(code);
    r.key.bourseId = bourse;
    r.key.instCode = code;
    r.inst_code = code;
    r.market_id = market;
    r.tick = tick;
    r.measure_unit = 1000;
    r.priceMultiplier = 1000;
    r.exch_unit = "1000";
    r.active = true;
    r.variety_id = code.substr(0, 2) == "Ag" ? "Ag99.9" : "Au99.99";
    CInstMgr::Instance().AddInst(r);
}

// Stores a quotation of the instrument (bourse "01") from named fields.
inline void StoreTestQuote(const std::string& instId, const std::vector<std::pair<std::string, std::string>>& fields)
{
    CBroadcastPacket p;
    p.SetString("instID", instId);
    for (const auto& [name, value] : fields)
        p.SetString(name, value);
    CQuotationStore::GetInstance().OnQuotation(p);
}
