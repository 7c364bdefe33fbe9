/*
 * Lists the customer's forecast orders, shows the one clicked in a form and sends additions,
 * changes and revocations to the server. A query fills the table and m_rows, a click copies a
 * record into the form and remembers its key in m_shownKey, and m_mode decides whether Save sends
 * a new order or a change. The widgets' enabled state is part of the logic, since it tells
 * CheckInput which fields count. Choosing a contract reloads the combos that depend on it, so it
 * has to come before their values are set. A successful change runs the query again and empties
 * the form.
 */
#include "client/orders/ForecastsOrderDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "client/comm/CommHandlerBase.h"
#include "client/orders/ConvertTimeDlg.h"
#include "client/refdata/Business.h"
#include "client/refdata/BusinessTexts.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/QtCommon.h"
#include "client/refdata/QuoteFacade.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/session/OrderAnswer.h"
#include "client/session/ReqOrder.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/NumberText.h"
#include "client/settings/WidgetHelpers.h"
#include "client/ui/CCmbCodeTable.h"
#include "client/ui/CCmbInst.h"
#include "client/ui/CmbTradeType.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/CtrlUtl.h"
#include "client/ui/CusDoubleSpinBox.h"
#include "client/ui/NumberInputs.h"
#include "client/ui/CusSpinBox.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/StandardBoxes.h"
#include "framework/log/CLogger.h"

namespace {

constexpr int kGridVerticalSpacing = 10;
constexpr int kInstMinWidth = 120;
constexpr int kTradeTypeMinWidth = 140;
constexpr int kCodeComboMinWidth = 150;
constexpr int kTimeMinWidth = 125;
constexpr int kConvertButtonMaxWidth = 25;
constexpr int kSpacerWidth = 40;
constexpr int kSpacerHeight = 20;
// Lowest price CheckInput lets through while the price box is on: 0 is refused, 0.01 passes.
constexpr double kMinPrice = 0.01;

// Forecast orders are gold-exchange orders.
const char* const kBourse = "01";
const char* const kLimitOrderType = "0";
const char* const kSendTypeTable = "order_send_type";
const char* const kSendStatTable = "b_send_stat";
const char* const kInstStatTable = "b_inst_stat";
// Trading states a forecast order can wait for: continuous trading and pause
// for spot and forward contracts, also the application states for deferred ones.
const char* const kStatesSpot = "5,6";
const char* const kStatesDeferred = "5,6,7,8,9";
const char* const kNoLimit = "--";
// Shown once ClearOrderInfo has run; "--" stands from construction until the limits are first set
// or cleared.
const char* const kClearedLimit = "-";

const QString kTipTitle = QStringLiteral("提示");
const QString kConfirmTitle = QStringLiteral("确认");

// The one format for showing, sending and parsing times. If these differed, a time read from a row
// or from the converter would no longer parse.
QString TimeFormat()
{
    return QString::fromLatin1(ForecastOrder::kTimeFormat);
}

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

QLabel* Caption(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QTimeEdit* TimeEdit(QWidget* parent, const char* name)
{
    auto* edit = new QTimeEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setDisplayFormat(TimeFormat());
    edit->setMinimumWidth(kTimeMinWidth);
    // The range covers the whole day down to the last second, so a window can end at 23:59:59 but
    // not at a 24:00:00.
    edit->setMaximumTime(QTime(23, 59, 59));
    edit->setCalendarPopup(false);
    edit->setTime(QTime(0, 0, 0));
    return edit;
}

// A minWidth of 0 leaves the width to the layout.
CCmbCodeTable* CodeCombo(QWidget* parent, const char* name, int minWidth)
{
    auto* combo = new CCmbCodeTable(parent);
    combo->setObjectName(QString::fromLatin1(name));
    if (minWidth > 0)
        combo->setMinimumWidth(minWidth);
    return combo;
}

// Decides whether a trade type goes without a price: "4045" gives true and turns the price box
// off, "4011" gives false and turns it on.
bool IsApplicationCode(const std::string& code)
{
    // No trade type counts as one: the price box stays off until a priced type is chosen.
    return code.empty() || code == "4045" || code == "4046" || code == "4047" || code == "4048";
}

void SetEnabled(std::initializer_list<QWidget*> widgets, bool enabled)
{
    for (QWidget* widget : widgets)
        widget->setEnabled(enabled);
}

}  // namespace

// The slots are connected last on purpose: InitDialog fills several combos, and the index changes
// this sets off must not reach handlers that would load contract data or show boxes while the
// dialog is still being set up.
ForecastsOrderDlg::ForecastsOrderDlg(QWidget* parent) : BaseDialog(parent)
{
    BuildForm();
    resetLayout(this);
    resize(kWidth, kHeight);
    setWindowTitle(QStringLiteral("交易预报单"));
    InitDialog();
    QMetaObject::connectSlotsByName(this);
}

ForecastsOrderDlg::~ForecastsOrderDlg() = default;

// Widgets get a Qt parent, which owns and deletes them, so the locals need no cleanup. The object
// names of the buttons, the table and the editing combos are also half of the slot connections:
// "btnQry" belongs to on_btnQry_clicked, and a changed name cuts the link.
void ForecastsOrderDlg::BuildForm()
{
    setObjectName(QStringLiteral("ForecastsOrderDlg"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));

    auto* query = new QGroupBox(QStringLiteral("查询条件"), this);
    query->setObjectName(QStringLiteral("group_Query"));
    auto* queryRow = new QHBoxLayout(query);
    cmbQryInst = new CCmbInst(query);
    cmbQryInst->setObjectName(QStringLiteral("cmbQryInst"));
    cmbQryInst->setMinimumWidth(kInstMinWidth);
    cmbQrySendType = CodeCombo(query, "cmbQrySendType", kCodeComboMinWidth);
    cmbQrySendStat = CodeCombo(query, "cmbQrySendStat", 0);
    btnQry = Button(query, "btnQry", QStringLiteral("查询"));
    btnClose = Button(query, "btnClose", QStringLiteral("关闭"));
    queryRow->addWidget(Caption(query, QStringLiteral("合约代码：")));
    queryRow->addWidget(cmbQryInst);
    queryRow->addWidget(Caption(query, QStringLiteral("发送类型：")));
    queryRow->addWidget(cmbQrySendType);
    queryRow->addWidget(Caption(query, QStringLiteral("发送状态：")));
    queryRow->addWidget(cmbQrySendStat);
    queryRow->addWidget(btnQry);
    queryRow->addItem(new QSpacerItem(kSpacerWidth, kSpacerHeight, QSizePolicy::Expanding, QSizePolicy::Minimum));
    queryRow->addWidget(btnClose);
    layout->addWidget(query);

    auto* list = new QGroupBox(QStringLiteral("预报单列表"), this);
    list->setObjectName(QStringLiteral("group_List"));
    auto* listLayout = new QVBoxLayout(list);
    tableWidget = new GtTableWidget(list);
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    listLayout->addWidget(tableWidget);
    // The stretch factor gives the table the extra height when the dialog grows.
    layout->addWidget(list, 1);

    auto* edit = new QHBoxLayout;
    group_OrderInfo = new QGroupBox(QStringLiteral("报单信息"), this);
    group_OrderInfo->setObjectName(QStringLiteral("group_OrderInfo"));
    auto* orderGrid = new QGridLayout(group_OrderInfo);
    orderGrid->setVerticalSpacing(kGridVerticalSpacing);
    cmbInst = new CCmbInst(group_OrderInfo);
    cmbInst->setObjectName(QStringLiteral("cmbInst"));
    cmbInst->setMinimumWidth(kInstMinWidth);
    cmbTradeType = new CmbTradeType(group_OrderInfo);
    cmbTradeType->setObjectName(QStringLiteral("cmbTradeType"));
    cmbTradeType->setMinimumWidth(kTradeTypeMinWidth);
    dbspinPrice = new CusDoubleSpinBox(group_OrderInfo);
    dbspinPrice->setObjectName(QStringLiteral("dbspinPrice"));
    spinAmt = new CusSpinBox(group_OrderInfo);
    spinAmt->setObjectName(QStringLiteral("spinAmt"));
    lbUpLimit = new QLabel(QString::fromLatin1(kNoLimit), group_OrderInfo);
    lbUpLimit->setObjectName(QStringLiteral("lbUpLimit"));
    lbDownLimit = new QLabel(QString::fromLatin1(kNoLimit), group_OrderInfo);
    lbDownLimit->setObjectName(QStringLiteral("lbDownLimit"));
    for (QLabel* limit : {lbUpLimit, lbDownLimit})
        limit->setTextFormat(Qt::PlainText);
    orderGrid->addWidget(Caption(group_OrderInfo, QStringLiteral("合约代码：")), 0, 0);
    orderGrid->addWidget(cmbInst, 0, 1);
    orderGrid->addWidget(Caption(group_OrderInfo, QStringLiteral("交易方向：")), 0, 2);
    orderGrid->addWidget(cmbTradeType, 0, 3);
    orderGrid->addWidget(Caption(group_OrderInfo, QStringLiteral("委托价格：")), 1, 0);
    orderGrid->addWidget(dbspinPrice, 1, 1);
    orderGrid->addWidget(Caption(group_OrderInfo, QStringLiteral("委托数量：")), 1, 2);
    orderGrid->addWidget(spinAmt, 1, 3);
    orderGrid->addWidget(Caption(group_OrderInfo, QStringLiteral("涨停价：")), 2, 0);
    orderGrid->addWidget(lbUpLimit, 2, 1);
    orderGrid->addWidget(Caption(group_OrderInfo, QStringLiteral("跌停价：")), 2, 2);
    orderGrid->addWidget(lbDownLimit, 2, 3);
    edit->addWidget(group_OrderInfo, 1);

    group_SendInfo = new QGroupBox(QStringLiteral("发送设置"), this);
    group_SendInfo->setObjectName(QStringLiteral("group_SendInfo"));
    auto* sendLayout = new QVBoxLayout(group_SendInfo);
    auto* typeRow = new QHBoxLayout;
    cmbSendType = CodeCombo(group_SendInfo, "cmbSendType", kCodeComboMinWidth);
    typeRow->addWidget(Caption(group_SendInfo, QStringLiteral("发送类型：")));
    typeRow->addWidget(cmbSendType);
    typeRow->addItem(new QSpacerItem(kSpacerWidth, kSpacerHeight, QSizePolicy::Expanding, QSizePolicy::Minimum));
    sendLayout->addLayout(typeRow);

    // The time and state groups are separate boxes inside group_SendInfo so that ApplySendType can
    // switch them one by one. The outer box itself is not switched, which is why cmbSendType has
    // to be named wherever the form is turned on or off.
    group_SendTime = new QGroupBox(group_SendInfo);
    group_SendTime->setObjectName(QStringLiteral("group_SendTime"));
    auto* timeGrid = new QGridLayout(group_SendTime);
    timeStart = TimeEdit(group_SendTime, "timeStart");
    timeEnd = TimeEdit(group_SendTime, "timeEnd");
    btnTranStart = Button(group_SendTime, "btnTranStart", QStringLiteral("转"));
    btnTransEnd = Button(group_SendTime, "btnTransEnd", QStringLiteral("转"));
    for (QPushButton* convert : {btnTranStart, btnTransEnd})
        convert->setMaximumWidth(kConvertButtonMaxWidth);
    timeGrid->addWidget(Caption(group_SendTime, QStringLiteral("开始时间：")), 0, 0);
    timeGrid->addWidget(timeStart, 0, 1);
    timeGrid->addWidget(btnTranStart, 0, 2);
    timeGrid->addWidget(Caption(group_SendTime, QStringLiteral("结束时间：")), 0, 3);
    timeGrid->addWidget(timeEnd, 0, 4);
    timeGrid->addWidget(btnTransEnd, 0, 5);
    sendLayout->addWidget(group_SendTime);

    group_SendStat = new QGroupBox(group_SendInfo);
    group_SendStat->setObjectName(QStringLiteral("group_SendStat"));
    auto* statGrid = new QGridLayout(group_SendStat);
    cmbSrcStat = CodeCombo(group_SendStat, "cmbSrcStat", kCodeComboMinWidth);
    cmbTargetStat = CodeCombo(group_SendStat, "cmbTargetStat", kCodeComboMinWidth);
    statGrid->addWidget(Caption(group_SendStat, QStringLiteral("源状态：")), 0, 0);
    statGrid->addWidget(cmbSrcStat, 0, 1);
    statGrid->addWidget(Caption(group_SendStat, QStringLiteral("目标状态：")), 0, 2);
    statGrid->addWidget(cmbTargetStat, 0, 3);
    sendLayout->addWidget(group_SendStat);
    edit->addWidget(group_SendInfo, 1);
    layout->addLayout(edit);

    auto* buttons = new QHBoxLayout;
    buttons->addItem(new QSpacerItem(kSpacerWidth, kSpacerHeight, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnAdd = Button(this, "btnAdd", QStringLiteral("增加"));
    btnModify = Button(this, "btnModify", QStringLiteral("修改"));
    btnRevoke = Button(this, "btnRevoke", QStringLiteral("撤销"));
    btnSave = Button(this, "btnSave", QStringLiteral("保存"));
    btnCancel = Button(this, "btnCancel", QStringLiteral("取消"));
    for (QPushButton* button : {btnAdd, btnModify, btnRevoke, btnSave, btnCancel})
        buttons->addWidget(button);
    buttons->addItem(new QSpacerItem(kSpacerWidth, kSpacerHeight, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(buttons);
    CtrlUtl::SetOkStyle(btnSave);
    CtrlUtl::SetCancelStyle(btnCancel);
}

void ForecastsOrderDlg::InitDialog()
{
    // A column file that cannot be read is logged and no more; the dialog goes on opening.
    const std::string listPath = CSysConfig::Instance().GetListIniPath(kListName);
    if (tableWidget->InitColumns(listPath.c_str()) != 0)
        FWLOG(E_ERROR, "forecast orders: the column file %s cannot be read", listPath.c_str());
    // Rows are told apart by their number; without its column no row can be chosen.
    tableWidget->SetKeyColumn("seq_no");

    // The query combo and the form combo are filled alike except for the fourth argument.
    cmbQryInst->SetFilter(std::string(), CCmbInst::kGroupsThenTable, "default", true, true);
    cmbQryInst->Reload();
    cmbInst->SetFilter(std::string(), CCmbInst::kGroupsThenTable, "default", false, true);
    cmbInst->Reload();

    // Gives "3,4". Other send types in the code table are not offered, because FillSendCondition
    // and ApplySendType know just these two.
    const std::string sendTypes = std::string(ForecastOrder::kSendOnStateChange) + "," +
                                  ForecastOrder::kSendInTimeWindow;
    cmbQrySendType->LoadCodeTableFiltered(kSendTypeTable, sendTypes, true, true);
    cmbSendType->LoadCodeTableFiltered(kSendTypeTable, sendTypes, false, true);
    cmbQrySendStat->LoadCodeTable(kSendStatTable, true, true);
    // Deferred contracts also offer the delivery and neutral-warehouse applications.
    cmbTradeType->m_applications = true;

    // The dialog starts with the query and Add usable. Modify and Revoke wait for a click on a row
    // whose order may still change.
    SetEnabled({group_OrderInfo, cmbSendType, group_SendTime, group_SendStat, btnModify, btnRevoke, btnSave,
                btnCancel},
               false);
    btnAdd->setEnabled(true);
}

// The table, the records and the shown key are emptied before the request goes out. If it then
// fails, the list stays empty and ShownOrderKey refuses to modify or revoke an order that is no
// longer listed, even if those buttons are still on.
void ForecastsOrderDlg::on_btnQry_clicked()
{
    tableWidget->ClearRows();
    m_rows.clear();
    m_shownKey.clear();

    ReqForecastOrder request;
    request.oper_flag = ForecastOrder::kList;
    request.acct_no = CGlobalMgr::Instance().CopyCustId();
    request.prod_code = cmbQryInst->CurrentCode();
    request.send_stat = ComboCurrentData(cmbQrySendStat);
    request.send_type = ComboCurrentData(cmbQrySendType);
    RspForecastOrder answer;
    // On failure this method shows no box of its own; the notify mode passed leaves that to the
    // request path.
    if (CommHandlerBase::Current().SendTypedRequest(answer, request, ForecastOrder::kRequestCode,
                                                    "查询预报单列表", CommHandlerBase::kNotifyFailure, 0) != 0)
        return;

    const CAlmList& list = answer.alm_result_list;
    for (size_t i = 0; i < list.Count(); ++i) {
        const ForecastOrderRow record = ForecastOrderRow::FromList(list.GetChild(i));
        const int row = static_cast<int>(i);
        tableWidget->insertRow(row);
        FillRow(row, record);
        // Two rows of one order: the later one is kept; both stay in the table.
        m_rows[record.Key()] = record;
        // The record's key travels with the table item, so a click finds its record without
        // relying on the row number. Where the key column is missing there is no item to mark, and
        // a click on that row ends in the message box.
        if (QTableWidgetItem* key = tableWidget->KeyItem(row))
            key->setData(Qt::UserRole, Q(record.Key()));
    }
    tableWidget->resizeColumnsToContents();
}

// Pairs each column id with a pointer into the record, so a new field in ForecastOrderRow needs an
// entry here before it can appear. The pointers are used only during this call, while r is alive.
void ForecastsOrderDlg::FillRow(int row, const ForecastOrderRow& r)
{
    const std::pair<const char*, const std::string*> cells[] = {
        {"inst_code", &r.inst_code},
        {"exch_date", &r.exch_date},
        {"seq_no", &r.seq_no},
        {"acct_no", &r.acct_no},
        {"exch_code", &r.exch_code},
        {"entr_price", &r.entr_price},
        {"entr_amt", &r.entr_amt},
        {"send_type", &r.send_type},
        {"send_stat", &r.send_stat},
        {"auto_send_time_s", &r.auto_send_time_s},
        {"auto_send_time_e", &r.auto_send_time_e},
        {"auto_send_stat_s", &r.auto_send_stat_s},
        {"auto_send_stat_t", &r.auto_send_stat_t},
    };
    for (const auto& [id, value] : cells)
        tableWidget->SetCellText(row, id, *value);
}

// Shows the clicked order read-only. A click during an edit drops that edit: Save and Cancel go
// off, while m_mode keeps its value until Add or Modify sets it again.
void ForecastsOrderDlg::on_tableWidget_itemClicked(QTableWidgetItem* item)
{
    QTableWidgetItem* key = item ? tableWidget->KeyItem(item->row()) : nullptr;
    if (!key) {
        ShowInfoBox(this, QStringLiteral("获取预报单信息失败！"), kTipTitle);
        return;
    }
    // Clearing first removes what the new order would not overwrite, such as the times of the
    // previous order when this one waits for a state. It also sets the contract index to -1, so
    // selecting the same contract again still counts as a change and reloads the dependent combos.
    ClearOrderInfo();
    m_shownKey = key->data(Qt::UserRole).toString().toStdString();
    // Being a copy, the record stays valid whatever the handlers set off below do to m_rows.
    const ForecastOrderRow record = m_rows[m_shownKey];

    InsInfo inst(record.inst_code);
    inst.bourseId = kBourse;
    cmbInst->SelectInst(inst); // loads trade types, limits and states
    cmbTradeType->SetCurrentByData(record.exch_code);
    // Price and amount come after the trade type, because the trade type handler sets both to 0
    // for an application code and would wipe values filled in earlier.
    Util::SetPriceValue(dbspinPrice, Util::ReadDecimal(record.entr_price));
    spinAmt->setValue(Util::TextToInt(record.entr_amt, 10));
    cmbSendType->SetCurrentByData(record.send_type);
    if (record.send_type == ForecastOrder::kSendOnStateChange) {
        cmbSrcStat->SetCurrentByData(record.auto_send_stat_s);
        cmbTargetStat->SetCurrentByData(record.auto_send_stat_t);
    } else if (record.send_type == ForecastOrder::kSendInTimeWindow) {
        // A text that does not match the format gives an invalid time, which the edit ignores, so
        // the field keeps the 00:00:00 set by ClearOrderInfo.
        timeStart->setTime(QTime::fromString(Q(record.auto_send_time_s), TimeFormat()));
        timeEnd->setTime(QTime::fromString(Q(record.auto_send_time_e), TimeFormat()));
    }

    // Has to follow the selections above: setting the send type runs ApplySendType, which turns
    // the matching group on, and the form would otherwise stay partly editable.
    SetEnabled({group_OrderInfo, cmbSendType, group_SendTime, group_SendStat, btnSave, btnCancel}, false);
    // Only an order still waiting to be sent can be changed or revoked.
    const bool waiting = record.send_stat == ForecastOrder::kStateWaiting;
    btnAdd->setEnabled(true);
    btnModify->setEnabled(waiting);
    btnRevoke->setEnabled(waiting);
}

// Rebuilds everything that depends on the contract. The dependent combos are emptied first, so
// that leaving early, without a contract or without its record, cannot keep choices of the
// previous one.
void ForecastsOrderDlg::on_cmbInst_currentIndexChanged(int index)
{
    cmbTradeType->clear();
    cmbSrcStat->clear();
    cmbTargetStat->clear();
    // The limit labels are not touched for index -1; ClearOrderInfo sets them itself.
    if (index < 0)
        return;
    const InsInfo inst = cmbInst->CurrentInst();
    QtCommon quote(inst);
    QuoteFacade::GetQuote(quote); // without a quotation every price reads 0
    lbUpLimit->setText(Q(Business::FormatInstPrice(quote.highLimit, inst)));
    lbDownLimit->setText(Q(Business::FormatInstPrice(quote.lowLimit, inst)));

    // Looked up after the limits are shown, so these appear even when the record is missing. Trade
    // types and states then stay empty, and CheckInput stops a new order for lack of a trade type.
    const InstRecord* record = CInstMgr::Instance().GetInst(inst);
    if (!record) {
        ShowInfoBox(this, QStringLiteral("获取合约信息失败!"), kTipTitle);
        return;
    }
    Util::SetupPriceSpinBox(dbspinPrice, inst);
    cmbTradeType->Load(inst, false);
    // Market "00" or "01" offers the states "5,6" and "02" offers "5,6,7,8,9". Any other market
    // leaves both state combos empty, so CheckInput refuses an order that waits for a state change
    // there.
    const std::string& market = record->market_id;
    const char* states = nullptr;
    if (market == "00" || market == "01")
        states = kStatesSpot;
    else if (market == "02")
        states = kStatesDeferred;
    if (!states)
        return;
    cmbSrcStat->LoadCodeTableFiltered(kInstStatTable, states, false, true);
    cmbTargetStat->LoadCodeTableFiltered(kInstStatTable, states, false, true);
}

// Keeps the price box in step with the trade type. Its enabled state is what CheckInput and
// SaveNew later read to decide whether a price is required and sent.
void ForecastsOrderDlg::on_cmbTradeType_currentIndexChanged(int /*index*/)
{
    if (IsApplicationCode(ComboCurrentData(cmbTradeType))) {
        dbspinPrice->setEnabled(false);
        dbspinPrice->setValue(0);
        spinAmt->setValue(0);
        return;
    }
    // While group_OrderInfo is off the box still counts as disabled, since a Qt child follows its
    // parent; the setting takes effect once the group is turned on.
    dbspinPrice->setEnabled(true);
}

void ForecastsOrderDlg::on_cmbSendType_currentIndexChanged(int /*index*/)
{
    ApplySendType();
}

// Turns on at most one group: "4" the time window, "3" the state pair, and no choice neither of
// them. CheckInput later takes the state group's enabled state as the sign that both states are
// required.
void ForecastsOrderDlg::ApplySendType()
{
    const std::string type = ComboCurrentData(cmbSendType);
    group_SendTime->setEnabled(type == ForecastOrder::kSendInTimeWindow);
    group_SendStat->setEnabled(type == ForecastOrder::kSendOnStateChange);
}

void ForecastsOrderDlg::on_btnAdd_clicked()
{
    SetEnabled({group_OrderInfo, cmbSendType, btnSave, btnCancel}, true);
    SetEnabled({btnAdd, btnModify, btnRevoke}, false);
    // Resetting the send type to no choice also turns the time and state groups off through
    // ApplySendType, so they stay unusable until a type is picked. That is why they are missing
    // from the list enabled above.
    ClearOrderInfo();
    m_mode = kModeAdd;
}

void ForecastsOrderDlg::on_btnModify_clicked()
{
    // Only the time window or the state pair can change: the order fields
    // and the send type stay off.
    SetEnabled({btnAdd, btnModify, btnRevoke}, false);
    SetEnabled({btnSave, btnCancel}, true);
    m_mode = kModeModify;
    // Called directly because the send type does not change here, so no signal would turn on the
    // group that belongs to the shown order.
    ApplySendType();
}

void ForecastsOrderDlg::on_btnCancel_clicked()
{
    if (m_mode != kModeAdd && m_mode != kModeModify)
        return;
    // The form keeps its contents and the mode stays.
    SetEnabled({group_OrderInfo, cmbSendType, group_SendTime, group_SendStat, btnSave, btnCancel}, false);
    btnAdd->setEnabled(true);
    // After a cancelled change the shown order can be modified or revoked again. After a cancelled
    // addition the form belongs to no listed order, so both stay off until a row is clicked.
    btnModify->setEnabled(m_mode == kModeModify);
    btnRevoke->setEnabled(m_mode == kModeModify);
}

// Empties the form but leaves m_mode, m_shownKey and the buttons alone. Moving the contract to -1
// also runs its handler, which clears the trade type and state combos.
void ForecastsOrderDlg::ClearOrderInfo()
{
    for (QComboBox* combo : {static_cast<QComboBox*>(cmbInst), static_cast<QComboBox*>(cmbTradeType),
                             static_cast<QComboBox*>(cmbSendType), static_cast<QComboBox*>(cmbSrcStat),
                             static_cast<QComboBox*>(cmbTargetStat)})
        combo->setCurrentIndex(-1);
    dbspinPrice->setValue(0);
    spinAmt->setValue(0);
    lbUpLimit->setText(QString::fromLatin1(kClearedLimit));
    lbDownLimit->setText(QString::fromLatin1(kClearedLimit));
    timeStart->setTime(QTime(0, 0, 0));
    timeEnd->setTime(QTime(0, 0, 0));
}

// Checks the fields from top to bottom and stops at the first failure, with a message and the
// focus on that field. Disabled fields are passed over, so one method serves both modes: when
// modifying, group_OrderInfo is off and neither price nor amount is examined.
bool ForecastsOrderDlg::CheckInput()
{
    if (!TakeNumberInputs(this))
        return false;
    // Returns false so that each check can report and leave in one statement.
    auto fail = [this](const char* message, QWidget* widget) {
        ShowInfoBox(this, QString::fromUtf8(message), kTipTitle);
        widget->setFocus();
        return false;
    };
    if (cmbInst->currentIndex() < 0 || cmbInst->CurrentCode().empty())
        return fail("请选择合约代码！", cmbInst);
    if (m_mode == kModeAdd && ComboCurrentData(cmbTradeType).empty())
        return fail("请选择交易方向！", cmbTradeType);
    // A priced type with the value 0 is refused here, while an application code such as "4045" has
    // the box off and passes without a price.
    if (dbspinPrice->isEnabled() && dbspinPrice->value() < kMinPrice)
        return fail("请输入委托价格！", dbspinPrice);
    if (spinAmt->isEnabled() && spinAmt->value() <= 0)
        return fail("请输入委托数量！", spinAmt);
    if (ComboCurrentData(cmbSendType).empty())
        return fail("请选择发送类型！", cmbSendType);
    // A time window is taken as it stands, also a start after the end.
    if (!group_SendStat->isEnabled())
        return true;
    if (ComboCurrentData(cmbSrcStat).empty())
        return fail("请选择源状态！", cmbSrcStat);
    if (ComboCurrentData(cmbTargetStat).empty())
        return fail("请选择目标状态！", cmbTargetStat);
    return true;
}

void ForecastsOrderDlg::on_btnSave_clicked()
{
    // Off while the request runs: a second press cannot save twice.
    btnSave->setEnabled(false);
    if (m_mode == kModeAdd)
        SaveNew();
    else if (m_mode == kModeModify)
        SaveModified();
    // Comes back on after success, refusal and a declined question alike, so the entries can be
    // corrected or another order entered without pressing Add again.
    btnSave->setEnabled(true);
}

// Sends a new order through the ordinary order request, with the send type and its condition
// added. The checks run from local to remote: fields, order kind, confirmation, then the server.
void ForecastsOrderDlg::SaveNew()
{
    if (!CheckInput())
        return;
    const std::string code = ComboCurrentData(cmbTradeType);
    OrderKind kind;
    Business::ParseTradeType(kind, code, kBourse);
    std::string message;
    // Asked before the confirmation, so the user is not made to confirm an order kind that is then
    // turned down.
    if (!Business::CheckOrderKind(message, kind, kBourse)) {
        ShowInfoBox(this, Q(message), kTipTitle);
        cmbTradeType->setFocus();
        return;
    }
    if (!AskYesNo(this, QStringLiteral("确定要保存预报单吗?"), kConfirmTitle))
        return;

    CGlobalMgr& session = CGlobalMgr::Instance();
    const InsInfo inst = cmbInst->CurrentInst();
    ReqOrder order;
    order.oper_flag = "1";
    order.match_type = "1";
    order.order_type = kLimitOrderType;
    // Runs before the assignments below, so where both set the same field, the values from the
    // form and the session win.
    CTradeHandler::FillOrderRequest(order, kind);
    // Drawn only after the confirmation, so a declined question uses up no serial number.
    order.client_serial_no = CTradeHandler::Instance().GetNextSerialNo();
    order.acct_no = session.CopyCustId();
    order.cust_id = session.GetCustId();
    order.bank_no = std::string(); // the session keeps no bank number
    order.prod_code = inst.prodCode;
    order.entr_price = dbspinPrice->isEnabled() ? dbspinPrice->value() : 0;
    // Derived from entr_price, which therefore has to be set first.
    order.priceDecimals = Business::PriceDecimals(order.entr_price, inst);
    order.entr_amount = spinAmt->value();
    order.order_send_type = ComboCurrentData(cmbSendType);
    FillSendCondition(order, order.order_send_type);
    OrderAnswer answer;
    // Judged as every answer is: "00000000" and "000000" both mean accepted.
    if (CTradeHandler::Instance().SendOrderRequest(answer, order, code) == 0) {
        AfterSuccess(QStringLiteral("添加预报单成功！"));
        return;
    }
    // A refusal shows the server's text; no answer shows the request path's.
    ShowInfoBox(this, Q(answer.rsp_msg), kTipTitle);
}

// A template because ReqOrder and ReqForecastOrder share these member names but no base seen here.
// It writes only the pair that fits the send type: "4" with 09:00:00 and 11:30:00 fills the two
// times and leaves both states as they were, "3" does the reverse.
template <typename Rec>
void ForecastsOrderDlg::FillSendCondition(Rec& rec, const std::string& sendType) const
{
    if (sendType == ForecastOrder::kSendOnStateChange) {
        rec.auto_send_stat_s = ComboCurrentData(cmbSrcStat);
        rec.auto_send_stat_t = ComboCurrentData(cmbTargetStat);
    } else if (sendType == ForecastOrder::kSendInTimeWindow) {
        rec.auto_send_time_s = timeStart->time().toString(TimeFormat()).toStdString();
        rec.auto_send_time_e = timeEnd->time().toString(TimeFormat()).toStdString();
    }
}

// Returns the key of the order in the form, or an empty text after telling the user, so callers
// just return. Checking that m_rows holds the key matters because they then use operator[], which
// would insert an empty record for an unknown one.
std::string ForecastsOrderDlg::ShownOrderKey()
{
    if (m_shownKey.empty() || m_rows.count(m_shownKey) == 0) {
        ShowInfoBox(this, QStringLiteral("获取预报单信息失败！"), kTipTitle);
        return std::string();
    }
    return m_shownKey;
}

void ForecastsOrderDlg::SaveModified()
{
    // The question is asked only when the input has passed, since the second operand is skipped
    // once the first decides.
    if (!CheckInput() || !AskYesNo(this, QStringLiteral("确定要修改预报单吗?"), kConfirmTitle))
        return;
    const std::string key = ShownOrderKey();
    if (key.empty())
        return;
    // A reference into m_rows, valid until the next query clears them. Its fields are copied into
    // the request before ReportChange can start that query.
    const ForecastOrderRow& record = m_rows[key];
    ReqForecastOrder request;
    request.oper_flag = ForecastOrder::kModify;
    request.acct_no = CGlobalMgr::Instance().CopyCustId();
    request.exch_date = record.exch_date;
    request.seq_no = record.seq_no;
    // The date and number that identify the order come from the stored record, while the contract,
    // send type and condition come from the form.
    request.prod_code = cmbInst->CurrentCode();
    request.send_type = ComboCurrentData(cmbSendType);
    FillSendCondition(request, request.send_type);
    RspForecastOrder answer;
    const int result = CommHandlerBase::Current().SendUncheckedRequest(answer, request, ForecastOrder::kRequestCode, 0);
    ReportChange(result, answer, QStringLiteral("修改成功！"));
}

// Needs no CheckInput because nothing from the form is sent: the account, the exchange date and
// the number name the order.
void ForecastsOrderDlg::on_btnRevoke_clicked()
{
    if (!AskYesNo(this, QStringLiteral("确定要撤消吗?"), kConfirmTitle))
        return;
    const std::string key = ShownOrderKey();
    if (key.empty())
        return;
    const ForecastOrderRow& record = m_rows[key];
    ReqForecastOrder request;
    request.oper_flag = ForecastOrder::kRevoke;
    request.acct_no = CGlobalMgr::Instance().CopyCustId();
    request.exch_date = record.exch_date;
    request.seq_no = record.seq_no;
    btnRevoke->setEnabled(false);
    RspForecastOrder answer;
    const int result = CommHandlerBase::Current().SendUncheckedRequest(answer, request, ForecastOrder::kRequestCode, 0);
    // Turned on again whatever the outcome. After a success the new query has emptied m_shownKey,
    // so another press ends in ShownOrderKey's message instead of a second request.
    btnRevoke->setEnabled(true);
    ReportChange(result, answer, QStringLiteral("撤消成功!"));
}

// Success takes both a call that got through and an accepting answer code, which CheckResult
// combines. A failed call is logged as well as shown; a refusal by the server, where callResult is
// 0, is only shown.
bool ForecastsOrderDlg::ReportChange(int callResult, const RspForecastOrder& answer, const QString& success)
{
    if (CommHandlerBase::CheckResult(callResult, answer.rsp_code) == 0) {
        AfterSuccess(success);
        return true;
    }
    if (callResult != 0)
        FWLOG(E_ERROR, "forecast order: no answer to 4073 (%d): %s", callResult, answer.rsp_msg.c_str());
    ShowInfoBox(this, Q(answer.rsp_msg), kTipTitle);
    return false;
}

// The query comes after the message and reloads the list, so the table shows what the server now
// holds rather than what was typed. Mode and buttons stay as they are, which leaves the form open
// for a further new order.
void ForecastsOrderDlg::AfterSuccess(const QString& message)
{
    ShowInfoBox(this, message, kTipTitle);
    on_btnQry_clicked();
    ClearOrderInfo();
}

// Returns an invalid time when the converter is cancelled or its text does not parse: "09:30:00"
// gives a time, an empty result does not. Both callers test for this and keep the time already
// entered.
QTime ForecastsOrderDlg::ConvertExchangeTime()
{
    ConvertTimeDlg converter(nullptr);
    if (converter.exec() != QDialog::Accepted)
        return QTime();
    return QTime::fromString(Q(converter.ResultTime()), TimeFormat());
}

void ForecastsOrderDlg::on_btnTranStart_clicked()
{
    const QTime time = ConvertExchangeTime();
    if (time.isValid())
        timeStart->setTime(time);
}

void ForecastsOrderDlg::on_btnTransEnd_clicked()
{
    const QTime time = ConvertExchangeTime();
    if (time.isValid())
        timeEnd->setTime(time);
}

void ForecastsOrderDlg::on_btnClose_clicked()
{
    close();
}
