/*
 * Runs the order form for OTC spot, forward and swap trades: the rules between its inputs, the
 * full prices and the display of a stored order. The trade type comes first and reloads contracts
 * and periods, the contract then loads reference price types and warehouses, and the settlement
 * type opens or closes the reference inputs. These rules share m_tradeType and m_contract, which
 * must be up to date before anything that reads them. On page "1" the form takes the lots and the
 * table shows the prices, on page "2" it is the other way round. ShowOrder sets the inputs in the
 * order of the rules, so that a rule does not wipe a value already shown.
 */
#include "client/otc/inquiry/CSFSOrderDlg.h"

#include "client/otc/inquiry/CSFSOrderDlgForm.h"
#include "client/otc/inquiry/InquiryBusMsg.h"
#include "client/otc/refdata/COtcTradeMgr.h"
#include "client/otc/refdata/OtcInstList.h"
#include "client/otc/refdata/OtcVariety.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/StorRecord.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/NumberText.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/EditTableDelegate.h"

#include <QSignalBlocker>

#include <array>
#include <cstdlib>

namespace {

const char* const kSwap = "27";
const char* const kInquiryPage = "1";
const char* const kQuotePage = "2";
const char* const kPhysical = "1"; // settlement by delivery
const char* const kCash = "2";     // settlement in cash: reference prices
const char* const kSilver = "3";   // OTC variety type that needs a warehouse
const char* const kOtherPrice = "Y";
const char* const kRefPrice = "X";
// The only clearing type with which the reference price type "Y" can be chosen.
const char* const kNotExchangeCleared = "1";
constexpr int kHundredthPointsVariety = 1; // exchange variety type whose points are hundredths
constexpr int kUnknownVariety = -1;
constexpr int kPointDecimals = 1;
// Three decimals keep hundredth points exact: 12.5 points are 0.125.
constexpr unsigned kPriceDecimals = 3;

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string CodeDesc(const char* table, const std::string& code)
{
    return CCodeTableMgr::Instance().GetCodeDesc(table, code);
}

// The near-leg value of an order: a swap keeps its legs under the keys ending
// in "1", a spot or forward order under the plain ones (read into the same
// record fields when pushed; a plain field of the common head wins there).
const std::string& Near(const OtcSfsOrder& o, const std::string& plain, const std::string& one)
{
    // A forward order with a plain volume "5" and a "1" volume "10" gives "5", with an empty plain
    // volume "10"; a swap gives "10" in both cases. The result refers to one of the arguments, so
    // pass fields of a living record and no temporaries.
    return o.otcTradeType != kSwap && !plain.empty() ? plain : one;
}

} // namespace

// The set-up runs in this constructor and not in the base class, because the overrides of this
// class are not yet in effect while the base is being constructed. Subscribing comes last, when
// the form is ready to show what a message brings.
CSFSOrderDlg::CSFSOrderDlg(const std::string& pageMode, QWidget* parent)
    : OtcOrderForm(pageMode, std::string(), InquiryBusMsg::kOpenSfsOrder, parent), m_ui(std::make_unique<Form>())
{
    m_ui->setupUi(this);
    AttachTable(m_ui->tableWidget);
    // Buttons, texts and flags are matched by position, so an entry moved within its list can
    // still compile and end up with the wrong button.
    AttachButtons({m_ui->btnSend, m_ui->btnEnd, m_ui->btnResend, m_ui->btnAccept, m_ui->btnRefuse,
                   m_ui->btnReplytoSend, m_ui->btnReplytoCancel, m_ui->btnReset},
                  {m_ui->label_4, tr("买卖方向："), tr("对方买卖方向：")},
                  {QStringLiteral("定向询价即远掉发起方接受"), QStringLiteral("定向询价即远掉发起方拒绝"),
                   QStringLiteral("发起方应答前终止询价"), tr("确定要重新发起交易吗？前一笔交易将会被终止！"),
                   QStringLiteral("发起方应答前终止询价"), false, QStringLiteral("即远掉应答撤销"), true});
    // Connected before InitForm, because ClearInputs counts on the slots to close and empty what
    // depends on the combos it resets.
    QMetaObject::connectSlotsByName(this);
    InitForm();
    ShowNewInquiryAndSubscribe();
}

CSFSOrderDlg::~CSFSOrderDlg()
{
    // Done here, while the widgets and the order still exist; in the base destructor they would
    // already be gone.
    UnsubscribeAll();
}

// ---- set-up and enabling ------------------------------------------------------------

void CSFSOrderDlg::InitForm()
{
    Form& ui = *m_ui;
    GtTableWidget* table = ui.tableWidget;
    table->InitColumns(CSysConfig::Instance().GetListIniPath("Forwardorder").c_str());
    table->setEditTriggers(QAbstractItemView::DoubleClicked);
    // The cell handlers address cells by row number, so a row must not move while it is being
    // edited.
    table->setSortingEnabled(false);
    // What the initiator fixes is typed in the form and its table columns are hidden; what the
    // counterparties answer is the reverse. On page "1" lots and weight are inputs and the price
    // columns show, on page "2" the prices are inputs and the lots columns show.
    if (m_pageMode == kInquiryPage || m_pageMode == kQuotePage) {
        const bool inquiry = m_pageMode == kInquiryPage;
        for (QWidget* w : std::initializer_list<QWidget*>{ui.lbe_Volume, ui.m_Volume, ui.lbe_weight, ui.m_weight})
            w->setVisible(inquiry);
        for (QWidget* w : std::initializer_list<QWidget*>{ui.lbe_SpotPrice, ui.m_SpotPrice, ui.lbeFullPrice,
                                                          ui.leFullPrice, ui.lbeFarFullPrice, ui.leFarFullPrice})
            w->setVisible(!inquiry);
        const char* const volumeColumns[] = {"number", "weight"};
        const char* const priceColumns[] = {"spot_price", "date_point", "far_date_point", "full_price",
                                            "far_full_price"};
        for (const char* id : volumeColumns)
            setColVisiable(QString::fromLatin1(id), !inquiry);
        for (const char* id : priceColumns)
            setColVisiable(QString::fromLatin1(id), inquiry);
    }

    // Points may be a discount: a spot price of 500 with -1.5 points is a full price of 498.5
    // where points count in whole price units.
    for (NumberLineEdit* points : {ui.m_datepoint, ui.m_RomotePoint}) {
        points->SetDecimals(kPointDecimals);
        points->m_allowNegative = true;
    }
    ui.m_ref_price_updown->m_allowNegative = true;
    ui.m_RemoteUpdown->m_allowNegative = true;
    ui.m_Volume->SetNumberKind(NumberLineEdit::kInteger);

    ui.m_TradeType->Fill(false, false);
    ui.m_TradeInitMode->LoadCodeTable("b_trade_init_mode", false, true);
    {
        const QSignalBlocker blocker(ui.m_TradeInitMode);
        ui.m_TradeInitMode->SetCurrentByData(m_pageMode);
    }
    // The quote type is the page mode itself, so it is set once and stays closed; neither
    // SetInputsEnabled nor UpdateInputsEnabled touches it.
    ui.m_TradeInitMode->setEnabled(false);
    ui.m_BS->LoadCodeTable("b_buyorsell", false, true);
    ui.m_AccoutsType->LoadCodeTable("b_otc_settle_type", false, true);
    ui.m_LiquType->LoadCodeTable("b_otc_liqu_type", false, true);

    ui.m_weight->setEnabled(false);
    ui.m_StaticOrderNo->setEnabled(false);
    ui.m_RemotePeriod->SetDateEdit(ui.m_RemoteDueDate);
    ui.m_RemoteDueDate->setEnabled(false);
    // Follows the loading of the combos, since Qt selects the first entry added to an empty combo.
    ClearInputs();
    ui.leFullPrice->setReadOnly(true);
    ui.leFarFullPrice->setReadOnly(true);
}

// A column that the list file does not contain is skipped, so the file may leave columns out.
void CSFSOrderDlg::setColVisiable(const QString& key, bool visible)
{
    const int column = Table()->ColumnIndex(key.toStdString());
    if (column >= 0)
        Table()->setColumnHidden(column, !visible);
}

void CSFSOrderDlg::ClearInputs()
{
    Form& ui = *m_ui;
    // The trade type first: its rule empties what depends on it, and the
    // settlement type's rule closes the reference inputs.
    for (QComboBox* combo : std::initializer_list<QComboBox*>{ui.m_TradeType, ui.m_BS, ui.m_AccoutsType, ui.m_LiquType,
                                                              ui.cmb_ref_price_type, ui.cmb_ref_price_type_far,
                                                              ui.m_StorId, ui.m_RemoteStorId})
        combo->setCurrentIndex(-1);
    for (QLineEdit* edit : std::initializer_list<QLineEdit*>{
             ui.m_SpotPrice, ui.m_datepoint, ui.m_RomotePoint, ui.m_ref_price_updown, ui.m_RemoteUpdown, ui.m_OtherInfo,
             ui.m_RemoteOtherInfo, ui.m_RefPrice, ui.m_RemoteRefPrice, ui.m_Remark, ui.m_StaticOrderNo})
        edit->clear();
    ui.m_ValidTime->setValue(0);
}

// A plain switch that looks at no rule: with true it would open the far leg for a forward order
// too. UpdateInputsEnabled is the method that opens inputs by their rules.
void CSFSOrderDlg::SetInputsEnabled(bool enabled)
{
    Form& ui = *m_ui;
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui.m_TradeType, ui.m_TradeProd, ui.m_BS, ui.m_SpotPrice, ui.m_Volume, ui.m_weight, ui.m_AccoutsType,
             ui.m_LiquType, ui.m_period, ui.m_RemotePeriod, ui.m_datepoint, ui.m_RomotePoint, ui.m_duedate,
             ui.m_RemoteDueDate, ui.m_Remark, ui.m_ValidTime, ui.m_StaticOrderNo})
        w->setEnabled(enabled);
    SetRefPriceWidgetsEnabled(false, enabled);
    SetRefPriceWidgetsEnabled(true, enabled);
}

void CSFSOrderDlg::UpdateInputsEnabled()
{
    // An order key means that a stored order is shown, and that one is read-only as a whole.
    if (!m_orderKey.empty()) {
        SetInputsEnabled(false);
        return;
    }
    Form& ui = *m_ui;
    for (QWidget* w : std::initializer_list<QWidget*>{ui.m_TradeType, ui.m_TradeProd, ui.m_BS})
        w->setEnabled(true);
    // Spot price and points are typed here on the quote page only; on the inquiry page they arrive
    // as replies in the table.
    if (m_pageMode == kInquiryPage) {
        ui.m_Volume->setEnabled(true);
        ui.m_datepoint->setEnabled(false);
        ui.m_SpotPrice->setEnabled(false);
    } else {
        ui.m_datepoint->setEnabled(true);
        ui.m_SpotPrice->setEnabled(true);
        SetWeightHeader(std::string());
    }
    for (QWidget* w : std::initializer_list<QWidget*>{ui.m_AccoutsType, ui.m_LiquType, ui.m_period, ui.m_Remark,
                                                      ui.m_ValidTime})
        w->setEnabled(true);
    // Opening an order left the far leg and the reference inputs closed;
    // their rules open them again for the (unselected) settlement type.
    on_m_AccoutsType_currentIndexChanged(ui.m_AccoutsType->currentIndex());
}

// Covers the warehouse of the leg as well, although that has a rule of its own. A caller that
// applies the settlement rule therefore has to run UpdateWarehouseEnabled afterwards.
void CSFSOrderDlg::SetRefPriceWidgetsEnabled(bool far, bool enabled)
{
    Form& ui = *m_ui;
    // Arrays, not initializer lists: the array behind a list chosen by the
    // condition would end with the statement that chose it.
    const std::array<QWidget*, 6> farLeg{ui.cmb_ref_price_type_far, ui.m_RemoteDate,     ui.m_RemoteUpdown,
                                         ui.m_RemoteOtherInfo,      ui.m_RemoteRefPrice, ui.m_RemoteStorId};
    const std::array<QWidget*, 6> nearLeg{ui.cmb_ref_price_type, ui.m_ref_price_date, ui.m_ref_price_updown,
                                          ui.m_OtherInfo,        ui.m_RefPrice,       ui.m_StorId};
    for (QWidget* w : far ? farLeg : nearLeg)
        w->setEnabled(enabled);
}

// Both conditions are needed: settlement in cash, no settlement type yet or a contract of another
// variety type gives false.
bool CSFSOrderDlg::IsWarehouseRequired() const
{
    return ComboCurrentData(m_ui->m_AccoutsType) == kPhysical && m_contract.variety_type == kSilver;
}

void CSFSOrderDlg::UpdateWarehouseEnabled()
{
    const bool required = IsWarehouseRequired();
    m_ui->m_StorId->setEnabled(required);
    // With delivery and variety type "3", a swap opens both warehouses, while a spot or forward
    // order has no far leg and opens the near one only.
    m_ui->m_RemoteStorId->setEnabled(required && m_tradeType == kSwap);
}

// ---- the rules of the inputs --------------------------------------------------------

void CSFSOrderDlg::on_m_TradeType_currentIndexChanged(int)
{
    Form& ui = *m_ui;
    // Set before anything else, because the code below and the settlement rule it triggers read
    // m_tradeType. The index parameter is ignored in favour of the combo's data.
    m_tradeType = ComboCurrentData(ui.m_TradeType);
    const bool swap = m_tradeType == kSwap;
    // Closed even for a swap: the settlement type is emptied below, and its rule opens these
    // inputs again once cash is chosen.
    for (QWidget* w : std::initializer_list<QWidget*>{ui.cmb_ref_price_type_far, ui.m_RemoteDate, ui.m_RemoteUpdown,
                                                      ui.m_RemoteOtherInfo, ui.m_RemoteRefPrice, ui.m_RemoteStorId})
        w->setEnabled(false);
    ui.m_RemotePeriod->setEnabled(swap);
    if (!swap)
        ui.m_RomotePoint->setEnabled(false);
    else if (m_pageMode == kQuotePage)
        ui.m_RomotePoint->setEnabled(true);

    {
        // Blocked, so that refilling the list does not run the contract rule for an entry nobody
        // chose.
        const QSignalBlocker blocker(ui.m_TradeProd);
        ui.m_TradeProd->Fill(m_tradeType, false, true);
        ui.m_TradeProd->setCurrentIndex(-1);
    }
    // The contract combo shows none now: the contract of another trade type
    // is not kept behind it.
    m_contract = OtcInstInfo();
    {
        const QSignalBlocker nearBlocker(ui.m_period);
        const QSignalBlocker farBlocker(ui.m_RemotePeriod);
        ui.m_period->Fill(m_tradeType, false, swap ? ui.m_RemotePeriod : nullptr, ui.m_duedate);
    }
    for (QComboBox* combo : std::initializer_list<QComboBox*>{ui.m_period, ui.m_RemotePeriod, ui.m_BS})
        combo->setCurrentIndex(-1);
    for (QLineEdit* edit : std::initializer_list<QLineEdit*>{ui.m_Volume, ui.m_weight, ui.m_SpotPrice})
        edit->clear();
    // Where a settlement type was selected, this runs its rule, which closes the reference inputs
    // of both legs.
    ui.m_AccoutsType->setCurrentIndex(-1);
    ui.m_LiquType->setCurrentIndex(-1);
    ui.leFullPrice->clear();
    ui.leFarFullPrice->clear();
}

// Reloads everything that hangs on the contract. m_contract is replaced first, since the warehouse
// rule, the weight and the weight header below all read it.
void CSFSOrderDlg::on_m_TradeProd_currentIndexChanged(int)
{
    Form& ui = *m_ui;
    const std::string code = ComboCurrentData(ui.m_TradeProd);
    m_contract = OtcInstList::Instance().FindByProdCode(code);
    // The full prices need the variety type: of the contract's variety, else
    // of an exchange instrument of that code.
    if (!m_contract.prod_code.empty() && OtcVariety::ContractVarietyType(m_contract.prod_code) == kUnknownVariety)
        Inform(tr("获取[%1]合约信息失败,无法计算近端全价和远端全价").arg(Text(m_contract.prod_code)));

    const bool swap = m_tradeType == kSwap;
    {
        // Without the blockers the first entry added would be selected and run the price type
        // rule; if that entry were "Y", its refusal could pop up before the user chose anything.
        const QSignalBlocker nearBlocker(ui.cmb_ref_price_type);
        const QSignalBlocker farBlocker(ui.cmb_ref_price_type_far);
        ui.cmb_ref_price_type->clear();
        ui.cmb_ref_price_type_far->clear();
        // A list such as "1, 2,,Y" gives the three entries 1, 2 and Y: empty parts are skipped and
        // blanks are trimmed.
        const QStringList types = Text(OtcInstList::Instance().GetRefPriceType(code)).split(',', Qt::SkipEmptyParts);
        for (const QString& type : types) {
            const std::string t = type.trimmed().toStdString();
            ui.cmb_ref_price_type->AddItem(CodeDesc("b_price_type", t), t);
            if (swap)
                ui.cmb_ref_price_type_far->AddItem(CodeDesc("b_price_type", t), t);
        }
        ui.cmb_ref_price_type->setCurrentIndex(-1);
        ui.cmb_ref_price_type_far->setCurrentIndex(-1);
    }
    {
        const QSignalBlocker nearBlocker(ui.m_StorId);
        const QSignalBlocker farBlocker(ui.m_RemoteStorId);
        ui.m_StorId->clear();
        ui.m_RemoteStorId->clear();
        // Warehouses are offered for variety type "3" only; if none is known for the variety, each
        // combo gets one empty entry instead.
        if (m_contract.variety_type == kSilver) {
            const std::vector<const StorRecord*> stores = OtcVariety::Warehouses(m_contract.variety_id);
            if (stores.empty()) {
                ui.m_StorId->InsertEmptyItem(0);
                ui.m_RemoteStorId->InsertEmptyItem(0);
            }
            for (const StorRecord* store : stores) {
                const std::string text = "[" + store->stor_id + "]" + store->stor_name;
                ui.m_StorId->AddItem(text, store->stor_id);
                if (swap)
                    ui.m_RemoteStorId->AddItem(text, store->stor_id);
            }
        }
        ui.m_StorId->setCurrentIndex(-1);
        ui.m_RemoteStorId->setCurrentIndex(-1);
        UpdateWarehouseEnabled();
    }
    // The lots stay the same but the weight changes with the contract: 10 lots are 150 at a unit
    // of 15 and 10000 at a unit of 1000.
    if (!ui.m_Volume->text().isEmpty() && !m_contract.inst_unit.empty())
        on_m_Volume_textChanged(ui.m_Volume->text());
    UpdateFullPrice();
    UpdateFarFullPrice();
    SetWeightHeader(m_contract.weight_unit);
}

// Delivery closes the reference inputs, cash opens them and no selection closes both legs. The far
// leg is touched for delivery and cash only if the trade is a swap; otherwise the trade type rule
// has already closed it.
void CSFSOrderDlg::on_m_AccoutsType_currentIndexChanged(int)
{
    const std::string settlement = ComboCurrentData(m_ui->m_AccoutsType);
    const bool swap = m_tradeType == kSwap;
    if (settlement == kPhysical) {
        SetRefPriceWidgetsEnabled(false, false);
        if (swap)
            SetRefPriceWidgetsEnabled(true, false);
    } else if (settlement == kCash) {
        SetRefPriceWidgetsEnabled(false, true);
        if (swap)
            SetRefPriceWidgetsEnabled(true, true);
    } else {
        SetRefPriceWidgetsEnabled(false, false);
        SetRefPriceWidgetsEnabled(true, false);
    }
    // Must come last, because the calls above set the warehouse inputs like the other reference
    // inputs: cash would leave a warehouse open that only delivery needs.
    UpdateWarehouseEnabled();
}

void CSFSOrderDlg::on_cmb_ref_price_type_currentIndexChanged(int)
{
    OnRefPriceTypeChanged(false);
}

void CSFSOrderDlg::on_cmb_ref_price_type_far_currentIndexChanged(int)
{
    OnRefPriceTypeChanged(true);
}

// One rule for both legs. Adjustment, description and price are emptied on every change, since
// they were entered for the previous type; the date is kept.
void CSFSOrderDlg::OnRefPriceTypeChanged(bool far)
{
    Form& ui = *m_ui;
    CmbData* type = far ? ui.cmb_ref_price_type_far : ui.cmb_ref_price_type;
    QWidget* date = far ? static_cast<QWidget*>(ui.m_RemoteDate) : ui.m_ref_price_date;
    QLineEdit* adjustment = far ? ui.m_RemoteUpdown : ui.m_ref_price_updown;
    QLineEdit* description = far ? ui.m_RemoteOtherInfo : ui.m_OtherInfo;
    QLineEdit* price = far ? ui.m_RemoteRefPrice : ui.m_RefPrice;
    adjustment->clear();
    description->clear();
    price->clear();
    const std::string t = ComboCurrentData(type);
    if (t == kOtherPrice && ComboCurrentData(ui.m_LiquType) != kNotExchangeCleared) {
        Inform(tr("[其他价格]只有[非交易所清算资金]才可选！"));
        // Blocked, since going back to no selection would otherwise run this rule a second time
        // from within itself.
        const QSignalBlocker blocker(type);
        type->setCurrentIndex(-1);
        return;
    }
    // "Y" opens only the description, "X" only the price; any other type, and no selection as
    // well, opens date and adjustment.
    const bool other = t == kOtherPrice;
    const bool given = t == kRefPrice;
    date->setEnabled(!other && !given);
    adjustment->setEnabled(!other && !given);
    description->setEnabled(other);
    price->setEnabled(given);
}

void CSFSOrderDlg::on_m_Volume_textChanged(const QString& text)
{
    if (m_contract.prod_code.empty())
        return;
    // The cast comes before the multiplication, so 3000000 lots at a unit of 1000 give 3000000000,
    // which does not fit into 32 bits. Text that is not an integer counts as 0 lots.
    const long long weight = static_cast<long long>(text.toInt()) * std::atoi(m_contract.inst_unit.c_str());
    m_ui->m_weight->setText(QString::number(weight) + Text(CodeDesc("b_exch_unit", m_contract.weight_unit)));
}

void CSFSOrderDlg::on_m_RemotePeriod_currentIndexChanged(int) {}

// ---- full prices --------------------------------------------------------------------

QString CSFSOrderDlg::CalcFullPrice(const QString& spot, const QString& points) const
{
    // Taken from the combo, so the form's own price and the table rows are all calculated for the
    // contract on display. Without a contract the result is an empty text.
    const std::string code = ComboCurrentData(m_ui->m_TradeProd);
    if (code.empty())
        return QString();
    const int varietyType = OtcVariety::ContractVarietyType(code);
    // The variety type decides the scale of the points, so without it no price is given rather
    // than one that may be wrong by a factor of 100.
    if (varietyType == kUnknownVariety)
        return QString();
    double p = Util::ReadDecimal(points.toStdString());
    // A spot price of 5000 with 25 points gives 5000.250 for this variety type and 5025.000 for
    // the others.
    if (varietyType == kHundredthPointsVariety)
        p /= 100;
    return QString::number(Util::ReadDecimal(spot.toStdString()) + p, 'f', kPriceDecimals);
}

QString CSFSOrderDlg::CalcFarFullPrice(const QString& spot, const QString& farPoints) const
{
    // The far price starts from the spot price and not from the near full price: spot 500 with
    // near points 1 and far points 3 gives 503, not 504, where points are whole units.
    return m_tradeType == kSwap ? CalcFullPrice(spot, farPoints) : QString();
}

void CSFSOrderDlg::UpdateFullPrice()
{
    Form& ui = *m_ui;
    // The full prices belong to the quote page; on the inquiry page, or before a trade type is
    // chosen, the fields are left as they are.
    if (m_pageMode != kQuotePage || m_tradeType.empty())
        return;
    const QString full = CalcFullPrice(ui.m_SpotPrice->text(), ui.m_datepoint->text());
    ui.leFullPrice->setText(Text(Util::FormatNumberText(full.toStdString(), kPriceDecimals)));
}

void CSFSOrderDlg::UpdateFarFullPrice()
{
    Form& ui = *m_ui;
    if (m_pageMode != kQuotePage || m_tradeType.empty())
        return;
    const QString full = CalcFarFullPrice(ui.m_SpotPrice->text(), ui.m_RomotePoint->text());
    ui.leFarFullPrice->setText(Text(Util::FormatNumberText(full.toStdString(), kPriceDecimals)));
}

void CSFSOrderDlg::on_m_datepoint_editingFinished()
{
    UpdateFullPrice();
}

void CSFSOrderDlg::on_m_RomotePoint_editingFinished()
{
    UpdateFarFullPrice();
}

// The spot price is part of both full prices, while each of the two point inputs changes only its
// own.
void CSFSOrderDlg::on_m_SpotPrice_editingFinished()
{
    UpdateFullPrice();
    UpdateFarFullPrice();
}

// ---- table cells --------------------------------------------------------------------

void CSFSOrderDlg::HandleInputChanged(int row, int column, QString text)
{
    // The list file decides the position of the columns, so the handler is chosen by column id and
    // not by number.
    const std::string id = Table()->ColumnIdAt(column);
    if (id == "seatID")
        HandleInputSeatId(row, text);
    else if (id == "spot_price")
        HandleInputSpotPrice(row);
    else if (id == "date_point")
        HandleInputPointPrice(row);
    else if (id == "far_date_point")
        HandleInputFarPointPrice(row);
    else if (id == "number" && m_pageMode == kQuotePage)
        HandleInputVolume(row);
}

void CSFSOrderDlg::HandleInputSpotPrice(int row)
{
    HandleInputPointPrice(row);
    HandleInputFarPointPrice(row);
}

void CSFSOrderDlg::HandleInputPointPrice(int row)
{
    GtTableWidget* table = Table();
    const QString full = CalcFullPrice(table->CellText(row, "spot_price"), table->CellText(row, "date_point"));
    // If this write is reported as a change in turn, HandleInputChanged has no branch for
    // "full_price", so the calculation does not loop.
    table->SetCellText(row, "full_price", Util::FormatNumberText(full.toStdString(), kPriceDecimals));
}

void CSFSOrderDlg::HandleInputFarPointPrice(int row)
{
    GtTableWidget* table = Table();
    const QString full = CalcFarFullPrice(table->CellText(row, "spot_price"), table->CellText(row, "far_date_point"));
    table->SetCellText(row, "far_full_price", Util::FormatNumberText(full.toStdString(), kPriceDecimals));
}

// ---- opening an order ---------------------------------------------------------------

void CSFSOrderDlg::ForgetOrder()
{
    // The volume rule tests this code, so without it a change of the lots no longer calculates a
    // weight.
    m_contract.prod_code.clear();
    m_replies.clear();
    m_order = OtcSfsOrder();
}

bool CSFSOrderDlg::FetchOrder(const std::string& localOrderNo)
{
    // Order and replies are filled by the same call, so the replies kept are those of the order
    // shown.
    return COtcTradeMgr::Instance().GetSfsOrder(localOrderNo, m_order, m_replies);
}

// The rules that run here can open inputs again, for instance the reference inputs for cash, so
// UpdateInputsEnabled has to close the form after this method and not before it.
void CSFSOrderDlg::ShowOrder()
{
    Form& ui = *m_ui;
    const OtcSfsOrder& o = m_order;
    // Combos are set by data so that each rule runs; the texts after them survive.
    ui.m_TradeType->SetCurrentByData(o.otcTradeType);
    // Follows the trade type, whose rule has just refilled this combo. The contract's own rule
    // then loads the reference price types and warehouses selected further down.
    ui.m_TradeProd->SetCurrentByData(o.instID);
    ui.m_BS->SetCurrentByData(Near(o, o.buyOrSell, o.buyOrSell1));
    // Set after the contract, so that the change of the text finds the unit and shows the weight.
    if (m_pageMode == kInquiryPage)
        ui.m_Volume->setText(Text(Near(o, o.tradeVolume, o.tradeVolume1)));
    if (m_pageMode == kQuotePage)
        ui.m_SpotPrice->setText(Text(o.price));
    ui.m_AccoutsType->SetCurrentByData(o.settleAccoutsType);
    // Has to precede the reference price types: "Y" is refused with a message unless the clearing
    // type is already "1".
    ui.m_LiquType->SetCurrentByData(o.clearingType);
    ui.m_period->SetCurrentByData(Near(o, o.period, o.period1));
    // Written after the period, which works with the same date edit, so that the stored date
    // stands.
    if (!o.dueDate1.empty())
        ui.m_duedate->SetDateText(o.dueDate1);
    ui.m_RemotePeriod->SetCurrentByData(o.period2);
    ui.m_datepoint->setText(Text(o.forwardPoint1));
    ui.m_RomotePoint->setText(Text(o.forwardPoint2));
    // Precedes the adjustments, descriptions and prices below, which the price type rule empties.
    ui.cmb_ref_price_type->SetCurrentByData(o.refPriceType1);
    ui.cmb_ref_price_type_far->SetCurrentByData(o.refPriceType2);
    ui.m_ref_price_date->SetDateText(o.refPriceDate1);
    ui.m_RemoteDate->SetDateText(o.refPriceDate2);
    ui.m_ref_price_updown->setText(Text(o.refPriceUpDown1));
    ui.m_RemoteUpdown->setText(Text(o.refPriceUpDown2));
    ui.m_OtherInfo->setText(Text(o.otherRefPriceInfo1));
    ui.m_RemoteOtherInfo->setText(Text(o.otherRefPriceInfo2));
    ui.m_RefPrice->setText(Text(o.refPrice1));
    ui.m_RemoteRefPrice->setText(Text(o.refPrice2));
    ui.m_StorId->SetCurrentByData(o.warehouseID);
    ui.m_RemoteStorId->SetCurrentByData(o.warehouseID2);
    // An empty or non-numeric text becomes 0.
    ui.m_ValidTime->setValue(std::atoi(o.bidValidTime.c_str()));
    ui.m_Remark->setText(Text(o.remark));
    ui.m_StaticOrderNo->setText(Text(o.orderNo));
    // Setting a text from code does not emit editingFinished, so the slots that normally refresh
    // the full prices have not run.
    UpdateFullPrice();
    UpdateFarFullPrice();
}
