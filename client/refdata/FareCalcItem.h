#pragma once
// Internal to the client: one fee, margin or reserve rate of the fee lists
// ("2040"). An empty fare type stands for a missing rate.

#include "client/comm/InsInfo.h"

#include <string>

struct FareCalcItem
{
    // Calculation modes (Business::ParseFareIndex of the row's mode code).
    enum Mode { kByMoney = 0, kByWeight = 1, kByLot = 2, kNone = 3 };

    InsInfo inst;         // the product code the rate applies to, bourse "01"
    std::string fareType; // "101", "103", ...
    int mode = kNone;
    std::string note;
    double rate = 0;

    bool IsEmpty() const { return fareType.empty(); }
};
