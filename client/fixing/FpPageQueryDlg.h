#pragma once
// Internal to the client: the paged query window of the fixing-price queries.
// As the generic one, except that the breach and delivery queries also send
// the customer's gold trading code as "clientid" (the server scopes those two
// views by it).

#include "client/ui/CPageQueryDlg.h"

class FpPageQueryDlg : public CPageQueryDlg
{
    Q_OBJECT
public:
    explicit FpPageQueryDlg(QWidget* parent = nullptr);
    ~FpPageQueryDlg() override;

    ConditionPairs BuildConditions() override;

    // The class name under which menu files name this window.
    static constexpr const char* kClassName = "FpPageQueryDlg";
};
