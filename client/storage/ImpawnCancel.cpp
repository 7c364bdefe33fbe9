/*
 * Binds the shared query page to pledge-cancel applications: the query slot passes true, the
 * repeat after a row action false, and the slots are connected by button name.
 */
#include "client/storage/ImpawnCancel.h"

#include "client/storage/FlowButtons.h"
#include "client/storage/StorageFlowWidget.h"

ImpawnCancel::ImpawnCancel(QWidget* parent) : StorageQueryPage(FlowButtons::kImpawnCancel, parent)
{
    connect(FlowList(), &StorageFlowWidget::UpdateListInfo, this, [this] { QueryFlow(false); });
    QMetaObject::connectSlotsByName(this);
}

ImpawnCancel::~ImpawnCancel() = default;

void ImpawnCancel::on_btnQuery_clicked()
{
    QueryFlow(true);
}

void ImpawnCancel::on_btnReset_clicked()
{
    ResetConditions();
}
