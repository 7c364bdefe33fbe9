#pragma once
// Internal to the client: the quotation board. One row per instrument (the
// customer's chosen instruments, or all of the gold exchange's spot, forward
// and deferred instruments) with its live quotation: trading state, last
// price and change, ten bid and ask levels, the day's prices and statistics.
// A click on a row prepares an order for the order-entry panel (bus 55), a
// double click asks it to send. Columns come from List/QtSel.ini.
//
// GUI thread only. Quotations (bus 5) and trading states (bus 27) arrive on
// the broadcast thread and are handed over as heap copies; each rewrites only
// its own row, found through a key index kept in step with the rows (sorting
// moves rows, the index follows them). Quotations are written in batches on
// the client's shared tick (TickedRefresh, at most one batch per 40 ms, in
// the same repaint as the other docks), each batch within kFlushBudgetMs
// (the rest follows at once after the repaint), so that a fast stream costs
// one repaint a batch rather than one a quotation and the event loop stays
// responsive; a batch keeps the latest quotation of each instrument and
// repaints only the cells whose text changed. The change colours end on the
// same tick. Columns whose texts changed their length are fitted to their
// contents at most once per kResizeIntervalMs.

#include <QHash>
#include <QMetaType>
#include <QPersistentModelIndex>
#include <QTimer>
#include <QWidget>

#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "client/comm/CSubscriberBase.h"
#include "client/comm/InsInfo.h"
#include "client/ui/ListBase.h"
#include "client/ui/TickedRefresh.h"

class CusTableView;
class FrameCentral;
class QGridLayout;
struct InstStateUpdate;
struct OrderRequest;
struct QtCommon;

// The row key stored on the "inst_code" cell (role 256).
struct D_QuotationDlg
{
    InsInfo ins;
};
Q_DECLARE_METATYPE(D_QuotationDlg)

// The column ids of the board, bound by index.
struct QuotationColumnIds
{
    static constexpr int kCount = 65;
    static const std::string kIds[kCount];
};

class QuotationDlg : public QWidget, public CSubscriberBase, public ListBase
{
    Q_OBJECT
public:
    static constexpr const char* kListName = "QtSel";
    static constexpr int kKeyRole = 256;
    static constexpr int kResizeIntervalMs = 500;
    static constexpr int kFlushBudgetMs = 5;

    explicit QuotationDlg(QWidget* parent = nullptr);
    ~QuotationDlg() override;
    QuotationDlg(const QuotationDlg&) = delete;
    QuotationDlg& operator=(const QuotationDlg&) = delete;

    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    // Columns from List/QtSel.ini, then the rows; -1 when the file cannot be
    // loaded (no columns, no rows, no context menu).
    int InitTable();
    // The key of a row; an empty key (bourse "01") when the row carries none.
    InsInfo RowKey(int row) const;
    // The model row of an instrument; -1 when it has none.
    int FindRow(const InsInfo& inst) const;
    // The order a click on the row prepares; false for a row out of range.
    bool BuildOrderFromRow(int row, OrderRequest& order) const;

    CusTableView* Table() const { return m_table; }
    // Quotations handed to the board for one of its rows, and those written
    // (a batch writes only the latest of an instrument).
    int QuotationsReceived() const { return m_quotesReceived; }
    int QuotationsApplied() const { return m_quotesApplied; }

public slots:
    void on_tableView_clicked(const QModelIndex& index);
    void on_tableView_doubleClicked(const QModelIndex& index);
    // Does not own the quotation: a copy waits for the next batch.
    void HandleRevQuotation(const QtCommon* quote, int lparam);
    // Writes the waiting quotations into their rows (within the budget).
    void FlushQuotations();
    void HandleInstStateChange(const InstStateUpdate* update, int lparam);
    void OnShowInst();
    void SetInst();
    void MenuRequestedSlot(const QPoint& pos);
    int InitData();
    // Fits the columns whose texts changed their length since the last fit.
    void FitChangedColumns();

private:
    struct RowRef
    {
        QPersistentModelIndex cell;  // the row's key cell; follows the row when it moves
        int priceDecimals = 2;
    };

    static QString IndexKey(const InsInfo& inst);
    void FillQuote(const QtCommon& quote, int row, int priceDecimals);
    void SetCell(int row, int field, const QString& text);
    void PublishRow(const QModelIndex& index, int sendFlag);
    void ScheduleResize();

    FrameCentral* m_frame = nullptr;
    QGridLayout* m_layout = nullptr;
    QGridLayout* m_frameLayout = nullptr;
    CusTableView* m_table = nullptr;
    QHash<QString, RowRef> m_rows;
    // Quotations waiting for the next batch, latest per instrument, in order of arrival.
    QHash<QString, QtCommon*> m_pending;
    std::vector<QString> m_pendingOrder;
    // What a batch leaves over for lack of time follows at once.
    QTimer m_restTimer;
    std::recursive_mutex m_rowLock;
    QTimer m_resizeTimer;
    std::set<int> m_columnsToFit;
    int m_quotesReceived = 0;
    int m_quotesApplied = 0;
    TickedRefresh m_flushTick;
};
