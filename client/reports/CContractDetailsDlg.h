// Internal: "合约代码详情", one row per instrument of the exchange's own
// instrument table (bourse "01") with its codes, name, variety type, price
// tick and limits, units and market. Sends no request; rebuilt when the
// user changes the table's column set-up (bus 8 "ContractDetails").
#pragma once

#include <string>

#include "client/comm/CSubscriberBase.h"
#include "client/ui/BaseDialog.h"

class GtTableWidget;

class CContractDetailsDlg : public BaseDialog, public CSubscriberBase
{
    Q_OBJECT
public:
    static constexpr int kWidth = 944;
    static constexpr int kHeight = 553;
    static constexpr int kColumnsChanged = 8;  // w = const std::string* list name

    explicit CContractDetailsDlg(QWidget* parent = nullptr);
    ~CContractDetailsDlg() override;

    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;
    void LoadTable(const std::string& listName);
    void FillRows();

    GtTableWidget* Table() const { return tableWidget; }

private:
    GtTableWidget* tableWidget = nullptr;
};
