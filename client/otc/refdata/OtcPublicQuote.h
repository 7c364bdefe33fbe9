#pragma once
// Internal to the client: the best public quote of one OTC instrument and
// period, as the public best-quote board shows it. `rowText` is the board's
// row key: "prod_code period", or on the option board "prod_code period
// label" ("PUT 50D", ...). Published on buses 103, 104 and 105 (GUI thread).

#include <string>
#include <utility>
#include <vector>

struct OtcPublicQuote
{
    std::string rowText; // the key: selects the row
    std::string period;
    std::string prodCode;     // not shown
    std::string tradeType;    // not shown
    std::string optionLabel;  // not shown
    std::string localNo;
    std::string quoteTime;
    std::string bidPrice, bidSeatID, bidMemberAbbrID, bidValidTime, bidOrderNo, bidQuoteTime;
    std::string askPrice, askSeatID, askMemberAbbrID, askValidTime, askOrderNo, askQuoteTime;

    // The shown fields with the board's column ids, "period" first.
    static const std::vector<std::pair<const char*, std::string OtcPublicQuote::*>>& Columns();
};
