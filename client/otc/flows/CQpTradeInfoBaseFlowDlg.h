#pragma once
// Internal to the client: the common base of the two OTC inquiry flow tables,
// the inquiries the own side sent and those it received. A table keeps no data
// of its own: it copies the OTC order book once when it is built and then
// follows the book's bus messages (orders 98-100, states 101 and 102, replies
// 106-108) and empties itself on 32 and 135. One row per inquiry, found by the
// localOrderNo in its row data (an OtcOrderWPara on the first cell), never by
// position: the user may sort by any column. The first column, "orderNo", is
// frozen in an overlay that stays in view while the table scrolls sideways.
//
// Threads: OnMessage runs on the publishing thread (the broadcast receiver for
// the book's pushes). It copies the record to the heap and queues the work to
// the GUI thread; the queued call owns the copy, so a call dropped because the
// table went away meanwhile frees it too. All table work runs on the GUI
// thread.

#include "client/comm/BusTypes.h"
#include "client/comm/CSubscriberBase.h"
#include "client/ui/FrozenTableWidget.h"

#include <initializer_list>
#include <map>
#include <string>
#include <utility>

class GtTableWidget;
class QTableWidgetItem;
class QTimer;
struct OtcOrderBase;
struct OtcOrderWPara;
struct OtcReplyInfo;
struct OtcReplyStateNotice;
struct OtcSfsOrder;
struct OtcLendOrder;
struct OtcOptionOrder;
struct OtcSfsReply;
struct OtcLendReply;
struct OtcOptionReply;

class CQpTradeInfoBaseFlowDlg : public FrozenTableWidget, public CSubscriberBase
{
    Q_OBJECT
public:
    // The trade kinds of the order and reply calls.
    enum Kind { kSfs = 0, kLend = 1, kOption = 2 };

    ~CQpTradeInfoBaseFlowDlg() override;

    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    GtTableWidget* Table() const { return m_table; }
    const std::string& ListName() const { return m_listName; }
    // The row data of a row: four empty texts when it holds none.
    OtcOrderWPara RowPara(int row) const;
    // The row whose row data holds the localOrderNo; -1 when none.
    int FindRowByLocalOrderNo(const std::string& localOrderNo) const;
    // The row whose "orderNo" cell shows the order number; -1 when none or
    // when the number is empty.
    int FindRowByOrderNo(const std::string& orderNo) const;

    // Records copied for the GUI thread and not yet freed: OnMessage's
    // copies, counted with every other QueuedCopy of the program.
    static int LiveCopies();

    // The GUI-thread work of the bus messages. Each takes over a record that
    // OnMessage copied (a null record does nothing) and frees it. A kind
    // outside 0 to 2 returns -1.
    Q_INVOKABLE int OnOTCOrderFlowType(int kind, WPARAM order, MYLPARAM lparam);
    Q_INVOKABLE int onOTCOrderReplyType(int kind, WPARAM reply, MYLPARAM lparam);
    // Bus 101: "state" of the inquiry's row becomes the state's description.
    Q_INVOKABLE void OnChangeState(WPARAM state, MYLPARAM lparam);
    // Bus 102: each table writes the reply's state where it shows the reply
    // (SetReplyState) in the inquiry's row.
    Q_INVOKABLE void OnChangeReplyState(WPARAM state, MYLPARAM lparam);

public slots:
    // Bus 32 and 135: both tables empty; nothing is reloaded.
    void OnRecvSysInit(WPARAM wparam, MYLPARAM lparam);
    // Opens the row's inquiry in its order form (bus 138, 139 or 140) and
    // brings its page and tab to the front (bus 143).
    void on_tableWidget_itemDoubleClicked(QTableWidgetItem* item);

protected:
    explicit CQpTradeInfoBaseFlowDlg(QWidget* parent);

    // Called by the subclass's constructor: the form, the columns of the
    // list, the overlay, the rows of the order book, the subscriptions.
    void Init(const char* formName, int width, int height, const char* listName);
    // First thing in the subclass's destructor.
    void UnsubscribeAll();

    // Rows follow the order messages the same way in both tables.
    virtual int OnSfsOrderFlow(OtcSfsOrder* order, LPARAM lparam);
    virtual int OnLendOrderFlow(OtcLendOrder* order, LPARAM lparam);
    virtual int OnOptionOrderFlow(OtcOptionOrder* order, LPARAM lparam);
    // An own reply (acctNo is the customer's code) fills its order's row;
    // another account's goes to OnForeignReply.
    virtual int OnSfsReply(OtcSfsReply* reply, LPARAM lparam);
    virtual int OnLendReply(OtcLendReply* reply, LPARAM lparam);
    virtual int OnOptionReply(OtcOptionReply* reply, LPARAM lparam);
    virtual void OnForeignReply(const OtcReplyInfo& reply) { (void)reply; }
    virtual void SetReplyState(int row, const OtcReplyStateNotice& notice) = 0;

    virtual void FillOptionOrderRow(int row, const OtcOptionOrder& order) = 0;
    virtual void FillLendOrderRow(int row, const OtcLendOrder& order) = 0;
    virtual void FillSfsOrderRow(int row, const OtcSfsOrder& order) = 0;
    virtual void FillOptionReply(int row, const OtcOptionReply& reply) = 0;
    virtual void FillLendReply(int row, const OtcLendReply& reply) = 0;
    virtual void FillSfsReply(int row, const OtcSfsReply& reply) = 0;
    virtual bool AcceptOrder(const OtcOrderBase& order) const = 0;

    // Removes the row from the table and the overlay.
    void RemoveRowAt(int row);

    using Cells = std::initializer_list<std::pair<std::string, std::string>>;
    // Writes the cells in order; keys the column file lacks are skipped.
    void SetCells(int row, Cells cells);
    // Writes cells of the own reply to the row's inquiry (its price or rate,
    // lots, state...). They are the customer's own figures: an update of the
    // inquiry rewrites the inquiry's cells and then these again, so that the
    // row never shows beside his reply's state figures he did not send. They
    // go with the row (its removal, the tables' emptying).
    void SetReplyCells(int row, Cells cells);
    // "orderNo" in the overlay, then in the table.
    void SetOrderNo(int row, const std::string& orderNo);
    // The reference prices and silver warehouses of both legs of a spot,
    // forward or swap inquiry, under the same keys in both tables.
    void SetSfsRefPriceCells(int row, const OtcSfsOrder& order);
    // The row data: the order's numbers and mode and the trade kind "25",
    // "28" or "29".
    void SetRowPara(int row, const OtcOrderBase& order, const char* kind);

    static bool IsOwnReply(const OtcReplyInfo& reply);
    static std::string OwnCode();
    static std::string OwnMemberId();

    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The kind's fill, chosen by the record's type.
    void FillOrderRow(int row, const OtcSfsOrder& order) { FillSfsOrderRow(row, order); }
    void FillOrderRow(int row, const OtcLendOrder& order) { FillLendOrderRow(row, order); }
    void FillOrderRow(int row, const OtcOptionOrder& order) { FillOptionOrderRow(row, order); }
    void FillReplyRow(int row, const OtcSfsReply& reply) { FillSfsReply(row, reply); }
    void FillReplyRow(int row, const OtcLendReply& reply) { FillLendReply(row, reply); }
    void FillReplyRow(int row, const OtcOptionReply& reply) { FillOptionReply(row, reply); }

    // Adds or updates the order's row (nothing when the table does not
    // accept it); the row, or -1.
    template <class Order>
    int UpsertRow(const Order& order);
    template <class Order>
    int OnOrderFlow(Order* order, LPARAM lparam);
    template <class Reply>
    int OnReply(Reply* reply);
    template <class Entry>
    void LoadEntries(const std::map<std::string, Entry>& entries);
    void LoadOrderBook();

    // The own reply's cells (key, text as written) by the inquiry's
    // localOrderNo.
    std::map<std::string, std::map<std::string, std::string>> m_replyCells;
    GtTableWidget* m_table = nullptr; // child of this widget
    QTimer* m_overlayCopy;            // child: the deferred copy into the overlay
    std::string m_listName;
};
