/*
 * Maps broadcast names to handler functions and answers the dispatcher's lookups. The list is
 * built on first use and then only read, with Find scanning it from the top for an exact name.
 * Core broadcasts go through a template that turns a CoreBrcServices member into a free function,
 * and the others go through BrcForwardHandlers, so both kinds fit the same entry type. Either way
 * the service object is fetched when a broadcast is handled, not when the table is built, so
 * building it touches no service.
 */
#include "client/comm/BrcHandlerTable.h"

#include "client/comm/BrcForwardHandlers.h"
#include "client/comm/CoreBrcServices.h"

namespace {

using C = CoreBrcServices;
namespace F = BrcForwardHandlers;

// A core broadcast goes to one operation of the installed core services.
template <void (CoreBrcServices::*Op)(CBroadcastPacket&)>
void Core(CBroadcastPacket& packet)
{
    (CoreBrcServices::Get().*Op)(packet);
}

// Each Core<&C::...> names a separate function made at compile time, with the member pointer fixed
// as a template argument, so an entry carries no object or state. Several names may share an
// operation: the spot, forward and deferred quotations all reach OnQuotation, and the request,
// return and answer of an order reach one order operation. Such an operation sees only the packet,
// so any difference between the names has to be read from there. To route a new broadcast, add an
// entry here with its exact "ApiName".
std::vector<BrcHandlerEntry> BuildTable()
{
    // Order has two effects, because Find stops at the first match. A name entered twice would
    // always use the upper entry, and names near the top cost fewer comparisons:
    // "onRecvSpotQuotation" is found at once, while "onRecvRtnFpAgMarketQuotation" is reached only
    // after every other entry has been passed.
    return {
        // Quotations.
        {"onRecvSpotQuotation", &Core<&C::OnQuotation>},
        {"onRecvForwardQuotation", &Core<&C::OnQuotation>},
        {"onRecvDeferQuotation", &Core<&C::OnQuotation>},
        {"onRecvDeferDeliveryQuotation", &Core<&C::OnDeferDeliveryQuotation>},
        // Orders: request echo, return and answer.
        {"ReqSpotOrder", &Core<&C::OnSpotOrder>},
        {"onRecvRtnSpotOrder", &Core<&C::OnSpotOrder>},
        {"onRecvRspSpotOrder", &Core<&C::OnSpotOrder>},
        {"ReqDeferOrder", &Core<&C::OnDeferOrder>},
        {"onRecvRtnDeferOrder", &Core<&C::OnDeferOrder>},
        {"onRecvRspDeferOrder", &Core<&C::OnDeferOrder>},
        {"ReqForwardOrder", &Core<&C::OnForwardOrder>},
        {"onRecvRspForwardOrder", &Core<&C::OnForwardOrder>},
        {"onRecvRtnForwardOrder", &Core<&C::OnForwardOrder>},
        {"ReqDeferDeliveryAppOrder", &Core<&C::OnDeferDeliveryAppOrder>},
        {"onRecvRtnDeferDeliveryAppOrder", &Core<&C::OnDeferDeliveryAppOrder>},
        {"onRecvRspDeferDeliveryAppOrder", &Core<&C::OnDeferDeliveryAppOrder>},
        {"ReqMiddleAppOrder", &Core<&C::OnMiddleAppOrder>},
        {"onRecvRtnMiddleAppOrder", &Core<&C::OnMiddleAppOrder>},
        {"onRecvRspMiddleAppOrder", &Core<&C::OnMiddleAppOrder>},
        // Cancels.
        {"onRecvRtnSpotOrderCancel", &Core<&C::OnSpotOrderCancel>},
        {"onRecvRtnDeferOrderCancel", &Core<&C::OnDeferOrderCancel>},
        {"onRecvRtnForwardOrderCancel", &Core<&C::OnForwardOrderCancel>},
        {"onRecvRtnDeferDeliveryAppOrderCancel", &Core<&C::OnDeferDeliveryAppOrderCancel>},
        {"onRecvRtnMiddleAppOrderCancel", &Core<&C::OnMiddleAppOrderCancel>},
        // Matches.
        {"onRecvRtnSpotMatch", &Core<&C::OnSpotMatch>},
        {"onRecvRtnForwardMatch", &Core<&C::OnForwardMatch>},
        {"onRecvRtnDeferMatch", &Core<&C::OnDeferMatch>},
        {"onRecvRtnDeferDeliveryAppMatch", &Core<&C::OnDeferDeliveryAppMatch>},
        // States and notices.
        {"onRecvRtnSpotInstStateUpdate", &Core<&C::OnInstStateUpdate>},
        {"onRecvRtnForwardInstStateUpdate", &Core<&C::OnInstStateUpdate>},
        {"onRecvRtnDeferInstStateUpdate", &Core<&C::OnInstStateUpdate>},
        {"onSysInit", &Core<&C::OnSysInit>},
        {"onSysStatChange", &Core<&C::OnSysStatChange>},
        {"onForceLogout", &Core<&C::OnForceLogout>},
        {"onNewMemberBulletin", &Core<&C::OnNewMemberBulletin>},
        {"onRiskNotify", &Core<&C::OnRiskNotify>},
        {"onDeferFeeRateNotify", &Core<&C::OnDeferFeeRateNotify>},
        {"onRecvDeferFeeRateUpdate", &Core<&C::OnDeferFeeRateNotify>},
        {"onCustRiskDegreeChange", &Core<&C::OnCustRiskDegreeChange>},
        {"ConState", &Core<&C::OnConState>},
        {"onWindVane", &Core<&C::OnWindVane>},
        // RFQ inquiry trading.
        {"onRecvRfqQuotationStd", &F::RfqQuotationStd},
        {"onRecvRfqQuotationUnStd", &F::RfqQuotationUnStd},
        {"onRecvRfqQuotationUnStdMatch", &F::RfqQuotationUnStdMatch},
        {"onRecVtidsTRfqBaseB972", &F::RfqBase},
        {"onReqVtidsT200", &F::RfqOrder},
        {"onRecVtCBonRspT201", &F::RfqOrder},
        {"onRecVtCBonRtnT202", &F::RfqOrder},
        {"onRecVtCBonRspT211", &F::RfqOrderState},
        {"onRecVtCBonRtnT212", &F::RfqOrderState},
        {"onRecVtCBonRtnT222", &F::RfqMatch},
        // OTC orders, replies and pushes.
        {"onOtcBroadcastSFReq", &F::OtcSfsOrderReq},
        {"onOtcBroadcastSwapReq", &F::OtcSfsOrderReq},
        {"onOtcBroadcastSFRsp", &F::OtcSfsOrderRsp},
        {"onOtcBroadcastSwapRsp", &F::OtcSfsOrderRsp},
        {"onOtcBroadcastSF", &F::OtcSfsOrderRtn},
        {"onOtcBroadcastSwapRtn", &F::OtcSfsOrderRtn},
        {"onOtcBroadcastLendReq", &F::OtcLendOrderReq},
        {"onOtcBroadcastLendRsp", &F::OtcLendOrderRsp},
        {"onOtcBroadcastLend", &F::OtcLendOrderRtn},
        {"onOtcBroadcastOptionReq", &F::OtcOptionOrderReq},
        {"onOtcBroadcastOptionRsp", &F::OtcOptionOrderRsp},
        {"onOtcBroadcastOption", &F::OtcOptionOrderRtn},
        {"onOtcBroadcastInquiryState", &F::OtcInquiryState},
        {"onOtcBroadcastReplyState", &F::OtcReplyState},
        {"onOtcBroadcastReplySFS", &F::OtcReplySfs},
        {"onOtcBroadcastReplyLend", &F::OtcReplyLend},
        {"onOtcBroadcastReplyOption", &F::OtcReplyOption},
        {"K032", &F::OtcKCodeNotice},
        {"K072", &F::OtcKCodeNotice},
        {"K162", &F::OtcKCodeNotice},
        {"K252", &F::OtcKCodeNotice},
        {"K282", &F::OtcKCodeNotice},
        {"K312", &F::OtcKCodeNotice},
        {"K412", &F::OtcKCodeNotice},
        {"K422", &F::OtcKCodeNotice},
        {"K452", &F::OtcKCodeNotice},
        {"K472", &F::OtcKCodeNotice},
        {"K482", &F::OtcKCodeNotice},
        {"K492", &F::OtcKCodeNotice},
        {"K502", &F::OtcKCodeNotice},
        {"K512", &F::OtcKCodeNotice},
        {"K532", &F::OtcKCodeNotice},
        {"K542", &F::OtcKCodeNotice},
        {"K572", &F::OtcKCodeNotice},
        {"K612", &F::OtcKCodeNotice},
        {"K662", &F::OtcKCodeNotice},
        // Fixing-price auction.
        {"onRecvRtnFpQuotation", &F::FpQuotation},
        {"onRecvRtnFpInitPrice", &F::FpInitPrice},
        {"onRecvRtnFpAgServerTime", &F::FpServerTime},
        {"onRecvRtnFpAgGameStat", &F::FpGameStat},
        {"onRecvRtnFpAgRoundQuotation", &F::FpRoundQuotation},
        {"onRecvRspFpAgEntrStatus", &F::FpEntrStatus},
        {"onRecvRtnFpAgOrderCancel", &F::FpOrderCancel},
        {"onRecvRtnFpAgMarketQuotation", &F::FpMarketQuotation},
    };
}

} // namespace

// The function-local static is built by the first caller, and C++ makes other threads wait until
// that is done. The vector is const from then on, so lookups can run side by side without a lock,
// and the returned reference stays valid for the rest of the run.
const std::vector<BrcHandlerEntry>& BrcHandlerTable::Entries()
{
    static const std::vector<BrcHandlerEntry> table = BuildTable();
    return table;
}

// The match is exact and case-sensitive. For "K072" the length test skips all longer names, such
// as "ConState" with 8 characters, and the text is compared only with the four-character K codes,
// where "K032" fails and the next entry matches. An empty name matches nothing, since no entry has
// length 0.
BrcHandlerFn BrcHandlerTable::Find(const std::string& name)
{
    // Lengths first: most names differ in length, and comparing them is cheap.
    for (const BrcHandlerEntry& entry : Entries())
        if (entry.name.size() == name.size() && entry.name == name)
            return entry.handler;
    // Not an error: OnRevPacket tests for this null and leaves the broadcast unhandled, so callers
    // must check before calling the result.
    return nullptr;
}
