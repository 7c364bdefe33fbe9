// Internal: where the fund tool bar takes the customer's money and positions
// of bourse "01". Start-up installs the customer calculator's view
// (CustomerInfo); until then the figures are zero and there are no positions.
#pragma once

#include <map>
#include <string>

class FundSource
{
public:
    struct Fund
    {
        double staticEquity = 0;
        double available = 0;
        double posiProfit = 0;
    };
    struct Position
    {
        long long longAmount = 0;
        long long shortAmount = 0;
    };
    // Instrument id -> long and short amounts, in instrument order.
    using Positions = std::map<std::string, Position>;

    virtual ~FundSource() = default;
    virtual Fund GetFund() const { return Fund(); }
    virtual Positions GetPositions() const { return Positions(); }

    // The installed source (a default one without data when none is).
    static const FundSource& Current();
    // Not owned; null restores the default.
    static void Install(const FundSource* source);
    // The customer calculator's picture of bourse "01": static equity is the
    // current balance, available the usable balance, the profit the floating
    // profit and loss; positions are the deferred and forward ones.
    static const FundSource& CustomerInfo();
};
