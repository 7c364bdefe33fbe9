#pragma once
// Internal to the client: the pledge-cancel query page ("质押注销"): pledge-
// cancel applications by local number, pledgee, pledgor and declaration
// dates, in a flow list whose rows view, modify, submit, revoke and delete
// them. After a row action the page queries again, silently.

#include "client/storage/StorageQueryPage.h"

class ImpawnCancel : public StorageQueryPage
{
    Q_OBJECT
public:
    explicit ImpawnCancel(QWidget* parent = nullptr);
    ~ImpawnCancel() override;

public slots:
    void on_btnQuery_clicked();
    void on_btnReset_clicked();
};
