// Orders, cancels and server pre-orders of the trade handler. None of them
// touches the order book: orders enter it through the broadcasts that follow.

#include "client/session/CTradeHandler.h"

#include "client/comm/CommSettings.h"
#include "client/comm/OrderRequest.h"
#include "client/comm/PreOrderInfo.h"
#include "client/refdata/Business.h"
#include "client/refdata/BusinessTexts.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/PreOrderServices.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/OrderAnswer.h"
#include "client/session/ReqCancelOrder.h"
#include "client/session/ReqOrder.h"
#include "client/session/ServerCondOrder.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CSysMsgList.h"
#include "client/settings/CTextMgr.h"
#include "client/settings/NumberText.h"
#include "client/settings/StringHelpers.h"

#include "framework/log/CLogger.h"

#include <mutex>
#include <set>

namespace {

// Turns an order, a cancel or a server pre-order into a request record, sends it and reports the
// outcome. An order passes from SendOrder, which resets the answer and holds back a pre-order id
// already in flight, to SendOrderOnce, which fills the record, sends it silently and then builds
// one message and one sound from the result. Cancels follow the same pattern in a single method,
// while server pre-orders leave their message to the communication handler. The set of ids in
// flight is shared by the whole process.
constexpr int kOrderMsgKind = 1;
constexpr int kCancelMsgKind = 3;
constexpr int kPopUp = 1;
constexpr int kListOnly = 2;
constexpr int kModeFromSettings = 4;

using CommSettings::InfoText;

// "label：value\r\n" with the language's colon. The lines are built as growing
// texts: an answer field of any length fits.
std::string Line(const std::string& label, const std::string& value)
{
    return InfoText(label) + CTextMgr::Instance().Colon() + value + "\r\n";
}

void AddMessage(const std::string& title, const std::string& content, int kind, bool popUp)
{
    SysMsgInfo msg;
    msg.title = title;
    msg.content = content;
    msg.kind = kind;
    // The message enters the list in both cases; the mark only decides whether it also pops up.
    msg.popupMark = popUp ? kPopUp : kListOnly;
    CSysMsgList::Instance().Add(msg);
}

// Pre-orders being sent: a stored pre-order whose trigger fires again (a
// second quotation on the broadcast thread while the work thread still waits
// for the first answer) must not go out twice.
class SendingPreOrders
{
public:
    bool Begin(const std::string& id)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // insert reports true only for an id that was not in the set, so test and registration are
        // one step under the lock and two threads cannot both win.
        return m_ids.insert(id).second;
    }
    void End(const std::string& id)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ids.erase(id);
    }

private:
    std::mutex m_mutex;
    std::set<std::string> m_ids;
};

SendingPreOrders& Sending()
{
    // One set for all threads and handler instances; the language makes its first construction
    // thread-safe.
    static SendingPreOrders sending;
    return sending;
}

} // namespace

void CTradeHandler::FillOrderRequest(ReqOrder& record, const OrderKind& kind)
{
    record.bs = kind.DirectionCode();
    // This bourse has a fixed market id and leaves offset_flag, cov_type and deli_flag as the
    // caller set them, whatever the kind.
    if (record.bourse_id == "03") {
        record.b_market_id = "07";
        return;
    }
    record.b_market_id = Business::MarketIdOfIndex(Business::KindToMarketType(kind));
    // Only bourse "02" tells the close kinds apart: kKindClose gives offset_flag "4" and
    // kKindClose3 gives "3" there, while both give "1" on any other bourse that reaches this
    // point.
    const bool shfe = record.bourse_id == "02";
    switch (kind.kind) {
    case Business::kKindMarket01:
    case Business::kKindOpen:
        record.offset_flag = "0";
        break;
    case Business::kKindClose:
    case Business::kKindClose4:
    case Business::kKindOffset2:
        record.offset_flag = shfe ? "4" : "1";
        record.cov_type = "1";
        break;
    case Business::kKindClose3:
        record.offset_flag = shfe ? "3" : "1";
        record.cov_type = "1";
        break;
    case Business::kKindDelivery:
        // Delivery and middle kinds set only deli_flag; the offset fields keep their previous
        // values.
        record.deli_flag = "1";
        break;
    case Business::kKindMiddle:
        record.deli_flag = "2";
        break;
    default:
        break;
    }
}

int CTradeHandler::SendOrderRequest(OrderAnswer& answer, const ReqOrder& record, const std::string& code)
{
    // No label and no message form, because SendOrderOnce builds its own, more detailed message
    // from the result.
    return SendRequest(answer, record, code, std::string(), CommHandlerBase::kNotifyNever, kNoMsg);
}

int CTradeHandler::SendOrder(OrderAnswer& answer, const OrderRequest& order, int mode)
{
    // Batch orders and the price ladder reuse one answer record: an order that
    // gets no answer must not show the previous order's numbers.
    answer = OrderAnswer();
    const std::string& preOrderId = order.preOrderId;
    // An empty id skips the guard, so ordinary orders never block one another. A refused duplicate
    // returns before a serial number is drawn, and without message or sound.
    if (!preOrderId.empty() && !Sending().Begin(preOrderId)) {
        FWLOG(E_ERROR, "pre-order %s is being sent already; not sent again", preOrderId.c_str());
        return -1;
    }
    const int result = SendOrderOnce(answer, order, mode);
    // Released after success and failure alike, so the same pre-order can be sent again once this
    // exchange is over.
    if (!preOrderId.empty())
        Sending().End(preOrderId);
    return result;
}

int CTradeHandler::SendOrderOnce(OrderAnswer& answer, const OrderRequest& order, int mode)
{
    CGlobalMgr& session = CGlobalMgr::Instance();
    ReqOrder record;
    record.acct_no = session.CopyCustId();
    record.cust_id = session.GetCustId();
    record.prod_code = order.ins.prodCode;
    record.entr_price = order.price;
    record.entr_amount = order.amount;
    // Drawn before the send, so a failed order uses up its number too.
    record.client_serial_no = GetNextSerialNo();
    // Must be set before FillOrderRequest, which picks the market id and the offset flags by it.
    record.bourse_id = CGlobalMgr::NormalizeBourseId(order.ins.bourseId);
    record.product_id = order.ins.prodCode;
    record.order_type = order.orderType;
    FillOrderRequest(record, order.tradeType);
    // The code is made with the order's own bourse ("05" gives the gold
    // exchange's trade types too).
    const std::string code = Business::MakeTradeType(order.tradeType, order.ins.bourseId);
    InsInfo weightKey(order.ins.prodCode);
    const CInstMgr& insts = CInstMgr::Instance();
    record.entr_weight = insts.GetWeight(order.amount, weightKey);
    record.priceDecimals = Business::PriceDecimals(order.price, order.ins);
    double unit = 0;
    // Without a known unit the weight is given 0 decimals.
    record.weightDecimals = insts.GetUnit(unit, weightKey, false) ? Util::DecimalsOf(unit) : 0;

    const int result = SendOrderRequest(answer, record, code);

    const CSysConfig& config = CSysConfig::Instance();
    // Mode 4 is replaced by the policy from the two settings before NeedNotify reads it below;
    // other modes pass through unchanged.
    if (mode == kModeFromSettings)
        mode = Business::NotifyPolicyFromFlags(config.GetTipSendOrderSus(), config.GetTipSendOrderFail());
    std::string content;
    if (result != 0)
        content = Line("提示信息", answer.rsp_msg);
    content += Line("合约", order.ins.prodCode);
    content += Line("交易方式", CCodeTableMgr::Instance().GetCodeDesc("exch_code", code));
    content += Line("价格", Business::FormatOrderPrice(order));
    content += Line("手数", std::to_string(order.amount));
    // Empty when no answer came, since SendOrder cleared the record first.
    content += Line("本地报单号", answer.local_order_no);
    if (!order.preOrderId.empty())
        content += Line("关联的预埋单ID", order.preOrderId);
    AddMessage(InfoText(result == 0 ? "报单成功" : "报单失败"), content, kOrderMsgKind,
               CommHandlerBase::NeedNotify(result, mode));
    session.PlayTipSound(result == 0 ? config.m_TipsAndFeedBackOrderSucceedSoundFile
                                     : config.m_TipsAndFeedBackOrderFailSoundFile);
    return result;
}

int CTradeHandler::CancelOrder(StrRecord2& answer, ReqCancelOrder& request, int mode)
{
    request.oper_flag = 1;
    // Sent silently, as the message below must be listed whatever the mode; the mode is used only
    // for the pop-up.
    const int result = SendRequest(answer, request, "4061", std::string(), CommHandlerBase::kNotifyNever, kNoMsg);
    // For a cancel that succeeds, the first line reads "撤单成功！", followed by the order number and
    // the server's text.
    const std::string content = InfoText("撤单") + InfoText(result == 0 ? "成功" : "失败") + "！\r\n" +
                                Line("报单号", request.cancel_order_no) + Line("提示信息", answer.rsp_msg);
    AddMessage(InfoText("撤单"), content, kCancelMsgKind, CommHandlerBase::NeedNotify(result, mode));
    const CSysConfig& config = CSysConfig::Instance();
    CGlobalMgr::Instance().PlayTipSound(result == 0 ? config.m_TipsAndFeedBackCancelSucceedSoundFile
                                                    : config.m_TipsAndFeedBackCancelFailSoundFile);
    return result;
}

int CTradeHandler::SendServerPreOrder(ServerCondAnswer& answer, ServerCondOrder& request,
                                      const PreOrderInfo& preOrder)
{
    const OrderRequest& order = preOrder.order;
    request.oper_flag = 2;
    // The account comes from the session and replaces whatever the caller put in the request.
    request.acct_no = CGlobalMgr::Instance().CopyCustId();
    // Server pre-orders live on the gold exchange: the trade type is made with "01".
    request.exch_type = Business::MakeTradeType(order.tradeType, "01");
    request.prod_code = order.ins.prodCode;
    request.entr_amount = order.amount;
    request.trigger_condition = Business::ServerOrderTypeCode(preOrder.compareType);
    request.trigger_value_type = Business::ServerCondTypeCode(preOrder.triggerPriceType);
    // The formatted price may carry group separators, which must not reach the request: "1,234.50"
    // is sent as "1234.50".
    request.trigger_value = Util::RemoveChars(Business::FormatInstPrice(preOrder.triggerPrice, order.ins), ",");
    // entr_price is read here but not set, so the caller must fill it before the call.
    request.priceDecimals = Business::PriceDecimals(request.entr_price, order.ins);
    const int result = CommHandlerBase::Current().SendTypedRequest(answer, request, "4074", "发送服务器预埋单",
                                                                   CommHandlerBase::kNotifyFailure, 0);
    // Only an accepted pre-order triggers the refresh; after a failure the handler's message is
    // the sole effect.
    if (result == 0)
        PreOrderServices::Get().NotifyServerStopPLRefresh();
    return result;
}
