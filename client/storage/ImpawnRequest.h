#pragma once
// Internal to the client: the pledge application query page ("质押申请"):
// pledge applications by their numbers, the parties, their states and
// declaration dates, in a flow list whose rows view, modify, submit, revoke,
// cancel ("注销") and delete them. "新增" declares a new pledge; once it is
// accepted, and after a row action, the page queries again, silently.

#include "client/storage/StorageQueryPage.h"

class ImpawnRequest : public StorageQueryPage
{
    Q_OBJECT
public:
    explicit ImpawnRequest(QWidget* parent = nullptr);
    ~ImpawnRequest() override;

public slots:
    void on_btnQuery_clicked();
    void on_btnAdd_clicked();
    void on_btnReset_clicked();
};
