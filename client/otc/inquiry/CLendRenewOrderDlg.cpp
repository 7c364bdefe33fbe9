#include "client/otc/inquiry/CLendRenewOrderDlg.h"

#include "client/comm/CAlmRecordSet.h"
#include "client/comm/CommHandlerBase.h"
#include "client/otc/api/OtcRequestApi.h"
#include "client/otc/inquiry/CLoanOrderDlgForm.h"
#include "client/otc/inquiry/InquiryBusMsg.h"
#include "client/otc/inquiry/RenewalDeal.h"
#include "client/otc/refdata/OtcMgr.h"
#include "client/settings/NumberText.h"
#include "client/ui/ComboCurrentData.h"

#include <cstdlib>

namespace {

const char* const kRenewalPage = "1";
const char* const kRenewalLendType = "2";
// The rate on screen: percent with at least two decimals, every digit of
// the deal's fraction kept.
constexpr int kShownRateDecimals = 2;

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

RenewalDeal RenewalDeal::FromRow(const CAlmRecordSet& rows, std::size_t row)
{
    const auto field = [&](const char* key) { return rows.GetString(row, key); };
    RenewalDeal deal;
    OtcLendOrder& o = deal.order;
    o.instID = field("prod_code");
    o.lendType = kRenewalLendType;
    o.buyOrSell = field("bs");
    o.period = field("period");
    o.interestType = field("interest_type");
    o.payDate = field("pay_date");
    o.warehouseID = field("ware_stor_id");
    o.clearingType = field("liqu_type");
    o.befMatchNo = field("match_no");
    o.remark = field("remark");
    o.orderNo = field("order_no");
    o.tradeVolume = field("match_amount");
    o.basePrice = field("base_price");
    o.annualrate = field("annualrate");
    o.tradeInitMode = kRenewalPage;
    o.traderID = field("trader_id");
    o.seatID = field("member_id");
    o.clientID = field("cust_id");
    o.clientAbbr = field("acct_abbr");
    o.otcTradeType = field("otc_trade_type");
    o.dueDate = field("due_date");
    o.interest = field("interest");
    RenewalCounterparty& c = deal.counterparty;
    c.memberId = field("counter_member_id");
    c.custId = field("counter_cust_id");
    c.acctAbbr = field("counter_acct_abbr");
    c.memberNo = field("counter_member_no");
    c.traderId = field("counter_trader_id");
    c.matchWeight = field("match_weight");
    return deal;
}

CLendRenewOrderDlg::CLendRenewOrderDlg(QWidget* parent, const RenewalDeal* deal) : CLoanOrderDlg(kRenewalPage, parent)
{
    InitForm();
    Form& ui = Ui();
    ui.btnSend->show();
    for (QWidget* button : std::initializer_list<QWidget*>{ui.btnEnd, ui.btnResend, ui.btnRefuse, ui.btnAccept,
                                                           ui.btnReplyToSend, ui.btnReplyToCancel})
        button->hide();
    SubscribeAlso(InquiryBusMsg::kRenewLendDeal);
    if (deal)
        ShowDeal(*deal);
    ui.btnReset->hide();
}

CLendRenewOrderDlg::~CLendRenewOrderDlg()
{
    UnsubscribeAll();
}

void CLendRenewOrderDlg::OnMessage(int msgId, WPARAM wparam, LPARAM, int)
{
    // Orders and reply states of the lending form are not followed here.
    if (msgId != InquiryBusMsg::kRenewLendDeal || !wparam)
        return;
    ShowDeal(*reinterpret_cast<const RenewalDeal*>(wparam));
    // The deal's inputs stay locked until the next deal.
    Form& ui = Ui();
    for (QWidget* widget : std::initializer_list<QWidget*>{ui.m_ProdCode, ui.m_LoanBs, ui.m_Volume, ui.m_AnnualRate,
                                                           ui.m_BasePrice})
        widget->setEnabled(false);
}

// Every input the deal fills is emptied first: a value no combo offers then
// leaves its input empty, and the send stops at that input's check, instead
// of going out with the previous deal's contract or period. Each setter runs
// the lending form's own handlers: the contract refills the warehouses and
// empties the lots (set again below), the direction "b" closes the
// warehouse, the period sets the due date. The deal row's rate is a
// fraction; the form shows it as percent.
void CLendRenewOrderDlg::ShowDeal(const RenewalDeal& deal)
{
    Form& ui = Ui();
    ClearInputs();
    ui.m_BasePrice->clear();
    ui.m_AnnualRate->clear();
    ui.m_PayDate->SetToday();
    const OtcLendOrder& o = deal.order;
    ui.m_ProdCode->setCurrentText(Text(o.instID));
    ui.m_LendType->SetCurrentByData(o.lendType);
    ui.m_LoanBs->SetCurrentByData(o.buyOrSell);
    ui.m_period->SetCurrentByData(o.period);
    ui.m_InterestType->SetCurrentByData(o.interestType);
    ui.m_PayDate->SetDateText(o.payDate);
    ui.m_StorId->SetCurrentByData(o.warehouseID);
    ui.m_LiquType->SetCurrentByData(o.clearingType);
    ui.m_Pre_MatchNo->setText(Text(o.befMatchNo));
    ui.m_ValidTime->setValue(std::atoi(o.bidValidTime.c_str()));
    ui.m_Remark->setText(Text(o.remark));
    ui.m_StaticOrderNo->setText(Text(o.orderNo));
    ui.m_Volume->setText(Text(o.tradeVolume));
    ui.m_BasePrice->setText(Text(o.basePrice));
    ui.m_AnnualRate->setText(Text(Util::FractionToPercentText(o.annualrate, kShownRateDecimals)));

    PrepareRows(1);
    GtTableWidget* table = Table();
    table->SetCellText(0, "seatID", deal.counterparty.memberId);
    table->SetCellText(0, "seat_name", OtcMgr::Instance().GetSeatAbbr(deal.counterparty.memberId));
    table->SetCellText(0, "cust_code", deal.counterparty.custId);
    table->SetCellText(0, "cust_name", deal.counterparty.acctAbbr);
}

OtcOrderForm::Sender CLendRenewOrderDlg::PrepareInquiry()
{
    const std::shared_ptr<ReqI406> request = CheckInquiry();
    if (!request)
        return {};
    Form& ui = Ui();
    request->base_price = ui.m_BasePrice->text().toStdString();
    // The percent as shown, without the zeros that pad it for the eye.
    request->annualrate = Util::FormatNumber(ui.m_AnnualRate->text().toStdString(), false, 0, 0);
    request->bef_match_no = ui.m_Pre_MatchNo->text().toStdString();
    request->stor_id = ComboCurrentData(ui.m_StorId);
    return [request] {
        RspI406 answer;
        OtcRequestApi::SendLendInquiry(answer, *request, "续借交易请求", CommHandlerBase::kNotifyAlways);
    };
}
