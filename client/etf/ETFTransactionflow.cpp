/*
 * Runs the ETF trade panel: it builds the widgets, shows funds and trade flow, and turns a trade
 * kind, a fund and the entered figures into a live estimate. A kind goes through ChooseTradeType,
 * which empties the form and refills the fund combo. A fund goes through HandleFundTypeChange,
 * which asks for the binding and then copies the cached record into m_fundInfo. From then on value
 * changes reach UpdateEstimate, which stores the volume and total weight that the checks and
 * requests read. ResetTradeInputs disables btnOK and CheckBindState enables it for a bound fund.
 */
#include "client/etf/ETFTransactionflow.h"

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CommHandlerBase.h"
#include "client/etf/CEtfInfoMgr.h"
#include "client/etf/EtfBusMsg.h"
#include "client/etf/EtfFormParts.h"
#include "client/etf/EtfRequestApi.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/session/CCustomInfoMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/session/UserInfoReq.h"
#include "client/session/UserInfoRsp.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/NumberText.h"
#include "client/ui/CCmbCodeTable.h"
#include "client/ui/CmbETFId.h"
#include "client/ui/CmbTradePurpose.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/CtrlUtl.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/WholeFigureField.h"

#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

using namespace EtfFormParts;
using namespace EtfTradeNumbers;

constexpr int kNotifyFailure = CommHandlerBase::kNotifyFailure;
constexpr int kFilterWidth = 180;
constexpr int kDefaultColumnWidth = 140;
constexpr double kMaxWeight = 99999999999.99;
constexpr int kWeightDecimals = 2;
// Zero decimals make the spin box itself refuse fractions of a share, so a redemption can be sent
// as a whole number without rounding the entry.
constexpr int kShareDecimals = 0;
const char* const kGramSuffix = " 克";
// The etf_bind_flag value that permits trading; any other value counts as not bound.
const char* const kBound = "1";
// The same id goes into the funds query and into the read of the funds summary, so both sources
// fill the two fund fields for one bourse.
const char* const kBourse = "01";

// font() gives the label's current font, so only the weight changes; the bold copy has no effect
// until it is set back.
QLabel* Heading(const char* text, QWidget* parent, const char* name)
{
    QLabel* label = Label(text, parent, name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// BuildForm must run first, since the widget pointers are null until then. The subscriptions wait
// until the widgets exist, because a funds message may come from another thread at once and ends
// in the two fund fields.
ETFTransactionflow::ETFTransactionflow(QWidget* parent) : QWidget(parent)
{
    BuildForm();
    tableWidget->InitColumns(CSysConfig::Instance().GetListIniPath(kListName).c_str());
    comboBox->Reload(true, std::string());
    cmbEtfID->Reload(true, std::string());
    cmbTradeType->LoadCodeTable("b_etf_trade_type", true, true);

    // Lets eventFilter see the focus entering a weight field, which is when the usable stock of
    // that field's contract is shown.
    for (QDoubleSpinBox* spin : spbProdCode)
        spin->installEventFilter(this);
    for (int i = 0; i < kComponents; ++i) {
        // The pairs keep their place in the grid when hidden.
        for (QWidget* w : {static_cast<QWidget*>(lbProdCode[i]), static_cast<QWidget*>(spbProdCode[i])}) {
            QSizePolicy policy = w->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            w->setSizePolicy(policy);
        }
        // Changes made by code fire this too: setValue(0) in ResetTradeInputs runs the estimate
        // whenever the field was not 0 before.
        connect(spbProdCode[i], QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                [this] { UpdateEstimate(); });
    }
    connect(comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ETFTransactionflow::HandleFundTypeChange);
    connect(btnOK, &QPushButton::clicked, this, &ETFTransactionflow::HandleBtnOKClicked);
    connect(btnQry, &QPushButton::clicked, this, &ETFTransactionflow::HandleBtnQryClicked);
    // clicked is emitted for a user's click but not by setChecked, so code that checks one of
    // these buttons has to call its handler as well.
    connect(radioSub, &QRadioButton::clicked, this, &ETFTransactionflow::HandleRadioSubClicked);
    connect(radioBuy, &QRadioButton::clicked, this, &ETFTransactionflow::HandleRadioBuyClicked);
    connect(radioRed, &QRadioButton::clicked, this, &ETFTransactionflow::HandleRadioRedClicked);
    CMessageBus::Instance().Subscribe(EtfBusMsg::kFundsReloaded, this);
    CMessageBus::Instance().Subscribe(BusMsgId::kFunds, this);

    QueryCustomerFunds();
    RefreshTradeFlow(true);
    leStockNo->clear();
    leBindFlag->clear();
    leDepositUnitInfo->clear();
    leCanUseStor->clear();
    radioBuy->setChecked(true);
    // m_sTradeType is still empty here, so the handler does not return early as for an unchanged
    // kind and brings the form into its purchase state.
    HandleRadioBuyClicked();
    comboBox->setCurrentIndex(-1);
}

// Calls to UpdateFundInfo still queued at this point are dropped by Qt when the object goes.
ETFTransactionflow::~ETFTransactionflow()
{
    // Waits for a delivery under way on another thread.
    CMessageBus::Instance().Unsubscribe(EtfBusMsg::kFundsReloaded, this);
    CMessageBus::Instance().Unsubscribe(BusMsgId::kFunds, this);
}

// ---- the form --------------------------------------------------------------------------

void ETFTransactionflow::BuildForm()
{
    setObjectName(QStringLiteral("ETFTransactionflow"));
    resize(786, 591);
    // The borders are matched by object name, so renaming widget_2, widget_3 or widget_4 in the
    // builders below would lose them without an error.
    setStyleSheet(QStringLiteral("#widget_2, #widget_3, #widget_4 { border: 1px solid rgb(51,59,73); }"));
    QVBoxLayout* vertical = FramedColumn(this, -1);
    QWidget* frame = vertical->parentWidget();

    auto* filter = new QFrame(frame);
    filter->setObjectName(QStringLiteral("frame_3"));
    filter->setFrameShape(QFrame::StyledPanel);
    filter->setFrameShadow(QFrame::Raised);
    auto* filterLayout = new QHBoxLayout(filter);
    filterLayout->setSpacing(9);
    filterLayout->addWidget(Label("ETF代码", filter, "label_2"));
    cmbEtfID = new CmbETFId(filter);
    cmbEtfID->setObjectName(QStringLiteral("cmbEtfID"));
    cmbEtfID->setFixedWidth(kFilterWidth);
    filterLayout->addWidget(cmbEtfID);
    filterLayout->addWidget(Label("交易方式", filter, "label_9"));
    cmbTradeType = new CCmbCodeTable(filter);
    cmbTradeType->setObjectName(QStringLiteral("cmbTradeType"));
    cmbTradeType->setFixedWidth(kFilterWidth);
    filterLayout->addWidget(cmbTradeType);
    filterLayout->addStretch(1);
    btnQry = new QPushButton(QStringLiteral("查询"), filter);
    btnQry->setObjectName(QStringLiteral("btnQry"));
    CtrlUtl::SetOkStyle(btnQry);
    filterLayout->addWidget(btnQry);
    vertical->addWidget(filter);

    tableWidget = new GtTableWidget(frame);
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    tableWidget->horizontalHeader()->setDefaultSectionSize(kDefaultColumnWidth);
    vertical->addWidget(tableWidget, 1);

    auto* lower = new QHBoxLayout;
    lower->addWidget(BuildAccountData(frame), 4);
    lower->addWidget(BuildTradeForm(frame), 6);
    vertical->addLayout(lower);

    lbTips = new QLabel(frame);
    lbTips->setObjectName(QStringLiteral("lbTips"));
    // Plain text keeps Qt from reading the tips as markup.
    lbTips->setTextFormat(Qt::PlainText);
    vertical->addWidget(lbTips);

    auto* buttons = new QWidget(frame);
    buttons->setObjectName(QStringLiteral("widget_5"));
    auto* buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("确定"), buttons);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    CtrlUtl::SetOkStyle(btnOK);
    buttonLayout->addWidget(btnOK);
    buttonLayout->addStretch(1);
    vertical->addWidget(buttons);
}

// Returns the outer frame, which PanelGrid hands back through its last argument; the grid itself
// lies on the inner widget, the parent for all the fields here.
QWidget* ETFTransactionflow::BuildAccountData(QWidget* parent)
{
    QWidget* frame = nullptr;
    QGridLayout* grid = PanelGrid(parent, "frame_2", "widget_2", frame);
    QWidget* widget = grid->parentWidget();
    QLabel* title = Heading("ETF交易信息", widget, "label_title_2");
    CtrlUtl::SetHighlineStyle(title);
    grid->addWidget(title, 0, 0, 1, 2);
    // Each entry holds the address of a member pointer, so the loop creates the field and stores
    // it in the class in one step. A further field needs an entry here and no change to the loop.
    const struct
    {
        const char* caption;
        const char* label;
        const char* field;
        QLineEdit** edit;
    } rows[] = {
        {"证券号码", "label_3", "leStockNo", &leStockNo},
        {"绑定关系", "label_4", "leBindFlag", &leBindFlag},
        {"交易单元", "label_5", "leDepositUnitInfo", &leDepositUnitInfo},
        {"可用库存", "label_6", "leCanUseStor", &leCanUseStor},
        {"可用余额", "label_7", "leCanUseFund", &leCanUseFund},
        {"盈亏后可用", "label_8", "leSurplusFund", &leSurplusFund},
    };
    // Row 0 is taken by the title.
    int row = 1;
    for (const auto& r : rows) {
        QLabel* label = Label(r.caption, widget, r.label);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, row, 0);
        *r.edit = LineEdit(widget, r.field, true);
        // Sums, quantities and numbers: never shown cut.
        WholeFigureField::Keep(*r.edit);
        grid->addWidget(*r.edit, row, 1);
        ++row;
    }
    return frame;
}

QWidget* ETFTransactionflow::BuildTradeForm(QWidget* parent)
{
    QWidget* frame = nullptr;
    QGridLayout* grid = PanelGrid(parent, "frame", "widget_3", frame);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    QWidget* widget = grid->parentWidget();
    QLabel* title = Heading("交易选项", widget, "label_title_3");
    CtrlUtl::SetHighlineStyle(title);
    grid->addWidget(title, 0, 0, 1, 4);
    grid->addWidget(Label("ETF基金", widget, "label_10"), 1, 0);
    comboBox = new CmbETFId(widget);
    comboBox->setObjectName(QStringLiteral("comboBox"));
    comboBox->setMaximumWidth(kFilterWidth);
    grid->addWidget(comboBox, 1, 1);
    grid->addWidget(Label("交易单元", widget, "label_11"), 1, 2);
    leDepositUnit = new QLineEdit(widget);
    leDepositUnit->setObjectName(QStringLiteral("leDepositUnit"));
    grid->addWidget(leDepositUnit, 1, 3);
    // Hidden: its current data still goes out as the trade purpose.
    QLabel* purposeLabel = Label("交易目的", widget, "label");
    cmbTradePrupose = new CmbTradePurpose(widget);
    cmbTradePrupose->setObjectName(QStringLiteral("cmbTradePrupose"));
    purposeLabel->hide();
    cmbTradePrupose->hide();

    // Pairs 1 and 2 in row 2, 3 and 4 in row 3, 5 in row 4.
    for (int i = 0; i < kComponents; ++i) {
        // Object names count from 1 and the arrays from 0: slot 0 is lbProdCode1.
        const QString n = QString::number(i + 1);
        lbProdCode[i] = new QLabel(widget);
        lbProdCode[i]->setObjectName(QStringLiteral("lbProdCode") + n);
        lbProdCode[i]->setTextFormat(Qt::PlainText);
        spbProdCode[i] = new QDoubleSpinBox(widget);
        spbProdCode[i]->setObjectName(QStringLiteral("spbProdCode") + n);
        spbProdCode[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The decimals come before the range because setRange rounds its bounds to the decimals in
        // force.
        spbProdCode[i]->setDecimals(kWeightDecimals);
        spbProdCode[i]->setRange(0, kMaxWeight);
        spbProdCode[i]->setSuffix(QString::fromUtf8(kGramSuffix));
        // Two pairs fit in a row, each a label and a field: slot 3 gives row 2 + 3/2 = 3 and
        // columns 2 and 3, slot 4 gives row 4 and columns 0 and 1.
        grid->addWidget(lbProdCode[i], 2 + i / 2, (i % 2) * 2);
        grid->addWidget(spbProdCode[i], 2 + i / 2, (i % 2) * 2 + 1);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto* kinds = new QWidget(widget);
    kinds->setObjectName(QStringLiteral("widget_4"));
    CtrlUtl::SetBgColStyle(kinds);
    auto* kindGrid = new QGridLayout(kinds);
    kindGrid->setObjectName(QStringLiteral("gridLayout_3"));
    kindGrid->setContentsMargins(18, -1, -1, -1);
    kindGrid->addWidget(Heading("认购方式", kinds, "label_12"), 0, 0, 1, 3);
    // The three buttons share one parent, which is what makes Qt treat them as mutually exclusive.
    radioSub = new QRadioButton(QStringLiteral("认购"), kinds);
    radioSub->setObjectName(QStringLiteral("radioSub"));
    radioBuy = new QRadioButton(QStringLiteral("申购"), kinds);
    radioBuy->setObjectName(QStringLiteral("radioBuy"));
    radioRed = new QRadioButton(QStringLiteral("赎回"), kinds);
    radioRed->setObjectName(QStringLiteral("radioRed"));
    kindGrid->addWidget(radioSub, 1, 0);
    kindGrid->addWidget(radioBuy, 1, 1);
    kindGrid->addWidget(radioRed, 1, 2);
    // Row 5 is the first one below the pairs, as slot 4 ends in row 4. A seventh component would
    // land in this row.
    grid->addWidget(kinds, 5, 0, 1, 4);
    return frame;
}

// ---- the bus -------------------------------------------------------------------------------

void ETFTransactionflow::OnMessage(int msgId, WPARAM /*wparam*/, LPARAM /*lparam*/, int /*flag*/)
{
    if (msgId == EtfBusMsg::kFundsReloaded) {
        // GUI thread. The reloads run no change handler: the weights, the
        // chosen fund's record and "确定" stay as they were.
        comboBox->Reload(false, m_sTradeType);
        cmbEtfID->Reload(true, std::string());
    } else if (msgId == BusMsgId::kFunds) {
        // Possibly another thread: only a copy of the summary is read here.
        const FundSummary fund = CCustomInfoMgr::Instance().GetFund(kBourse);
        QString canUse, surplus;
        FundTexts(fund.can_use_bal, fund.float_pl, canUse, surplus);
        // AutoConnection calls directly when this already runs on the widget's thread and queues
        // the call otherwise; the queued call carries its own copies of the two strings.
        QMetaObject::invokeMethod(this, "UpdateFundInfo", Qt::AutoConnection, Q_ARG(QString, canUse),
                                  Q_ARG(QString, surplus));
    }
}

// OnMessage invokes this slot by name, so a new name or other parameter types would still compile
// there but fail at run time.
void ETFTransactionflow::UpdateFundInfo(QString sCanUseFund, QString sSurplusFund)
{
    leCanUseFund->setText(sCanUseFund);
    leSurplusFund->setText(sSurplusFund);
}

// A loss lowers the second figure and a profit does not raise it: usable 1000 with profit -200
// gives 1000 and 800, with profit 300 it gives 1000 and 1000.
void ETFTransactionflow::FundTexts(double usable, double profit, QString& canUse, QString& surplus)
{
    canUse = Q(Util::FormatDouble(usable, Util::kMoneyDecimals, true));
    surplus = Q(Util::FormatDouble(profit < 0 ? usable + profit : usable, Util::kMoneyDecimals, true));
}

bool ETFTransactionflow::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        for (int i = 0; i < kComponents; ++i) {
            // In a redemption the label of slot 0 holds a caption instead of a contract code, so
            // there is no stock to look up for it.
            if (object != spbProdCode[i] || (i == 0 && Redemption()))
                continue;
            if (!lbProdCode[i]->text().isEmpty())
                ShowUsableStorage(Text(lbProdCode[i]->text()));
        }
    }
    // The focus event is passed on, so the field still reacts to it as usual.
    return QWidget::eventFilter(object, event);
}

void ETFTransactionflow::ShowUsableStorage(const std::string& prodCode)
{
    double grams = 0;
    CCustomInfoMgr::Instance().GetCanUseStorage(grams, InsInfo(prodCode));
    // Part of a gram is dropped, not rounded: 1500.7 counts as 1500 before the conversion to the
    // displayed unit.
    const double whole = std::trunc(grams);
    leCanUseStor->setText(QStringLiteral("%1 千克").arg(Q(TwoDecimals(whole / kBalanceGrams))));
}

// ---- funds and flow ---------------------------------------------------------------------------

void ETFTransactionflow::QueryCustomerFunds()
{
    UserInfoReq request;
    request.qry_cust_info = request.qry_fund = request.qry_storage = "1";
    request.qry_forward = request.qry_defer = request.qry_surplus = "1";
    request.bourse_id = kBourse;
    UserInfoRsp answer;
    // A success also feeds the funds calculator, whose bus 22 fills the two
    // fields first; the answer's own values then stand.
    if (CTradeHandler::Instance().QueryCustInfo(answer, request, kNotifyFailure) == 0) {
        QString canUse, surplus;
        FundTexts(Read(answer.fields.GetValue("f_can_use_bal")), Read(answer.fields.GetValue("r_surplus")), canUse,
                  surplus);
        UpdateFundInfo(canUse, surplus);
    } else {
        // After a failure the fields go blank, so older figures are not taken for current ones.
        UpdateFundInfo(QString(), QString());
    }
    // Cleared whatever the result; the stock appears again when a weight field next gets the
    // focus.
    leCanUseStor->clear();
}

void ETFTransactionflow::RefreshTradeFlow(bool all)
{
    ReqEtfTradeFlow request;
    // With all set, both filters stay as the request was constructed and the combos are ignored,
    // which is how the list is reloaded at the start and after a trade.
    if (!all) {
        request.etf_id = ComboCurrentData(cmbEtfID);
        request.b_etf_trade_type = ComboCurrentData(cmbTradeType);
    }
    RspEtfTradeFlow answer;
    // A failed query leaves the rows already in the table.
    if (EtfRequestApi::QueryTradeFlow(answer, request, kNotifyFailure) == 0)
        tableWidget->FillRows(answer.htm_result);
}

void ETFTransactionflow::HandleBtnQryClicked()
{
    RefreshTradeFlow(false);
}

// ---- trade kind and fund ------------------------------------------------------------------------

bool ETFTransactionflow::Redemption() const
{
    // Before the first choice the kind is empty, which counts as no redemption.
    return m_sTradeType == EtfRequestApi::kRedemption;
}

void ETFTransactionflow::HandleRadioSubClicked()
{
    ChooseTradeType(EtfRequestApi::kSubscription);
}

void ETFTransactionflow::HandleRadioBuyClicked()
{
    ChooseTradeType(EtfRequestApi::kPurchase);
}

void ETFTransactionflow::HandleRadioRedClicked()
{
    ChooseTradeType(EtfRequestApi::kRedemption);
}

// Brings the form to the empty state of the new kind. The fund has to be chosen again afterwards,
// since the record, the binding fields and the estimate are all dropped.
void ETFTransactionflow::ChooseTradeType(const char* kind)
{
    // A click on the kind already chosen must not wipe what the user has entered.
    if (m_sTradeType == kind)
        return;
    // Set before anything else because ResetTradeInputs and SetComponentEnabled ask Redemption()
    // which layout to produce.
    m_sTradeType = kind;
    // With an empty record, UpdateEstimate returns at once while the fields are being set to 0.
    m_fundInfo = EtfFundInfo();
    if (!Redemption()) {
        ResetTradeInputs();
        comboBox->Reload(false, m_sTradeType);
        leStockNo->clear();
        leBindFlag->clear();
        leDepositUnitInfo->clear();
    } else {
        comboBox->Reload(false, m_sTradeType);
        leStockNo->clear();
        leBindFlag->clear();
        leDepositUnitInfo->clear();
        // Hides all pairs, then brings back slot 0 alone, which serves as the share field.
        // ResetTradeInputs leaves that pair visible in a redemption.
        SetComponentsVisible(false);
        lbProdCode[0]->show();
        spbProdCode[0]->show();
        ResetTradeInputs();
        // Replaces the contract code that a purchase may have left in this label.
        lbProdCode[0]->setText(QStringLiteral("赎回份额"));
    }
    // Needed here because the estimate is skipped while no fund is set, so nothing else would
    // bring the old totals back to 0.
    m_dVolume = 0;
    m_dTotalWeight = 0;
}

void ETFTransactionflow::HandleFundTypeChange()
{
    // Runs while the previous record is still in place, so that setting the fields to 0 recomputes
    // the stored volume and weight. If the record were emptied first, UpdateEstimate would return
    // early and the old totals would remain.
    ResetTradeInputs();
    // A fund that is not bound is not applied: no estimate of another fund.
    m_fundInfo = EtfFundInfo();
    const std::string id = ComboCurrentData(comboBox);
    if (id.empty())
        return;
    // The binding comes first: the record is taken over for a bound fund, and without it the form
    // shows no weight fields and no estimate.
    if (CheckBindState(id))
        ApplyFundInfo(id);
    else
        Tell(this, QStringLiteral("未绑定ETF不能参加交易！"));
}

// A failed query and a fund absent from the list both give false, just like a fund listed as
// unbound. The account fields are written when a row matches, even if that row says unbound.
bool ETFTransactionflow::CheckBindState(const std::string& etfId)
{
    ReqEtfBind request;
    request.oper_flag = 1;
    request.acct_no = CGlobalMgr::Instance().GetCustId();
    RspEtfBind answer;
    if (EtfRequestApi::Bind(answer, request, "ETF绑定查询", kNotifyFailure) != 0)
        return false;
    const CAlmRecordSet& list = answer.htm_bind_list;
    for (size_t row = 0; row < list.RowCount(); ++row) {
        // The first row with this fund decides; later rows for it are not looked at.
        if (list.GetString(row, "etf_id") != etfId)
            continue;
        const std::string flag = list.GetString(row, "etf_bind_flag");
        const QString unit = Q(list.GetString(row, "deposit_unit"));
        leStockNo->setText(Q(list.GetString(row, "acct_stock_no")));
        leBindFlag->setText(Q(CCodeTableMgr::Instance().GetCodeDesc("b_etf_bind_flag", flag)));
        leDepositUnitInfo->setText(unit);
        // This second copy can be edited, and it is the one sent with the trade; leDepositUnitInfo
        // is for display.
        leDepositUnit->setText(unit);
        const bool bound = flag == kBound;
        // Counterpart of the disabling in ResetTradeInputs, which has already run for this fund
        // choice.
        if (bound)
            btnOK->setEnabled(true);
        return bound;
    }
    return false;
}

void ETFTransactionflow::ApplyFundInfo(const std::string& etfId)
{
    const EtfFundInfo* cached = CEtfInfoMgr::Instance().Find(etfId);
    // The record is copied, so later estimates do not depend on the pointer into the cache. An
    // unknown fund leaves an empty record, which switches the estimate off.
    m_fundInfo = cached ? *cached : EtfFundInfo();
    // A redemption needs the record for its estimate but keeps its single share field, so the
    // component slots are left alone.
    if (Redemption() || m_fundInfo.etf_id.empty())
        return;
    const std::string* codes[kComponents] = {&m_fundInfo.prod_code1, &m_fundInfo.prod_code2, &m_fundInfo.prod_code3,
                                             &m_fundInfo.prod_code4, &m_fundInfo.prod_code5};
    // Slots keep their position: a fund with codes 1 and 3 shows slots 0 and 2 and hides the
    // others.
    for (int i = 0; i < kComponents; ++i) {
        const bool used = !codes[i]->empty();
        if (used) {
            SetComponentEnabled(i, true);
            lbProdCode[i]->setText(Q(*codes[i]));
        }
        lbProdCode[i]->setVisible(used);
        spbProdCode[i]->setVisible(used);
    }
}

// ---- components and estimate ---------------------------------------------------------------------

void ETFTransactionflow::SetComponentsVisible(bool visible)
{
    for (int i = 0; i < kComponents; ++i) {
        lbProdCode[i]->setVisible(visible);
        spbProdCode[i]->setVisible(visible);
    }
}

void ETFTransactionflow::SetComponentEnabled(int slot, bool enabled)
{
    // Any other slot skips this part, but the units below are still set.
    if (slot >= 0 && slot < kComponents) {
        spbProdCode[slot]->setEnabled(enabled);
        lbProdCode[slot]->setEnabled(enabled);
    }
    if (Redemption()) {
        // Slot 1 takes whole shares: the shares asked about are those sent.
        lbProdCode[0]->setEnabled(true);
        spbProdCode[0]->setEnabled(true);
        // Shares carry no gram suffix.
        spbProdCode[0]->setSuffix(QString());
        spbProdCode[0]->setDecimals(kShareDecimals);
    } else {
        // All fields are restored, because slot 0 may still have the share format of an earlier
        // redemption.
        for (QDoubleSpinBox* spin : spbProdCode) {
            spin->setSuffix(QString::fromUtf8(kGramSuffix));
            spin->setDecimals(kWeightDecimals);
        }
    }
}

// Empties the inputs for the current kind and locks the form until a bound fund is chosen. In a
// redemption slot 0 stays visible, keeps its label and ends up enabled; its value still goes to 0.
void ETFTransactionflow::ResetTradeInputs()
{
    // A weight field shows only beside the component a chosen fund names.
    for (int i = Redemption() ? 1 : 0; i < kComponents; ++i) {
        lbProdCode[i]->clear();
        lbProdCode[i]->hide();
        spbProdCode[i]->hide();
    }
    for (QDoubleSpinBox* spin : spbProdCode)
        spin->setValue(0);
    // The tips are cleared after the values, since setting a value to 0 may have written a new
    // estimate into them.
    leCanUseStor->clear();
    lbTips->clear();
    btnOK->setEnabled(false);
    for (int i = 0; i < kComponents; ++i)
        SetComponentEnabled(i, false);
}

// Runs on value changes and keeps m_dVolume and m_dTotalWeight in step with the fields.
// CheckTradeInput and both submit methods rely on these two members.
void ETFTransactionflow::UpdateEstimate()
{
    // Without a chosen fund there is nothing to calculate with; the totals stay as they are.
    if (m_fundInfo.etf_id.empty())
        return;
    if (Redemption()) {
        const Estimate e = EstimateRedemption(m_fundInfo, spbProdCode[0]->value());
        m_dVolume = e.volume;
        m_dTotalWeight = e.totalWeight;
        // cleanText gives the number as displayed, without a suffix, so the tips repeat the user's
        // own entry.
        lbTips->setText(Q(RedemptionTips(e, Text(spbProdCode[0]->cleanText()))));
        return;
    }
    std::array<double, kComponents> weights{};
    // Hidden slots were set to 0 by ResetTradeInputs, so all five can be read without asking which
    // are in use.
    for (int i = 0; i < kComponents; ++i)
        weights[i] = spbProdCode[i]->value();
    const Estimate e = EstimatePurchase(m_fundInfo, weights, m_sTradeType == EtfRequestApi::kSubscription);
    m_dVolume = e.volume;
    m_dTotalWeight = e.totalWeight;
    lbTips->setText(Q(PurchaseTips(e)));
}
