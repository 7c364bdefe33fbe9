#include "client/storage/LRFlowForm.h"

#include "client/comm/CMessageBus.h"
#include "client/storage/FlowButtons.h"
#include "client/storage/StorageFlowWidget.h"

LRFlowForm::LRFlowForm(QWidget* parent) : StorageQueryPage(FlowButtons::kLendReturn, parent)
{
    connect(FlowList(), &StorageFlowWidget::UpdateListInfo, this, &LRFlowForm::RefreshData);
    QMetaObject::connectSlotsByName(this);
    CMessageBus::Instance().Subscribe(kLendFlowsChangedMsg, this);
}

LRFlowForm::~LRFlowForm()
{
    // First: waits for a delivery in progress on another thread.
    CMessageBus::Instance().Unsubscribe(kLendFlowsChangedMsg, this);
}

void LRFlowForm::OnMessage(int msgId, WPARAM /*wparam*/, LPARAM /*lparam*/, int /*flag*/)
{
    if (msgId == kLendFlowsChangedMsg)
        QueueSilentQuery();
}

void LRFlowForm::on_pushButton_get_clicked()
{
    QueryFlow(true);
}

void LRFlowForm::on_pushButton_reset_clicked()
{
    ResetConditions();
}

void LRFlowForm::RefreshData()
{
    QueryFlow(false);
}
