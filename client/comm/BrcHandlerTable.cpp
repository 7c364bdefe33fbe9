#include "client/comm/BrcHandlerTable.h"

#include "client/comm/BrcForwardHandlers.h"
#include "client/comm/CBroadcastHandler.h"

namespace {

using H = CBroadcastHandler;
namespace F = BrcForwardHandlers;

std::vector<BrcHandlerEntry> BuildTable()
{
    return {
        // Quotations.
        {"onRecvSpotQuotation", &H::onRecvQuotation},
        {"onRecvForwardQuotation", &H::onRecvQuotation},
        {"onRecvDeferQuotation", &H::onRecvQuotation},
        {"onRecvDeferDeliveryQuotation", &H::onRecvDeferDeliveryQuotation},
        // Orders: request echo, return and answer.
        {"ReqSpotOrder", &H::onRecvSpotOrder},
        {"onRecvRtnSpotOrder", &H::onRecvSpotOrder},
        {"onRecvRspSpotOrder", &H::onRecvSpotOrder},
        {"ReqDeferOrder", &H::onRecvDeferOrder},
        {"onRecvRtnDeferOrder", &H::onRecvDeferOrder},
        {"onRecvRspDeferOrder", &H::onRecvDeferOrder},
        {"ReqForwardOrder", &H::onRecvForwardOrder},
        {"onRecvRspForwardOrder", &H::onRecvForwardOrder},
        {"onRecvRtnForwardOrder", &H::onRecvForwardOrder},
        {"ReqDeferDeliveryAppOrder", &H::onRecvDeferDeliveryAppOrder},
        {"onRecvRtnDeferDeliveryAppOrder", &H::onRecvDeferDeliveryAppOrder},
        {"onRecvRspDeferDeliveryAppOrder", &H::onRecvDeferDeliveryAppOrder},
        {"ReqMiddleAppOrder", &H::onRecvMiddleAppOrder},
        {"onRecvRtnMiddleAppOrder", &H::onRecvMiddleAppOrder},
        {"onRecvRspMiddleAppOrder", &H::onRecvMiddleAppOrder},
        // Cancels.
        {"onRecvRtnSpotOrderCancel", &H::onRecvRtnSpotOrderCancel},
        {"onRecvRtnDeferOrderCancel", &H::onRecvRtnDeferOrderCancel},
        {"onRecvRtnForwardOrderCancel", &H::onRecvRtnForwardOrderCancel},
        {"onRecvRtnDeferDeliveryAppOrderCancel", &H::onRecvRtnDeferDeliveryAppOrderCancel},
        {"onRecvRtnMiddleAppOrderCancel", &H::onRecvRtnMiddleAppOrderCancel},
        // Matches.
        {"onRecvRtnSpotMatch", &H::onRecvRtnSpotMatch},
        {"onRecvRtnForwardMatch", &H::onRecvRtnForwardMatch},
        {"onRecvRtnDeferMatch", &H::onRecvRtnDeferMatch},
        {"onRecvRtnDeferDeliveryAppMatch", &H::onRecvRtnDeferDeliveryAppMatch},
        // States and notices.
        {"onRecvRtnSpotInstStateUpdate", &H::onRecvRtnInstStateUpdate},
        {"onRecvRtnForwardInstStateUpdate", &H::onRecvRtnInstStateUpdate},
        {"onRecvRtnDeferInstStateUpdate", &H::onRecvRtnInstStateUpdate},
        {"onSysInit", &H::onSysInit},
        {"onSysStatChange", &H::onSysStatChange},
        {"onForceLogout", &H::onForceLogout},
        {"onNewMemberBulletin", &H::onNewMemberBulletin},
        {"onRiskNotify", &H::onRiskNotify},
        {"onDeferFeeRateNotify", &H::onDeferFeeRateNotify},
        {"onRecvDeferFeeRateUpdate", &H::onDeferFeeRateNotify},
        {"onCustRiskDegreeChange", &H::onCustRiskDegreeChange},
        {"ConState", &H::ConState},
        {"onWindVane", &H::onWindVane},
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

const std::vector<BrcHandlerEntry>& BrcHandlerTable::Entries()
{
    static const std::vector<BrcHandlerEntry> table = BuildTable();
    return table;
}

BrcHandlerFn BrcHandlerTable::Find(const std::string& name)
{
    // Lengths first: most names differ in length, and comparing them is cheap.
    for (const BrcHandlerEntry& entry : Entries())
        if (entry.name.size() == name.size() && entry.name == name)
            return entry.handler;
    return nullptr;
}
