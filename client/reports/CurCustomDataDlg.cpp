/*
 * Shows the customer's positions, storage and funds as the server holds them, on three tabs. One
 * query in Refresh brings all three: positions and storage arrive as record sets packed into
 * single fields, funds as plain fields. Static tables map the column keys to answer fields and
 * choose the formatting. Refresh runs on opening, from the context menu of each table, and after a
 * column change, which first rebuilds the columns of the table concerned.
 */
#include "client/reports/CurCustomDataDlg.h"

#include <QAction>
#include <QColor>
#include <QGridLayout>
#include <QTabWidget>

#include "client/comm/CAlmRecordSet.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CommHandlerBase.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/CVarietyMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/session/UserInfoReq.h"
#include "client/session/UserInfoRsp.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/NumberText.h"
#include "client/ui/GtTableWidget.h"

namespace {

// These names select the column file and are also compared with the name in a column-change
// message, so both uses depend on the same spelling.
constexpr const char* kPosiList = "ServerPosi";
constexpr const char* kStorList = "ServerStore";
constexpr const char* kFundList = "ServerFund";
constexpr const char* kRefreshText = "刷新";

// Column key -> answer field of the positions; `number` fields are shown
// grouped with exactly two decimals.
struct PosiColumn
{
    const char* key;
    const char* field;
    bool number;
};

// The field strings are looked up as they stand. The mixture of "froz" and "forz" therefore has to
// stay, and the keys must likewise match those of the column file.
const PosiColumn kPosiColumns[] = {
    {"long_amt", "td_long_amt", false},
    {"short_amt", "td_short_amt", false},
    {"can_use_long", "td_can_use_long", false},
    {"can_use_short", "td_can_use_short", false},
    {"day_open_long", "td_day_open_long", false},
    {"day_open_short", "td_day_open_short", false},
    {"day_cov_long", "td_day_cov_long", false},
    {"day_cov_short", "td_day_cov_short", false},
    {"day_deli_long", "td_day_deli_long", false},
    {"day_deli_short", "td_day_deli_short", false},
    {"day_cov_long_froz", "td_day_cov_long_froz", false},
    {"day_cov_short_froz", "td_day_cov_short_froz", false},
    {"day_deli_long_forz", "td_day_deli_long_forz", false},
    {"day_deli_short_forz", "td_day_deli_short_forz", false},
    {"long_open_avg_price", "td_long_open_avg_price", true},
    {"short_open_avg_price", "td_short_open_avg_price", true},
    {"long_posi_avg_price", "td_long_posi_avg_price", true},
    {"short_posi_avg_price", "td_short_posi_avg_price", true},
    {"long_margin", "td_long_margin", true},
    {"short_margin", "td_short_margin", true},
    {"last_settle_price", "td_last_settle_price", true},
};

// Column key -> answer field of the storage; `money` fields as money.
struct StorColumn
{
    const char* key;
    const char* field;
    bool money;
};

const StorColumn kStorColumns[] = {
    {"all_amt", "s_curr_amt", false},
    {"useful_amt", "s_can_use_amt", false},
    {"can_get_amt", "s_can_get_amt", false},
    {"today_in", "s_day_deposit", false},
    {"today_out", "s_day_draw", false},
    {"exch_freeze", "s_entr_sell_amt", false},
    {"app_freeze_amt", "s_app_froz_amt", false},
    {"unit_cost", "s_unit_cost", true},
    {"s_offset_froz", "s_offset_froz", false},
};

// The funds row: each key is also the answer's field ("avaliable" as the server spells it).
const char* const kFundFields[] = {
    "r_surplus",      "f_curr_bal",     "f_can_use_bal",  "f_can_get_bal",            "f_exch_froz_bal",
    "f_posi_margin",  "f_base_margin",  "f_take_margin",  "f_stor_margin",            "f_pt_reserve",
    "f_ag_margin",    "f_offset_quota", "f_avaliable_offset_quota", "f_used_offset_quota", "f_offset_entr_margin",
};

std::string NumberText(const std::string& value)
{
    return Util::FormatNumber(value, true, Util::kMoneyDecimals, Util::kMoneyDecimals);
}

std::string MoneyText(const std::string& value)
{
    return Util::FormatMoney(value, Util::kMoneyDecimals);
}

// A missing field gives a set that was never parsed, so the caller's loop adds no rows.
CAlmRecordSet RecordSetOf(const UserInfoRsp& answer, const char* field)
{
    CAlmRecordSet set;
    const auto found = answer.fields.find(field);
    if (found != answer.fields.end())
        set.Parse(found->second);
    return set;
}

// A missing field reads as an empty string, and the caller needs no check of its own.
std::string FieldOf(const UserInfoRsp& answer, const char* field)
{
    const auto found = answer.fields.find(field);
    return found == answer.fields.end() ? std::string() : found->second;
}

}  // namespace

// Each channel takes two hex digits padded with zero: red 255, green 128, blue 10 gives "#ff800a".
// Without the padding, blue would shrink to one digit and the text would no longer be a valid
// colour. The alpha value is left out.
QString ColorToHexString(const QColor& color)
{
    return QStringLiteral("#%1%2%3")
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'));
}

CurCustomDataDlg::CurCustomDataDlg(QWidget* parent) : BaseDialog(parent)
{
    BuildForm();
    resetLayout(this);
    setObjectName(QStringLiteral("CurCustomDataDlg"));
    resize(kWidth, kHeight);
    setWindowTitle(QStringLiteral("即时资金库存及持仓"));
    SetMenuKey("CusTradeInfo");

    // Follows BuildForm because OnMessage uses the table pointers.
    CMessageBus::Instance().Subscribe(kColumnsChanged, this);
    InitTable(tablePosi, kPosiList);
    InitTable(tableStor, kStorList);
    InitTable(tableFund, kFundList);
    for (GtTableWidget* table : {tablePosi, tableStor, tableFund}) {
        table->SetMenuEnabled(true);
        // Every table gets its own menu entry, but each one reloads all three tables, since they
        // share one query.
        QAction* refresh = table->AddMenuAction(QString::fromUtf8(kRefreshText));
        connect(refresh, &QAction::triggered, this, [this] { Refresh(); });
    }
    Refresh();
}

// Ends the subscription before the members and the child tables are destroyed.
CurCustomDataDlg::~CurCustomDataDlg()
{
    CMessageBus::Instance().Unsubscribe(kColumnsChanged, this);
}

void CurCustomDataDlg::BuildForm()
{
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    tabWidget = new QTabWidget(this);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    tabWidget->setTabPosition(QTabWidget::North);
    tabWidget->setTabShape(QTabWidget::Rounded);
    tabWidget->setUsesScrollButtons(true);
    tabWidget->setDocumentMode(false);
    // target points at the member that receives the new table, so the loop serves all three tabs.
    struct Tab
    {
        const char* tab;
        const char* layout;
        const char* table;
        const char* text;
        GtTableWidget** target;
    } tabs[] = {
        {"tabPosi", "gridLayout_2", "tablePosi", "持仓", &tablePosi},
        {"tabStor", "gridLayout_3", "tableStor", "库存", &tableStor},
        {"tabFund", "gridLayout_4", "tableFund", "资金", &tableFund},
    };
    for (const Tab& tab : tabs) {
        // Created without a parent; addTab below hands the page to the tab widget, which then owns
        // it.
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(tab.tab));
        auto* layout = new QGridLayout(page);
        layout->setObjectName(QString::fromLatin1(tab.layout));
        auto* table = new GtTableWidget(page);
        table->setObjectName(QString::fromLatin1(tab.table));
        table->setContextMenuPolicy(Qt::CustomContextMenu);
        layout->addWidget(table, 0, 0);
        tabWidget->addTab(page, QString::fromUtf8(tab.text));
        *tab.target = table;
    }
    tabWidget->setCurrentIndex(0);
    grid->addWidget(tabWidget, 0, 0);
    setWindowTitle(QStringLiteral("Dialog"));
}

void CurCustomDataDlg::InitTable(GtTableWidget* table, const char* listName)
{
    table->InitColumns(CSysConfig::Instance().GetListIniPath(listName).c_str());
}

// Works on the widgets within the call instead of posting, so the message has to be sent from the
// window's thread. The name is only read during the call and no pointer to it is kept.
void CurCustomDataDlg::OnMessage(int msgId, WPARAM wparam, LPARAM, int)
{
    if (msgId != kColumnsChanged || !wparam)
        return;
    const std::string& name = *reinterpret_cast<const std::string*>(wparam);
    // Names of other lists share this message and end in null, which leaves the window unchanged.
    GtTableWidget* table = name == kPosiList ? tablePosi
                           : name == kFundList ? tableFund
                           : name == kStorList ? tableStor
                                               : nullptr;
    if (!table)
        return;
    // The old contents go first, then the columns are read anew, and only then can Refresh fill
    // cells by key.
    table->ClearAll();
    InitTable(table, name.c_str());
    Refresh();
}

// Queries first and clears each table just before filling it, so the old rows stay visible while
// the query runs.
void CurCustomDataDlg::Refresh()
{
    UserInfoReq request;
    // All four parts are requested together, because the three tables are filled from this one
    // answer.
    request.qry_fund = "1";
    request.qry_storage = "1";
    request.qry_defer = "1";
    request.qry_surplus = "1";
    request.bourse_id = CGlobalMgr::NormalizeBourseId("01");
    UserInfoRsp answer;
    // A failed query leaves the answer empty: the tables are emptied below.
    if (CTradeHandler::Instance().QueryCustInfo(answer, request, CommHandlerBase::kNotifyFailure) != 0)
        answer = UserInfoRsp();

    const CAlmRecordSet positions = RecordSetOf(answer, "htm_td_info");
    tablePosi->ClearRows();
    for (size_t i = 0; i < positions.RowCount(); ++i) {
        const int row = static_cast<int>(i);
        tablePosi->insertRow(row);
        // The answer carries only the product code; the bourse id is added to complete the key for
        // the display name.
        InsInfo key(positions.GetString(i, "td_prod_code"));
        key.bourseId = "01";
        tablePosi->SetCellText(row, "inst_code", CInstMgr::Instance().GetDisplayName(key));
        // Unformatted columns, such as the lots, show the server's text unchanged.
        for (const PosiColumn& column : kPosiColumns) {
            const std::string value = positions.GetString(i, column.field);
            tablePosi->SetCellText(row, column.key, column.number ? NumberText(value) : value);
        }
    }

    // Funds are a single record, so there is one row in any case. After a failed query it remains,
    // with each cell showing what MoneyText makes of an empty string.
    tableFund->ClearRows();
    tableFund->insertRow(0);
    for (const char* field : kFundFields)
        tableFund->SetCellText(0, field, MoneyText(FieldOf(answer, field)));

    const CAlmRecordSet storage = RecordSetOf(answer, "hlm_stor_info");
    tableStor->ClearRows();
    for (size_t i = 0; i < storage.RowCount(); ++i) {
        const int row = static_cast<int>(i);
        tableStor->insertRow(row);
        // The "prod_code" column shows the name found for the variety id, not the id itself.
        tableStor->SetCellText(row, "prod_code",
                               CVarietyMgr::Instance().GetVarietyName(storage.GetString(i, "s_variety_id"), true));
        for (const StorColumn& column : kStorColumns) {
            const std::string value = storage.GetString(i, column.field);
            // Of the storage columns only unit_cost is formatted as money; the quantities appear
            // as received.
            tableStor->SetCellText(row, column.key, column.money ? MoneyText(value) : value);
        }
    }
}
