/*
 * Keeps the last successful binding answer in m_bindList and fills the entry fields from it, so
 * choosing a fund sends no binding query. A query fills list and table and sets m_queried; a combo
 * choice or a row click then leads to ShowFundBinding, which enables binding or unbinding by the
 * record's flag. Both applications take the same course: check the inputs, build the request, ask,
 * send, and on acceptance query again before the form is reset. While m_queried is false, a combo
 * choice only brings up the request to query first.
 */
#include "client/etf/ETFBind.h"

#include "client/comm/CMessageBus.h"
#include "client/comm/CommHandlerBase.h"
#include "client/etf/CEtfInfoMgr.h"
#include "client/etf/EtfBusMsg.h"
#include "client/etf/EtfFormParts.h"
#include "client/etf/EtfRequestApi.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/CmbETFId.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/CtrlUtl.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/WholeFigureField.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

using namespace EtfFormParts;

constexpr int kNotifyFailure = CommHandlerBase::kNotifyFailure;
// oper_flag of the binding requests; a bind or unbind also carries it as "etf_bind_flag".
constexpr int kOperQuery = 1;
constexpr int kOperBind = 2;
constexpr int kOperUnbind = 3;
constexpr int kFieldMaxWidth = 200;
constexpr int kDefaultColumnWidth = 120;
constexpr int kColumnSpacing = 12;
// Values of "etf_bind_flag" in the records of the binding list. They are a different set from the
// 2 and 3 that an application sends under the same field name.
const char* const kUnbound = "0";
const char* const kBound = "1";

} // namespace

ETFBind::ETFBind(QWidget* parent) : QWidget(parent)
{
    BuildForm();
    CtrlUtl::SetOkStyle(btnQuery);
    CtrlUtl::SetOkStyle(pushButton_bind);
    CtrlUtl::SetCancelStyle(pushButton_unbind);
    CtrlUtl::SetCancelStyle(pushButton_cancel);
    tableWidget->InitColumns(CSysConfig::Instance().GetListIniPath(kListName).c_str());
    comboBox->Reload(true, std::string());
    leAcctNo->setReadOnly(true);
    leCustName->setReadOnly(true);
    // The customer's number is shown whole; the name shows its start, with
    // the whole of it as the tooltip.
    WholeFigureField::Keep(leAcctNo);

    // The signals are connected after the combo has been filled: an index change during the
    // filling would find m_queried still false and open the message box.
    connect(btnQuery, &QPushButton::clicked, this, &ETFBind::on_btnQuery_clicked);
    connect(comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ETFBind::on_comboBox_currentIndexChanged);
    connect(tableWidget, &QTableWidget::cellClicked, this, &ETFBind::on_tableWidget_cellClicked);
    connect(pushButton_bind, &QPushButton::clicked, this, &ETFBind::on_pushButton_bind_clicked);
    connect(pushButton_unbind, &QPushButton::clicked, this, &ETFBind::on_pushButton_unbind_clicked);
    // "取消" has no action of its own.

    CMessageBus::Instance().Subscribe(EtfBusMsg::kFundsReloaded, this);
    // The form first: its customer query gives the trading code that the
    // binding query sends as well.
    ResetForm();
    // Sets m_queried when it succeeds, so the combo can be used without a click on the query
    // button first.
    on_btnQuery_clicked();
}

ETFBind::~ETFBind()
{
    // Pairs with the Subscribe in the constructor; without it a later reload of the funds would be
    // delivered to a deleted form.
    CMessageBus::Instance().Unsubscribe(EtfBusMsg::kFundsReloaded, this);
}

void ETFBind::BuildForm()
{
    setObjectName(QStringLiteral("ETFBind"));
    resize(745, 447);
    // The column layout belongs to a frame inside this form; that frame, not the form, is the
    // parent of the three areas added below: query bar, table and entry fields.
    QVBoxLayout* vertical = FramedColumn(this, kColumnSpacing);
    QWidget* frame = vertical->parentWidget();

    auto* top = new QWidget(frame);
    top->setObjectName(QStringLiteral("widget"));
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setObjectName(QStringLiteral("horizontalLayout"));
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addStretch(1);
    btnQuery = Button("查询", top, "btnQuery");
    topLayout->addWidget(btnQuery);
    vertical->addWidget(top);

    tableWidget = new GtTableWidget(frame);
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    tableWidget->horizontalHeader()->setDefaultSectionSize(kDefaultColumnWidth);
    vertical->addWidget(tableWidget);

    auto* bottom = new QWidget(frame);
    bottom->setObjectName(QStringLiteral("widget_2"));
    auto* bottomLayout = new QGridLayout(bottom);
    bottomLayout->setObjectName(QStringLiteral("gridLayout_3"));
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    // Created without a parent; addLayout below hands it to the bottom area's layout. The widgets
    // put into it have that area as their parent already.
    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->addWidget(Label("黄金ETF基金代码", bottom, "label_2"), 0, 0);
    comboBox = new CmbETFId(bottom);
    comboBox->setObjectName(QStringLiteral("comboBox"));
    comboBox->setMaximumWidth(kFieldMaxWidth);
    grid->addWidget(comboBox, 0, 1);
    // Spans columns 2 and 3, as the label below it does, so both second fields start in column 4.
    grid->addWidget(Label("客户号", bottom, "label_3"), 0, 2, 1, 2);
    leAcctNo = LineEdit(bottom, "leAcctNo");
    grid->addWidget(leAcctNo, 0, 4);
    grid->addWidget(Label("客户名称", bottom, "label_4"), 0, 5);
    leCustName = LineEdit(bottom, "leCustName");
    grid->addWidget(leCustName, 0, 6);
    grid->addWidget(Label("证券人证券账号", bottom, "label_5"), 1, 0);
    leAcctStockNo = LineEdit(bottom, "leAcctStockNo");
    leAcctStockNo->setMaximumWidth(kFieldMaxWidth);
    grid->addWidget(leAcctStockNo, 1, 1);
    grid->addWidget(Label("交易单元", bottom, "label_6"), 1, 2, 1, 2);
    leDepositUnit = LineEdit(bottom, "leDepositUnit");
    grid->addWidget(leDepositUnit, 1, 4);
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout_7"));
    buttons->setSpacing(6);
    pushButton_bind = Button("绑定", bottom, "pushButton_bind");
    pushButton_unbind = Button("解绑", bottom, "pushButton_unbind");
    pushButton_cancel = Button("取消", bottom, "pushButton_cancel");
    buttons->addWidget(pushButton_bind);
    buttons->addWidget(pushButton_unbind);
    buttons->addWidget(pushButton_cancel);
    // The three buttons share columns 5 and 6, under the customer name's label and field.
    grid->addLayout(buttons, 1, 5, 1, 2);
    bottomLayout->addLayout(grid, 0, 0);
    label_7 = Label("请先点击【查询】按钮查询绑定信息，然后选择【ETF基金代码】下拉选项来进行【绑定】或【解绑】操作",
                    bottom, "label_7");
    bottomLayout->addWidget(label_7, 1, 0);
    vertical->addWidget(bottom);
}

void ETFBind::OnMessage(int msgId, WPARAM /*wparam*/, LPARAM /*lparam*/, int /*flag*/)
{
    // Published by the fund table on the GUI thread; the fields keep their texts.
    if (msgId == EtfBusMsg::kFundsReloaded)
        comboBox->Reload(true, std::string());
}

void ETFBind::on_btnQuery_clicked()
{
    ReqEtfBind request;
    request.oper_flag = kOperQuery;
    request.acct_no = CGlobalMgr::Instance().GetCustId();
    RspEtfBind answer;
    if (EtfRequestApi::Bind(answer, request, "ETF绑定查询", kNotifyFailure) != 0) {
        // The table and the kept list stay as they were.
        m_queried = false;
        return;
    }
    m_queried = true;
    // ShowFundBinding searches this copy and not the table, so its codes stay bare when the cells
    // are rewritten below.
    m_bindList = answer.htm_bind_list;
    tableWidget->FillRows(m_bindList);
    // Reads names from the cache without loading it; a fund that is not cached shows its code with
    // nothing behind the brackets.
    const CEtfInfoMgr& funds = CEtfInfoMgr::Instance();
    for (int row = 0; row < tableWidget->rowCount(); ++row) {
        const std::string code = tableWidget->GetCellText(row, "etf_id");
        // Code "1234" with the name "Gold" becomes "[1234]Gold", the form that a row click takes
        // apart again. Both values go into one arg call, so a "%1" or "%2" inside the code is not
        // replaced in turn.
        tableWidget->SetCellQText(row, "etf_id", QStringLiteral("[%1]%2").arg(Q(code), Q(funds.GetEtfName(code))));
    }
}

void ETFBind::on_comboBox_currentIndexChanged(int index)
{
    if (!m_queried) {
        Tell(this, QStringLiteral("请先查询绑定信息"));
        return;
    }
    // Qt reports -1 when the combo has no current item, as after it was emptied; the fields then
    // keep what they show.
    if (index != -1)
        ShowFundBinding(ChosenFund());
}

void ETFBind::on_tableWidget_cellClicked(int row, int /*column*/)
{
    // Only a first setting: ShowFundBinding sets both fields again by the binding's state. They
    // stay enabled when the cell holds no bracketed code, or an empty one, because neither case
    // reaches that step.
    leAcctStockNo->setEnabled(true);
    leDepositUnit->setEnabled(true);
    const QString text = tableWidget->CellText(row, "etf_id");
    const int open = text.indexOf(QLatin1Char('['));
    // The search starts behind the opening bracket, so a "]" in front of it does not count.
    // Without an opening bracket there is no closing one either, and the click ends below.
    const int close = open < 0 ? -1 : text.indexOf(QLatin1Char(']'), open + 1);
    if (close < 0)
        return;
    // For "[1234]Gold" the brackets stand at 0 and 5, so 4 characters from position 1 are taken:
    // "1234".
    const std::string code = Text(text.mid(open + 1, close - open - 1));
    comboBox->SetCurrentByData(code);
    // Called directly as well, because a combo that already stands on this fund signals no index
    // change. When it does change, the fields are filled twice with the same record.
    ShowFundBinding(code);
}

void ETFBind::ShowFundBinding(const std::string& etfId)
{
    if (etfId.empty()) {
        ResetForm();
        return;
    }
    // These stay empty when no record matches, which clears the fields and counts as not bound
    // below.
    std::string stockNo, unit, flag, acctNo, custName;
    for (size_t row = 0; row < m_bindList.RowCount(); ++row) {
        if (m_bindList.GetString(row, "etf_id") != etfId)
            continue;
        stockNo = m_bindList.GetString(row, "acct_stock_no");
        unit = m_bindList.GetString(row, "deposit_unit");
        flag = m_bindList.GetString(row, "etf_bind_flag");
        acctNo = m_bindList.GetString(row, "acct_no");
        custName = m_bindList.GetString(row, "cust_name");
        // The first record of a fund decides; later ones with the same code are not looked at.
        break;
    }
    leAcctStockNo->setText(Q(stockNo));
    leDepositUnit->setText(Q(unit));
    SetCustName(Q(custName));
    leAcctNo->setText(Q(acctNo));

    // Not bound: the account may be entered and bound. Bound: only unbound.
    // Any other state (an application under way): nothing.
    const bool unbound = flag.empty() || flag == kUnbound;
    // With "0" or no flag the fields and the bind button are enabled, with "1" only the unbind
    // button. A flag such as "2" makes both tests false and disables all four.
    const bool bound = flag == kBound;
    leAcctStockNo->setEnabled(unbound);
    leDepositUnit->setEnabled(unbound);
    pushButton_bind->setEnabled(unbound);
    pushButton_unbind->setEnabled(bound);
}

void ETFBind::ResetForm()
{
    {
        // Selecting the empty item would only reset the form again, or ask
        // for a query when the last one failed.
        const QSignalBlocker blocker(comboBox);
        // The blocker lives only in this inner block, so the combo signals again as soon as the
        // selection is done.
        comboBox->SetCurrentByData(std::string());
    }
    leDepositUnit->clear();
    leAcctStockNo->clear();
    // The name first: its customer query keeps the trading code too, so one
    // query answers both (the code alone would be asked for on its own).
    CGlobalMgr& session = CGlobalMgr::Instance();
    const QString name = Q(session.GetCustAbbr());
    leAcctNo->setText(Q(session.GetCustId()));
    SetCustName(name);
}

void ETFBind::SetCustName(const QString& name)
{
    leCustName->setText(name);
    // setText leaves the cursor at the end, which would scroll a name longer than the field to its
    // last characters.
    leCustName->setCursorPosition(0);
    leCustName->setToolTip(name);
}

ReqEtfBind ETFBind::Application(int operFlag) const
{
    // The session's trading code, not the display: a fund without binding
    // record leaves "leAcctNo" empty.
    CGlobalMgr& session = CGlobalMgr::Instance();
    ReqEtfBind request;
    request.oper_flag = operFlag;
    request.branch_id = session.GetBranchId();
    request.acct_no = session.GetCustId();
    request.etf_id = ChosenFund();
    request.acct_stock_no = Text(leAcctStockNo->text());
    // The operation number as text: "2" for a bind, "3" for an unbind. The trading unit is not set
    // here; the bind adds it itself.
    request.etf_bind_flag = std::to_string(operFlag);
    return request;
}

std::string ETFBind::ChosenFund() const
{
    return ComboCurrentData(comboBox);
}

bool ETFBind::CheckInputs()
{
    // The checks stop at the first failure, so one click shows at most one box. An empty code
    // means that the combo stands on no fund.
    if (ChosenFund().empty()) {
        Tell(this, QStringLiteral("请选择ETF基金！"));
        comboBox->setFocus();
        return false;
    }
    if (leAcctStockNo->text().isEmpty()) {
        Tell(this, QStringLiteral("证券人证券账号不能为空！"));
        return false;
    }
    if (leDepositUnit->text().isEmpty()) {
        Tell(this, QStringLiteral("交易单元不能为空"));
        return false;
    }
    return true;
}

void ETFBind::on_pushButton_bind_clicked()
{
    if (!CheckInputs())
        return;
    // Built before the question is asked, so what is sent is what the customer confirmed.
    ReqEtfBind request = Application(kOperBind);
    request.deposit_unit = Text(leDepositUnit->text());
    const QString question = QStringLiteral("ETF基金代码: %1 \n证券账号: %2 \n确定要绑定此基金？")
                                 .arg(Q(CEtfInfoMgr::Instance().GetEtfName(request.etf_id)), Q(request.acct_stock_no));
    // A refusal to confirm leaves the fields as they are, and so does a failed request below; the
    // customer can try again without typing the account anew.
    if (!Ask(this, question))
        return;
    RspEtfBind answer;
    if (EtfRequestApi::Bind(answer, request, "ETF基金绑定", kNotifyFailure) != 0)
        return;
    // Only this exact code counts as accepted. Any other answer, one without a code included,
    // shows the server's message and sends no new query.
    if (answer.etf_bind_rsp_code == kAcceptedCode) {
        Tell(this, QStringLiteral("绑定申请中"));
        // Fetches the list again so that the table and m_bindList hold the state after the
        // application. It does not touch the entry fields.
        on_btnQuery_clicked();
    } else {
        Tell(this, Q(answer.etf_bind_rsp_msg));
    }
    // Reached after acceptance and refusal alike. It clears the entries but leaves the fields and
    // buttons enabled as they were, until a fund is chosen again.
    ResetForm();
}

void ETFBind::on_pushButton_unbind_clicked()
{
    // The trading unit is checked although the unbind does not carry it.
    if (!CheckInputs())
        return;
    // Takes the securities account from the field, which ShowFundBinding has filled from the
    // record and locked for a bound fund.
    ReqEtfBind request = Application(kOperUnbind);
    const QString question = QStringLiteral("确定要解除ETF基金 %1 的绑定关系吗？")
                                 .arg(Q(CEtfInfoMgr::Instance().GetEtfName(request.etf_id)));
    if (!Ask(this, question))
        return;
    RspEtfBind answer;
    if (EtfRequestApi::Bind(answer, request, "ETF基金解除绑定", kNotifyFailure) != 0)
        return;
    // An answer that names a refusal is shown; without a code the request's
    // result stands for the acceptance.
    if (!answer.etf_bind_rsp_code.empty() && answer.etf_bind_rsp_code != kAcceptedCode) {
        // Shown for a code that is neither empty nor "RSP000000"; the list is not queried again,
        // since nothing was accepted.
        Tell(this, Q(answer.etf_bind_rsp_msg));
    } else {
        Tell(this, QStringLiteral("解绑定申请中"));
        on_btnQuery_clicked();
    }
    // Comes after the query, as with the bind: the list is up to date before the fund selection is
    // cleared.
    ResetForm();
}
