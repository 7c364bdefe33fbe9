// The three submissions of the registration entry dialog: each builds a
// fresh request from tab 0 and its mode's tab, checks it, sends it with
// notification mode 0 (the request layer reports success and failure under
// the caption) and clears the dialog for the next registration once the
// exchange accepted it. A failure keeps every widget as it was.

#include "client/otc/registration/CTraderInfoDlg.h"
#include "client/otc/registration/SfsTradeForm.h"

#include "client/comm/CommHandlerBase.h"
#include "client/otc/api/OtcRequestApi.h"
#include "client/session/CGlobalMgr.h"
#include "client/ui/NumberInputs.h"
#include "client/ui/StandardBoxes.h"

#include <QString>

#include <vector>

namespace {

// Compared with the data of m_TradeType; only this value makes the submission fill the far leg and
// the remote price, period and due date.
constexpr const char* kSwap = "27";
// Decides whether a leg sends its reference price, and makes the adjustment mandatory for an
// option.
constexpr const char* kCashSettlement = "2";
// Reference price type for which the typed price is sent.
constexpr const char* kRefPriceInput = "X";
// Reference price type for which the free-text explanation is sent.
constexpr const char* kOtherRefPrice = "Y";

// The parties' fields that every registration carries.
template <class Req>
void CopyParties(const RegistrationParties& p, Req& r)
{
    // A template because the three request types are separate structs that merely share these
    // field names; a request lacking one of them fails to compile.
    r.cust_id = p.cust_id;
    r.counter_member_id = p.counter_member_id;
    r.counter_cust_id = p.counter_cust_id;
    r.counter_trader_id = p.counter_trader_id;
    r.counter_member_no = p.counter_member_no;
    r.broker_id = p.broker_id;
    r.counter_broker_id = p.counter_broker_id;
    r.bs = p.bs;
    r.counter_acct_no = p.counter_acct_no;
}

// The own seat, account and trader, which the option registration leaves out.
template <class Req>
void CopyOwnSide(const RegistrationParties& p, Req& r)
{
    // Used for spot/forward/swap and lending. The option path skips it and has to set acct_no
    // itself.
    r.member_id = p.member_id;
    r.acct_no = p.acct_no;
    r.trader_id = p.trader_id;
}

// The checks every registration begins with, then its own, in their order.
template <class Req>
std::vector<std::pair<bool, const char*>> Checks(const Req& r, std::initializer_list<std::pair<bool, const char*>> more)
{
    // The flag in each pair means "failed", so true triggers the message. The conditions are
    // evaluated while the list is built, which is why the request must be completely filled before
    // this call.
    std::vector<std::pair<bool, const char*>> checks = {
        {r.acct_no.empty(), "本方客户号不能为空！"},
        {r.cust_id.empty(), "本方客户代码不能为空！"},
        {r.counter_member_no.empty(), "对手方会员代码不能为空！"},
        {r.counter_member_id.empty(), "对手方席位代码不能为空！"},
        {r.bs.empty(), "交易方向不能为空！"},
        {r.prod_code.empty(), "合约代码不能为空！"},
    };
    // Appended at the end, so a gap in the common fields is reported before one in the fields of
    // the particular trade.
    checks.insert(checks.end(), more);
    return checks;
}

// Lots as an integer: 0 for an empty text or one that is no number.
int Lots(const std::string& text)
{
    // The whole text must be an integer within range: "12" gives 12, while "1.5", "abc" and
    // "3000000000" give 0 and so fail the check for more than 0 lots.
    bool ok = false;
    const int lots = QString::fromStdString(text).toInt(&ok);
    return ok ? lots : 0;
}

// One leg of a spot/forward/swap registration: the widgets of its reference
// price and warehouse, and the request fields they go to.
struct ReferenceLeg
{
    const char* typeCombo;
    const char* otherInfoEdit;
    const char* priceEdit;
    const char* dateEdit;
    const char* upDownEdit;
    const char* storCombo;
    // Pointers to members let one loop write either leg: r.*leg->type is ref_price_type for the
    // near leg and remote_ref_price_type for the far one.
    std::string ReqI415::*type;
    std::string ReqI415::*otherInfo;
    std::string ReqI415::*price;
    std::string ReqI415::*date;
    std::string ReqI415::*upDown;
    std::string ReqI415::*stor;
};

// Initialised by position. The six names share one type and so do the six member pointers, so two
// swapped entries would still compile and send a value in the wrong field.
const ReferenceLeg kNearLeg = {"m_ComRefPriceType", "m_EditRefPriceOtherInfo", "m_EditRefPrice",
                               "m_ComRefpriceDate", "m_EditRefPriceUpdown", "m_ComStorId",
                               &ReqI415::ref_price_type, &ReqI415::other_ref_price_info, &ReqI415::ref_price,
                               &ReqI415::ref_price_date, &ReqI415::ref_price_up_down, &ReqI415::stor_id};
const ReferenceLeg kFarLeg = {"m_ComReRefPriceType", "m_EditReRefOtherInfo", "m_EditReRefPrice",
                              "m_ReRefPriceDate", "m_EditReRefUpDown", "m_ComReStoeId",
                              &ReqI415::remote_ref_price_type, &ReqI415::remote_other_ref_price_info,
                              &ReqI415::remote_ref_price, &ReqI415::remote_ref_price_date,
                              &ReqI415::remote_ref_price_up_down, &ReqI415::remote_stor_id};

} // namespace

// Stops at the first failed check, so the user sees one message at a time and the order of the
// list decides which.
bool CTraderInfoDlg::Passes(const std::vector<std::pair<bool, const char*>>& checks)
{
    for (const auto& [failed, message] : checks) {
        if (failed) {
            ShowInfoBox(this, tr(message), tr("提示"));
            return false;
        }
    }
    return true;
}

// Lets one submission run at a time. A call made while another is still running returns -1 without
// sending; the callers treat every result but 0 as not accepted and leave the widgets alone.
int CTraderInfoDlg::RunSending(const std::function<int()>& send)
{
    if (m_sending)
        return -1;
    m_sending = true;
    const int result = send();
    m_sending = false;
    return result;
}

void CTraderInfoDlg::on_m_BtnSend_clicked()
{
    // Comes before any field is read; if it returns false, no request is built.
    if (!TakeNumberInputs(this))
        return;
    RegistrationParties parties;
    ReadParties(parties);
    ReqI415 r;
    CopyParties(parties, r);
    CopyOwnSide(parties, r);
    r.exch_date = Date("m_TradeDate");
    r.prod_code = Data("m_ComProdName");
    r.otc_trade_type = Data("m_TradeType");
    r.settle_accouts_type = Data("m_ComSettleType");
    r.liqu_type = Data("m_ComLiquType");
    r.price = Text("m_EditPrice");
    r.period = Data("m_ComPeriod");
    r.due_date = Date("m_DueDate");
    r.volume = Text("m_EditTradevolume");

    const bool swap = r.otc_trade_type == kSwap;
    // The near leg is always handled, the far leg only for a swap.
    for (const ReferenceLeg* leg : {&kNearLeg, &kFarLeg}) {
        if (leg == &kFarLeg && !swap)
            break;
        // In a cash settlement the type decides what goes along: "Y" sends only the explanation,
        // "X" only the price, and any other value, an empty one included, the date and the
        // adjustment. The fields of the branches not taken are left unassigned.
        if (r.settle_accouts_type == kCashSettlement) {
            const std::string type = Data(leg->typeCombo);
            r.*leg->type = type;
            if (type == kOtherRefPrice) {
                r.*leg->otherInfo = Text(leg->otherInfoEdit);
            } else if (type == kRefPriceInput) {
                r.*leg->price = Text(leg->priceEdit);
            } else {
                r.*leg->date = Date(leg->dateEdit);
                r.*leg->upDown = Text(leg->upDownEdit);
            }
        } else if (m_sfs && m_sfs->OffersWarehouses()) {
            // Sent exactly when the form offers them: silver settled physically.
            r.*leg->stor = Data(leg->storCombo);
        }
    }
    if (swap) {
        r.remote_price = Text("m_EditRemotePrice");
        r.remote_period = Data("m_ComRePeriod");
        r.remote_due_date = Date("m_ReDuedate");
    }
    r.remark = Text("m_EditRemark");
    r.create_date = Date("m_CreateDate");

    // The volume stays text in this request, hence two checks: an empty one gets the first
    // message, "0" or "abc" the second.
    if (!Passes(Checks(r, {{r.volume.empty(), "数量不能为空！"},
                           {Lots(r.volume) <= 0, "数量必须大于0！"},
                           {r.period.empty(), "期限不能为空！"}})))
        return;
    RspI415 answer;
    // Capturing by reference is fine, as RunSending calls the function before it returns.
    const auto send = [&] { return OtcRequestApi::SubmitSfsReg(answer, r, "即远掉登记提交", CommHandlerBase::kNotifyAlways); };
    if (RunSending(send) != 0)
        return;
    // Empties the parties' page and this trade's own page, and only after a result of 0.
    on_m_BtnClear_clicked();
    on_m_BtnClear_2_clicked();
}

void CTraderInfoDlg::on_tab3_m_BtnSend_clicked()
{
    if (!TakeNumberInputs(this))
        return;
    ReqI416 r;
    r.oper_flag = 1;
    // Taken from the session because CopyOwnSide is not called here; the common checks reject an
    // empty account.
    r.acct_no = CGlobalMgr::Instance().CopyCustId();
    RegistrationParties parties;
    ReadParties(parties);
    CopyParties(parties, r);
    // The option registration names neither the trade date nor the own
    // member, seat and trader: they go out empty.
    r.prod_code = Data("tab3_m_Prodname");
    r.exe_type = Data("tab3_m_ExeType");
    r.option_type = Data("tab3_m_OptionType");
    r.otc_trade_type = kOptionMode;
    // Converted at once, so an empty or non-numeric text becomes 0 and a single check covers both.
    r.volume = Lots(Text("tab3_m_volume"));
    r.period = Data("tab3_m_Period");
    r.price = Text("tab3_m_ExePrice");
    r.option_money = Text("tab3_m_OptionMoney");
    r.settle_accouts_type = Data("tab3_m_SettleType");
    r.ref_price_up_down = Text("tab3_m_RefPriceUpDown");
    r.ref_price_type = Data("tab3_m_RefPriceType");
    r.remark = Text("tab3_m_Remark");
    r.stor_id = Data("tab3_m_StorId");
    r.settle_accout_date = Date("tab3_m_SettleDate");
    r.create_date = Date("tab3_m_creatdate");

    if (!Passes(Checks(r, {{r.volume <= 0, "数量必须大于0！"},
                           {r.period.empty(), "期限不能为空！"}})))
        return;
    // Kept apart from the list because it is shown through a different box; it runs after the
    // list, so the basic gaps are reported first.
    if (r.settle_accouts_type == kCashSettlement && r.ref_price_up_down.empty()) {
        ShowMessageBox(this, QStringLiteral("现金结算时，参考价格调整项不能为空"), tr("提示"), false);
        return;
    }
    // Asked last, so the user confirms only a request that has passed the checks. The other two
    // submissions send without asking.
    if (!AskYesNo(this, tr("确定要提交吗？"), tr("确认")))
        return;
    RspI415 answer;
    const auto send = [&] { return OtcRequestApi::SubmitOptionReg(answer, r, "期权登记提交", CommHandlerBase::kNotifyAlways); };
    if (RunSending(send) != 0)
        return;
    on_m_BtnClear_clicked();
    on_m_BtnClear_3_clicked();
}

void CTraderInfoDlg::on_tab4_m_Send_clicked()
{
    if (!TakeNumberInputs(this))
        return;
    RegistrationParties parties;
    ReadParties(parties);
    ReqI417 r;
    CopyParties(parties, r);
    CopyOwnSide(parties, r);
    // Besides the own side, this request also carries the own member number.
    r.member_no = parties.member_no;
    r.otc_trade_type = kLendMode;
    r.exch_date = Date("tab4_m_TradeDate");
    r.create_date = Date("tab4_m_OfflineDate");
    // Read from the code combo, which the form creates disabled, so it has to be kept in step with
    // the name combo for the chosen contract to be sent.
    r.prod_code = Data("tab4_m_ProdCode");
    r.volume = Lots(Text("tab4_m_Volume"));
    r.base_price = Text("tab4_m_BasePrice");
    r.interest_type = Data("tab4_m_Base");
    r.period = Data("tab4_m_Period");
    r.due_date = Date("tab4_m_DueDate");
    r.pay_date = Date("tab4_m_PayDate");
    r.liqu_type = Data("tab4_m_ClearType");
    // Despite its name this field holds the annual rate, captioned in percent, and its text is
    // passed on without conversion.
    r.annual_rate = Text("tab4_m_AnnualDate");
    r.interest = Text("tab4_m_Interest");
    r.stor_id = Data("tab4_m_Warehouse");
    r.remark = Text("tab4_m_Remark");

    // The interest is not among the checks, so it may go out empty.
    if (!Passes(Checks(r, {{r.volume <= 0, "数量必须大于0！"},
                           {r.base_price.empty(), "计息基准价不能为空！"},
                           {r.interest_type.empty(), "计息基准不能为空！"},
                           {r.period.empty(), "期限不能为空！"},
                           {r.liqu_type.empty(), "是否交易所清算不能为空！"},
                           {r.annual_rate.empty(), "年利率不能为空！"},
                           {r.stor_id.empty(), "借金仓库不能为空！"}})))
        return;
    RspI415 answer;
    const auto send = [&] { return OtcRequestApi::SubmitLendReg(answer, r, "拆借登记提交", CommHandlerBase::kNotifyAlways); };
    if (RunSending(send) != 0)
        return;
    // Returns the parties' page and the lending page to their cleared state; the other two pages
    // keep their input.
    on_m_BtnClear_clicked();
    on_m_BtnClear_4_clicked();
}
