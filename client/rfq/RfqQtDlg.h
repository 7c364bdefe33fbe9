// Internal: the "标准行情" page: one row per standard RFQ quotation line
// (instrument and tenor combination), showing the line's latest standard
// quotation and kept current from the RFQ quotation store's pushes. A click
// selects the line for the order ticket (bus 134); a double click on a bid or
// ask price opens a click-to-trade ticket at that price.
//
// Rows are found by their line, not by a remembered index, so a header sort
// never sends a quotation, a state or a click to another line's row.
#pragma once

#include "client/comm/CSubscriberBase.h"
#include "client/rfq/RfqOrder.h"
#include "client/ui/ListBase.h"

#include <QMutex>
#include <QPersistentModelIndex>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

class CusTableView;
class RfqPendingQueue;
class QModelIndex;

class RfqQtDlg : public QWidget, public CSubscriberBase, public ListBase
{
    Q_OBJECT
public:
    enum Field {
        kPos, kInstNo, kTradeState, kLast, kUpDown, kUpDownRate, kOpen, kHigh, kLow, kBid1, kBidLot1, kAsk1,
        kAskLot1, kPosi, kTradeVolume, kSingleWeight, kTurnOver, kClose, kSettle, kLastSettle, kQuoteDate,
        kQuoteTime, kNaturalDate, kSequenceNo, kFieldCount
    };
    static const std::string kFieldNames[kFieldCount];
    static constexpr const char* kListName = "QtStdRFQ";

    explicit RfqQtDlg(QWidget* parent = nullptr);
    ~RfqQtDlg() override;

    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    CusTableView* Table() const { return m_table; }
    // Applies the pushes that wait for the GUI thread now (they are applied
    // in batches otherwise).
    void ApplyPending();
    // The model row that shows the line; -1 when none.
    int RowOf(const RfqQuoteKey& key) const;
    // The line a model row shows; false for a row of no line.
    bool LineOfRow(int row, RfqQuoteKey& key) const;
    int FieldColumn(int field) const { return ColumnOf(field); }

public slots:
    // Refills every row from the instrument and tenor tables and the store.
    void IniListData();
    void HandleRecvQuotation(const RfqStdQuote& quote);
    void HandleInstStateChange(const RfqInstStateChange& change);
    void on_tableView_clicked(const QModelIndex& index);
    void on_tableView_doubleClicked(const QModelIndex& index);

protected:
    virtual void OpenClickToTrade(const RfqOrderFields& order);

private:
    void BuildForm();
    void SetText(int row, int field, const QString& text);
    void WriteFresh(int row, const RfqStdQuote& q);

    CusTableView* m_table = nullptr;
    RfqPendingQueue* m_pending = nullptr;  // pushes waiting for the GUI thread
    std::vector<RfqQuoteKey> m_lines;                       // by line number
    std::map<RfqQuoteKey, QPersistentModelIndex> m_rows;   // line -> its row's first cell
    std::map<RfqQuoteKey, RfqStdQuote> m_lastShown;
    QMutex m_fillMutex;
};
