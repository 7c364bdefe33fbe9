/*
 * Runs a deal query and shows the answer in a table, leaving the request, title, table and cell
 * texts to the derived class. RunQuery asks QueryAllowed, has FillQuery build the request, sends
 * it and passes the deals to FillTable, which calls CellValue for each cell.
 */
#include "client/otc/posttrade/PostTradeQuery.h"

#include "client/comm/CommHandlerBase.h"
#include "client/otc/api/OtcRequestApi.h"
#include "client/refdata/CStorInfoMgr.h"
#include "client/settings/NumberText.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/StandardBoxes.h"

#include <QString>

#include <vector>

namespace {

// A deal's rate is a fraction; every list shows it as percent under
// "年利率(%)", with at least two decimals and every digit the deal has.
const char* const kRateColumn = "annualrate";
constexpr int kShownRateDecimals = 2;

// Runs before CellValue, so an override receives the rate as percent text and not as the deal's
// fraction.
std::string DealValue(const std::string& id, const std::string& value)
{
    return id == kRateColumn ? Util::FractionToPercentText(value, kShownRateDecimals) : value;
}

} // namespace

void PostTradeQuery::RunQuery(bool notifyEmpty)
{
    // Checked before the table is cleared, so a query that is not allowed leaves the old rows
    // standing.
    if (!QueryAllowed())
        return;
    GtTableWidget* table = ListTable();
    // Clearing before the request means a failed or empty query leaves no deals of an earlier one
    // on screen.
    table->ClearRows();
    ReqI427 request;
    FillQuery(request);
    RspI427 answer;
    const std::string title = QueryTitle();
    if (OtcRequestApi::QueryMatchFlow(answer, request, title, CommHandlerBase::kNotifyFailure) != 0)
        return;
    if (answer.match_flow.RowCount() == 0) {
        if (notifyEmpty)
            ShowInfoBox(ListWidget(), QStringLiteral("查询无数据"), QString::fromStdString(title));
        return;
    }
    FillTable(answer.match_flow);
}

void PostTradeQuery::RefreshList()
{
    RunQuery(false);
}

void PostTradeQuery::FillTable(const CAlmRecordSet& deals)
{
    GtTableWidget* table = ListTable();
    table->ClearRows();
    std::vector<std::string> ids;
    // The table's columns decide which fields are read, by id, so the order of the answer's fields
    // does not matter.
    table->AppendColumnIds(ids);
    const int count = static_cast<int>(deals.RowCount());
    table->setRowCount(count);
    for (int row = 0; row < count; ++row)
        for (const std::string& id : ids)
            table->SetCellText(row, id, CellValue(id, DealValue(id, deals.GetString(static_cast<size_t>(row), id))));
    // A fresh answer has no current row until the user picks one.
    table->setCurrentCell(-1, -1);
}

std::string PostTradeQuery::CellValue(const std::string&, const std::string& value) const
{
    return value;
}

std::string PostTradeQuery::StoreCell(const std::string& storId)
{
    // Without this, an empty id would show as "[]".
    if (storId.empty())
        return std::string();
    return "[" + storId + "]" + CStorInfoMgr::GetInstance().GetStorName(storId);
}

std::string PostTradeQuery::ApplyStateCell(const std::string& state)
{
    static const char* const kTexts[] = {"未申请", "本方已申请", "对方已申请", "取消申请"};
    // The length and range tests keep the index inside the four texts: "3" gives "取消申请", while
    // "4", "10" and an empty state come back unchanged.
    if (state.size() == 1 && state[0] >= '0' && state[0] <= '3')
        return kTexts[state[0] - '0'];
    return state;
}

bool PostTradeQuery::QueryAllowed()
{
    return true;
}
