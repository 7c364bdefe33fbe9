#pragma once
// Internal to the client: the lend-return query page ("租借还金流水"):
// lend-return applications by local number, state, the two parties and
// declaration dates, in a flow list whose rows view, modify, submit, revoke
// and delete them. After a row action, and on bus message 136, the page
// queries again, silently.

#include "client/storage/StorageQueryPage.h"

class LRFlowForm : public StorageQueryPage
{
    Q_OBJECT
public:
    explicit LRFlowForm(QWidget* parent = nullptr);
    ~LRFlowForm() override;

public slots:
    void on_pushButton_get_clicked();
    void on_pushButton_reset_clicked();
    void RefreshData();
};
