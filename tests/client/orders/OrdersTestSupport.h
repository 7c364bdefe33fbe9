// Shared pieces of the pre-order tests: a bus recorder, instruments and
// quotations of the reference data.
#pragma once

#include "tests/client/BrcTestSupport.h"
#include "tests/client/RefDataFixtures.h"

#include "client/comm/BusTypes.h"

#include <string>
#include <utility>
#include <vector>

// One recorded bus message: wparam as a signed id, lparam, flag.
struct BusMessage
{
    long long wparam;
    LPARAM lparam;
    int flag;
    bool operator==(const BusMessage& other) const
    {
        return wparam == other.wparam && lparam == other.lparam && flag == other.flag;
    }
};

inline std::vector<BusMessage> Messages(const BusRecorder& bus)
{
    std::vector<BusMessage> messages;
    for (const BusRecorder::Call& call : bus.calls)
        messages.push_back({static_cast<long long>(static_cast<LPARAM>(call.w)), call.l, call.flag});
    return messages;
}

inline void AddTestInst(const std::string& code, const std::string& market, double tick,
                        const std::string& bourse = "01")
{
    InsInfo key(code);
    key.bourseId = bourse;
    AddInstRecord(key, market, tick, VarietyOfCode(code));
}
