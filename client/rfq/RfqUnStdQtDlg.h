// Internal: the "非标准行情" page: one row per non-standard RFQ line the store
// has announced (instrument and value dates), with the best bid and ask of
// its book and its last match. Rows are appended in order of first
// appearance and never removed; a click and a double click act as on the
// standard board, with the line's tenor names taken from the tenor table.
#pragma once

#include "client/comm/CSubscriberBase.h"
#include "client/rfq/RfqOrder.h"
#include "client/ui/ListBase.h"

#include <QPersistentModelIndex>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

class CusTableView;
class RfqPendingQueue;
class QModelIndex;

class RfqUnStdQtDlg : public QWidget, public CSubscriberBase, public ListBase
{
    Q_OBJECT
public:
    enum Field {
        kPos, kInstID, kInstState, kBidPrice, kBidLot, kAskPrice, kAskLot, kPrice, kQuantity, kQuoteDate,
        kQuoteTime, kNaturalDate, kSequenceNo, kFieldCount
    };
    static const std::string kFieldNames[kFieldCount];
    static constexpr const char* kListName = "QtUnStdRFQ";

    explicit RfqUnStdQtDlg(QWidget* parent = nullptr);
    ~RfqUnStdQtDlg() override;

    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    CusTableView* Table() const { return m_table; }
    // Applies the pushes that wait for the GUI thread now (they are applied
    // in batches otherwise).
    void ApplyPending();
    int RowOf(const RfqQuoteKey& key) const;
    // The completed key (tenor names from the dates) of a model row.
    bool LineOfRow(int row, RfqQuoteKey& key) const;
    int FieldColumn(int field) const { return ColumnOf(field); }

public slots:
    void HandleRecvQuotation(const RfqUnStdQuote& quote);
    void HandleInstStateChange(const RfqInstStateChange& change);
    void on_tableView_clicked(const QModelIndex& index);
    void on_tableView_doubleClicked(const QModelIndex& index);

protected:
    virtual void OpenClickToTrade(const RfqOrderFields& order);

private:
    void BuildForm();
    void SetText(int row, int field, const QString& text);

    CusTableView* m_table = nullptr;
    RfqPendingQueue* m_pending = nullptr;  // pushes waiting for the GUI thread
    std::vector<RfqQuoteKey> m_lines;  // completed keys, by line number
    std::map<RfqQuoteKey, QPersistentModelIndex> m_rows;
};
