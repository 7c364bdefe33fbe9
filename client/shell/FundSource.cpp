/*
 * Supplies balances and positions through a replaceable, process-wide source. Current hands out
 * the installed source or a static one with zero figures, so callers need no null check. The
 * pointer is atomic but not owned, so an installed object must outlive every use of the reference.
 */
#include "client/shell/FundSource.h"

#include "client/session/CCustomInfoMgr.h"

#include <atomic>

namespace {
std::atomic<const FundSource*> g_source{nullptr};

const char* const kBourse = "01";

class CustomerInfoSource : public FundSource
{
public:
    Fund GetFund() const override
    {
        const FundSummary summary = CCustomInfoMgr::Instance().GetFund(kBourse);
        Fund fund;
        fund.staticEquity = summary.curr_bal;
        fund.available = summary.can_use_bal;
        fund.posiProfit = summary.float_pl;
        return fund;
    }

    Positions GetPositions() const override
    {
        Positions positions;
        const CCustomInfoMgr& mgr = CCustomInfoMgr::Instance();
        for (const auto& map : {mgr.GetDeferPositions(kBourse), mgr.GetForwardPositions(kBourse)}) {
            for (const auto& entry : map) {
                // operator[] starts a missing product at zero, so deferred and forward amounts of
                // one product add up: 3 long and 2 long give 5.
                Position& position = positions[entry.second.inst.prodCode];
                position.longAmount += entry.second.longSide.amount;
                position.shortAmount += entry.second.shortSide.amount;
            }
        }
        return positions;
    }
};
} // namespace

const FundSource& FundSource::Current()
{
    static const FundSource empty;
    const FundSource* source = g_source.load();
    return source ? *source : empty;
}

void FundSource::Install(const FundSource* source)
{
    g_source.store(source);
}

const FundSource& FundSource::CustomerInfo()
{
    static const CustomerInfoSource source;
    return source;
}
