#pragma once
// Internal to the client: the entrust flow "报单流水(F4)". A tree table of the
// customer's orders of the trade day, newest apply time first; every order is
// a top-level row and the matches reported for it are child rows under it,
// the newest on top. Radio buttons choose the state group the table holds
// (working, invalid, fully matched or all), a text box filters the rows by
// order number, and three buttons act on orders: "撤单" cancels the selected
// working orders (so does a double click on the table), "全撤" cancels every
// working order of the table, hidden rows included, and "改单" modifies one
// working order by cancelling it and sending it again with a new price and
// number of lots (accounts of type "1" only). Columns come from
// List/EntrFlow.ini.
//
// The panel keeps no orders of its own: its rows are rebuilt from the order
// book whenever the group or the columns change, and follow the book through
// the bus (1 order, 2 match, 3 cancel return, 8 columns, 32 new trade day).
// Bus records arrive on the broadcast thread and are handed to the GUI thread
// as copies; an order row is always written from the book's merged copy of
// the order, so a return that lacks a field never blanks it in the row.
//
// GUI thread only. Cancels and the modification block the GUI thread for
// each request and for the wait for the cancellation (at most the delay plus
// one poll of 1 ms).

#include <QMetaType>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "client/comm/CSubscriberBase.h"

class ConfirmDlg;
class CusTreeView;
class FrameCentral;
class ModifyOrderDlg;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
struct MatchInfo;
struct OrderCancelRtn;
struct OrderInfo;
struct OrderRequest;
struct StrRecord2;

// The bourse a panel asks the order book for; this panel leaves it empty.
class BourseSurpport
{
public:
    std::string m_bourseId;
};

// The row key stored on the "inst_code" cell (role 256) of an order row.
struct D_EntryFlowDlg
{
    std::string bourseId;
    std::string localOrderNo;
    std::string orderNo;
    std::string state;
};
Q_DECLARE_METATYPE(D_EntryFlowDlg)

class EntryFlowDlg : public QWidget, public CSubscriberBase, public BourseSurpport
{
    Q_OBJECT
public:
    static constexpr const char* kListName = "EntrFlow";
    static constexpr int kKeyRole = 256;
    static constexpr int kBlinkHalfPeriodMs = 500;
    static constexpr int kBlinkDurationMs = 5000;
    // Milliseconds between two looks at the order book while a modification
    // waits for its cancellation.
    static constexpr int kWaitPollMs = 1;

    // The form record: the widgets of the panel.
    struct Form
    {
        QGridLayout* gridLayout_2 = nullptr;
        FrameCentral* frame_central = nullptr;
        QGridLayout* gridLayout = nullptr;
        CusTreeView* tableView = nullptr;
        QWidget* widget_2 = nullptr;
        QHBoxLayout* horizontalLayout_2 = nullptr;
        QRadioButton* radioButton_Valid = nullptr;
        QRadioButton* radioButton_Invalid = nullptr;
        QRadioButton* radioButton_Match = nullptr;
        QRadioButton* radioButton_All = nullptr;
        QLineEdit* lineEdit_orderNo = nullptr;
        QWidget* widget = nullptr;
        QVBoxLayout* verticalLayout = nullptr;
        QPushButton* btnCancel = nullptr;
        QPushButton* btnCancelAll = nullptr;
        QPushButton* btnModify = nullptr;
    };

    explicit EntryFlowDlg(QWidget* parent = nullptr);
    ~EntryFlowDlg() override;
    EntryFlowDlg(const EntryFlowDlg&) = delete;
    EntryFlowDlg& operator=(const EntryFlowDlg&) = delete;

    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    // Rebuilds the rows from the order book for the current state group.
    void RefreshOrders();
    // The rows of the group as the Part's one-by-one insertion orders them:
    // newest apply time first, an order of equal time below the rows already
    // there, an order whose time does not parse above every row. Computed by
    // one stable sort (see the .cpp); the indexes point into `orders`.
    static std::vector<size_t> RowOrder(const std::vector<OrderInfo>& orders, bool timesShown);
    // The position an order is inserted at among the rows present, found by
    // reading every row's apply time (the one-by-one insertion).
    int FindInsertRow(const OrderInfo& order) const;
    // The top-level row of the order; -1 when there is none.
    int FindOrderRow(const std::string& localOrderNo, const std::string& bourseId) const;
    // A row's key; four empty strings when it carries none that can be read.
    D_EntryFlowDlg RowKey(int row) const;
    // Inserts the order at its place (FindInsertRow) and fills its row.
    void InsertOrder(const OrderInfo& order);

    // The cancel "4061" of one order number through the trade handler, with
    // the cancel tips of the settings. 0 when the exchange accepted it. An
    // empty order number is never sent (-1).
    int CancelOneOrder(StrRecord2& answer, const std::string& orderNo);
    // Asks "撤单确认" when the settings want it, then cancels each number.
    void CancelOrders(const std::vector<std::string>& orderNos);
    // True once the order book shows the order cancelled ("d"), with the
    // book's copy of it in `cancelled` when given; false when more than
    // delayMs passed first (tick differences taken unsigned, so a tick
    // counter that wraps around still measures right).
    bool WaitOrderCancelled(int delayMs, const std::string& localOrderNo, OrderInfo* cancelled = nullptr);
    // Model rows of the selection, translated through the filter model: -1
    // nothing selected, -2 only match rows, else 0.
    int SelectedOrderRows(std::vector<int>& rows) const;

    void FilterByOrderNo();

    int StateGroup() const { return m_stateGroup; }
    const Form& Ui() const { return *m_ui; }
    CusTreeView* Table() const;

    // The millisecond tick the wait reads; tests put in their own clock.
    using TickSource = std::function<uint32_t()>;
    void SetTickSource(TickSource tick);
    static uint32_t SystemTick();

protected:
    // The boxes of the panel; tests answer them.
    virtual void ShowInfo(const QString& text);
    virtual void ShowMessage(const QString& text, const QString& title);
    // Runs a confirmation modally and deletes it; 1 confirmed.
    virtual int RunConfirm(ConfirmDlg* dialog);
    // Runs the modification dialog modally (it is not deleted on close); 1 accepted.
    virtual int RunModifyDialog(ModifyOrderDlg* dialog);

private slots:
    void on_btnCancel_clicked();
    void on_btnCancelAll_clicked();
    void on_btnModify_clicked();
    void on_tableView_doubleClicked(const QModelIndex& index);

public:
    // Bus handlers on the GUI thread (the records are copies).
    void OnRecMatchFlow(const MatchInfo* match, int lparam);
    void OnRecOrder(const OrderInfo* order, int lparam);
    void OnOrderCancelState(const OrderCancelRtn* cancel, int lparam);

private:
    void BuildForm();
    void LoadColumns();
    void OnGroupToggled(int group, bool checked);
    void FillOrderRow(int row, const OrderInfo& order);
    void UpdateOrderRow(int row, const OrderInfo& order);
    static D_EntryFlowDlg KeyOf(const OrderInfo& order);
    void SetRowKey(int row, const D_EntryFlowDlg& key);
    // Order numbers of the working orders among the rows, outside bourse "03".
    std::vector<std::string> WorkingOrderNos(const std::vector<int>& rows) const;
    void AddModifyMessage(const std::string& title, const std::string& text);
    // When lots of the order matched while the modification dialog was open
    // (the book's remaining lots below the `shownRemaining` the dialog
    // started from), the new order takes at most the lots the cancelled order
    // still had open, and the cut is said in the message list. False (with
    // its message) when nothing was left open.
    bool LimitToRemaining(OrderRequest& request, int shownRemaining, const OrderInfo& cancelled,
                          const std::string& orderNo);
    // Sets the filter text last committed on the order-number column.
    void ApplyOrderNoFilter();

    Form* m_ui = nullptr;
    std::recursive_mutex* m_mutex = nullptr;
    int m_stateGroup = 1;
    std::string m_listName;
    QString m_orderNoFilter;
    TickSource m_tick;
};
