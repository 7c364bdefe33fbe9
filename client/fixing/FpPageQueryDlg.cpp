#include "client/fixing/FpPageQueryDlg.h"

#include "client/session/CGlobalMgr.h"

FpPageQueryDlg::FpPageQueryDlg(QWidget* parent) : CPageQueryDlg(parent) {}

FpPageQueryDlg::~FpPageQueryDlg() = default;

CPageQueryDlg::ConditionPairs FpPageQueryDlg::BuildConditions()
{
    ConditionPairs pairs = CPageQueryDlg::BuildConditions();
    // Exact names: only these two views are scoped by the trading code.
    if (QueryId() == "FpBreach" || QueryId() == "HisFpMDelivery")
        pairs.emplace_back("clientid", CGlobalMgr::Instance().GetCustId());
    return pairs;
}
