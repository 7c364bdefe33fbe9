/*
 * Pairs the board's column ids with the quote members that supply their text, so code can walk the
 * columns without naming the fields.
 */
#include "client/otc/refdata/OtcPublicQuote.h"

const std::vector<std::pair<const char*, std::string OtcPublicQuote::*>>& OtcPublicQuote::Columns()
{
    using R = OtcPublicQuote;
    // Built once, on the first call. The row key, product code, trade type and option label are
    // left out because they are not columns.
    static const std::vector<std::pair<const char*, std::string R::*>> columns = {
        {"period", &R::period},
        {"localNo", &R::localNo},
        {"quoteTime", &R::quoteTime},
        {"bidPrice", &R::bidPrice},
        {"bidSeatID", &R::bidSeatID},
        {"bidMemberAbbrID", &R::bidMemberAbbrID},
        {"bidValidTime", &R::bidValidTime},
        {"bidOrderNo", &R::bidOrderNo},
        {"bidQuoteTime", &R::bidQuoteTime},
        {"askPrice", &R::askPrice},
        {"askSeatID", &R::askSeatID},
        {"askMemberAbbrID", &R::askMemberAbbrID},
        {"askValidTime", &R::askValidTime},
        {"askOrderNo", &R::askOrderNo},
        {"askQuoteTime", &R::askQuoteTime},
    };
    return columns;
}
