#pragma once
// Internal to the client: the deferred-delivery quotation list ("交收行情(F2)")
// of the routine trading page. One row per deferred instrument (all of bourse
// "01", or the chosen ones, by "QtLoadAllInst") with the quantities declared
// for delivery and for the middle position on each side, and the deferred
// fee rate with the side that pays it. Rows follow the delivery-declaration
// quotations (bus 125) and the fee-rate notices (bus 161); a double click on
// a cell hands "<inst_code>#<column id>" to the order-entry panel (bus 155).
//
// GUI thread only: both broadcasts arrive on the broadcast thread and are
// handed over as copies. Rows are found by their "inst_code" text.

#include <QWidget>

#include <string>

#include "client/comm/CSubscriberBase.h"
#include "client/comm/CSubscriptionList.h"

class FrameCentral;
class GtTableWidget;
class QGridLayout;
class QTableWidgetItem;
struct DeferFeeRateNotice;
struct DeliveryQuote;
struct InsInfo;

class CDeliveryQtDlg : public QWidget, public CSubscriberBase
{
    Q_OBJECT
public:
    static constexpr const char* kListName = "DeliveryQt";
    static constexpr int kRowPadding = 2;

    explicit CDeliveryQtDlg(QWidget* parent = nullptr);
    ~CDeliveryQtDlg() override;
    CDeliveryQtDlg(const CDeliveryQtDlg&) = delete;
    CDeliveryQtDlg& operator=(const CDeliveryQtDlg&) = delete;

    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    // Columns of List/<name>.ini, then the rows.
    void ReloadColumns(const std::string& listName);
    // The first row whose "inst_code" text is `code`; -1 when none.
    int FindRowByCode(const std::string& code) const;

    GtTableWidget* Table() const { return m_table; }

public slots:
    void on_tableWidget_itemDoubleClicked(QTableWidgetItem* item);
    // Neither handler owns its record.
    void HandleRecvDDQtQuotation(const DeliveryQuote* quote, int lparam);
    void HandleDeferFeeRateNotify(const DeferFeeRateNotice* notice, int lparam);
    void IniListData();

private:
    void BuildForm();
    void Init();
    void ApplyFontSetting();
    // Appends a row for the instrument; its index.
    int AddRow(const InsInfo& inst, const DeliveryQuote& quote);
    void FillRow(int row, const InsInfo& inst, const DeliveryQuote& quote);
    void SetFeeRateCells(int row, const DeferFeeRateNotice& notice);

    CSubscriptionList m_subscriptions;
    QGridLayout* m_layout = nullptr;
    FrameCentral* m_frame = nullptr;
    QGridLayout* m_frameLayout = nullptr;
    GtTableWidget* m_table = nullptr;
};
