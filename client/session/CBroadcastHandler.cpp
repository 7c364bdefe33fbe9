/*
 * Turns decoded broadcasts into updates of the client's stores and messages on the bus. The order,
 * cancel and match entry points differ only in the kind function and the deferred flag they pass
 * to three shared handlers. Those decode the packet, ask the order book whether it is news, and
 * only then post refreshes, inform the pre-orders or notify the user. The quotation, state and
 * notice handlers copy packet fields into a record and hand it to a store, the session or the bus;
 * where both a store and the bus get it, the store comes first.
 */
#include "client/session/CBroadcastHandler.h"

#include "client/comm/BrcNoticeRecords.h"
#include "client/comm/BusMsgId.h"
#include "client/comm/CBroadcastPacket.h"
#include "client/comm/CConnectStateMgr.h"
#include "client/comm/CDelayReqHandler.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CommLog.h"
#include "client/comm/CommSettings.h"
#include "client/comm/OrderCancelRtn.h"
#include "client/comm/RfqServices.h"
#include "client/refdata/Business.h"
#include "client/refdata/BusinessTexts.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/CQuotationStore.h"
#include "client/refdata/PreOrderServices.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CHisMatchNo.h"
#include "client/session/COrderHandler.h"
#include "client/session/OrderReturnDecoder.h"
#include "client/session/SessionOrderNoList.h"
#include "client/settings/CSysConfig.h"

#include <chrono>
#include <thread>

// Shared by the whole process: set once the first instrument state has waited, and cleared only by
// ResetInstStateSeen. Being atomic, it can be read from other threads through InstStateSeen.
std::atomic<bool> CBroadcastHandler::s_instStateSeen{false};

namespace {

// Orders, cancels, matches and instrument states handled here are all filed under this bourse, and
// onSysInit clears the order book for it.
constexpr const char* kExchangeBourse = "01";
constexpr const char* kStatusRejected = "2";
constexpr int kOrderErrorKind = 1;
constexpr int kMatchKind = 0;

// The functions with a fixed kind ignore the packet; they take it only to fit the KindOf pointer
// type, so that the shared handlers can treat fixed and parsed kinds alike.
int SpotKind(const CBroadcastPacket&) { return 1; }
int ForwardKind(const CBroadcastPacket&) { return 2; }
int DeliveryAppOrderKind(const CBroadcastPacket&) { return 8; }
int MiddleAppOrderKind(const CBroadcastPacket&) { return 9; }
// Order broadcasts spell the flag "offSetFlag", match broadcasts "offsetFlag".
int DeferOrderKind(const CBroadcastPacket& p) { return Business::ParseOffsetFlag(p.Value("offSetFlag")); }
int DeferMatchKind(const CBroadcastPacket& p) { return Business::ParseOffsetFlag(p.Value("offsetFlag")); }
// Delivery matches have one entry point and take their kind from the packet, while the orders of
// that business arrive through two entry points with the fixed kinds 8 and 9.
int DeliveryAppMatchKind(const CBroadcastPacket& p) { return Business::ParseMiddleFlag(p.Value("middleFlag")); }

// The record travels as a bare address in WPARAM, without its type. A subscriber must cast it to
// exactly the record type that belongs to the message id, and copy whatever it wants to keep.
template <typename Record>
void Publish(int msgId, const Record& record, int flag = 0)
{
    CMessageBus::Instance().Publish(msgId, reinterpret_cast<WPARAM>(&record), 0, flag);
}

} // namespace

// ---- orders, cancels and matches ----

std::string CBroadcastHandler::InstIdOfNo(const std::string& instNo)
{
    return CInstMgr::Instance().GetInstIdByInstNo(instNo);
}

// Also used by HandleCancel, to give the book an order it can keep when the cancel refers to one
// it does not know.
OrderInfo CBroadcastHandler::BuildOrder(const CBroadcastPacket& packet, KindOf kindOf)
{
    OrderInfo order;
    if (packet.Has("RspCode") && packet.Value("RspCode").empty()) {
        // An empty answer code is success, like a missing one; the decoder
        // knows only the missing one.
        CBroadcastPacket succeeded = packet;
        // The packet is const, so the change is made on a copy. A packet with RspCode "" is
        // decoded as if it held kBroadcastRspOk; one without the key, or with a real code, goes to
        // the decoder as it came.
        succeeded.SetString("RspCode", kBroadcastRspOk);
        order = DecodeOrderInfo(succeeded, kExchangeBourse, &InstIdOfNo);
    } else {
        order = DecodeOrderInfo(packet, kExchangeBourse, &InstIdOfNo);
    }
    // Set after decoding, because both branches above assign the whole order and would overwrite a
    // kind set earlier.
    order.req.tradeType.kind = kindOf(packet);
    return order;
}

// The book is asked first, so a refused return has no side effects: no pre-order is informed, no
// refresh is posted and no error message appears.
void CBroadcastHandler::HandleOrder(const CBroadcastPacket& packet, KindOf kindOf, bool deferred)
{
    const OrderInfo order = BuildOrder(packet, kindOf);
    // Refused when the stored order is final or the return would move it back.
    if (!COrderHandler::Instance().OnOrderReturn(order))
        return;
    if (deferred)
        PreOrderServices::Get().OnDeferOrder(order);
    CDelayReqHandler::Instance().PostRefreshForOrder(order.req);
    // A rejection adds a system message to the refresh; it does not replace it.
    if (order.status == kStatusRejected)
        NotifyOrderError(order);
}

void CBroadcastHandler::HandleCancel(const CBroadcastPacket& packet, KindOf kindOf)
{
    OrderCancelRtn cancel = DecodeOrderCancelRtn(packet, kExchangeBourse);
    // DecodeOrderCancelRtn gets no lookup function, unlike the order and match decoders, so a
    // cancel that carries only the instrument number has its product code filled in here. This
    // must happen before the book and the refresh use cancel.ins.
    if (cancel.ins.prodCode.empty())
        cancel.ins.prodCode = InstIdOfNo(packet.Value("instNo"));
    // An order the book never saw is kept as an order, so that a later match or
    // cancel finds it; it gets no refresh and no notice.
    const auto result = COrderHandler::Instance().OnCancelReturn(cancel, BuildOrder(packet, kindOf));
    if (result == COrderHandler::kCancelApplied)
        CDelayReqHandler::Instance().PostRefreshForMatch(cancel);
}

void CBroadcastHandler::HandleMatch(const CBroadcastPacket& packet, KindOf kindOf, bool deferred)
{
    MatchInfo match = DecodeMatchInfo(packet, kExchangeBourse, &InstIdOfNo);
    match.req.tradeType.kind = kindOf(packet);
    COrderHandler& book = COrderHandler::Instance();
    // A match already in the book stops here. Without this check a repeated broadcast would post
    // another refresh, reach the book and the pre-orders again, and could repeat the message and
    // the sound.
    if (book.HasMatch(match.matchNo, match.orderNo))
        return;
    CDelayReqHandler::Instance().PostRefreshForOrder(match.req);
    book.OnMatchReturn(match);
    if (deferred)
        PreOrderServices::Get().OnDeferMatch(match);

    // Only matches of orders this process has seen are announced.
    const bool announce = SessionOrderNoList::Instance().Contains(match.localOrderNo, false) &&
                          !CHisMatchNo::GetInstance().IsHisMatchFlow(match);
    // Everything up to here is done for every new match; only the message and the sound depend on
    // the announcement test.
    if (!announce)
        return;
    const CSysConfig& config = CSysConfig::Instance();
    if (config.m_TipsAndFeedBackDealSucceed)
        NotifyMatch(match);
    // The sound has its own setting: with a sound file configured it plays even when the message
    // above is switched off, and an empty file name means silence.
    if (!config.m_TipsAndFeedBackDealSucceedSoundFile.empty())
        CGlobalMgr::Instance().PlayTipSound(config.m_TipsAndFeedBackDealSucceedSoundFile);
}

void CBroadcastHandler::NotifyOrderError(const OrderInfo& order)
{
    // The text joins the local order number, the order's confirmation text and the server's
    // message, so order.RspMsg must have been decoded before the call.
    const std::string text = "本地报单号：" + order.localOrderNo + "\r\n" + Business::OrderConfirmText(order.req) +
                             "\r\n提示信息：" + order.RspMsg + "\r\n";
    CommSettings::AddSystemMessage("报单错误提示", text, kOrderErrorKind);
}

void CBroadcastHandler::NotifyMatch(const MatchInfo& match)
{
    const std::string sep = CommSettings::InfoText(":");
    // Builds one line from the label's InfoText, the separator and the value. If InfoText returns
    // its keys unchanged, order number 123 gives "报单号:123".
    auto line = [&sep](const char* label, const std::string& value) {
        return CommSettings::InfoText(label) + sep + value;
    };
    const std::string text =
        line("报单号", match.orderNo) + "\r\n" + line("合约代码", match.req.ins.prodCode) + "\r\n" +
        line("交易类型", Business::TradeTypeName(match.req.tradeType, kExchangeBourse)) + "\r\n" +
        line("价格", Business::FormatInstPrice(match.req.price, match.req.ins)) + "\r\n" +
        line("手数", std::to_string(match.req.amount)) + "\n";
    CommSettings::AddSystemMessage("挂单成交", text, kMatchKind);
}

// The last argument is true only for the deferred business, here and in the match handlers below,
// so no other business reaches PreOrderServices through these handlers.
void CBroadcastHandler::onRecvSpotOrder(CBroadcastPacket& p) { HandleOrder(p, &SpotKind, false); }
void CBroadcastHandler::onRecvForwardOrder(CBroadcastPacket& p) { HandleOrder(p, &ForwardKind, false); }
void CBroadcastHandler::onRecvDeferOrder(CBroadcastPacket& p) { HandleOrder(p, &DeferOrderKind, true); }
void CBroadcastHandler::onRecvDeferDeliveryAppOrder(CBroadcastPacket& p) { HandleOrder(p, &DeliveryAppOrderKind, false); }
void CBroadcastHandler::onRecvMiddleAppOrder(CBroadcastPacket& p) { HandleOrder(p, &MiddleAppOrderKind, false); }

// HandleCancel takes no deferred flag: a cancel goes to the order book and the refresh, and is not
// passed to the pre-orders from here.
void CBroadcastHandler::onRecvRtnSpotOrderCancel(CBroadcastPacket& p) { HandleCancel(p, &SpotKind); }
void CBroadcastHandler::onRecvRtnForwardOrderCancel(CBroadcastPacket& p) { HandleCancel(p, &ForwardKind); }
void CBroadcastHandler::onRecvRtnDeferOrderCancel(CBroadcastPacket& p) { HandleCancel(p, &DeferOrderKind); }
void CBroadcastHandler::onRecvRtnDeferDeliveryAppOrderCancel(CBroadcastPacket& p)
{
    HandleCancel(p, &DeliveryAppOrderKind);
}
void CBroadcastHandler::onRecvRtnMiddleAppOrderCancel(CBroadcastPacket& p) { HandleCancel(p, &MiddleAppOrderKind); }

void CBroadcastHandler::onRecvRtnSpotMatch(CBroadcastPacket& p) { HandleMatch(p, &SpotKind, false); }
void CBroadcastHandler::onRecvRtnForwardMatch(CBroadcastPacket& p) { HandleMatch(p, &ForwardKind, false); }
void CBroadcastHandler::onRecvRtnDeferMatch(CBroadcastPacket& p) { HandleMatch(p, &DeferMatchKind, true); }
void CBroadcastHandler::onRecvRtnDeferDeliveryAppMatch(CBroadcastPacket& p) { HandleMatch(p, &DeliveryAppMatchKind, false); }

// ---- quotations, states and notices ----

void CBroadcastHandler::onRecvQuotation(CBroadcastPacket& packet)
{
    CQuotationStore::GetInstance().OnQuotation(packet);
}

void CBroadcastHandler::onRecvDeferDeliveryQuotation(CBroadcastPacket& packet)
{
    DeliveryQuote quote;
    quote.instID = packet.Value("instID");
    packet.GetInt("bidLot", quote.bidLot);
    packet.GetInt("askLot", quote.askLot);
    // A result other than 0 from GetInt is taken as a failed read. The key is then tried in its
    // second spelling, "midBidLot" after "midbidLot", so a packet may use either; the ask side
    // works the same way.
    if (packet.GetInt("midbidLot", quote.midBidLot) != 0)
        packet.GetInt("midBidLot", quote.midBidLot);
    if (packet.GetInt("midaskLot", quote.midAskLot) != 0)
        packet.GetInt("midAskLot", quote.midAskLot);
    CQuotationStore::GetInstance().OnDeliveryQuote(quote);
}

void CBroadcastHandler::onRecvRtnInstStateUpdate(CBroadcastPacket& packet)
{
    // The sleep holds up the receiver thread, so the broadcasts behind the first instrument state
    // wait as well. Later states skip the wait.
    if (!s_instStateSeen.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kFirstInstStateDelayMs));
        // Set after the sleep, so InstStateSeen turns true only when the delay is over.
        s_instStateSeen = true;
    }
    InstStateUpdate update;
    update.instID = packet.Value("instID");
    update.tradeState = packet.Value("tradeState");
    update.SequenceNo = packet.Value("SequenceNo");
    update.bourseId = kExchangeBourse;
    // The store hands the pre-orders only the states it accepted as newer.
    CQuotationStore::GetInstance().OnInstStateUpdate(update);
}

// Moves the session to the new trading day. The new date becomes the current one and the old date
// the last one, then the data of the finished day is dropped store by store.
void CBroadcastHandler::onSysInit(CBroadcastPacket& packet)
{
    SysInitInfo info;
    info.bourse_id = packet.Value("bourse_id");
    info.old_exch_date = packet.Value("old_exch_date");
    info.new_exch_date = packet.Value("new_exch_date");
    CGlobalMgr& session = CGlobalMgr::Instance();
    session.SetExchDate(info.new_exch_date);
    session.SetLastExchDate(info.old_exch_date);
    PreOrderServices::Get().ClearAll();
    CHisMatchNo::GetInstance().Clear();
    COrderHandler::Instance().ClearAll(kExchangeBourse);
    RfqServices& rfq = RfqServices::Get();
    rfq.OnSysInit(info);
    rfq.ClearStdQuotes();
    rfq.ClearStdIndex();
    CQuotationStore::GetInstance().ClearAll();
    // Published last, so that a subscriber reading the session or the stores on this message finds
    // the new dates and emptied stores, not the previous day's data.
    Publish(BusMsgId::kSysInit, info, 1);
}

void CBroadcastHandler::onSysStatChange(CBroadcastPacket& packet)
{
    SysStatInfo info;
    info.sys_date = packet.Value("sys_date");
    info.exch_date = packet.Value("exch_date");
    info.m_sys_stat = packet.Value("m_sys_stat");
    info.b_sys_stat = packet.Value("b_sys_stat");
    CGlobalMgr& session = CGlobalMgr::Instance();
    session.SetSysStat(info.m_sys_stat);
    session.SetExchDate(info.exch_date);
    // A state change only arrives over a live link: the stored connection
    // state follows, so the status bar and later readers agree with bus 30.
    CConnectStateMgr& connection = CConnectStateMgr::Instance();
    // Either branch announces the connection as 1, and only one of them runs. Publishing in both
    // cases matters because a subscriber would otherwise hear nothing when the stored state is
    // already 1.
    if (connection.GetState() != 1)
        connection.HandleConnectStateChange("1"); // publishes bus 30 with 1
    else
        CMessageBus::Instance().Publish(BusMsgId::kConnectState, 1, 0, 0);
}

// Nothing is closed here: the handler logs the broadcast and publishes it, and acting on it is
// left to the subscribers of kForceLogout.
void CBroadcastHandler::onForceLogout(CBroadcastPacket& packet)
{
    ForceLogoutInfo info;
    info.session_id = packet.Value("session_id");
    info.hint_msg = packet.Value("hint_msg");
    CommLog::Log("CBroadcastHandler::onForceLogout", __LINE__, CommLog::kDebug, 0, "接收强退广播：%s %s",
                 info.session_id.c_str(), info.hint_msg.c_str());
    Publish(BusMsgId::kForceLogout, info);
}

void CBroadcastHandler::onNewMemberBulletin(CBroadcastPacket& packet)
{
    BulletinNotice notice;
    notice.bulletin_id = packet.Value("bulletin_id");
    notice.title = packet.Value("title");
    Publish(BusMsgId::kNewBulletin, notice);
}

void CBroadcastHandler::onRiskNotify(CBroadcastPacket& packet)
{
    RiskNotice notice;
    notice.acct_no = packet.Value("acct_no");
    notice.risk_idx1 = packet.Value("risk_idx1");
    notice.risk_idx2 = packet.Value("risk_idx2");
    notice.call_margin = packet.Value("call_margin");
    notice.exch_date = packet.Value("exch_date");
    notice.notify_title = packet.Value("notify_title");
    notice.notify_content = packet.Value("notify_content");
    // Only the customer's own notices.
    if (notice.acct_no != CGlobalMgr::Instance().CopyCustId())
        return;
    Publish(BusMsgId::kRiskNotice, notice);
}

void CBroadcastHandler::onCustRiskDegreeChange(CBroadcastPacket& packet)
{
    CustRiskDegree degree;
    packet.GetInt("oper_flag", degree.oper_flag);
    degree.risk_degree1 = packet.Value("risk_degree1");
    degree.risk_degree2 = packet.Value("risk_degree2");
    degree.risk_grade = packet.Value("risk_grade");
    degree.AcctNos = packet.Value("AcctNos");
    // An empty AcctNos counts as addressed to everyone, which differs from onRiskNotify. For
    // customer "A1", a packet with "" or "A1" is published and one with "A2" is dropped.
    if (!degree.AcctNos.empty() && degree.AcctNos != CGlobalMgr::Instance().CopyCustId())
        return;
    Publish(BusMsgId::kRiskDegree, degree);
}

void CBroadcastHandler::onDeferFeeRateNotify(CBroadcastPacket& packet)
{
    DeferFeeRateNotice notice;
    notice.instID = packet.Value("instID");
    notice.payDirection = packet.Value("payDirection");
    notice.feeRate = packet.Value("feeRate");
    notice.effectDate = packet.Value("effectDate");
    // The store is updated before the bus is told, so a subscriber that reads the rate back from
    // the store gets the new one.
    CQuotationStore::GetInstance().OnDeferFeeRate(notice);
    Publish(BusMsgId::kDeferFeeRate, notice);
}

void CBroadcastHandler::ConState(CBroadcastPacket& packet)
{
    const std::string state = packet.Value("con_state");
    // An empty state is ignored, and the stored connection state stays as it was.
    if (!state.empty())
        CConnectStateMgr::Instance().HandleConnectStateChange(state);
}

void CBroadcastHandler::onWindVane(CBroadcastPacket& packet)
{
    WindVaneInfo info;
    info.prod_code = packet.Value("prod_code");
    info.memo = packet.Value("memo");
    info.moreStorPer = packet.Value("moreStorPer");
    info.openMoreStorAvg = packet.Value("openMoreStorAvg");
    // The key must match the broadcast letter for letter, so "haveMoreSotrAvg" has to keep its
    // spelling here even though the neighbouring keys say "Stor".
    info.haveMoreSotrAvg = packet.Value("haveMoreSotrAvg");
    info.haveMoreStorPer = packet.Value("haveMoreStorPer");
    info.nullStorPer = packet.Value("nullStorPer");
    info.openNullStorAvg = packet.Value("openNullStorAvg");
    info.haveNullStorAvg = packet.Value("haveNullStorAvg");
    info.haveNullStorPer = packet.Value("haveNullStorPer");
    info.lookPer = packet.Value("lookPer");
    // The record is not put into a store here, so a subscriber that wants the figures later has to
    // copy them.
    Publish(BusMsgId::kWindVane, info);
}
