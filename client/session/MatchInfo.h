#pragma once
// Internal to the client: one match as the order book keeps it (key: match
// number followed directly by the order number).

#include "client/session/OrderRequest.h"

#include <string>

struct MatchHeadRecord
{
    std::string localOrderNo;
    std::string orderNo;
    std::string matchNo;
    std::string matchKey;
    std::string text5;
    std::string text6;

    static std::string MakeKey(const std::string& matchNo, const std::string& orderNo) { return matchNo + orderNo; }
};

struct MatchInfo : MatchHeadRecord
{
    OrderRequest req;
    std::string matchTime;
    double numbers[4] = {0, 0, 0, 0};
};
