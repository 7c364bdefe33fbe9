// The row actions of the flow list. A button hands its row; an action reads
// that row's record (RowRecord) and, when it changed flows on the server,
// emits UpdateListInfo. Here each action names its row in the log.

#include "client/storage/StorageFlowWidget.h"

#include "framework/log/CLogger.h"

namespace {

void LogRowAction(const char* action, int listKind, int row)
{
    FWLOG(E_DEBUG, "flow list (kind %d): %s on row %d", listKind, action, row);
}

}  // namespace

void StorageFlowWidget::HandleBtnViewClicked(int row) { LogRowAction("view", m_listKind, row); }
void StorageFlowWidget::HandleBtnPaybackClicked(int row) { LogRowAction("payback", m_listKind, row); }
void StorageFlowWidget::HandleBtnDelClicked(int row) { LogRowAction("delete", m_listKind, row); }
void StorageFlowWidget::HandleBtnModifyClicked(int row) { LogRowAction("modify", m_listKind, row); }
void StorageFlowWidget::HandleBtnCancelClicked(int row) { LogRowAction("cancel", m_listKind, row); }
void StorageFlowWidget::HandleBtnSubmitClicked(int row) { LogRowAction("submit", m_listKind, row); }
void StorageFlowWidget::HandleBtnRevokeClicked(int row) { LogRowAction("revoke", m_listKind, row); }
