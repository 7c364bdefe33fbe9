// Internal: the margin-RFQ position list, a docked page of the RFQ page. One
// row per instrument and due dates from the RFQ position store, reloaded on
// every refill (bus 133, from whatever thread ran the query) and on a change
// of its columns (bus 8 "PosiRFQ"); the context menu's "刷新" queries again.
//
// Rows are found by their position key (kept as the row's "D_PosiRfq" data),
// never by a remembered row number.
#pragma once

#include "client/comm/CSubscriberBase.h"
#include "client/rfq/RfqQuote.h"

#include <QMetaType>
#include <QWidget>

#include <atomic>

class GtTableWidget;
class QAction;
struct RfqPosiItem;

// The row data of a position row: a copy of its key.
struct D_PosiRfq
{
    RfqQuoteKey key;
};
Q_DECLARE_METATYPE(D_PosiRfq)

class PosiRfq : public QWidget, public CSubscriberBase
{
    Q_OBJECT
public:
    static constexpr const char* kListId = "PosiRFQ";

    explicit PosiRfq(QWidget* parent = nullptr);
    ~PosiRfq() override;

    // Any thread: 133 and 8 are applied on the GUI thread.
    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    GtTableWidget* Table() const { return m_table; }
    QAction* RefreshAction() const { return m_refresh; }
    // The key a row shows; a default key for a row without one.
    RfqQuoteKey RowKey(int row) const;

public slots:
    // R405 in mode 2 (a system message on failure only); a success refills
    // the store, whose 133 reloads the rows.
    void QueryPosi();
    // GUI thread: the rows again from the store.
    void Reload();

private:
    void BuildForm();
    void LoadColumns();
    void UpsertRow(const RfqPosiItem& item);
    void FillRow(int row, const RfqPosiItem& item);

    GtTableWidget* m_table = nullptr;
    QAction* m_refresh = nullptr;
    bool m_querying = false;
    // A reload is waiting in the GUI thread's queue: a burst of refills costs one.
    std::atomic<bool> m_reloadQueued{false};
};
