/*
 * Asks for the customer's forced-close orders and lists them in the query window's table. Setup
 * must succeed first: it binds the table columns, fills the map from field number to answer
 * position and picks the instrument and date controls out of the loaded conditions. RunQuery then
 * reads those controls, sends the request and places each value by two lookups, Find for its
 * position in the answer row and ColumnOf for its table column. When the column set-up changes,
 * only the column side is rebuilt.
 */
#include "client/reports/QueryForceCosOrderDlg.h"

#include <QAction>
#include <QLabel>

#include "client/comm/CommHandlerBase.h"
#include "client/reports/ForceCosOrderRequest.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/CCmbInst.h"
#include "client/ui/CusDateEdit.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/TitleBar.h"
#include "framework/log/CLogger.h"

namespace {

constexpr const char* kQueryName = "QueryForceCosOrder";
constexpr const char* kCode = "3069";
constexpr const char* kOperation = "查询强平单";
// The order states asked for: "2" and "3".
constexpr const char* kStatusSet = "2\xE2\x88\xA7" "3\xE2\x88\xA7";
constexpr int kColumnsChanged = 8;

// Runs parallel to kPositions: the same index names a field here and gives its place in the answer
// there. Index 2, "order_price", is read from position 6 and must stay equal to kOrderPriceField;
// index 0, "inst", is read from position 4, which kInstPosition repeats. A field inserted or moved
// needs the same change in both arrays and in these constants.
const std::string kFieldNames[QueryForceCosOrderDlg::kFieldCount] = {
    "inst",     "order_type",  "order_price", "amount",     "order_no",         "state",
    "match_avg_price", "match_amount", "order_time", "cancel_time", "batch_no", "curr_bal",
    "then_profit_loss", "then_risk", "then_total_margin", "then_inst_price",
};

// Position of each field in an answer row.
const int kPositions[QueryForceCosOrderDlg::kFieldCount] = {4, 5, 6, 7, 8, 9, 11, 12, 15, 16, 19, 20, 21, 22, 26, 27};

}  // namespace

QueryForceCosOrderDlg::QueryForceCosOrderDlg(QWidget* parent) : UnPageQueryDlg(parent)
{
    setObjectName(QStringLiteral("QueryForceCosOrderDlg"));
    resize(kWidth, kHeight);
    setWindowTitle(QStringLiteral("Dialog"));
    Table()->SetMenuEnabled(true);
    QAction* exportAction = Table()->AddMenuAction(QStringLiteral("导出"));
    connect(exportAction, &QAction::triggered, this, [this] { ExportExcel(); });
}

QueryForceCosOrderDlg::~QueryForceCosOrderDlg() = default;

const std::string* QueryForceCosOrderDlg::FieldNames()
{
    return kFieldNames;
}

int QueryForceCosOrderDlg::BindFields()
{
    return BindColumns(Table(), kFieldNames, kFieldCount, kFieldCount - 1);
}

void QueryForceCosOrderDlg::InitAlmMap()
{
    // Emptied first so that a repeated Setup starts from a fresh map.
    m_map.clear();
    for (int i = 0; i < kFieldCount; ++i)
        m_map[i] = kPositions[i];
}

int QueryForceCosOrderDlg::Setup(const std::string& menuKey)
{
    // Stays false on each early return below, which keeps RunQuery and BuildConditions from
    // touching the condition controls after a failed set-up.
    m_complete = false;
    if (LoadQuery(menuKey, kQueryName) != 0)
        return -1;
    GetTitleBar()->SetTitle(QStringLiteral("强平单查询"));
    if (BindFields() != 0)
        return -1;
    InitAlmMap();
    // Conditions are recognised by their type text, not by their order. If a type occurs twice the
    // last one counts, and a control of another class gives null from qobject_cast, which is
    // treated like a missing condition.
    for (const QueryCondition& condition : m_conditions) {
        if (condition.type == "CmbProdCodeTD")
            m_instCombo = qobject_cast<CCmbInst*>(condition.control);
        else if (condition.type == "DtStart")
            m_startDate = qobject_cast<CusDateEdit*>(condition.control);
        else if (condition.type == "DtEnd")
            m_endDate = qobject_cast<CusDateEdit*>(condition.control);
    }
    m_complete = m_instCombo && m_startDate && m_endDate;
    if (!m_complete)
        FWLOG(E_WARNING, "the description %s lacks an instrument, start or end date: no query", kQueryName);
    return m_complete ? 0 : -1;
}

std::vector<std::pair<std::string, std::string>> QueryForceCosOrderDlg::BuildConditions()
{
    // An empty result means that the set-up is incomplete; otherwise the values are read from the
    // same controls, and in the same date format, as in RunQuery.
    std::vector<std::pair<std::string, std::string>> pairs;
    if (!m_complete)
        return pairs;
    pairs.emplace_back("instid", m_instCombo->CurrentInst().prodCode);
    pairs.emplace_back("begin_date", m_startDate->DateText(QStringLiteral("yyyyMMdd")));
    pairs.emplace_back("end_date", m_endDate->DateText(QStringLiteral("yyyyMMdd")));
    return pairs;
}

void QueryForceCosOrderDlg::RunQuery()
{
    // A window whose description lacks a condition sends nothing.
    if (!m_complete)
        return;
    ForceCosOrderReq request;
    request.acct_no = CGlobalMgr::Instance().CopyCustId();
    request.instid = m_instCombo->CurrentInst().prodCode;
    request.begin_date = m_startDate->DateText(QStringLiteral("yyyyMMdd"));
    request.end_date = m_endDate->DateText(QStringLiteral("yyyyMMdd"));
    request.order_status_set.Parse(kStatusSet, 0);
    AlmResultRsp answer;
    // The call fills the answer before it returns, so the rows can be read directly below; on
    // failure the table is left as it is.
    if (CommHandlerBase::Current().SendTypedRequest(answer, request, kCode, kOperation,
                                                    CommHandlerBase::kNotifyFailure, 0) != 0)
        return;
    for (size_t r = 0; r < answer.alm_result.Count(); ++r) {
        const int row = static_cast<int>(r);
        Table()->insertRow(row);
        const CAlmList item = answer.alm_result.GetChild(r);
        // Taken straight from the answer row, not through the column lookup, because the price
        // cell needs the instrument even when the instrument column is not bound.
        const std::string inst = item.GetString(kInstPosition);
        for (int field = 0; field < kFieldCount; ++field) {
            const int position = Find(field);
            const int column = ColumnOf(field);
            // A field without a position, beyond the end of a short row or without a column is
            // skipped, and the rest of the row is still filled. With 20 items in a row, "batch_no"
            // at position 19 is shown and "curr_bal" at position 20 leaves its cell unset.
            if (position < 0 || static_cast<size_t>(position) >= item.Count() || column < 0)
                continue;
            const std::string value = item.GetString(position);
            if (field == kOrderPriceField)
                Table()->SetCellByIndexEx(row, column, value, inst);
            else
                Table()->SetCellByIndex(row, column, value);
        }
    }
}

void QueryForceCosOrderDlg::OnMessage(int msgId, WPARAM wparam, LPARAM, int)
{
    // For other messages wparam may be something else entirely, so the pointer is only
    // dereferenced in the last test, after the message number and null checks.
    const auto* listName = reinterpret_cast<const std::string*>(wparam);
    if (msgId != kColumnsChanged || !listName || *listName != kQueryName)
        return;
    // The columns are built anew from the list's settings, so BindFields has to come after
    // InitColumns. The answer positions do not depend on the columns and stay valid; no query is
    // sent here.
    Table()->ClearAll();
    Table()->InitColumns(CSysConfig::Instance().GetListIniPath(kQueryName).c_str());
    BindFields();
}
