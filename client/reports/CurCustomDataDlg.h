// Internal: "即时资金库存及持仓", a snapshot of the customer's deferred
// positions, storage and funds in three tabs, filled by one "1020" query
// when the window opens, on the refresh entry of any table's context menu,
// and after the column set-up of one of its tables changed (bus 8).
#pragma once

#include "client/comm/CSubscriberBase.h"
#include "client/ui/BaseDialog.h"

class GtTableWidget;
class QColor;
class QTabWidget;
class QWidget;

// "#rrggbb", two lower-case hexadecimal digits per channel (red 255, green 0,
// blue 16 gives "#ff0010").
QString ColorToHexString(const QColor& color);

class CurCustomDataDlg : public BaseDialog, public CSubscriberBase
{
    Q_OBJECT
public:
    static constexpr int kWidth = 1090;
    static constexpr int kHeight = 440;
    static constexpr int kColumnsChanged = 8;  // w = const std::string* list name

    explicit CurCustomDataDlg(QWidget* parent = nullptr);
    ~CurCustomDataDlg() override;

    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    // One "1020" query and the three fills.
    void Refresh();

    QTabWidget* Tabs() const { return tabWidget; }
    GtTableWidget* PosiTable() const { return tablePosi; }
    GtTableWidget* StorTable() const { return tableStor; }
    GtTableWidget* FundTable() const { return tableFund; }

private:
    void BuildForm();
    void InitTable(GtTableWidget* table, const char* listName);

    QTabWidget* tabWidget = nullptr;
    GtTableWidget* tablePosi = nullptr;
    GtTableWidget* tableStor = nullptr;
    GtTableWidget* tableFund = nullptr;
};
