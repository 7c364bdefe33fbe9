// Internal: the page both RFQ quotation boards are built on: the table in its
// frame, the column binding from the board's list file, the queue that brings
// pushes to the GUI thread, and rows kept by their quotation line. A click
// selects the row's line for the order ticket (bus 134); a double click on a
// bid or ask price opens a click-to-trade ticket at that price.
//
// Rows are found by their line, not by a remembered index, so a header sort
// never sends a quotation, a state or a click to another line's row.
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
class QString;

class RfqBoardBase : public QWidget, public CSubscriberBase, public ListBase
{
    Q_OBJECT
public:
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
    void on_tableView_clicked(const QModelIndex& index);
    void on_tableView_doubleClicked(const QModelIndex& index);

protected:
    // Builds the page named `objectName` and binds its columns from the list
    // file `listName`, field i to the column named fieldNames[i].
    RfqBoardBase(QWidget* parent, const char* objectName, const char* listName, const std::string fieldNames[],
                 int fieldCount);

    virtual void OpenClickToTrade(const RfqOrderFields& order);

    void SetText(int row, int field, const QString& text);
    // Inserts the model row `row` for line number `line` and finds it by `key`
    // from then on, whatever the sort.
    void InsertLineRow(int row, int line, const RfqQuoteKey& key);
    // Writes `state` into the `field` cell of every row of the instrument.
    void ShowInstState(const std::string& instId, int field, const std::string& state);

    CusTableView* m_table = nullptr;
    RfqPendingQueue* m_pending = nullptr;                 // pushes waiting for the GUI thread
    std::vector<RfqQuoteKey> m_lines;                     // by line number
    std::map<RfqQuoteKey, QPersistentModelIndex> m_rows;  // line -> its row's first cell

private:
    void BuildForm(const char* objectName);
};
