// Shared pieces of the pre-order tests: a bus recorder, instruments and
// quotations of the reference data.
#pragma once

#include "tests/client/RefDataFixtures.h"

#include "client/comm/BusTypes.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CSubscriberBase.h"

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
    InsInfo key(code);
    key.bourseId = bourse;
    AddInstRecord(key, market, tick, VarietyOfCode(code));
}
