// CSFSOrderDlg: the checks that turn the form into an inquiry ("I402",
// "I404") or a reply ("I403", "I405"), and the counterparty table of each
// view.

#include "client/otc/inquiry/CSFSOrderDlg.h"

#include "client/comm/CommHandlerBase.h"
#include "client/otc/api/OtcRequestApi.h"
#include "client/otc/inquiry/CSFSOrderDlgForm.h"
#include "client/otc/inquiry/CheckCellNumber.h"
#include "client/otc/refdata/OtcMgr.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/settings/NumberText.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/EditTableDelegate.h"
#include "client/ui/NumberInputs.h"

namespace {

// These texts are compared as they stand with the combos' current data and with the fields of the
// order. A changed character gives no error, it only sends a check into its other branch.
const char* const kSwap = "27";
const char* const kInquiryPage = "1";
const char* const kQuotePage = "2";
// Same text as kQuotePage but a different code: this one is a settlement type, that one a page
// mode, so the two must not stand in for each other.
const char* const kCash = "2";
const char* const kBroken = "BROKEN";
const char* const kOtherPrice = "Y";
const char* const kRefPrice = "X";
const char* const kDateFormat = "yyyyMMdd";
constexpr unsigned kPriceDecimals = 3;

// Year first and fixed width, so comparing two results with < compares the dates. The date checks
// of both legs rely on this format.
std::string DateText(const CusDateEdit* edit)
{
    return edit->DateText(QString::fromLatin1(kDateFormat));
}

// Input of blanks only becomes "", so the emptiness checks of the callers refuse it.
std::string Trimmed(const QLineEdit* edit)
{
    return edit->text().trimmed().toStdString();
}

std::string F3(const std::string& text)
{
    return Util::FormatNumberText(text, kPriceDecimals);
}

} // namespace

// ---- a new inquiry ------------------------------------------------------------------

template <class Request>
bool CSFSOrderDlg::FillInquiryFields(Request& r)
{
    // One body serves ReqI402 and ReqI404, which share the field names used here. The fields are
    // filled in order and the first failing check shows its message and ends the call, so after
    // false the request is only partly filled and has to be dropped, as PrepareInquiry does.
    Form& ui = *m_ui;
    const auto fail = [this](const QString& message) {
        Inform(message);
        return false;
    };
    // Taken first because the reference date below is checked against it, and FillSwapFarLeg later
    // reads it from the request.
    r.due_date = DateText(ui.m_duedate);
    r.otc_trade_type = m_tradeType;
    if (r.otc_trade_type.empty())
        return fail(tr("请选择交易类型！"));
    // Comes from the contract held by the form, not from the combo; an empty code means that no
    // contract is chosen.
    r.prod_code = m_contract.prod_code;
    if (r.prod_code.empty())
        return fail(tr("请选择交易合约！"));
    r.trade_init_mode = m_pageMode;
    r.bs = ComboCurrentData(ui.m_BS);
    if (r.bs.empty())
        return fail(tr("请选择买卖方向！"));
    // Only the value the initiator gives on this page is checked and filled. The other one is left
    // untouched, since it arrives with the replies.
    if (m_pageMode == kInquiryPage) {
        // toInt() returns 0 for text that is no whole number, so "" and "1.5" fail the check below
        // just as "0" and "-3" do.
        r.volume = ui.m_Volume->text().trimmed().toInt();
        if (r.volume < 1)
            return fail(tr("数量不能为0或者是负数！"));
    } else if (m_pageMode == kQuotePage) {
        r.price = Trimmed(ui.m_SpotPrice);
        // Written as "not greater than 0" rather than "<= 0", so that a value that cannot be
        // compared, such as NaN, would be refused too.
        if (!(Util::ReadDecimal(r.price) > 0))
            return fail(tr("Spot价格不能为0或者是负数！"));
    }
    r.settle_accouts_type = ComboCurrentData(ui.m_AccoutsType);
    if (r.settle_accouts_type.empty())
        return fail(tr("请选择结算方式！"));
    r.liqu_type = ComboCurrentData(ui.m_LiquType);
    if (r.liqu_type.empty())
        return fail(tr("请选择清算方式！"));
    r.period = ComboCurrentData(ui.m_period);
    if (r.period.empty())
        return fail(tr("请选择期限！"));
    // Cash settlement needs a reference price, and its type decides which fields are filled: "X"
    // the price itself, "Y" a description, any other type a date and an adjustment. The fields of
    // the branches not taken stay as they were, so ref_price_date is filled only in the last one.
    if (r.settle_accouts_type == kCash) {
        r.ref_price_type = ComboCurrentData(ui.cmb_ref_price_type);
        if (r.ref_price_type.empty())
            return fail(tr("请选择参考价类型"));
        if (r.ref_price_type == kRefPrice) {
            r.ref_price = ui.m_RefPrice->text().toStdString();
            if (r.ref_price.empty())
                return fail(tr("请填写参考价！"));
        } else if (r.ref_price_type == kOtherPrice) {
            r.other_ref_price_info = ui.m_OtherInfo->text().toStdString();
            if (r.other_ref_price_info.empty())
                return fail(tr("请填写其他参考价说明！"));
        } else {
            r.ref_price_date = DateText(ui.m_ref_price_date);
            if (r.ref_price_date.empty())
                return fail(tr("请填写参考价格日期！"));
            // The same day is allowed: with a due date of 20300520 the reference date 20300520
            // passes and 20300521 is refused.
            if (r.due_date < r.ref_price_date)
                return fail(tr("参考价格日期不能大于近端到期日"));
            r.ref_price_up_down = ui.m_ref_price_updown->text().toStdString();
            if (r.ref_price_up_down.empty())
                return fail(tr("请填写参考价格调整项！"));
        }
    }
    // Needs settlement type "1", so it never applies together with the cash branch above, which
    // needs "2".
    if (IsWarehouseRequired()) {
        r.stor_id = ComboCurrentData(ui.m_StorId);
        if (r.stor_id.empty())
            return fail(tr("未选择正确的白银仓库！"));
    }
    r.valid_time = std::to_string(ui.m_ValidTime->value());
    r.remark = ui.m_Remark->text().toStdString();
    r.list_counter_member_id = CollectSeatIds();
    if (r.list_counter_member_id.empty())
        return fail(tr("请双击列表的[席位代码]对应的单元格填入对手方正确的席位代码信息！"));
    // Both stay empty for a resend as well, because PrepareInquiry builds that from the inputs
    // through this same method.
    r.orignal_order_no.clear();
    r.local_order_no2.clear();
    return true;
}

// The points of page "2" are not checked here; PrepareInquiry adds them afterwards as
// forward_price.
bool CSFSOrderDlg::FillInquiryRequest(ReqI402& request)
{
    return FillInquiryFields(request);
}

// Fills the common fields and the near leg only. It has to succeed before FillSwapFarLeg runs on
// the same request.
bool CSFSOrderDlg::FillSwapInquiryRequest(ReqI404& request)
{
    return FillInquiryFields(request);
}

// Works on a request that FillSwapInquiryRequest has filled: the period, due date, settlement type
// and reference date of the near leg are read from it, not from the inputs. On an unfilled request
// these would be empty and the comparisons between the legs would mean nothing.
bool CSFSOrderDlg::FillSwapFarLeg(ReqI404& r)
{
    Form& ui = *m_ui;
    const auto fail = [this](const QString& message) {
        Inform(message);
        return false;
    };
    // On page "1" the counterparties name both points in their replies, so nothing is asked for
    // here. Only emptiness is refused: a point of zero or below passes.
    if (m_pageMode == kQuotePage) {
        r.forward_point = Trimmed(ui.m_datepoint);
        if (r.forward_point.empty())
            return fail(tr("请填写远(掉)期点！"));
        r.remote_forward_point = Trimmed(ui.m_RomotePoint);
        if (r.remote_forward_point.empty())
            return fail(tr("请填写远端掉期点！"));
    }
    // A broken period takes a date of its own, never one of a standard period.
    if (r.period == kBroken && OtcMgr::Instance().IsPeriodValid(m_tradeType, r.due_date))
        return fail(tr("到期日与期限不匹配"));
    r.remote_period = ComboCurrentData(ui.m_RemotePeriod);
    if (r.remote_period.empty())
        return fail(tr("请选择正确的远端期限！"));
    r.remote_due_date = DateText(ui.m_RemoteDueDate);
    if (r.remote_due_date.empty())
        return fail(tr("请选择正确的远端到期日！"));
    if (r.remote_period == kBroken && OtcMgr::Instance().IsPeriodValid(m_tradeType, r.remote_due_date))
        return fail(tr("远端到期日与远端期限不匹配"));
    // A far leg that falls due before the near one would deal the legs the
    // wrong way round ("yyyyMMdd" texts sort as the dates).
    if (r.remote_due_date < r.due_date)
        return fail(tr("远端到期日(%1)不能早于近端到期日(%2)！")
                        .arg(QString::fromStdString(r.remote_due_date), QString::fromStdString(r.due_date)));
    // The condition is the same for both legs, so a silver swap that needs a warehouse needs one
    // for each leg.
    if (IsWarehouseRequired()) {
        r.remote_stor_id = ComboCurrentData(ui.m_RemoteStorId);
        if (r.remote_stor_id.empty())
            return fail(tr("请选择正确的远端白银仓库！"));
    }
    // All that follows concerns the far reference price, which other settlement types do not have.
    if (r.settle_accouts_type != kCash)
        return true;
    r.remote_ref_price_type = ComboCurrentData(ui.cmb_ref_price_type_far);
    if (r.remote_ref_price_type.empty())
        return fail(tr("请选择正确的远端参考价格类型！"));
    // The far type is chosen independently of the near one, so the legs may take different
    // branches.
    if (r.remote_ref_price_type == kRefPrice) {
        r.remote_ref_price = ui.m_RemoteRefPrice->text().toStdString();
        if (r.remote_ref_price.empty())
            return fail(tr("请填写正确的远端参考价！"));
    } else if (r.remote_ref_price_type == kOtherPrice) {
        r.remote_other_ref_price_info = ui.m_RemoteOtherInfo->text().toStdString();
        if (r.remote_other_ref_price_info.empty())
            return fail(tr("请填写正确的远端其他参考价信息！"));
    } else {
        r.remote_ref_price_date = DateText(ui.m_RemoteDate);
        if (r.remote_ref_price_date.empty())
            return fail(tr("请选择正确的远端参考价格日期"));
        // The near date is empty when the near type is "X" or "Y", and then there is nothing to
        // compare. Otherwise the far date must be strictly later: after a near 20300520 the same
        // day is refused and 20300521 passes.
        if (!r.ref_price_date.empty() && !(r.ref_price_date < r.remote_ref_price_date))
            return fail(tr("远端参考价格日期必须大于近端参考价格日期"));
        if (r.remote_due_date < r.remote_ref_price_date)
            return fail(tr("远端参考价格日期不能大于远端到期日"));
        r.remote_ref_price_up_down = ui.m_RemoteUpdown->text().toStdString();
        if (r.remote_ref_price_up_down.empty())
            return fail(tr("请填写正确的远端参考价调整项！"));
    }
    return true;
}

// Checks now and sends later: the inputs are copied into a request and the returned closure does
// the sending. An empty Sender means that a check failed and nothing is to be sent.
OtcOrderForm::Sender CSFSOrderDlg::PrepareInquiry()
{
    if (!TakeNumberInputs(this))
        return {};
    if (m_tradeType == kSwap) {
        // Shared with the closure so that the request outlives this call. The closure holds the
        // request and the title but not the form, so later changes to the inputs do not reach what
        // is sent.
        auto legs = std::make_shared<ReqI404>();
        legs->oper_flag = 1;
        // The order matters: the far leg is checked against values that the first call puts into
        // the request.
        if (!FillSwapInquiryRequest(*legs) || !FillSwapFarLeg(*legs))
            return {};
        const std::string title = GetTitle(QStringLiteral("发起方掉期询价"));
        return [legs, title] {
            RspI404 answer;
            OtcRequestApi::SendSwapInquiry(answer, *legs, title, CommHandlerBase::kNotifyAlways);
        };
    }
    auto request = std::make_shared<ReqI402>();
    ReqI402& r = *request;
    r.oper_flag = 1;
    if (!FillInquiryRequest(r))
        return {};
    // The same input that a swap sends as forward_point goes into forward_price here.
    if (r.trade_init_mode == kQuotePage) {
        r.forward_price = Trimmed(m_ui->m_datepoint);
        if (r.forward_price.empty()) {
            Inform(tr("请填写(远)掉期点！"));
            return {};
        }
    }
    const std::string title = GetTitle(QStringLiteral("发起方即远期询价"));
    return [request, title] {
        RspI402 answer;
        OtcRequestApi::SendSfsInquiry(answer, *request, title, CommHandlerBase::kNotifyAlways);
    };
}

// ---- a reply ------------------------------------------------------------------------

template <class Request>
bool CSFSOrderDlg::FillReplyFields(Request& r)
{
    // The order supplies what identifies the inquiry and row 0 supplies the values typed in; the
    // form's input fields are not read. Callers make sure that row 0 exists.
    GtTableWidget* table = Table();
    const OtcSfsOrder& o = m_order;
    r.trade_init_mode = o.tradeInitMode;
    r.otc_trade_type = o.otcTradeType;
    r.prod_code = o.instID;
    r.counter_member_id = o.seatID;
    r.counter_trader_id = o.traderID;
    r.counter_cust_id = o.clientID;
    r.order_no = o.orderNo;
    // Looked up by the own member id, since the reply belongs to the row of the own seat.
    r.local_seq_no = LocalSeqNoOfSeat(OtcMgr::Instance().GetMemberId());
    if (r.trade_init_mode == kQuotePage) {
        r.volume = table->GetCellText(0, "number");
        // atoi() gives 0 for an empty cell or one without leading digits, so this one test refuses
        // missing, zero and negative lots. The cell's text itself is what is sent.
        if (std::atoi(r.volume.c_str()) <= 0) {
            Inform(tr("手数不能为空或0！"));
            return false;
        }
    } else {
        r.price = table->GetCellText(0, "spot_price");
        if (r.price.empty() || Util::ReadDecimal(r.price) == 0) {
            Inform(tr("Spot价格不能为空或0！"));
            return false;
        }
        r.forward_point = table->GetCellText(0, "date_point");
        if (r.forward_point.empty()) {
            Inform(tr("远(掉)期点不能为空或0！"));
            return false;
        }
    }
    QString message;
    std::int32_t validTime = 0;
    if (!CheckCellNumber(table->CellText(0, "validity_min"), tr("有效期"), message, validTime, 0)) {
        Inform(message);
        return false;
    }
    // Rebuilt from the parsed number, so the request carries a plain integer however the cell
    // spells it.
    r.valid_time = std::to_string(validTime);
    return true;
}

// The row count is tested first so that row 0 is never read from an empty table; that case returns
// false without a message.
bool CSFSOrderDlg::FillReplyRequest(ReqI403& request)
{
    return Table()->rowCount() > 0 && FillReplyFields(request);
}

bool CSFSOrderDlg::FillSwapReplyRequest(ReqI405& request)
{
    return Table()->rowCount() > 0 && FillReplyFields(request);
}

// Sends at once, unlike PrepareInquiry, and stops without sending when a check has failed. The far
// points are checked here because they exist only in a swap reply.
void CSFSOrderDlg::SendReply()
{
    if (m_tradeType == kSwap) {
        ReqI405 r;
        r.oper_flag = 1;
        if (!FillSwapReplyRequest(r))
            return;
        if (m_pageMode == kInquiryPage) {
            r.remote_forward_point = Table()->GetCellText(0, "far_date_point");
            if (r.remote_forward_point.empty()) {
                Inform(tr("请在列表中填写远(掉)期点！"));
                return;
            }
        }
        RspI405 answer;
        OtcRequestApi::ReplySwapInquiry(answer, r, GetTitle(QStringLiteral("掉期响应发送")),
                                        CommHandlerBase::kNotifyAlways);
        return;
    }
    ReqI403 r;
    r.oper_flag = 1;
    if (!FillReplyRequest(r))
        return;
    RspI403 answer;
    OtcRequestApi::ReplySfsInquiry(answer, r, GetTitle(QStringLiteral("即远期响应发送")),
                                   CommHandlerBase::kNotifyAlways);
}

// ---- the counterparty table ---------------------------------------------------------

const OtcSfsReply* CSFSOrderDlg::FindReplyBySeat(const std::string& seat) const
{
    return FirstReplyOfSeat(m_replies, seat);
}

// The result points into m_replies and is valid only until that vector changes, so callers use it
// at once and do not keep it.
const OtcSfsReply* CSFSOrderDlg::FindReplyBySeqNo(const std::string& seqNo) const
{
    for (const OtcSfsReply& reply : m_replies)
        if (reply.localSeqNo == seqNo)
            return &reply;
    return nullptr;
}

const OtcReplyInfo* CSFSOrderDlg::ReplyOfRow(int row) const
{
    const std::string key = RowKey(row);
    // A row without a key stands for no reply. Without this test it would match a reply whose own
    // number is empty.
    return key.empty() ? nullptr : FindReplyBySeqNo(key);
}

void CSFSOrderDlg::FillReplyValues(int row, const OtcSfsReply& reply)
{
    GtTableWidget* table = Table();
    table->SetCellText(row, "state", CCodeTableMgr::Instance().GetCodeDesc("b_order_answer_state", reply.bidState));
    table->SetCellText(row, "validity_min", reply.replyValidTime);
    if (m_order.tradeInitMode == kInquiryPage) {
        const QString price = QString::fromStdString(reply.price);
        table->SetCellText(row, "spot_price", F3(reply.price));
        table->SetCellText(row, "date_point", F3(reply.forwardPoint1));
        // Calculated from the reply's own texts, not from the rounded cells, so rounding happens
        // once. Spot 500 and 25 points show as 500.250 for an exchange instrument of variety type
        // 1 and as 525.000 otherwise.
        table->SetCellText(row, "full_price",
                           F3(CalcFullPrice(price, QString::fromStdString(reply.forwardPoint1)).toStdString()));
        table->SetCellText(row, "far_full_price",
                           F3(CalcFarFullPrice(price, QString::fromStdString(reply.forwardPoint2)).toStdString()));
        if (m_order.otcTradeType == kSwap)
            table->SetCellText(row, "far_date_point", F3(reply.forwardPoint2));
    } else {
        table->SetCellText(row, "number", reply.tradeVolume1);
        // The weight follows from the lots, so both cells are set together.
        SetRowWeight(row, std::atoi(reply.tradeVolume1.c_str()));
    }
}

// One row for each counterparty of the order, whether it has replied or not. Replies are matched
// by seat, and a seat without one shows only its seat cells.
void CSFSOrderDlg::FillOwnRows()
{
    GtTableWidget* table = Table();
    const CAlmRecordSet& sides = m_order.tradeBothSideInfoData;
    const int n = static_cast<int>(sides.RowCount());
    PrepareRows(n);
    for (int row = 0; row < n; ++row) {
        const std::string seat = sides.GetString(row, "seatID");
        FillSeatCells(row, seat);
        if (const OtcSfsReply* reply = FindReplyBySeat(seat)) {
            table->SetCellText(row, "cust_code", reply->clientID);
            table->SetCellText(row, "cust_name", reply->clientAbbr);
            FillReplyValues(row, *reply);
        }
        // Set for rows without a reply too; ReplyOfRow then finds no reply with that number and
        // returns null.
        SetRowKey(row, sides.GetString(row, "localSeqNo"));
    }
    Delegate()->SetDecimalColumns({});
    Delegate()->SetIntColumns({});
}

// Row 0 shows the initiator. If the own seat has already replied, its values and key are shown and
// the method returns before any column is opened for input.
void CSFSOrderDlg::FillReceivedRow()
{
    FillInitiatorRow();
    if (const OtcSfsReply* own = FindReplyBySeat(OtcMgr::Instance().GetMemberId())) {
        FillReplyValues(0, *own);
        SetRowKey(0, own->localSeqNo);
        return;
    }
    // The delegate keeps its column sets between calls, so all are emptied before the ones for
    // this order are set.
    EditTableDelegate* editor = Delegate();
    editor->SetComboColumns({});
    editor->SetPurposeColumns({});
    editor->SetDecimalColumns({});
    editor->SetIntColumns({});
    editor->SetTextColumns({});
    // The columns opened are the cells that FillReplyFields and SendReply read, so a new reply
    // field has to be added in both places.
    if (m_order.tradeInitMode == kInquiryPage) {
        editor->SetIntColumns({Column("validity_min")});
        QVector<int> prices{Column("spot_price"), Column("date_point")};
        if (m_order.otcTradeType == kSwap)
            prices << Column("far_date_point");
        editor->SetDecimalColumns(prices);
    } else {
        editor->SetIntColumns({Column("validity_min"), Column("number")});
    }
}
