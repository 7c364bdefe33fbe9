#pragma once
// Internal to the client: one match as the order book keeps it (key: match
// number and order number joined by a separator that neither holds, so that
// "12"+"3" and "1"+"23" stay two matches).

#include "client/comm/OrderRequest.h"

#include <string>

struct MatchHeadRecord
{
    std::string localOrderNo;
    std::string orderNo;
    std::string matchNo;
    std::string matchKey;
    std::string text5;
    std::string text6;

    static constexpr char kKeySeparator = '\x1f';
    static std::string MakeKey(const std::string& matchNo, const std::string& orderNo)
    {
        return matchNo + kKeySeparator + orderNo;
    }
};

struct MatchInfo : MatchHeadRecord
{
    OrderRequest req;
    std::string matchTime;
    double numbers[4] = {0, 0, 0, 0};
};

// The match key of a decoded match (from its match and order numbers).
inline void SetMatchKey(MatchInfo& match)
{
    match.matchKey = MatchHeadRecord::MakeKey(match.matchNo, match.orderNo);
}
