/*
 * Shows offline registrations in a table with frozen columns and opens the matching detail dialog
 * on a double click. A query runs one request per trade-type group, and each answer row passes
 * through ColumnValue and then ShowOwnSide, which rewrites the party cells from the customer's
 * point of view. The dialogs get their field map from these finished cells, so they rely on that
 * rewriting. Codes needed later in raw form are kept as row data. The table and its frozen overlay
 * must hold the same rows in the same order, so both are cleared and extended together.
 */
#include "client/otc/registration/QpRegInfoFlowDlgEx.h"

#include "client/comm/CMessageBus.h"
#include "client/comm/CommHandlerBase.h"
#include "client/comm/QueuedCall.h"
#include "client/otc/api/OtcRequestApi.h"
#include "client/otc/refdata/OtcCombos.h"
#include "client/otc/registration/COtcLendRegInfoDlg.h"
#include "client/otc/registration/COtcOptionRegInfo.h"
#include "client/otc/registration/COtcSfsRegInfo.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/CCmbCodeTable.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/CtrlUtl.h"
#include "client/ui/GtTableWidget.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cctype>
#include <vector>

namespace {

// Bus 32 is the system initialisation; 135 is only received: it empties the
// list like a new trade day does.
constexpr int kSysInitMsg = 32;
constexpr int kRegListResetMsg = 135;

constexpr int kFormWidth = 774;
constexpr int kFormHeight = 528;
constexpr int kTradeTypeMinWidth = 60;
constexpr int kProdCodeMinWidth = 100;
// Gives the layout time to settle after the rows are in, before the overlay is measured against
// the table.
constexpr int kGeometryDelayMs = 100;

// The price unit whose weights the answers give in kilograms.
const char* const kKilogramUnit = "3";

// Serves both as the column id the result is sorted by and as the record key for the trade types
// 25 to 27.
const char* const kConfirmTimeColumn = "otc_reg_confirm_time";

// The trade-type groups of a query and the trade types each answers for.
struct Group
{
    // Sent as oper_flag, which selects the group the request asks for.
    int operFlag;
    const char* caption;
};
const Group kSfsGroup = {2, "即远掉登记查询"};
const Group kLendGroup = {3, "拆借登记查询"};
const Group kOptionGroup = {4, "期权登记查询"};

// These three types share a query group, a contract list and a detail dialog, so the code tests
// them together.
bool IsSfs(const std::string& tradeType)
{
    return tradeType == "25" || tradeType == "26" || tradeType == "27";
}

// A missing key reads as empty here, unlike in the detail dialogs, where it shows as "-".
std::string Field(const OtcRegRecord& record, const std::string& key)
{
    const auto it = record.find(key);
    return it == record.end() ? std::string() : it->second;
}

// The party columns: the own column and its counterparty column, in the
// order the own side is written when the customer is the counterparty.
struct PartyColumn
{
    const char* own;
    const char* counter;
};
const PartyColumn kPartyColumns[] = {
    {"source_id", "counter_source"},   {"member_no", "counter_member_no"}, {"member_id", "counter_member_id"},
    {"cust_id", "counter_cust_id"},    {"acct_abbr", "counter_acct_abbr"}, {"trader_id", "counter_trader_id"},
    {"broker_id", "counter_broker_id"}, {"trade_role", "counter_trade_role"},
};

// The customer's side of a registration in its own words: "b" buys or
// borrows, "s" sells or lends out.
QString SideWord(const std::string& side, bool lending)
{
    // The customer lends or borrows instead of selling or buying. The dialogs compare these very
    // words to choose the seller's box, so a change here must be made there too.
    if (lending)
        return side == "s" ? QStringLiteral("拆出") : QStringLiteral("拆入");
    return side == "s" ? QStringLiteral("卖方") : QStringLiteral("买方");
}

} // namespace

// An empty id matches nothing. Otherwise a record without a customer code would count as the
// customer's own whenever one of his ids is unknown.
bool OtcRegList::OwnIds::Holds(const std::string& id) const
{
    return !id.empty() && (id == loginId || id == tradingCode);
}

// ---- column values ---------------------------------------------------------------------

std::string OtcRegList::KilogramsToGrams(const std::string& weight)
{
    size_t pos = 0;
    while (pos < weight.size() && std::isspace(static_cast<unsigned char>(weight[pos])))
        ++pos;
    bool negative = false;
    if (pos < weight.size() && (weight[pos] == '+' || weight[pos] == '-'))
        negative = weight[pos++] == '-';
    std::string whole, fraction;
    while (pos < weight.size() && std::isdigit(static_cast<unsigned char>(weight[pos])))
        whole += weight[pos++];
    if (pos < weight.size() && weight[pos] == '.') {
        ++pos;
        while (pos < weight.size() && std::isdigit(static_cast<unsigned char>(weight[pos])))
            fraction += weight[pos++];
    }
    if (whole.empty() && fraction.empty())
        return "0";
    // Times 1000 is the decimal point three places to the right: exact, no
    // rounding of the binary double.
    fraction.resize(std::max<size_t>(fraction.size(), 3), '0');
    std::string grams = whole + fraction.substr(0, 3);
    std::string rest = fraction.substr(3);
    // Drops leading zeros but leaves the last digit: "0050" becomes "50" and "0000" becomes "0".
    // Padding guarantees at least three digits, so the size minus one cannot wrap.
    grams.erase(0, std::min(grams.find_first_not_of('0'), grams.size() - 1));
    // When the rest is empty or holds nothing but zeros, the search returns npos, and npos + 1 is
    // 0, so the whole rest is erased and no decimal point is written.
    rest.erase(rest.find_last_not_of('0') + 1);
    std::string text = rest.empty() ? grams : grams + "." + rest;
    // Keeps "-0.0" from becoming "-0".
    if (negative && text != "0")
        text.insert(0, "-");
    return text;
}

// Gives the text of one table column. Some columns combine fields of different trade types, and
// some fields arrive under another key depending on the type; an id without a special case is read
// from the record as it is.
std::string OtcRegList::ColumnValue(const OtcRegRecord& record, const std::string& id)
{
    const std::string type = Field(record, "otc_trade_type");
    // One column for three meanings: the price for 25 to 27, the annual rate for 28 and the option
    // money for 29. Another type leaves it empty.
    if (id == "SpotPrice/annualrate/optionMoney") {
        if (IsSfs(type))
            return Field(record, "price");
        if (type == "28")
            return Field(record, "annualrate");
        return type == "29" ? Field(record, "option_money") : std::string();
    }
    if (id == "due_date/settle_accouts_date")
        return Field(record, type == "29" ? "settle_accouts_date" : "due_date");
    if (id == kConfirmTimeColumn)
        return Field(record, IsSfs(type) ? kConfirmTimeColumn : "otcregconfirmtime");
    // Filled for options alone, because the price of types 25 to 27 already appears in the
    // combined column above.
    if (id == "price")
        return type == "29" ? Field(record, "price") : std::string();
    // The same field is described by a different code table for options, so the type has to be
    // known before the lookup.
    if (id == "ref_price_type")
        return CCodeTableMgr::Instance().GetCodeDesc(type == "29" ? "b_opt_price_type" : "b_price_type",
                                                     Field(record, "ref_price_type"));
    // Other price units fall through to the last line and show the weight unchanged.
    if (id == "match_weight" && Field(record, "price_unit") == kKilogramUnit)
        return KilogramsToGrams(Field(record, "match_weight"));
    return Field(record, id);
}

// ---- the form --------------------------------------------------------------------------

struct QpRegInfoFlowDlgEx::Form
{
    QVBoxLayout* verticalLayout = nullptr;
    QGroupBox* groupBox = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* label = nullptr;
    CmbTradeTypeOtc* m_TradeType = nullptr;
    QLabel* label_3 = nullptr;
    CmbInstOtc* m_ProdCode = nullptr;
    QLabel* label_4 = nullptr;
    CCmbCodeTable* m_ComfirmState = nullptr;
    QLabel* label_2 = nullptr;
    QLineEdit* m_MatchNo = nullptr;
    QPushButton* m_BtnQuery = nullptr;
    QGroupBox* groupBox_2 = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    GtTableWidget* tableWidget = nullptr;

    // Sets the object name and returns the widget with its own type, so that creating, naming and
    // storing it fit in one statement.
    template <class W>
    static W* Named(W* widget, const char* name)
    {
        widget->setObjectName(QString::fromUtf8(name));
        return widget;
    }

    void setupUi(QWidget* list)
    {
        if (list->objectName().isEmpty())
            list->setObjectName(QStringLiteral("QpRegInfoFlowDlgEx"));
        list->resize(kFormWidth, kFormHeight);
        list->setWindowTitle(QStringLiteral("Form"));
        verticalLayout = Named(new QVBoxLayout(list), "verticalLayout");
        verticalLayout->setContentsMargins(0, 0, 0, 0);

        groupBox = Named(new QGroupBox(QStringLiteral("查询条件"), list), "groupBox");
        gridLayout = Named(new QGridLayout(groupBox), "gridLayout");
        label = Named(new QLabel(QStringLiteral("交易类型："), groupBox), "label");
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        gridLayout->addWidget(label, 0, 0);
        m_TradeType = Named(new CmbTradeTypeOtc(groupBox), "m_TradeType");
        m_TradeType->setMinimumWidth(kTradeTypeMinWidth);
        gridLayout->addWidget(m_TradeType, 0, 1);
        label_3 = Named(new QLabel(QStringLiteral("交易合约："), groupBox), "label_3");
        gridLayout->addWidget(label_3, 0, 2);
        m_ProdCode = Named(new CmbInstOtc(groupBox), "m_ProdCode");
        m_ProdCode->setMinimumWidth(kProdCodeMinWidth);
        // Covers columns 3 and 4, which is why the next label starts at column 5.
        gridLayout->addWidget(m_ProdCode, 0, 3, 1, 2);
        label_4 = Named(new QLabel(QStringLiteral("确认状态"), groupBox), "label_4");
        gridLayout->addWidget(label_4, 0, 5);
        m_ComfirmState = Named(new CCmbCodeTable(groupBox), "m_ComfirmState");
        gridLayout->addWidget(m_ComfirmState, 0, 6);
        label_2 = Named(new QLabel(QStringLiteral("成交单号："), groupBox), "label_2");
        gridLayout->addWidget(label_2, 0, 7);
        m_MatchNo = Named(new QLineEdit(groupBox), "m_MatchNo");
        gridLayout->addWidget(m_MatchNo, 0, 8);
        m_BtnQuery = Named(new QPushButton(QStringLiteral("查询"), groupBox), "m_BtnQuery");
        gridLayout->addWidget(m_BtnQuery, 0, 9);
        verticalLayout->addWidget(groupBox);

        groupBox_2 = Named(new QGroupBox(QStringLiteral("查询结果"), list), "groupBox_2");
        horizontalLayout = Named(new QHBoxLayout(groupBox_2), "horizontalLayout");
        tableWidget = Named(new GtTableWidget(groupBox_2), "tableWidget");
        horizontalLayout->addWidget(tableWidget);
        verticalLayout->addWidget(groupBox_2);
    }
};

// ---- the list --------------------------------------------------------------------------

QpRegInfoFlowDlgEx::QpRegInfoFlowDlgEx(QWidget* parent) : FrozenTableWidget(parent), ui(std::make_unique<Form>())
{
    qRegisterMetaType<D_CQpRegInfoFlowDlgEx>("D_CQpRegInfoFlowDlgEx");
    ui->setupUi(this);
    // The slots are connected explicitly, as setupUi makes no connections by name. Adding
    // connectSlotsByName would connect slots named in the "on_" pattern a second time.
    connect(ui->m_BtnQuery, &QPushButton::clicked, this, &QpRegInfoFlowDlgEx::on_m_BtnQuery_clicked);
    connect(ui->tableWidget, &QTableWidget::itemDoubleClicked, this,
            &QpRegInfoFlowDlgEx::on_tableWidget_itemDoubleClicked);
    connect(ui->m_TradeType, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &QpRegInfoFlowDlgEx::on_m_TradeType_currentIndexChanged);

    // Set before setupFrozenTable, which builds the overlay for these columns.
    m_frozenColumns = {{0, "match_no"}, {1, "order_no"}};
    CtrlUtl::SetOkStyle(ui->m_BtnQuery);
    ui->tableWidget->InitColumns(CSysConfig::Instance().GetListIniPath(m_listName).c_str());
    // Comes after the connections, so an index change signalled during the filling reaches the
    // slot that prepares the contract list.
    ui->m_TradeType->Fill(true, true);
    ui->m_ComfirmState->LoadCodeTable("b_confirm_state", true, true);
    setupFrozenTable(ui->tableWidget, m_listName);

    // Subscribing comes last, so a message that arrives from here on finds both tables ready to be
    // cleared.
    CMessageBus::Instance().Subscribe(kRegListResetMsg, this);
    CMessageBus::Instance().Subscribe(kSysInitMsg, this);
}

QpRegInfoFlowDlgEx::~QpRegInfoFlowDlgEx()
{
    // Before the widgets go: a delivery in progress is waited for.
    CMessageBus::Instance().Unsubscribe(kRegListResetMsg, this);
    CMessageBus::Instance().Unsubscribe(kSysInitMsg, this);
}

GtTableWidget* QpRegInfoFlowDlgEx::Table() const
{
    return ui->tableWidget;
}

// The message can arrive on another thread, so the widgets are touched only through the call
// handed over to the list's own thread.
void QpRegInfoFlowDlgEx::OnMessage(int msgId, WPARAM, LPARAM, int)
{
    if (msgId != kSysInitMsg && msgId != kRegListResetMsg)
        return;
    // Direct on the GUI thread, queued from any other.
    RunOnThreadOf(this, [this] { ClearList(); });
}

// The overlay is checked first because it may not exist; clearing just one of the two would leave
// their rows out of step.
void QpRegInfoFlowDlgEx::ClearList()
{
    ui->tableWidget->ClearRows();
    if (FrozenTable())
        FrozenTable()->ClearRows();
}

// Runs the query from the chosen conditions. With no trade type chosen it sends three requests and
// otia the answers, in the order 25 to 27, 28, 29; a chosen type sends one.
void QpRegInfoFlowDlgEx::on_m_BtnQuery_clicked()
{
    ClearList();
    const std::string type = ComboCurrentData(ui->m_TradeType);
    std::vector<Group> groups;
    if (type.empty())
        groups = {kSfsGroup, kLendGroup, kOptionGroup};
    else if (IsSfs(type))
        groups = {kSfsGroup};
    else if (type == "28")
        groups = {kLendGroup};
    else if (type == "29")
        groups = {kOptionGroup};

    // The customer's ids, the trading code asked once for the whole query.
    bool ownAsked = false;
    OtcRegList::OwnIds own;
    for (const Group& group : groups) {
        ReqI414 request;
        request.oper_flag = group.operFlag;
        request.match_no = ui->m_MatchNo->text().toStdString();
        // Empty when no type is chosen; the group is then selected by oper_flag alone. With type
        // "26" the request carries oper_flag 2 together with "26".
        request.otc_trade_type = type;
        request.prod_code = ComboCurrentData(ui->m_ProdCode);
        request.registe_state = ComboCurrentData(ui->m_ComfirmState);
        RspI414 answer;
        // A failed group stops the query: the rows so far stay, unsorted,
        // their frozen cells filled.
        if (OtcRequestApi::QueryOrConfirmReg(answer, request, group.caption, CommHandlerBase::kNotifyFailure) != 0) {
            updateFrozenColTxt();
            return;
        }
        const CAlmRecordSet& rows = answer.confirm_order_list;
        // Asked late because getting the customer code may itself send a request, which a query
        // without rows does not need.
        if (rows.RowCount() > 0 && !ownAsked) {
            own.tradingCode = CGlobalMgr::Instance().GetCustId();
            own.loginId = CGlobalMgr::Instance().CopyCustId();
            ownAsked = true;
        }
        for (size_t i = 0; i < rows.RowCount(); ++i)
            AddRegistration(rows.Row(i), own);
    }

    // Newest confirmation first; the new sort indicator has the overlay copy
    // the frozen texts in the new order. Without the column the rows keep
    // their order and the texts are copied at once.
    const int sortColumn = ui->tableWidget->ColumnIndex(kConfirmTimeColumn);
    if (sortColumn >= 0)
        ui->tableWidget->sortByColumn(sortColumn, Qt::DescendingOrder);
    else
        updateFrozenColTxt();
    // With this list as the context object, the call is dropped if the list is destroyed before
    // the delay ends.
    QTimer::singleShot(kGeometryDelayMs, this, &FrozenTableWidget::updateFrozenTableGeometry);
}

// Appends one registration. The cells are filled from the record first and ShowOwnSide corrects
// the party columns afterwards; in the reverse order the plain values would overwrite the
// customer's view.
void QpRegInfoFlowDlgEx::AddRegistration(const OtcRegRecord& record, const OtcRegList::OwnIds& own)
{
    GtTableWidget* table = ui->tableWidget;
    const int row = table->rowCount();
    table->insertRow(row);
    // Inserted at the same index to keep the overlay's rows beside the table's.
    if (FrozenTable())
        FrozenTable()->insertRow(row);
    std::vector<std::string> ids;
    table->AppendColumnIds(ids);
    for (const std::string& id : ids)
        table->SetCellText(row, id, OtcRegList::ColumnValue(record, id));
    ShowOwnSide(row, record, own);

    // Values the double click needs as they came from the server: the trade type selects the
    // dialog, and the units and the option pay date replace or add to the cell texts.
    D_CQpRegInfoFlowDlgEx data;
    data.priceUnit = Field(record, "price_unit");
    data.exchUnit = Field(record, "exch_unit");
    data.tradeType = Field(record, "otc_trade_type");
    data.optionPayDate = Field(record, "option_pay_date");
    table->SetRowData(row, QVariant::fromValue(data), Qt::UserRole);
}

// A registration names the customer by either of his ids; the row shows the
// one it carries. "bs" is the direction of the party who submitted it (the
// plain columns' side): the customer as counterparty takes the other one.
// A row without it makes the counterparty sell (lend out) and the first
// party buy (borrow).
void QpRegInfoFlowDlgEx::ShowOwnSide(int row, const OtcRegRecord& record, const OtcRegList::OwnIds& own)
{
    GtTableWidget* table = ui->tableWidget;
    const bool lending = Field(record, "otc_trade_type") == "28";
    const std::string submitter = Field(record, "bs");
    // Both sides the customer's: the counterparty's view wins.
    if (own.Holds(Field(record, "counter_cust_id"))) {
        // Both loops read from the record and not from the cells, so the first cannot spoil the
        // values the second one needs.
        for (const PartyColumn& p : kPartyColumns)
            table->SetCellText(row, p.own, Field(record, p.counter));
        for (const PartyColumn& p : kPartyColumns)
            table->SetCellText(row, p.counter, Field(record, p.own));
        // The submitter's side is turned round: if he sells ("s"), the customer as counterparty
        // gets "买方", or "拆入" for type 28.
        table->SetCellQText(row, "buyorsell", SideWord(submitter == "s" ? "b" : "s", lending));
    } else if (own.Holds(Field(record, "cust_id"))) {
        // The customer submitted it himself, so the party cells already fit and just the direction
        // is written. If neither id matches, the cells stay as ColumnValue filled them.
        table->SetCellQText(row, "buyorsell", SideWord(submitter == "s" ? "s" : "b", lending));
    }
}

// Refills the contract box for the chosen type. Types 25 to 27 share the list loaded for "25", and
// m_sfsInstsPending tells whether that list must be loaded again. Going from 28 to 26 loads it and
// clears the flag; going on to 27 then leaves the box and its selection alone.
void QpRegInfoFlowDlgEx::on_m_TradeType_currentIndexChanged(int)
{
    const std::string type = ComboCurrentData(ui->m_TradeType);
    if (IsSfs(type)) {
        if (m_sfsInstsPending) {
            ui->m_ProdCode->Fill("25", true, true);
            m_sfsInstsPending = false;
        }
        return;
    }
    if (type == "28" || type == "29")
        ui->m_ProdCode->Fill(type, true, true);
    else
        ui->m_ProdCode->clear();
    // The box now holds another list or none, so the next choice of 25 to 27 has to load theirs.
    m_sfsInstsPending = true;
}

// Collects the row's cells into a field map and opens the dialog for its trade type. The cells
// already show the customer's view, so the dialog can take the plain party columns as his own
// side.
void QpRegInfoFlowDlgEx::on_tableWidget_itemDoubleClicked(QTableWidgetItem* item)
{
    // A missing item becomes row -1 and ends the call.
    const int row = item ? item->row() : -1;
    if (row < 0)
        return;
    GtTableWidget* table = ui->tableWidget;
    OtcRegFieldMap fields;
    std::vector<std::string> ids;
    table->AppendColumnIds(ids);
    for (const std::string& id : ids)
        fields[id] = table->GetCellText(row, id);
    const D_CQpRegInfoFlowDlgEx data = table->RowData(row, Qt::UserRole).value<D_CQpRegInfoFlowDlgEx>();

    OtcBaseRegInfo* dialog = nullptr;
    if (IsSfs(data.tradeType)) {
        // The dialog translates the raw price unit itself.
        fields["price_unit"] = data.priceUnit;
        fields["exch_unit"] = data.exchUnit;
        dialog = new COtcSfsRegInfo(this, fields);
    } else if (data.tradeType == "28") {
        dialog = new COtcLendRegInfoDlg(this, fields);
    } else if (data.tradeType == "29") {
        // Taken from the row data, so the dialog receives the date whether or not the table has a
        // column for it.
        fields["option_pay_date"] = data.optionPayDate;
        dialog = new COtcOptionRegInfo(this, fields);
    }
    // Stays null for a trade type without a dialog, and the double click then does nothing. The
    // pointer must not be used after this call, which also deletes the dialog.
    if (dialog)
        dialog->ExecAndDelete();
}

void QpRegInfoFlowDlgEx::resizeEvent(QResizeEvent* event)
{
    FrozenTableWidget::resizeEvent(event);
    // The overlay does not follow the table by itself, so it is realigned once the base class has
    // handled the new size.
    updateFrozenTableGeometry();
}

void QpRegInfoFlowDlgEx::showEvent(QShowEvent* event)
{
    FrozenTableWidget::showEvent(event);
    // Sizes taken before the list is first shown may not be final, so the overlay is placed again
    // here.
    updateFrozenTableGeometry();
}
