/*
 * Runs the order form for option inquiries, in which one side fixes the lots and the other answers
 * with a premium, or the reverse, depending on the page mode. The base class drives it through
 * overrides: it fetches and shows an order, fills the counterparty table and sends what the form
 * prepares. Changes to contract, settlement type, volume, period and due date are passed on to
 * m_tradeForm, which works on the same widgets. m_order and m_replies hold the order on display,
 * while m_orderKey decides whether the inputs are open for a new inquiry.
 */
#include "client/otc/inquiry/COptionOrderDlg.h"

#include "client/comm/CommHandlerBase.h"
#include "client/otc/api/OtcRequestApi.h"
#include "client/otc/inquiry/COptionOrderDlgForm.h"
#include "client/otc/inquiry/CheckCellNumber.h"
#include "client/otc/inquiry/InquiryBusMsg.h"
#include "client/otc/refdata/COtcTradeMgr.h"
#include "client/otc/refdata/OtcInstList.h"
#include "client/otc/refdata/OtcMgr.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/NumberText.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/EditTableDelegate.h"
#include "client/ui/NumberInputs.h"

#include <QSignalBlocker>

#include <cstdlib>

namespace {

const char* const kOptionTradeType = "29";
// Compared with two different things: m_pageMode for the page's own inputs, and the order's
// tradeInitMode for a received order.
const char* const kInquiryPage = "1";
const char* const kQuotePage = "2";
const char* const kCashSettlement = "2";
const char* const kSilver = "3";
const char* const kDateFormat = "yyyyMMdd";

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string Trimmed(const QString& text)
{
    return text.trimmed().toStdString();
}

// Leading digits as atoi reads them: 0 when there are none.
int LeadingInt(const std::string& text)
{
    return std::atoi(text.c_str());
}

std::string CodeDesc(const char* table, const std::string& code)
{
    return CCodeTableMgr::Instance().GetCodeDesc(table, code);
}

} // namespace

// The order of steps matters: setupUi gives the widgets the object names connectSlotsByName looks
// for, and InitForm prepares table and inputs before the subscription lets pushes reach them.
COptionOrderDlg::COptionOrderDlg(const std::string& pageMode, QWidget* parent)
    : OtcOrderForm(pageMode, kOptionTradeType, InquiryBusMsg::kOpenOptionOrder, parent), m_ui(std::make_unique<Form>())
{
    m_ui->setupUi(this);
    m_ui->retranslateUi(this);
    // A new inquiry keeps the editors a received order set on other columns.
    AttachTable(m_ui->tableWidget, true);
    // The braces fill the helper structs by position, so the order of buttons and texts is what
    // ties each one to its action.
    AttachButtons({m_ui->btnSend, m_ui->btnEnd, m_ui->btnResend, m_ui->btnAccept, m_ui->btnRefuse,
                   m_ui->btnReplyToSend, m_ui->btnReplyToCancel, m_ui->btnReset},
                  {m_ui->label_15, QStringLiteral("买卖方向："), QStringLiteral("对方买卖方向：")},
                  {QStringLiteral("期权接受"), QStringLiteral("期权拒绝"), QStringLiteral("期权单终止"),
                   QStringLiteral("确定要重新发起交易吗？该笔交易将会被终止！"), QStringLiteral("期权终止"), true,
                   QStringLiteral("期权应答撤销"), true});
    QMetaObject::connectSlotsByName(this);
    InitForm();
    ShowNewInquiryAndSubscribe();
}

COptionOrderDlg::~COptionOrderDlg()
{
    // Done in the destructor's body, while m_ui and the order members still exist, so that no push
    // is handled by a half-destroyed form.
    UnsubscribeAll();
}

// ---- set-up and inputs -----------------------------------------------------------------

void COptionOrderDlg::InitForm()
{
    // The slots are already connected when this runs, so filling a combo can fire them. That is
    // why m_tradeForm gets its widgets before the first Fill, and why several steps below block
    // signals.
    Form& ui = *m_ui;
    GtTableWidget* table = ui.tableWidget;
    // Loads the columns first, because Column() below looks them up by id to hide those the page
    // doesn't use.
    table->InitColumns(CSysConfig::Instance().GetListIniPath("Optionorder").c_str());
    table->setEditTriggers(QAbstractItemView::DoubleClicked);
    table->setSortingEnabled(false);
    // Each page hides the value its counterparties supply from the inputs, and the value it fixes
    // itself from the table: page "1" has a volume input and a premium column, page "2" a premium
    // input and lot and weight columns.
    if (m_pageMode == kInquiryPage) {
        ui.lbe_OptionMoney->hide();
        ui.m_OptionMoney->hide();
        table->setColumnHidden(Column("number"), true);
        table->setColumnHidden(Column("weight"), true);
    } else if (m_pageMode == kQuotePage) {
        for (QWidget* widget : std::initializer_list<QWidget*>{ui.lbe_Volume, ui.m_Volume, ui.lbe_Weight, ui.m_Weight})
            widget->hide();
        table->setColumnHidden(Column("optionMoney"), true);
    }

    OptionTradeForm& trade = m_tradeForm;
    trade.prodCombo = ui.m_ProdCode;
    trade.settleDate = ui.m_DueDate;
    trade.weight = ui.m_Weight;
    trade.period = ui.m_period;
    trade.refPriceType = ui.m_RefPriceType;
    trade.volume = ui.m_Volume;
    trade.settleType = ui.m_SetttleAccountType;
    trade.warehouse = ui.m_StorId;
    trade.refPriceUpDown = ui.m_RefPriceUpDown;
    trade.exeDate = ui.m_ExeDate;
    trade.premiumLabel = ui.lbe_OptionMoney;
    trade.strikeLabel = ui.label_OptionPrice;
    trade.adjustLabel = ui.label_RefPriceUpDown;

    ui.m_Volume->SetNumberKind(NumberLineEdit::kInteger);
    // The adjustment may lower the reference price, so a value such as -5 has to be possible;
    // FillInquiryRequest only asks that it isn't empty.
    ui.m_RefPriceUpDown->m_allowNegative = true;

    ui.m_ProdCode->Fill(kOptionTradeType, false, true);
    {
        const QSignalBlocker blocker(ui.m_ProdCode);
        ui.m_ProdCode->setCurrentIndex(-1);
    }
    ui.m_TradeInitMode->LoadCodeTable("b_trade_init_mode", false, true);
    {
        const QSignalBlocker blocker(ui.m_TradeInitMode);
        // Shows the page mode and is then locked. FillInquiryRequest reads the mode of the request
        // back from this combo, so its selection must stay equal to m_pageMode.
        ui.m_TradeInitMode->SetCurrentByData(m_pageMode);
    }
    ui.m_TradeInitMode->setEnabled(false);
    ui.m_OptionBs->LoadCodeTable("b_buyorsell", false, true);
    ui.m_SetttleAccountType->LoadCodeTable("b_otc_settle_type", false, true);
    {
        const QSignalBlocker blocker(ui.m_period);
        ui.m_period->Fill(kOptionTradeType, false, nullptr, ui.m_DueDate);
    }
    ui.m_Optiontype->LoadCodeTable("otc_option_type", false, true);
    ui.m_ExeType->LoadCodeTable("b_exe_type", false, true);

    ui.m_ExeDate->setEnabled(false);
    ui.m_Weight->setEnabled(false);
    ui.m_StaticOrderNo->setEnabled(false);
    {
        // Qt selects the first item inserted into an empty combo, which would signal a change
        // although nobody chose a warehouse.
        const QSignalBlocker blocker(ui.m_StorId);
        ui.m_StorId->InsertEmptyItem(0);
    }
    ClearInputs();
}

// Signals aren't blocked: a combo that had a selection fires its slot with index -1, so
// m_tradeForm learns of the reset. m_TradeInitMode is left out on purpose, as a new inquiry still
// takes its mode from there.
void COptionOrderDlg::ClearInputs()
{
    Form& ui = *m_ui;
    for (QComboBox* combo : std::initializer_list<QComboBox*>{ui.m_ProdCode, ui.m_ExeType, ui.m_period,
                                                              ui.m_SetttleAccountType, ui.m_OptionBs, ui.m_StorId,
                                                              ui.m_Optiontype})
        combo->setCurrentIndex(-1);
    for (QLineEdit* edit : std::initializer_list<QLineEdit*>{ui.m_OptionPrice, ui.m_Volume, ui.m_Weight, ui.m_Remark,
                                                             ui.m_StaticOrderNo, ui.m_RefPriceUpDown, ui.m_OptionMoney})
        edit->clear();
    ui.m_ValidTime->setValue(0);
}

// Switches the whole set at once, including the due date, reference price and warehouse inputs
// that UpdateInputsEnabled leaves to m_tradeForm. m_ExeDate and m_Weight aren't touched and stay
// disabled from InitForm.
void COptionOrderDlg::SetInputsEnabled(bool enabled)
{
    Form& ui = *m_ui;
    for (QWidget* widget : std::initializer_list<QWidget*>{
             ui.m_ProdCode, ui.m_ExeType, ui.m_OptionPrice, ui.m_period, ui.m_DueDate, ui.m_SetttleAccountType,
             ui.m_OptionBs, ui.m_RefPriceType, ui.m_RefPriceUpDown, ui.m_StorId, ui.m_Optiontype, ui.m_Remark,
             ui.m_ValidTime})
        widget->setEnabled(enabled);
    if (m_pageMode == kInquiryPage)
        ui.m_Volume->setEnabled(enabled);
    else if (m_pageMode == kQuotePage)
        ui.m_OptionMoney->setEnabled(enabled);
}

void COptionOrderDlg::UpdateInputsEnabled()
{
    // A key means an order is on display, whose terms can't be edited.
    if (!m_orderKey.empty()) {
        SetInputsEnabled(false);
        return;
    }
    Form& ui = *m_ui;
    // The dates follow the period, the reference-price inputs and the
    // warehouse the contract and the settlement type.
    for (QWidget* widget : std::initializer_list<QWidget*>{ui.m_ProdCode, ui.m_ExeType, ui.m_OptionPrice, ui.m_period,
                                                           ui.m_SetttleAccountType, ui.m_OptionBs, ui.m_Optiontype,
                                                           ui.m_Remark, ui.m_ValidTime})
        widget->setEnabled(true);
    if (m_pageMode == kInquiryPage) {
        ui.m_Volume->setEnabled(true);
    } else {
        ui.m_OptionMoney->setEnabled(true);
        // Without a contract chosen there is no unit to show yet;
        // on_m_ProdCode_currentIndexChanged puts it into the header.
        SetWeightHeader(std::string());
    }
}

// ---- opening an order --------------------------------------------------------------------

void COptionOrderDlg::ForgetOrder()
{
    // The trade form keeps its contract: choosing the same one again later
    // changes nothing there.
    m_contract.prod_code.clear();
    m_replies.clear();
    m_order = OtcOptionOrder();
}

bool COptionOrderDlg::FetchOrder(const std::string& localOrderNo)
{
    // Fills order and replies together, so the table functions can match the seats of one with the
    // answers of the other. ForgetOrder empties both.
    return COtcTradeMgr::Instance().GetOptionOrder(localOrderNo, m_order, m_replies);
}

// The setters fire the same slots as typing does, so inputs that drive others come first: contract
// before warehouse, period before the dates, settlement type before the reference price fields.
// The stored values written afterwards then replace whatever the slots put there. The weight isn't
// written here; the volume change is passed to m_tradeForm, which holds that field.
void COptionOrderDlg::ShowOrder()
{
    Form& ui = *m_ui;
    const OtcOptionOrder& o = m_order;
    ui.m_ProdCode->setCurrentText(Text(o.instID));
    ui.m_ExeType->SetCurrentByData(o.exeType);
    ui.m_OptionPrice->setText(Text(o.price));
    ui.m_Volume->setText(Text(o.tradeVolume));
    ui.m_period->SetCurrentByData(o.period);
    ui.m_OptionMoney->setText(Text(o.optionMoney));
    ui.m_DueDate->SetDateText(o.settleAccountsDate);
    ui.m_ExeDate->SetDateText(o.exeDate);
    ui.m_SetttleAccountType->SetCurrentByData(o.settleAccoutsType);
    ui.m_OptionBs->SetCurrentByData(o.buyOrSell);
    ui.m_RefPriceType->SetCurrentByData(o.refPriceType);
    ui.m_RefPriceUpDown->setText(Text(o.refPriceUpDown));
    ui.m_StorId->SetCurrentByData(o.warehouseID);
    ui.m_Optiontype->SetCurrentByData(o.optionType);
    // The stored text is read by its leading digits, so "30" gives 30 and an empty text 0; the
    // spin box keeps the result within its range.
    ui.m_ValidTime->setValue(LeadingInt(o.bidValidTime));
    ui.m_Remark->setText(Text(o.remark));
    ui.m_StaticOrderNo->setText(Text(o.orderNo));
}

// ---- the counterparty table ---------------------------------------------------------------

const OtcOptionReply* COptionOrderDlg::FindReplyBySeat(const std::string& seat) const
{
    // Null when the seat hasn't answered. The pointer leads into m_replies and is good only until
    // that list is refilled or cleared.
    return FirstReplyOfSeat(m_replies, seat);
}

const OtcReplyInfo* COptionOrderDlg::ReplyOfRow(int row) const
{
    return FindReplyBySeat(Table()->GetCellText(row, "seatID"));
}

// The initiator's view: one row per counterparty seat, in the order of the record set. A seat
// without a reply keeps just its seat cells. The row key comes from the seat's own localSeqNo, not
// from the reply.
void COptionOrderDlg::FillOwnRows()
{
    GtTableWidget* table = Table();
    const CAlmRecordSet& sides = m_order.tradeBothSideInfoData;
    PrepareRows(static_cast<int>(sides.RowCount()));
    for (int row = 0; row < static_cast<int>(sides.RowCount()); ++row) {
        FillSeatCells(row, sides.GetString(row, "seatID"));
        const OtcOptionReply* reply = FindReplyBySeat(sides.GetString(row, "seatID"));
        if (!reply)
            continue;
        FillReplyCells(row, *reply, sides.GetString(row, "localSeqNo"));
        table->SetCellText(row, "optionMoney", reply->optionMoney);
    }
    // The seats of an order are what accept and refuse act on: none can be
    // edited while the order is shown.
    Delegate()->SetTextColumns({});
}

// The counterparty's view: a single row 0 for the initiator. It is either a display of the reply
// this member already gave, or the place where the reply is typed that SendReply reads.
void COptionOrderDlg::FillReceivedRow()
{
    GtTableWidget* table = Table();
    FillInitiatorRow();
    const std::string member = OtcMgr::Instance().GetMemberId();
    // The initiator's row is not typed in.
    Delegate()->SetTextColumns({});
    if (const OtcOptionReply* reply = FindReplyBySeat(member)) {
        table->SetCellText(0, "state", CodeDesc("b_order_answer_state", reply->bidState));
        table->SetCellText(0, "bidValidTime", reply->replyValidTime);
        SetRowKey(0, reply->localSeqNo);
        table->SetCellText(0, "optionMoney", reply->optionMoney);
        table->SetCellText(0, "number", reply->tradeVolume);
        SetRowWeight(0, LeadingInt(reply->tradeVolume));
        // With a reply already given, no column takes whole or decimal numbers any more, so the
        // row can't be changed.
        Delegate()->SetIntColumns({});
        Delegate()->SetDecimalColumns({});
        return;
    }
    // SendReply sends this key as local_seq_no, so it has to be set even though there is no reply
    // yet.
    SetRowKey(0, LocalSeqNoOfSeat(member));
    const bool inquiry = m_order.tradeInitMode == kInquiryPage;
    // Which cells take input depends on the order's mode. For "1" these are bidValidTime as a
    // whole number and optionMoney as a decimal; otherwise bidValidTime and number, both whole.
    // Column() can be negative for a column the table lacks, and such an index must not reach the
    // delegate.
    QVector<int> whole{Column("bidValidTime")};
    if (!inquiry && Column("number") >= 0)
        whole << Column("number");
    Delegate()->SetIntColumns(whole);
    Delegate()->SetDecimalColumns(inquiry && Column("optionMoney") >= 0 ? QVector<int>{Column("optionMoney")}
                                                                        : QVector<int>{});
}

void COptionOrderDlg::HandleInputChanged(int row, int column, QString text)
{
    const std::string id = Table()->ColumnIdAt(column);
    if (id == "seatID") {
        HandleInputSeatId(row, text);
    } else if (id == "number" && m_pageMode == kQuotePage) {
        // Read from the table, not from the text argument. An empty cell, or a contract without a
        // unit, leaves the weight as it was; "5" sets the weight for 5 lots.
        const std::string number = Table()->GetCellText(row, "number");
        if (!number.empty() && !m_contract.inst_unit.empty())
            SetRowWeight(row, LeadingInt(number));
    }
}

// ---- contract and trade elements --------------------------------------------------------

void COptionOrderDlg::on_m_ProdCode_currentIndexChanged(int index)
{
    m_tradeForm.OnProdChanged(index);
    // Copied after OnProdChanged, which updates the contract held by m_tradeForm.
    // HandleInputChanged and the weight header work from this copy.
    m_contract = m_tradeForm.Contract();
    SetWeightHeader(OtcInstList::Instance().LotUnitContract(m_contract).weight_unit);
}

void COptionOrderDlg::on_m_SetttleAccountType_currentIndexChanged(int index)
{
    m_tradeForm.OnSettleTypeChanged(index);
}

void COptionOrderDlg::on_m_Volume_textChanged(const QString& text)
{
    m_tradeForm.OnVolumeChanged(text);
}

void COptionOrderDlg::on_m_period_currentIndexChanged(int index)
{
    m_tradeForm.OnPeriodChanged(index, this);
}

void COptionOrderDlg::on_m_DueDate_dateChanged(const QDate& date)
{
    m_tradeForm.OnDueDateChanged(date);
}

// ---- sending an inquiry -------------------------------------------------------------------

bool COptionOrderDlg::FillInquiryRequest(ReqI408& r)
{
    // Checks go from field to field and stop at the first failure, with a message and mostly the
    // focus on the input concerned. The request is then only partly filled, so the caller has to
    // drop it when this returns false.
    Form& ui = *m_ui;
    const auto refuse = [this](const char* text, QWidget* focus) {
        Inform(QString::fromUtf8(text));
        if (focus)
            focus->setFocus();
        return false;
    };
    r.prod_code = ComboCurrentData(ui.m_ProdCode);
    if (r.prod_code.empty())
        return refuse("请输入合约代码！", ui.m_ProdCode);
    r.bs = ComboCurrentData(ui.m_OptionBs);
    if (r.bs.empty())
        return refuse("请选择买卖方向！", ui.m_OptionBs);
    if (m_pageMode == kInquiryPage) {
        // toInt gives 0 for empty or non-numeric text, so the one test below refuses those as well
        // as 0 and negative numbers.
        r.volume = ui.m_Volume->text().toInt();
        if (r.volume < 1)
            return refuse("数量不能为空或者小于0！", ui.m_Volume);
    } else {
        r.volume = 0;
        r.option_money = Trimmed(ui.m_OptionMoney->text());
        if (r.option_money.empty())
            return refuse("请输入权利金！", ui.m_OptionMoney);
        if (Util::ReadDecimal(r.option_money) <= 0)
            return refuse("权利金不能为0或者是负数！", ui.m_OptionMoney);
    }
    r.exe_type = ComboCurrentData(ui.m_ExeType);
    if (r.exe_type.empty())
        return refuse("请选行权方式！", nullptr);
    r.option_type = ComboCurrentData(ui.m_Optiontype);
    if (r.option_type.empty())
        return refuse("请选择期权类型！", ui.m_Optiontype);
    r.price = Trimmed(ui.m_OptionPrice->text());
    if (r.price.empty())
        return refuse("请输入行权价格！", ui.m_OptionPrice);
    if (Util::ReadDecimal(r.price) <= 0)
        return refuse("行权价格不能为0或者是负数！", ui.m_OptionPrice);
    r.settle_accouts_type = ComboCurrentData(ui.m_SetttleAccountType);
    if (r.settle_accouts_type.empty())
        return refuse("请输入结算方式！", ui.m_SetttleAccountType);
    // Only one branch applies: cash settlement needs a reference price type and an adjustment,
    // while a warehouse is asked for only under another settlement type and for variety type "3".
    // Other varieties pass with stor_id untouched.
    if (r.settle_accouts_type == kCashSettlement) {
        r.ref_price_type = ComboCurrentData(ui.m_RefPriceType);
        if (r.ref_price_type.empty())
            return refuse("参考价格类型！", ui.m_RefPriceType);
        r.ref_price_up_down = ui.m_RefPriceUpDown->text().toStdString();
        if (r.ref_price_up_down.empty())
            return refuse("请输入参考价格调整项！", ui.m_RefPriceUpDown);
    } else if (OtcInstList::Instance().GetVarietyType(r.prod_code) == kSilver) {
        r.stor_id = ComboCurrentData(ui.m_StorId);
        if (r.stor_id.empty())
            return refuse("请选择指定仓库！", ui.m_StorId);
    }
    r.list_counter_member_id = CollectSeatIds();
    if (r.list_counter_member_id.empty())
        return refuse("请双击列表的[席位代码]对应的单元格填入对手方正确的席位代码信息！", nullptr);
    r.period = ComboCurrentData(ui.m_period);
    r.settle_accouts_date = ui.m_DueDate->DateText(QString::fromLatin1(kDateFormat));
    r.exe_date = ui.m_ExeDate->DateText(QString::fromLatin1(kDateFormat));
    r.remark = ui.m_Remark->text().toStdString();
    // The limit counts UTF-8 bytes, not characters: a common Chinese character takes 3, so 10 of
    // them count as 30.
    if (r.remark.size() > static_cast<std::size_t>(kRemarkMaxBytes))
        return refuse("附加条款过长！", nullptr);
    r.valid_time = std::to_string(ui.m_ValidTime->value());
    r.otc_trade_type = kOptionTradeType;
    r.trade_init_mode = ComboCurrentData(ui.m_TradeInitMode);
    r.orignal_order_no.clear();
    return true;
}

// Returns an empty Sender when a check fails, after the message has been shown. Otherwise nothing
// is sent yet: the caller runs the returned function.
OtcOrderForm::Sender COptionOrderDlg::PrepareInquiry()
{
    if (!TakeNumberInputs(this))
        return {};
    auto request = std::make_shared<ReqI408>();
    if (!FillInquiryRequest(*request))
        return {};
    // The shared pointer is captured by value, so the request outlives this function and no longer
    // depends on the inputs, which may change before it is sent.
    return [request] {
        RspI408 answer;
        OtcRequestApi::SendOptionInquiry(answer, *request, "期权交易请求", CommHandlerBase::kNotifyAlways);
    };
}

// ---- the counterparty's actions --------------------------------------------------------------

void COptionOrderDlg::SendReply()
{
    GtTableWidget* table = Table();
    if (table->rowCount() < 1)
        return;
    ReqI409 r;
    r.oper_flag = 1;
    r.acct_no = CGlobalMgr::Instance().CopyCustId();
    r.trade_init_mode = m_order.tradeInitMode;
    r.otc_trade_type = m_order.otcTradeType;
    r.prod_code = m_order.instID;
    r.order_no = m_order.orderNo;
    // The key FillReceivedRow stored for the row, which ties the reply to this member's seat.
    r.local_seq_no = RowKey(0);
    // The order's mode decides, not the page's: mode "1" must be answered with a premium above 0,
    // any other with a lot count above 0. The field not asked for stays as ReqI409 sets it up.
    if (m_order.tradeInitMode == kInquiryPage) {
        r.option_money = Trimmed(table->CellText(0, "optionMoney"));
        if (r.option_money.empty()) {
            Inform(QStringLiteral("请在列表中输入权利金！"));
            return;
        }
        if (Util::ReadDecimal(r.option_money) <= 0) {
            Inform(QStringLiteral("权利金不能为0或者是负数！"));
            return;
        }
    } else {
        r.volume = Trimmed(table->CellText(0, "number"));
        if (r.volume.empty()) {
            Inform(QStringLiteral("请在列表中输入数量！"));
            return;
        }
        if (QString::fromStdString(r.volume).toInt() <= 0) {
            Inform(QStringLiteral("数量不能为0或者是负数！"));
            return;
        }
    }
    QString message;
    std::int32_t validTime = 0;
    // The number read here serves only the check; the request carries the cell's text.
    if (!CheckCellNumber(table->CellText(0, "bidValidTime"), QStringLiteral("有效期"), message, validTime, 0)) {
        Inform(message);
        return;
    }
    r.valid_time = table->GetCellText(0, "bidValidTime");
    RspI409 answer;
    OtcRequestApi::ReplyOptionInquiry(answer, r, AdaptTitle(QStringLiteral("信用询价期权交易")).toStdString(),
                                      CommHandlerBase::kNotifyAlways);
}
