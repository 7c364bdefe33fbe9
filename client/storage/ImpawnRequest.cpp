/*
 * Sets the shared query page up for pledge applications; a successful AddApplication or a row
 * action repeats the query quietly, and slot names must keep matching the button names.
 */
#include "client/storage/ImpawnRequest.h"

#include "client/storage/FlowButtons.h"
#include "client/storage/StorageFlowWidget.h"

ImpawnRequest::ImpawnRequest(QWidget* parent) : StorageQueryPage(FlowButtons::kImpawn, parent)
{
    connect(FlowList(), &StorageFlowWidget::UpdateListInfo, this, [this] { QueryFlow(false); });
    QMetaObject::connectSlotsByName(this);
}

ImpawnRequest::~ImpawnRequest() = default;

void ImpawnRequest::on_btnQuery_clicked()
{
    QueryFlow(true);
}

void ImpawnRequest::on_btnAdd_clicked()
{
    if (AddApplication())
        QueryFlow(false);
}

void ImpawnRequest::on_btnReset_clicked()
{
    ResetConditions();
}
