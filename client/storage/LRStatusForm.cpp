/*
 * Passes the page's buttons, list updates and silent refreshes on to the query and application
 * calls of its base class.
 */
#include "client/storage/LRStatusForm.h"

#include "client/storage/FlowButtons.h"
#include "client/storage/StorageFlowWidget.h"

LRStatusForm::LRStatusForm(QWidget* parent) : StorageQueryPage(FlowButtons::kLend, parent)
{
    connect(FlowList(), &StorageFlowWidget::UpdateListInfo, this, &LRStatusForm::on_pushButton_get_clicked);
    // Finds the buttons by object name, so they must exist by now and match the slot names.
    QMetaObject::connectSlotsByName(this);
}

LRStatusForm::~LRStatusForm() = default;

void LRStatusForm::on_pushButton_get_clicked()
{
    QueryFlow(true);
}

void LRStatusForm::on_pushButton_add_clicked()
{
    if (AddApplication())
        QueryFlow(true);
}

void LRStatusForm::on_pushButton_reset_clicked()
{
    ResetConditions();
}

void LRStatusForm::RefreshData()
{
    QueryFlow(false);
}
