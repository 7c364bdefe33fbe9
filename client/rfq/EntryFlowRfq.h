// Internal: the margin-RFQ order flow, a docked page of the RFQ page. Lists
// the session's RFQ orders of the RFQ order store under one of four filters
// (valid, invalid, matched, all), newest on top; follows the store's order
// and cancel messages (130, 132); cancels the selected valid orders or all
// of them with R402, one request per order number.
//
// Every bus message is applied on the GUI thread in arrival order. A row is
// found by its local order number (the row's "D_EntryFlowRfq" data), never by
// a row number remembered across a sort, and its cells come from the store's
// merged order: a push that leaves a field out does not blank what the store
// still knows.
#pragma once

#include "client/comm/CSubscriberBase.h"

#include <QMetaType>
#include <QWidget>

#include <string>
#include <vector>

class GtTableWidget;
class QPushButton;
class QRadioButton;
struct RfqCancelInfo;
struct RfqOrderInfo;

// The row data of an order row.
struct D_EntryFlowRfq
{
    std::string localOrderNo;  // the row key
    std::string orderNo;       // the exchange order number, empty until the server gives one
    std::string state;         // "b_entr_stat" code
};
Q_DECLARE_METATYPE(D_EntryFlowRfq)

class EntryFlowRfq : public QWidget, public CSubscriberBase
{
    Q_OBJECT
public:
    static constexpr const char* kListId = "EntrFlowRfq";

    explicit EntryFlowRfq(QWidget* parent = nullptr);
    ~EntryFlowRfq() override;

    // Any thread: the message's record is copied and applied on the GUI thread.
    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    // GUI thread. The state group shown: 1 valid, 2 invalid, 3 matched, 0 all.
    int Filter() const { return m_filter; }
    // Rebuilds the rows from the store under the current filter.
    void Reload();
    // An applied order push (bus 130) and an applied cancel (bus 132).
    void ApplyOrder(const RfqOrderInfo& pushed);
    void ApplyCancel(const RfqCancelInfo& cancel);
    void ClearRows();

    // The row of the local order number; -1 when none.
    int FindRow(const std::string& localOrderNo) const;
    // The data of a row; three empty texts for a row without any.
    D_EntryFlowRfq RowInfo(int row) const;
    GtTableWidget* Table() const { return m_table; }

public slots:
    void on_btnCancel_clicked();
    void on_btnCancelAll_clicked();

protected:
    // A "提示" box with the text.
    virtual void ShowNotice(const QString& text);
    // "撤单确认" for the order numbers; true when the user accepted.
    virtual bool ConfirmCancel(const std::vector<std::string>& orderNos);

private:
    void BuildForm();
    void LoadColumns();
    void SetFilter(int filter);
    void FillRow(int row, const RfqOrderInfo& order);
    void SetRowInfo(int row, const RfqOrderInfo& order);
    void RemoveRow(int row);
    void RebuildRowKeys();
    // The exchange order numbers of the rows that can be cancelled, in the
    // order given, each once.
    std::vector<std::string> CancellableOrderNos(const std::vector<int>& rows) const;
    void SendCancels(const std::vector<std::string>& orderNos);

    GtTableWidget* m_table = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QPushButton* m_btnCancelAll = nullptr;
    QRadioButton* m_radioValid = nullptr;
    QRadioButton* m_radioInvalid = nullptr;
    QRadioButton* m_radioMatch = nullptr;
    QRadioButton* m_radioAll = nullptr;
    int m_filter = 1;
    // Set while cancels are being confirmed or sent: neither button fires again.
    bool m_sending = false;
    // The local order number of each row, in row order: a copy of the rows'
    // data kept in one block, so that finding a row scans it instead of every
    // row's cell. Rebuilt from the rows after a sort; a row found here is
    // still only taken when its own data names the order.
    std::vector<std::string> m_rowKeys;
};
