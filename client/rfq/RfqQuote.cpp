/*
 * Compares and orders the keys of quotation lines, spells them as text and derives their trade
 * type; it also tests prices for the missing mark.
 */
#include "client/rfq/RfqQuote.h"

#include <cmath>
#include <tuple>

bool IsRfqMissing(double value)
{
    return std::fabs(value - kRfqNoPrice) <= 0.001;
}

bool RfqQuoteKey::Matches(const RfqQuoteKey& o) const
{
    return instID == o.instID && bourseId == o.bourseId && dueDate == o.dueDate && farDueDate == o.farDueDate;
}

std::string RfqQuoteKey::StdLineText() const
{
    std::string text = instID + " " + ternorName;
    if (!farTernorName.empty())
        text += "-" + farTernorName;
    return text;
}

std::string RfqQuoteKey::UnStdLineText() const
{
    std::string text = instID + " " + dueDate;
    if (!farDueDate.empty())
        text += "-" + farDueDate;
    return text;
}

// The tenor names decide first: "TOM" alone gives "s", "1M" alone "f", and a near name with a far
// name "w". Without names the dates can give just "f" or "w". A missing instrument or near part
// gives an empty type.
std::string RfqQuoteKey::TradeType() const
{
    if (ternorName.empty() && farTernorName.empty()) {
        if (instID.empty() || dueDate.empty())
            return {};
        return farDueDate.empty() ? "f" : "w";
    }
    if (instID.empty() || ternorName.empty())
        return {};
    if (!farTernorName.empty())
        return "w";
    return ternorName == "TODAY" || ternorName == "TOM" || ternorName == "SPOT" ? "s" : "f";
}

bool RfqQuoteKey::operator<(const RfqQuoteKey& o) const
{
    return std::tie(instID, dueDate, farDueDate) < std::tie(o.instID, o.dueDate, o.farDueDate);
}
