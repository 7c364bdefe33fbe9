// The row actions of the flow list. A button hands its row; the action takes
// a copy of that row's record (the table is kept in record order, so it is
// the record shown beside the button) and, by the list kind, opens the
// viewer or a form, or asks and sends a request. Whatever changed flows on
// the server ends in UpdateListInfo, on which the owning page queries again.
// Every dialog and box gets the list as its parent.

#include "client/storage/StorageFlowWidget.h"

#include "client/session/CGlobalMgr.h"
#include "client/storage/FlowButtons.h"
#include "client/storage/FlowRowRequests.h"
#include "client/storage/LRPayback.h"
#include "client/storage/LRPaybackRecord.h"
#include "client/storage/LRadditional.h"
#include "client/storage/StorageInfoDlg.h"
#include "client/storage/StorageRowRecords.h"
#include "client/ui/StandardBoxes.h"

#include "framework/log/CLogger.h"

namespace {

constexpr int kAccepted = 1;

std::string OwnMemberId()
{
    return CGlobalMgr::Instance().GetCustMemberId();
}

// The application form's business of a list kind; kModeNone for the lend
// returns, which have a form of their own.
int FormModeOf(int listKind)
{
    switch (listKind) {
    case FlowButtons::kLend:
        return LRadditional::kModeLend;
    case FlowButtons::kImpawn:
        return LRadditional::kModeImpawn;
    case FlowButtons::kImpawnCancel:
        return LRadditional::kModeImpawnCancel;
    default:
        return LRadditional::kModeNone;
    }
}

// The application form of a mode and operation, loaded with the row.
LRadditional* OpenForm(QWidget* parent, int mode, int operation, const StorageFlowWidget::RowFields& row)
{
    auto* form = new LRadditional(parent);
    form->InitMode(mode, operation);
    if (mode == LRadditional::kModeLend)
        form->SetLendInfo(row);
    else if (mode == LRadditional::kModeImpawn)
        form->SetImpawnInfo(row);
    else
        form->SetImpawnCancelInfo(row);
    return form;
}

bool IsListKind(int listKind)
{
    return listKind >= FlowButtons::kLendReturn && listKind <= FlowButtons::kImpawnCancel;
}

// Submit or revoke: asks, sends and says so; true when the server accepted
// it. A lend whose declared rows cannot be asked says that as well.
bool AskAndSend(QWidget* list, int listKind, const StorageFlowWidget::RowFields& record, bool revoke)
{
    if (!IsListKind(listKind))
        return false;
    if (!AskYesNo(list, revoke ? QStringLiteral("是否确认撤销？") : QStringLiteral("是否确认提交？"),
                  QStringLiteral("确认")))
        return false;
    const FlowRowRequests::Result result = FlowRowRequests::SubmitOrRevoke(listKind, record, revoke);
    if (result == FlowRowRequests::Result::kDetailFailed && listKind == FlowButtons::kLend)
        ShowInfoBox(list, QStringLiteral("查询申报明细失败！"), QStringLiteral("提示"));
    if (result != FlowRowRequests::Result::kDone)
        return false;
    ShowInfoBox(list, revoke ? QStringLiteral("撤销成功") : QStringLiteral("提交成功"), QStringLiteral("提示"));
    return true;
}

}  // namespace

void StorageFlowWidget::HandleBtnViewClicked(int row)
{
    const RowFields record = RowRecord(row);
    switch (m_listKind) {
    case FlowButtons::kLend: {
        auto* viewer = new StorageInfoDlg(this);
        viewer->SetLendInfo(record);
        viewer->show();
        return;
    }
    case FlowButtons::kLendReturn: {
        auto* form = new LRPayback(this);
        form->Init(LRPayback::kView, LRPaybackRecord::FromLendReturnRow(record, OwnMemberId()));
        form->show();
        return;
    }
    case FlowButtons::kImpawn: {
        auto* viewer = new StorageInfoDlg(this);
        viewer->SetImpawnInfo(RowRecordFrom<ImpawnRowRecord>(record));
        viewer->show();
        return;
    }
    case FlowButtons::kImpawnCancel: {
        auto* viewer = new StorageInfoDlg(this);
        viewer->SetImpawnCancelInfo(RowRecordFrom<ImpawnCancelRowRecord>(record));
        viewer->show();
        return;
    }
    default:
        return;
    }
}

void StorageFlowWidget::HandleBtnModifyClicked(int row)
{
    if (!IsListKind(m_listKind))
        return;
    const RowFields record = RowRecord(row);
    int result = 0;
    if (m_listKind == FlowButtons::kLendReturn) {
        auto* form = new LRPayback(this);
        form->Init(LRPayback::kModify, LRPaybackRecord::FromLendReturnRow(record, OwnMemberId()));
        result = form->ExecAndDelete();
    } else {
        result = OpenForm(this, FormModeOf(m_listKind), LRadditional::kOperModify, record)->ExecAndDelete();
    }
    if (result == kAccepted)
        emit UpdateListInfo();
}

// "还金" on a lend row: a new return application, modeless; the list does
// not refresh, also not after the form has sent it.
void StorageFlowWidget::HandleBtnPaybackClicked(int row)
{
    auto* form = new LRPayback(this);
    form->Init(LRPayback::kReturn, LRPaybackRecord::FromLendRow(RowRecord(row), OwnMemberId()));
    form->show();
}

// "注销" on a pledge row: a new pledge-cancel application of that pledge.
// Its result is not looked at: the list does not refresh.
void StorageFlowWidget::HandleBtnCancelClicked(int row)
{
    OpenForm(this, LRadditional::kModeImpawnCancel, LRadditional::kOperAdd, RowRecord(row))->ExecAndDelete();
}

void StorageFlowWidget::HandleBtnSubmitClicked(int row)
{
    if (AskAndSend(this, m_listKind, RowRecord(row), false))
        emit UpdateListInfo();
}

void StorageFlowWidget::HandleBtnRevokeClicked(int row)
{
    if (AskAndSend(this, m_listKind, RowRecord(row), true))
        emit UpdateListInfo();
}

void StorageFlowWidget::HandleBtnDelClicked(int row)
{
    const char* title = FlowRowRequests::DeleteTitle(m_listKind);
    if (!title)
        return;
    const RowFields record = RowRecord(row);
    if (!AskYesNo(this, QStringLiteral("是否确认删除？"), QString::fromUtf8(title)))
        return;
    if (!FlowRowRequests::Delete(m_listKind, record)) {
        FWLOG(E_NOTICE, "flow list (kind %d): delete of row %d refused", m_listKind, row);
        return;
    }
    ShowInfoBox(this, QStringLiteral("删除成功"), QStringLiteral("提示"));
    emit UpdateListInfo();
}
