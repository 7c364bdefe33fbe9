#pragma once
// Internal to the client: the flow list the four lend and pledge query pages
// share. A column-file table of one kind of storage flow and, beside it, an
// operations column with a strip of row buttons (LendOperWidget) per row.
//
// Row i of the table, row i of the operations column and record i of the
// stored record set belong together: the table is kept unsorted (a header
// click sorts nothing), so a button always acts on the record shown beside
// it. Both tables scroll and select together; the table's own scroll bars are
// off, the operations column's vertical bar and the bar below the frame
// drive both.
//
// A strip is built when its row first comes into view (or is asked for):
// seven styled buttons per row cost far more than the row's cells, and a
// list of thousands of flows shows a few dozen at a time. What a strip
// shows depends only on its row's record, so when it is built makes no
// difference to what the user sees.
//
// Set up once with SetListInfo, emptied with ClearList before every query
// and filled with FillList. GUI thread only.

#include "client/comm/CAlmRecordSet.h"

#include <QWidget>

#include <map>
#include <memory>
#include <string>

class GtTableWidget;
class LendOperWidget;
class QTableWidget;

class StorageFlowWidget : public QWidget
{
    Q_OBJECT
public:
    using RowFields = std::map<std::string, std::string>;

    static constexpr int kOperColumnWidth = 250;

    explicit StorageFlowWidget(QWidget* parent = nullptr);
    ~StorageFlowWidget() override;

    // List kind (FlowButtons::ListKind), row-button set, and the column file
    // List/<listName>.ini. Once, before any fill.
    void SetListInfo(int listKind, int buttonSet, const std::string& listName);
    // Empties both tables; the stored record set stays until the next fill.
    void ClearList();
    // Shows the record set: one table row and one button strip per record,
    // in record order, and keeps a copy of the set.
    void FillList(const CAlmRecordSet& records);

    int ListKind() const { return m_listKind; }
    int ButtonSet() const { return m_buttonSet; }
    const CAlmRecordSet& Records() const { return m_records; }
    // The row's fields by wire name; empty for a row out of range.
    RowFields RowRecord(int row) const;
    GtTableWidget* Table() const;
    QTableWidget* OperColumn() const;
    // The button strip of a row, built now when it was not yet; null for a
    // row out of range.
    LendOperWidget* OperWidget(int row);
    // The strips built so far.
    int BuiltStrips() const;

signals:
    // A row action changed flows on the server: the owner queries again.
    void UpdateListInfo();

public slots:
    // The row actions, each with the row of its button.
    virtual void HandleBtnViewClicked(int row);
    virtual void HandleBtnPaybackClicked(int row);
    virtual void HandleBtnDelClicked(int row);
    virtual void HandleBtnModifyClicked(int row);
    virtual void HandleBtnCancelClicked(int row);
    virtual void HandleBtnSubmitClicked(int row);
    virtual void HandleBtnRevokeClicked(int row);
    void on_horizontalScrollBar_valueChanged(int value);
    void HandleListScroll(int value);
    void tableWidget_itemSelectionChanged();
    void twOper_itemSelectionChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Form;

    // Rows on either side of the view whose strips are built with it, so
    // that a small scroll shows finished rows.
    static constexpr int kStripMargin = 10;

    void ConnectScrolling();
    void AddOperRow(int row);
    void BuildVisibleStrips();
    // Selects in `to` the rows selected in `from`, with `to`'s own handler
    // disconnected meanwhile.
    void MirrorSelection(QTableWidget* from, QTableWidget* to, void (StorageFlowWidget::*toHandler)());

    std::unique_ptr<Form> ui;
    CAlmRecordSet m_records;
    int m_listKind = -1;
    int m_buttonSet = 0;
};
