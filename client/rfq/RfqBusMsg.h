// Internal: the bus messages of margin-RFQ trading.
#pragma once

namespace RfqBusMsg {

constexpr int kStdQuote = 86;      // w = RfqStdQuote* (a copy, valid during the call)
constexpr int kUnStdQuote = 88;    // w = RfqUnStdQuote* (a copy)
constexpr int kUnStdMatch = 89;    // w = RfqUnStdQuote* (a copy)
constexpr int kInstState = 90;     // w = RfqInstStateChange*
constexpr int kRefDataReloaded = 97;
constexpr int kOrder = 130;        // w = RfqOrderInfo* (the push as read)
constexpr int kMatch = 131;        // w = RfqMatchInfo*
constexpr int kCancel = 132;       // w = RfqCancelInfo* (state "d")
constexpr int kLineSelected = 134; // w = RfqQuoteKey*, published on the GUI thread
constexpr int kPositions = 133;    // the RFQ positions were refilled (flag 1), on the querying thread
constexpr int kClearLists = 136;   // empty the RFQ order and match flows

} // namespace RfqBusMsg
