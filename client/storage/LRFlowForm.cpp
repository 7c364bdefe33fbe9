/*
 * Runs the shared query page for lend-return applications; RefreshData is the one quiet repeat
 * query, kept as a named slot so that more than the row-action signal can trigger it.
 */
#include "client/storage/LRFlowForm.h"

#include "client/storage/FlowButtons.h"
#include "client/storage/StorageFlowWidget.h"

LRFlowForm::LRFlowForm(QWidget* parent) : StorageQueryPage(FlowButtons::kLendReturn, parent)
{
    connect(FlowList(), &StorageFlowWidget::UpdateListInfo, this, &LRFlowForm::RefreshData);
    QMetaObject::connectSlotsByName(this);
}

LRFlowForm::~LRFlowForm() = default;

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
