#pragma once
// Internal to the client: the lend application query page ("租借申请"): lend
// applications by their numbers, the two parties, their states and
// declaration dates, in a flow list whose rows view, modify, submit, revoke,
// return ("还金") and delete them. "新增" declares a new lend. Once one is
// accepted, and after a row action, the page queries again as "查询" does
// (an empty answer says so); on bus message 136 it queries silently.

#include "client/storage/StorageQueryPage.h"

class LRStatusForm : public StorageQueryPage
{
    Q_OBJECT
public:
    explicit LRStatusForm(QWidget* parent = nullptr);
    ~LRStatusForm() override;

public slots:
    void on_pushButton_get_clicked();
    void on_pushButton_add_clicked();
    void on_pushButton_reset_clicked();
    void RefreshData();
};
