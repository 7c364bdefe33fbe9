#pragma once
// Internal to the client: the handlers of the fixing-price, RFQ and OTC
// broadcasts. Each passes the decoded packet to one operation of the store
// that owns it and does nothing else.

class CBroadcastPacket;

namespace BrcForwardHandlers {

void RfqQuotationStd(CBroadcastPacket& p);
void RfqQuotationUnStd(CBroadcastPacket& p);
void RfqQuotationUnStdMatch(CBroadcastPacket& p);
void RfqBase(CBroadcastPacket& p);
void RfqOrder(CBroadcastPacket& p);
void RfqOrderState(CBroadcastPacket& p);
void RfqMatch(CBroadcastPacket& p);

void OtcSfsOrderReq(CBroadcastPacket& p);
void OtcSfsOrderRsp(CBroadcastPacket& p);
void OtcSfsOrderRtn(CBroadcastPacket& p);
void OtcLendOrderReq(CBroadcastPacket& p);
void OtcLendOrderRsp(CBroadcastPacket& p);
void OtcLendOrderRtn(CBroadcastPacket& p);
void OtcOptionOrderReq(CBroadcastPacket& p);
void OtcOptionOrderRsp(CBroadcastPacket& p);
void OtcOptionOrderRtn(CBroadcastPacket& p);
void OtcInquiryState(CBroadcastPacket& p);
void OtcReplyState(CBroadcastPacket& p);
void OtcReplySfs(CBroadcastPacket& p);
void OtcReplyLend(CBroadcastPacket& p);
void OtcReplyOption(CBroadcastPacket& p);
void OtcKCodeNotice(CBroadcastPacket& p);

void FpQuotation(CBroadcastPacket& p);
void FpInitPrice(CBroadcastPacket& p);
void FpServerTime(CBroadcastPacket& p);
void FpGameStat(CBroadcastPacket& p);
void FpRoundQuotation(CBroadcastPacket& p);
void FpEntrStatus(CBroadcastPacket& p);
void FpOrderCancel(CBroadcastPacket& p);
void FpMarketQuotation(CBroadcastPacket& p);

} // namespace BrcForwardHandlers
