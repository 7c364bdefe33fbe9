/*
 * Runs the lending form in two modes: on page "1" the sender gives the lots and the counterparties
 * answer with rate and base price, on page "2" it is the other way round. Inputs are checked into
 * a ReqI406 and sent; a stored order is fetched into m_order and m_replies, shown in the inputs
 * and the table, and can be sent again or answered with a ReqI407. The selected contract,
 * m_contract, links the inputs: it decides the warehouses and the weight per lot, so a contract
 * must be set before its lots and warehouse.
 */
#include "client/otc/inquiry/CLoanOrderDlg.h"

#include "client/comm/CommHandlerBase.h"
#include "client/otc/api/OtcRequestApi.h"
#include "client/otc/inquiry/CLoanOrderDlgForm.h"
#include "client/otc/inquiry/CheckCellNumber.h"
#include "client/otc/inquiry/InquiryBusMsg.h"
#include "client/otc/refdata/COtcTradeMgr.h"
#include "client/otc/refdata/OtcInstList.h"
#include "client/otc/refdata/OtcMgr.h"
#include "client/otc/refdata/OtcVariety.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CStorInfoMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/NumberText.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/EditTableDelegate.h"
#include "client/ui/NumberInputs.h"

#include <QSignalBlocker>

#include <cstdlib>

namespace {

const char* const kLendTradeType = "28";
// The same two codes are compared with the form's page mode, with an order's tradeInitMode and
// with the mode code read from the combo.
const char* const kInquiryPage = "1";
const char* const kQuotePage = "2";
const char* const kNewLendType = "1";
const char* const kBorrow = "b";
const char* const kLend = "s";
const char* const kDateFormat = "yyyyMMdd";
constexpr int kRateDecimals = 2;
// The rate of a resent order: printf's "%g", the shorter of fixed and
// exponent notation with at most 6 significant digits.
constexpr int kResendRateDigits = 6;

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// An input of nothing but spaces becomes empty, so the checks for a missing base price or rate
// catch it too.
std::string Trimmed(const QString& text)
{
    return text.trimmed().toStdString();
}

// Leading digits as atoi reads them: 0 when there are none.
int LeadingInt(const std::string& text)
{
    return std::atoi(text.c_str());
}

std::string DateText(const CusDateEdit* edit)
{
    return edit->DateText(QString::fromLatin1(kDateFormat));
}

std::string CodeDesc(const char* table, const std::string& code)
{
    return CCodeTableMgr::Instance().GetCodeDesc(table, code);
}

} // namespace

CLoanOrderDlg::CLoanOrderDlg(const std::string& pageMode, QWidget* parent)
    : OtcOrderForm(pageMode, kLendTradeType, InquiryBusMsg::kOpenLendOrder, parent), m_ui(std::make_unique<Form>())
{
    // The widgets must exist before the table and buttons are attached, before the on_... slots
    // are connected by object name and before InitForm fills them. The subscription comes last,
    // when the form is ready to show an order.
    m_ui->setupUi(this);
    m_ui->retranslateUi(this);
    AttachTable(m_ui->tableWidget);
    AttachButtons({m_ui->btnSend, m_ui->btnEnd, m_ui->btnResend, m_ui->btnAccept, m_ui->btnRefuse,
                   m_ui->btnReplyToSend, m_ui->btnReplyToCancel, m_ui->btnReset},
                  {m_ui->label_12, QStringLiteral("拆借方向："), QStringLiteral("对方拆借方向：")},
                  {QStringLiteral("拆借接受"), QStringLiteral("拆借拒绝"), QStringLiteral("拆借终止"),
                   QStringLiteral("确定要重新发起交易吗？前一笔交易将会被终止！"), QStringLiteral("拆借单终止"), true,
                   QStringLiteral("拆借应答撤销"), false});
    QMetaObject::connectSlotsByName(this);
    InitForm();
    ShowNewInquiryAndSubscribe();
}

CLoanOrderDlg::~CLoanOrderDlg()
{
    // Done in the destructor body, while m_ui still exists. The renewal form does the same in its
    // own destructor, because its OnMessage override is already gone when this one runs.
    UnsubscribeAll();
}

// Stored rates are fractions and shown rates are percent: "0.0325" × 100 is 3.25, formatted here
// with the given number of decimals.
std::string CLoanOrderDlg::RateToPercentText(const std::string& text, int decimals)
{
    return Util::FormatDouble(Util::ReadDecimal(text) * 100, decimals, true);
}

std::string CLoanOrderDlg::DivideBy100Text(const std::string& text)
{
    return Util::FormatDouble(Util::ReadDecimal(text) / 100, 2, true);
}

// ---- set-up and inputs -----------------------------------------------------------------

void CLoanOrderDlg::InitForm()
{
    Form& ui = *m_ui;
    GtTableWidget* table = ui.tableWidget;
    table->InitColumns(CSysConfig::Instance().GetListIniPath("Loanorder").c_str());
    table->setEditTriggers(QAbstractItemView::DoubleClicked);
    table->setSortingEnabled(false);
    // Each page hides the columns of what the sender states in the form: the lots and their weight
    // on page "1", the rate, interest and base price on page "2". What remains is what the
    // counterparty has to supply.
    const char* const inquiryHidden[] = {"number", "weight"};
    const char* const quoteHidden[] = {"annualrate", "interest", "basePrice"};
    if (m_pageMode == kInquiryPage) {
        for (const char* id : inquiryHidden)
            table->setColumnHidden(Column(id), true);
        ui.m_BasePrice->setEnabled(false);
        ui.m_AnnualRate->setEnabled(false);
    } else if (m_pageMode == kQuotePage) {
        for (const char* id : quoteHidden)
            table->setColumnHidden(Column(id), true);
        ui.m_Volume->setEnabled(false);
        ui.m_Weight->setEnabled(false);
    }

    ui.m_ProdCode->Fill(kLendTradeType, false, true);
    {
        const QSignalBlocker blocker(ui.m_ProdCode);
        ui.m_ProdCode->setCurrentIndex(-1);
    }
    ui.m_TradeInitMode->LoadCodeTable("b_trade_init_mode", false, true);
    {
        const QSignalBlocker blocker(ui.m_TradeInitMode);
        // FillInquiryRequest reads the mode back from this combo. Selecting the page's mode and
        // locking the combo keeps the request in step with the columns and inputs set up for the
        // page.
        ui.m_TradeInitMode->SetCurrentByData(m_pageMode);
    }
    ui.m_TradeInitMode->setEnabled(false);
    ui.m_LendType->LoadCodeTable("b_lendtype", false, true);
    ui.m_LendType->setEnabled(false);
    for (CCmbCodeTable* combo : {ui.m_LoanBs, ui.m_LiquType, ui.m_InterestType}) {
        const char* table = combo == ui.m_LoanBs ? "b_lend_flag"
                            : combo == ui.m_LiquType ? "b_otc_liqu_type"
                                                     : "b_interest_type";
        combo->LoadCodeTable(table, false, true);
        // Loading may leave an entry selected. The reset to no selection makes the user choose,
        // since an unselected combo counts as empty in the inquiry checks; the blocker keeps the
        // reset from running the slots.
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(-1);
    }
    {
        // Cleared first, so that a second run leaves one empty item too.
        const QSignalBlocker blocker(ui.m_StorId);
        ui.m_StorId->clear();
        ui.m_StorId->InsertEmptyItem(0);
    }
    ui.m_Volume->SetNumberKind(NumberLineEdit::kInteger);
    ui.m_Weight->setEnabled(false);
    ui.m_NationalPri->setEnabled(false);
    ui.m_Interest->setEnabled(false);
    {
        const QSignalBlocker blocker(ui.m_period);
        ui.m_period->Fill(kLendTradeType, false, nullptr, ui.m_DueDate);
    }
    ui.m_StaticOrderNo->setEnabled(false);
    // Runs after the combos are loaded, because the lending type is selected by its code and needs
    // its entry to exist.
    ClearInputs();
}

void CLoanOrderDlg::ClearInputs()
{
    Form& ui = *m_ui;
    // The contract comes before the warehouse on purpose: emptying a selected contract runs its
    // slot, which rebuilds the warehouse list and selects the blank entry. The later step then
    // takes the warehouse back to no selection.
    for (QComboBox* combo : std::initializer_list<QComboBox*>{ui.m_ProdCode, ui.m_LoanBs, ui.m_period,
                                                              ui.m_InterestType, ui.m_StorId, ui.m_LiquType})
        combo->setCurrentIndex(-1);
    for (QLineEdit* edit : {ui.m_Weight, ui.m_Pre_MatchNo, ui.m_Remark, ui.m_StaticOrderNo})
        edit->clear();
    ui.m_ValidTime->setValue(0);
    ui.m_LendType->SetCurrentByData(kNewLendType);
    // The page's own figures are emptied here, not those of the other page. The renewal form,
    // which runs on page "1" but also uses base price and rate, therefore clears these two itself.
    if (m_pageMode == kInquiryPage) {
        ui.m_Volume->clear();
    } else if (m_pageMode == kQuotePage) {
        ui.m_BasePrice->clear();
        ui.m_AnnualRate->clear();
    }
}

void CLoanOrderDlg::SetInputsEnabled(bool enabled)
{
    Form& ui = *m_ui;
    for (QWidget* widget : std::initializer_list<QWidget*>{ui.m_ProdCode, ui.m_LoanBs, ui.m_Volume, ui.m_period,
                                                           ui.m_DueDate, ui.m_InterestType, ui.m_PayDate, ui.m_StorId,
                                                           ui.m_LiquType, ui.m_Remark, ui.m_ValidTime})
        widget->setEnabled(enabled);
    // Base price and rate are left alone on page "1", where they are not the sender's to enter.
    if (m_pageMode == kQuotePage) {
        ui.m_BasePrice->setEnabled(enabled);
        ui.m_AnnualRate->setEnabled(enabled);
    }
}

void CLoanOrderDlg::UpdateInputsEnabled()
{
    // A non-empty order key means that an order is on screen, and its inputs are locked whatever
    // the page. The rules by page below apply to a new inquiry.
    if (!m_orderKey.empty()) {
        SetInputsEnabled(false);
        return;
    }
    Form& ui = *m_ui;
    // The due date follows the period combo, the warehouse the direction.
    for (QWidget* widget : std::initializer_list<QWidget*>{ui.m_ProdCode, ui.m_LoanBs, ui.m_LiquType, ui.m_period,
                                                           ui.m_Remark, ui.m_ValidTime, ui.m_InterestType})
        widget->setEnabled(true);
    // Not named among the inputs of a new inquiry, but disabled while an
    // order was shown: a new inquiry may choose its pay date again.
    ui.m_PayDate->setEnabled(true);
    // Exactly one side opens: lots on page "1", base price and rate on page "2".
    const bool inquiry = m_pageMode == kInquiryPage;
    ui.m_BasePrice->setEnabled(!inquiry);
    ui.m_AnnualRate->setEnabled(!inquiry);
    ui.m_Volume->setEnabled(inquiry);
    if (!inquiry)
        SetWeightHeader(std::string());
}

// ---- opening an order --------------------------------------------------------------------

void CLoanOrderDlg::ForgetOrder()
{
    // The contract slot returns early when the selected code equals this one. With the code
    // emptied, selecting the same contract again rebuilds its warehouses and empties the lots
    // instead of keeping what the former order left.
    m_contract.prod_code.clear();
    m_replies.clear();
    m_order = OtcLendOrder();
}

bool CLoanOrderDlg::FetchOrder(const std::string& localOrderNo)
{
    // Order and replies are filled by one call, so the replies that the table code looks up by
    // seat belong to the order in m_order.
    return COtcTradeMgr::Instance().GetLendOrder(localOrderNo, m_order, m_replies);
}

void CLoanOrderDlg::ShowOrder()
{
    Form& ui = *m_ui;
    const OtcLendOrder& o = m_order;
    // The contract goes first, since its slot replaces the warehouse list and empties lots and
    // weight; set later, it would wipe the values below. The period likewise precedes the due
    // date, which follows the period combo, so that the order's own date is what stays on screen.
    ui.m_ProdCode->setCurrentText(Text(o.instID));
    ui.m_LendType->SetCurrentByData(o.lendType);
    ui.m_LoanBs->SetCurrentByData(o.buyOrSell);
    ui.m_period->SetCurrentByData(o.period);
    ui.m_DueDate->SetDateText(o.dueDate);
    ui.m_InterestType->SetCurrentByData(o.interestType);
    ui.m_PayDate->SetDateText(o.payDate);
    ui.m_StorId->SetCurrentByData(o.warehouseID);
    ui.m_LiquType->SetCurrentByData(o.clearingType);
    ui.m_Pre_MatchNo->setText(Text(o.befMatchNo));
    ui.m_ValidTime->setValue(LeadingInt(o.bidValidTime));
    ui.m_Remark->setText(Text(o.remark));
    ui.m_StaticOrderNo->setText(Text(o.orderNo));
    if (m_pageMode == kInquiryPage) {
        // Setting the lots also runs their slot, which computes the weight from the contract
        // selected above.
        ui.m_Volume->setText(Text(o.tradeVolume));
    } else if (m_pageMode == kQuotePage) {
        ui.m_BasePrice->setText(Text(o.basePrice));
        // An empty rate stays an empty input, so a missing rate is not shown as a number.
        ui.m_AnnualRate->setText(o.annualrate.empty() ? QString() : Text(RateToPercentText(o.annualrate, kRateDecimals)));
    }
}

// ---- the counterparty table ---------------------------------------------------------------

const OtcLendReply* CLoanOrderDlg::FindReplyBySeat(const std::string& seat) const
{
    return FirstReplyOfSeat(m_replies, seat);
}

const OtcReplyInfo* CLoanOrderDlg::ReplyOfRow(int row) const
{
    // The row is matched by the seat in its cell, not by its position, so replies may be stored in
    // another order than the rows.
    return FindReplyBySeat(Table()->GetCellText(row, "seatID"));
}

void CLoanOrderDlg::FillOwnRows()
{
    GtTableWidget* table = Table();
    const CAlmRecordSet& sides = m_order.tradeBothSideInfoData;
    // One row for each side stored with the order, answered or not. A side without a reply keeps
    // just its seat cells; the reply's figures are added where the seat has one.
    PrepareRows(static_cast<int>(sides.RowCount()));
    for (int row = 0; row < static_cast<int>(sides.RowCount()); ++row) {
        FillSeatCells(row, sides.GetString(row, "seatID"));
        const OtcLendReply* reply = FindReplyBySeat(sides.GetString(row, "seatID"));
        if (!reply)
            continue;
        FillReplyCells(row, *reply, sides.GetString(row, "localSeqNo"));
        table->SetCellText(row, "annualrate",
                           reply->annualrate.empty() ? std::string() : RateToPercentText(reply->annualrate, kRateDecimals));
        table->SetCellText(row, "interest", DivideBy100Text(reply->interest));
        table->SetCellText(row, "basePrice", reply->basePrice);
        table->SetCellText(row, "warehouseID", CStorInfoMgr::GetInstance().GetStorName(reply->warehouseID));
    }
    // The seats of an order are what accept and refuse act on: none can be
    // edited while the order is shown.
    Delegate()->SetTextColumns({});
}

void CLoanOrderDlg::FillReceivedRow()
{
    GtTableWidget* table = Table();
    EditTableDelegate* editor = Delegate();
    FillInitiatorRow();
    const std::string member = OtcMgr::Instance().GetMemberId();
    // The order's own mode decides here, since it is the order that says whether rate and price or
    // lots are to be answered.
    const bool inquiry = m_order.tradeInitMode == kInquiryPage;
    // Every kind of editor is withdrawn first. An answered order leaves the method with none, and
    // columns opened for a former order cannot stay editable in this one.
    editor->SetComboColumns({});
    editor->SetPurposeColumns({});
    editor->SetDecimalColumns({});
    editor->SetIntColumns({});
    editor->SetTextColumns({});
    if (const OtcLendReply* reply = FindReplyBySeat(member)) {
        // Answered already: shown, nothing to type.
        table->SetCellText(0, "state", CodeDesc("b_order_answer_state", reply->bidState));
        table->SetCellText(0, "warehouseID", CStorInfoMgr::GetInstance().GetStorName(reply->warehouseID));
        table->SetCellText(0, "bidValidTime", reply->replyValidTime);
        if (inquiry) {
            table->SetCellText(0, "annualrate", RateToPercentText(reply->annualrate, kRateDecimals));
            table->SetCellText(0, "interest", DivideBy100Text(reply->interest));
            table->SetCellText(0, "basePrice", reply->basePrice);
        } else {
            table->SetCellText(0, "number", reply->tradeVolume);
            SetRowWeight(0, LeadingInt(reply->tradeVolume));
        }
        // The key of the row depends on its state: an answered row carries the key from the
        // order's both-sides data, an unanswered one the local sequence number that SendReply puts
        // into its request.
        SetRowKey(0, BothSidesKeyOfSeat(member));
        return;
    }
    SetRowKey(0, LocalSeqNoOfSeat(member));
    // What may be typed mirrors what SendReply demands: validity with rate and base price for mode
    // "1", validity with lots otherwise.
    editor->SetIntColumns(inquiry ? QVector<int>{Column("bidValidTime")}
                                  : QVector<int>{Column("number"), Column("bidValidTime")});
    if (inquiry)
        editor->SetDecimalColumns({Column("annualrate"), Column("basePrice")});
    // When the initiator borrows, the answering side lends and must name the warehouse, so the
    // cell gets a combo for direction "b" alone.
    if (m_order.buyOrSell == kBorrow)
        editor->SetComboColumns({Column("warehouseID")});
}

void CLoanOrderDlg::WarehouseItems(QStringList& texts, QStringList& ids) const
{
    // The two lists run in parallel, text and id at the same index. Both start with a blank entry,
    // which stands for no choice and is what remains when the contract has no variety. A warehouse
    // with id "A1" and name "X" is offered as "[A1]X".
    texts = QStringList{QString()};
    ids = QStringList{QString()};
    if (m_contract.variety_id.empty())
        return;
    for (const StorRecord* store : OtcVariety::Warehouses(m_contract.variety_id)) {
        texts << QStringLiteral("[%1]%2").arg(Text(store->stor_id), Text(store->stor_name));
        ids << Text(store->stor_id);
    }
}

// ---- contract, direction and lots -------------------------------------------------------

void CLoanOrderDlg::on_m_ProdCode_currentIndexChanged(int)
{
    Form& ui = *m_ui;
    const std::string code = ComboCurrentData(ui.m_ProdCode);
    // Selecting the contract already held must not empty the lots typed for it. The comparison
    // also ends the call when nothing is selected and no contract is held.
    if (code == m_contract.prod_code)
        return;
    m_contract = OtcInstList::Instance().FindByProdCode(code);
    QStringList texts;
    QStringList ids;
    WarehouseItems(texts, ids);
    {
        // The list is rebuilt without signals and ends on the blank entry, so a warehouse of the
        // former contract cannot carry over.
        const QSignalBlocker blocker(ui.m_StorId);
        ui.m_StorId->clear();
        for (int i = 0; i < texts.size(); ++i)
            ui.m_StorId->AddItem(texts[i].toStdString(), ids[i].toStdString());
        ui.m_StorId->setCurrentIndex(0);
    }
    // The table's warehouse combo gets the same lists as the form, so the answering side chooses
    // among the warehouses of this contract too.
    Delegate()->m_comboTexts = texts;
    Delegate()->m_comboValues = ids;
    // Lots first, weight second: emptying typed lots runs their slot, which writes a weight of 0
    // with its unit. The second step removes that text; in reverse order it would stay.
    ui.m_Volume->clear();
    ui.m_Weight->clear();
    SetWeightHeader(m_contract.weight_unit);
}

void CLoanOrderDlg::on_m_LoanBs_currentIndexChanged(int)
{
    // Just the lender names a warehouse. One selected earlier may remain visible in the locked
    // combo, but FillInquiryRequest reads it for direction "s" alone.
    m_ui->m_StorId->setEnabled(ComboCurrentData(m_ui->m_LoanBs) == kLend);
}

void CLoanOrderDlg::on_m_Volume_textChanged(const QString& text)
{
    if (m_contract.prod_code.empty())
        return;
    // Widened before multiplying, so that two int factors cannot overflow. With an inst_unit of
    // "1000", "3" gives 3000, followed by the unit's description; text that is no integer counts
    // as 0.
    const long long weight = static_cast<long long>(text.toInt()) * LeadingInt(m_contract.inst_unit);
    m_ui->m_Weight->setText(QString::number(weight) + Text(CodeDesc("b_exch_unit", m_contract.weight_unit)));
}

// ---- sending an inquiry -------------------------------------------------------------------

bool CLoanOrderDlg::FillInquiryRequest(ReqI406& r)
{
    Form& ui = *m_ui;
    // The checks run in turn and stop at the first gap with one message. On false the request is
    // partly filled, and CheckInquiry drops it.
    r.prod_code = ComboCurrentData(ui.m_ProdCode);
    if (r.prod_code.empty()) {
        Inform(QStringLiteral("请选择交易合约！"));
        return false;
    }
    r.trade_init_mode = ComboCurrentData(ui.m_TradeInitMode);
    if (r.trade_init_mode.empty()) {
        Inform(QStringLiteral("请选择报价类型！"));
        return false;
    }
    r.bs = ComboCurrentData(ui.m_LoanBs);
    if (r.bs.empty()) {
        Inform(QStringLiteral("请选择拆借方向！"));
        return false;
    }
    if (r.trade_init_mode == kInquiryPage) {
        // toInt gives 0 for an empty text, for letters and for a number beyond int, so this one
        // test refuses them together with zero and negative lots.
        r.volume = ui.m_Volume->text().trimmed().toInt();
        if (r.volume <= 0) {
            Inform(QStringLiteral("数量不能为0或者是负数！"));
            return false;
        }
    } else if (r.trade_init_mode == kQuotePage) {
        r.base_price = Trimmed(ui.m_BasePrice->text());
        if (r.base_price.empty()) {
            Inform(QStringLiteral("请输入计息基准价！"));
            return false;
        }
        // The rate is sent as typed, in percent. Stored orders hold a fraction instead, which is
        // why ResendStoredOrder multiplies by 100.
        r.annualrate = Trimmed(ui.m_AnnualRate->text());
        if (r.annualrate.empty()) {
            Inform(QStringLiteral("请输入年利率！"));
            return false;
        }
    }
    if (r.bs == kLend) {
        r.stor_id = ComboCurrentData(ui.m_StorId);
        if (r.stor_id.empty()) {
            Inform(QStringLiteral("请选择借金仓库！"));
            return false;
        }
    }
    r.list_counter_member_id = CollectSeatIds();
    if (r.list_counter_member_id.empty()) {
        Inform(QStringLiteral("请双击列表的[席位代码]对应的单元格填入对手方正确的席位代码信息！"));
        return false;
    }
    r.valid_time = ui.m_ValidTime->value();
    // Zero passes; a negative validity is refused.
    if (r.valid_time < 0) {
        Inform(QStringLiteral("请输入报价有效时间！"));
        return false;
    }
    r.otc_trade_type = kLendTradeType;
    return true;
}

bool CLoanOrderDlg::FillInquiryTerms(ReqI406& r)
{
    Form& ui = *m_ui;
    r.interest_type = ComboCurrentData(ui.m_InterestType);
    if (r.interest_type.empty()) {
        Inform(QStringLiteral("请选择利息计算方式！"));
        return false;
    }
    r.liqu_type = ComboCurrentData(ui.m_LiquType);
    if (r.liqu_type.empty()) {
        Inform(QStringLiteral("请选择是否交易所清算！"));
        return false;
    }
    r.period = ComboCurrentData(ui.m_period);
    if (r.period.empty()) {
        Inform(QStringLiteral("请选择期限！"));
        return false;
    }
    r.lend_type = ComboCurrentData(ui.m_LendType);
    if (r.lend_type.empty()) {
        Inform(QStringLiteral("请选择借金类型！"));
        return false;
    }
    // The dates are taken as the inputs show them, in the form 20240131; unlike the combos above
    // they have no check for emptiness.
    r.pay_date = DateText(ui.m_PayDate);
    r.due_date = DateText(ui.m_DueDate);
    r.remark = ui.m_Remark->text().toStdString();
    return true;
}

std::shared_ptr<ReqI406> CLoanOrderDlg::CheckInquiry()
{
    // This step comes before any input is read, and its refusal ends the check without a request.
    if (!TakeNumberInputs(this))
        return nullptr;
    auto request = std::make_shared<ReqI406>();
    request->oper_flag = 1;
    // Shared with the renewal form, which calls this check and then adds base price, rate, match
    // number and warehouse to the returned request. Null means that nothing may be sent.
    if (!FillInquiryRequest(*request) || !FillInquiryTerms(*request))
        return nullptr;
    return request;
}

OtcOrderForm::Sender CLoanOrderDlg::PrepareInquiry()
{
    const std::shared_ptr<ReqI406> request = CheckInquiry();
    if (!request)
        return {};
    // The request is complete before the sender runs, so later changes to the inputs do not reach
    // it. The lambda shares its ownership and keeps it alive; an empty sender, returned above,
    // stands for a failed check.
    return [this, request] {
        RspI406 answer;
        OtcRequestApi::SendLendInquiry(answer, *request, AdaptTitle(QStringLiteral("拆借发送")).toStdString(),
                                       CommHandlerBase::kNotifyAlways);
    };
}

// ---- the initiator's actions ---------------------------------------------------------------

// A resend sends the stored order again, not the inputs.
OtcOrderForm::Sender CLoanOrderDlg::PrepareResend()
{
    // Nothing is copied here: m_order is read when the sender runs, so the form and its order must
    // still be there at that moment.
    return [this] { ResendStoredOrder(); };
}

void CLoanOrderDlg::ResendStoredOrder()
{
    const OtcLendOrder& o = m_order;
    ReqI406 r;
    r.oper_flag = 1;
    // All five seats are joined whether filled or not; with two seats "A" and "B" the list reads
    // "A,B,,,".
    r.list_counter_member_id = o.seatID1 + "," + o.seatID2 + "," + o.seatID3 + "," + o.seatID4 + "," + o.seatID5;
    r.lend_type = o.lendType;
    r.bef_match_no = o.befMatchNo;
    r.bs = o.buyOrSell;
    r.trade_init_mode = o.tradeInitMode;
    r.otc_trade_type = o.otcTradeType;
    r.prod_code = o.instID;
    r.volume = LeadingInt(o.tradeVolume);
    r.base_price = o.basePrice;
    r.interest_type = o.interestType;
    r.period = o.period;
    r.due_date = o.dueDate;
    r.pay_date = o.payDate;
    r.liqu_type = o.clearingType;
    r.stor_id = o.warehouseID;
    r.remark = o.remark;
    r.valid_time = LeadingInt(o.bidValidTime);
    // The stored fraction becomes percent again: "0.0325" gives "3.25", and "0.03123456" is cut to
    // six significant digits, "3.12346".
    r.annualrate = QString::number(Util::ReadDecimal(o.annualrate) * 100, 'g', kResendRateDigits).toStdString();
    // The stored order's number goes along with the new request, tying the resend to the order it
    // repeats.
    r.local_order_no2 = o.orderNo;
    RspI406 answer;
    OtcRequestApi::SendLendInquiry(answer, r, AdaptTitle(QStringLiteral("拆借重新发送")).toStdString(),
                                   CommHandlerBase::kNotifyAlways);
}

// ---- the counterparty's actions --------------------------------------------------------------

void CLoanOrderDlg::SendReply()
{
    GtTableWidget* table = Table();
    if (table->rowCount() < 1)
        return;
    ReqI407 r;
    // Contract, direction and mode come from the stored order, not from the inputs. The direction
    // stays the initiator's and is not turned round for the answering side.
    r.trade_init_mode = m_order.tradeInitMode;
    r.otc_trade_type = m_order.otcTradeType;
    r.prod_code = m_order.instID;
    r.bs = m_order.buyOrSell;
    r.order_no = m_order.orderNo;
    // Set by FillReceivedRow while the order was still unanswered.
    r.local_seq_no = RowKey(0);
    if (m_pageMode == kInquiryPage) {
        r.base_price = table->GetCellText(0, "basePrice");
        if (r.base_price.empty()) {
            Inform(QStringLiteral("请在列表中输入计息基准价！"));
            return;
        }
        r.annual_rate = table->GetCellText(0, "annualrate");
        if (r.annual_rate.empty()) {
            Inform(QStringLiteral("请在列表中输入年利率"));
            return;
        }
    } else if (m_pageMode == kQuotePage) {
        r.volume = table->GetCellText(0, "number");
        if (r.volume.empty()) {
            Inform(QStringLiteral("请在列表中输入数量!"));
            return;
        }
    }
    // The same condition under which FillReceivedRow offers the warehouse combo.
    if (m_order.buyOrSell == kBorrow) {
        const QTableWidgetItem* warehouse = table->ItemByKey(0, "warehouseID");
        if (!warehouse) {
            Inform(QStringLiteral("请选择仓库！"));
            return;
        }
        // The id is kept in the item's data, while the cell shows the text with the name. A cell
        // never filled has no item, and the blank entry has an empty id; both are refused.
        r.stor_id = warehouse->data(kRowKeyRole).toString().toStdString();
        if (r.stor_id.empty()) {
            Inform(QStringLiteral("请选择仓库!"));
            return;
        }
    }
    QString message;
    std::int32_t validTime = 0;
    if (!CheckCellNumber(table->CellText(0, "bidValidTime"), QStringLiteral("有效期"), message, validTime, 0)) {
        Inform(message);
        return;
    }
    r.valid_time = validTime;
    RspI407 answer;
    OtcRequestApi::ReplyLendInquiry(answer, r, AdaptTitle(QStringLiteral("拆借应答发送")).toStdString(),
                                    CommHandlerBase::kNotifyAlways);
}
