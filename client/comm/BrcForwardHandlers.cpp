/*
 * Free functions that give the dispatch table one common signature for operations living on three
 * separate stores. BrcHandler decodes a broadcast, finds one of these by name and calls it with
 * the packet, which passes by reference straight to the store. The store is fetched through Get()
 * on each call, so nothing is cached here between broadcasts. Exceptions are not caught at this
 * level; they travel up to BrcHandler::OnRevPacket, which logs them.
 */
#include "client/comm/BrcForwardHandlers.h"

#include "client/comm/CBroadcastPacket.h"
#include "client/comm/FpBrcServices.h"
#include "client/comm/OtcBrcServices.h"
#include "client/comm/RfqServices.h"

namespace BrcForwardHandlers {

void RfqQuotationStd(CBroadcastPacket& p) { RfqServices::Get().OnQuotationStd(p); }
void RfqQuotationUnStd(CBroadcastPacket& p) { RfqServices::Get().OnQuotationUnStd(p); }
void RfqQuotationUnStdMatch(CBroadcastPacket& p) { RfqServices::Get().OnQuotationUnStdMatch(p); }
// The table binds this to a single broadcast name, while the order handler below it serves three.
void RfqBase(CBroadcastPacket& p) { RfqServices::Get().OnRfqBase(p); }
void RfqOrder(CBroadcastPacket& p) { RfqServices::Get().OnOrder(p); }
void RfqOrderState(CBroadcastPacket& p) { RfqServices::Get().OnOrderState(p); }
void RfqMatch(CBroadcastPacket& p) { RfqServices::Get().OnMatch(p); }
// Shared by the "SF" and "Swap" requests in the table; the answer and return handlers below are
// paired the same way.
void OtcSfsOrderReq(CBroadcastPacket& p) { OtcBrcServices::Get().OnSfsOrderReq(p); }
void OtcSfsOrderRsp(CBroadcastPacket& p) { OtcBrcServices::Get().OnSfsOrderRsp(p); }
void OtcSfsOrderRtn(CBroadcastPacket& p) { OtcBrcServices::Get().OnSfsOrderRtn(p); }
void OtcLendOrderReq(CBroadcastPacket& p) { OtcBrcServices::Get().OnLendOrderReq(p); }
void OtcLendOrderRsp(CBroadcastPacket& p) { OtcBrcServices::Get().OnLendOrderRsp(p); }
void OtcLendOrderRtn(CBroadcastPacket& p) { OtcBrcServices::Get().OnLendOrderRtn(p); }
void OtcOptionOrderReq(CBroadcastPacket& p) { OtcBrcServices::Get().OnOptionOrderReq(p); }
void OtcOptionOrderRsp(CBroadcastPacket& p) { OtcBrcServices::Get().OnOptionOrderRsp(p); }
void OtcOptionOrderRtn(CBroadcastPacket& p) { OtcBrcServices::Get().OnOptionOrderRtn(p); }
void OtcInquiryState(CBroadcastPacket& p) { OtcBrcServices::Get().OnInquiryState(p); }
void OtcReplyState(CBroadcastPacket& p) { OtcBrcServices::Get().OnReplyState(p); }
void OtcReplySfs(CBroadcastPacket& p) { OtcBrcServices::Get().OnReplySfs(p); }
void OtcReplyLend(CBroadcastPacket& p) { OtcBrcServices::Get().OnReplyLend(p); }
void OtcReplyOption(CBroadcastPacket& p) { OtcBrcServices::Get().OnReplyOption(p); }
// Serves the whole run of K codes in the table, so the store must take the code from the packet if
// it needs to tell them apart.
void OtcKCodeNotice(CBroadcastPacket& p) { OtcBrcServices::Get().OnKCodeNotice(p); }
void FpQuotation(CBroadcastPacket& p) { FpBrcServices::Get().OnQuotation(p); }
void FpInitPrice(CBroadcastPacket& p) { FpBrcServices::Get().OnInitPrice(p); }
void FpServerTime(CBroadcastPacket& p) { FpBrcServices::Get().OnServerTime(p); }
void FpGameStat(CBroadcastPacket& p) { FpBrcServices::Get().OnGameStat(p); }
void FpRoundQuotation(CBroadcastPacket& p) { FpBrcServices::Get().OnRoundQuotation(p); }
void FpEntrStatus(CBroadcastPacket& p) { FpBrcServices::Get().OnEntrStatus(p); }
void FpOrderCancel(CBroadcastPacket& p) { FpBrcServices::Get().OnOrderCancel(p); }
void FpMarketQuotation(CBroadcastPacket& p) { FpBrcServices::Get().OnMarketQuotation(p); }

} // namespace BrcForwardHandlers
