/*
 * Shows the exchange's instruments in a table that is rebuilt as a whole. The constructor builds
 * the widget, subscribes to the column-change message and loads; a matching message runs the same
 * LoadTable again. LoadTable clears the table, sets up the columns from the list's settings path
 * and then calls FillRows, which reads the instrument and code managers and formats each row.
 */
#include "client/reports/CContractDetailsDlg.h"

#include <QVBoxLayout>

#include <map>

#include "client/comm/CMessageBus.h"
#include "client/refdata/Business.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/InstRecord.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/NumberText.h"
#include "client/ui/GtTableWidget.h"

namespace {

constexpr const char* kListName = "ContractDetails";
constexpr const char* kExchange = "SGE";

// Prices of the instrument are written with the decimals of its tick (a tick
// of 0.001 shows as 0.001, not as 0.00); an instrument without a tick uses
// the default tick's two.
int TickDecimals(double tick)
{
    // A zero or negative tick borrows only the number of decimals from the default; the tick
    // column still shows the instrument's own value.
    return tick > 0 ? Util::DecimalsOf(tick) : Util::DecimalsOf(Util::kDefaultPriceTick);
}

}  // namespace

CContractDetailsDlg::CContractDetailsDlg(QWidget* parent) : BaseDialog(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    tableWidget = new GtTableWidget(this);
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    layout->addWidget(tableWidget);
    setWindowTitle(QStringLiteral("合约代码详情"));
    resetLayout(this);
    setObjectName(QStringLiteral("CContractDetailsDlg"));
    resize(kWidth, kHeight);
    // Pairs with the Unsubscribe in the destructor: the bus is handed this raw pointer, so it must
    // be withdrawn before the dialog is gone.
    CMessageBus::Instance().Subscribe(kColumnsChanged, this);
    tableWidget->SetMenuEnabled(true);
    LoadTable(kListName);
}

CContractDetailsDlg::~CContractDetailsDlg()
{
    CMessageBus::Instance().Unsubscribe(kColumnsChanged, this);
}

void CContractDetailsDlg::OnMessage(int msgId, WPARAM wparam, LPARAM, int)
{
    const auto* listName = reinterpret_cast<const std::string*>(wparam);
    // The id is tested first because wparam is known to be a string pointer only for this message,
    // and the null test must come before the dereference.
    if (msgId == kColumnsChanged && listName && *listName == kListName)
        LoadTable(kListName);
}

void CContractDetailsDlg::LoadTable(const std::string& listName)
{
    tableWidget->ClearAll();
    // Columns must be set up before FillRows, which addresses cells by column name.
    tableWidget->InitColumns(CSysConfig::Instance().GetListIniPath(listName).c_str());
    FillRows();
}

void CContractDetailsDlg::FillRows()
{
    // A snapshot: the reference data may change the table while rows are set.
    const CInstMgr::InstMap instruments = CInstMgr::Instance().GetMapByExchange(kExchange);
    const CCodeTableMgr& codes = CCodeTableMgr::Instance();
    int row = 0;
    for (const auto& entry : instruments) {
        const InstRecord& inst = entry.second;
        // Worked out per row because each instrument has its own tick: with a tick of 0.01, the
        // tick and both limits are written with two decimals.
        const int decimals = TickDecimals(inst.tick);
        tableWidget->insertRow(row);
        tableWidget->SetCellText(row, "inst_code", inst.inst_code);
        tableWidget->SetCellText(row, "prod_code", inst.key.prodCode);
        tableWidget->SetCellText(row, "prod_name", inst.prod_name);
        // This column holds the name of the variety type, not the instrument's variety_id.
        tableWidget->SetCellText(row, "variety_id", Business::VarietyTypeName(inst.varietyType));
        tableWidget->SetCellText(row, "tick", Util::FormatDouble(inst.tick, decimals, true));
        tableWidget->SetCellText(row, "upper_limit_value", Util::FormatDouble(inst.upper_limit_value, decimals, true));
        tableWidget->SetCellText(row, "lower_limit_value", Util::FormatDouble(inst.lower_limit_value, decimals, true));
        tableWidget->SetCellText(row, "exch_unit", codes.GetCodeDesc("b_exch_unit", inst.exch_unit));
        tableWidget->SetCellText(row, "measure_unit", Util::FormatDouble(inst.measure_unit, 0, true));
        tableWidget->SetCellText(row, "market_id", Business::MarketName(inst.market_id));
        ++row;
    }
}
