#pragma once
// Internal to the client: the design the OTC order forms share (lending,
// option, spot/forward/swap). A form shows one of three views:
// - a new inquiry (no order key): the customer composes it and types the
//   counterparty seats into the table's rows;
// - an own order (key set, sent by the customer's member): its counterparties
//   and their replies, which the customer accepts or refuses, or the inquiry
//   he ends or ends and sends again;
// - a received order (key set, sent by another member): one row in which the
//   customer answers, or withdraws his answer.
// Every input is read-only while an order is shown.
//
// This base keeps the view (page mode, order key, own flag), the contract
// chosen, the counterparty table with its row keys and cell editor, and does
// what the three forms do alike: opening an order from the bus (the form's
// open message, lparam 2; lparam 1 and "重置" return to a new inquiry), the
// buttons of each view and what they do, the row building blocks of the
// table, the seat list of an inquiry, weights, accepting and refusing
// replies, ending an inquiry and sending it again, withdrawing a reply, reply
// states (bus 102) and the guard that keeps an action from sending twice.
// The forms add their widgets, checks, requests and the titles of the
// requests through the hooks below.
//
// Everything runs on the GUI thread; bus 102 arrives on the broadcast
// receiver thread and is applied through a queued call.

#include "client/comm/CSubscriberBase.h"
#include "client/comm/CSubscriptionList.h"
#include "client/otc/refdata/OtcInstInfo.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class EditTableDelegate;
class GtTableWidget;
class QLabel;
class QPushButton;
struct OtcOrderBase;
struct OtcOrderWPara;
struct OtcReplyInfo;

class OtcOrderForm : public QWidget, public CSubscriberBase
{
    Q_OBJECT
public:
    // Row keys (and the codes of the warehouse cells) sit under this role.
    static constexpr int kRowKeyRole = Qt::UserRole;
    // The rows a new inquiry offers for counterparty seats.
    static constexpr int kSeatRows = 5;
    // An order in this state has ended: only "重新发起" and "重置" are offered.
    static constexpr const char* kEndedState = "3";
    static constexpr const char* kBoxTitle = "提示";

    enum class View { NewInquiry, OwnOrder, ReceivedOrder };

    ~OtcOrderForm() override;

    // The form's open message: LoadOrder. Bus 102: the reply state, queued
    // to the GUI thread. Other ids are ignored.
    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    const std::string& PageMode() const { return m_pageMode; }
    const std::string& OrderKey() const { return m_orderKey; }
    bool IsOwn() const { return m_own; }
    View CurrentView() const;
    GtTableWidget* Table() const { return m_table; }
    EditTableDelegate* Delegate() const { return m_delegate.get(); }
    const OtcInstInfo& Contract() const { return m_contract; }
    // True while an action of the form is sending (see RunSending).
    bool IsSending() const { return m_sending; }

    // The row key: the counterparty's local sequence number as a std::string
    // under kRowKeyRole on the row's first cell; "" when the row holds none.
    std::string RowKey(int row) const;
    void SetRowKey(int row, const std::string& key);
    // Gives the table n rows, every cell and key empty (new rows when the
    // count differs, otherwise the same rows emptied).
    void PrepareRows(int n);
    // Page "1" reads every "报价" of a request title as "询价", page "2" every
    // "询价" as "报价"; other modes leave it.
    QString AdaptTitle(const QString& title) const;

    // The actions of the buttons. AttachButtons connects them to the buttons
    // it is given; they are not slots, so that the forms' connectSlotsByName
    // does not connect them a second time. Each runs only in the view that
    // offers its button (see RunSending).
    // "发送": PrepareInquiry, then what it prepared.
    void on_btnSend_clicked();
    // "接受" and "拒绝": one "I411" for the reply of each selected row.
    void on_btnAccept_clicked();
    void on_btnRefuse_clicked();
    // "终止": "I410" for the shown order.
    void on_btnEnd_clicked();
    // "重新发起": asks, prepares what is sent again (PrepareResend), ends the
    // shown order and, when the end succeeded, sends.
    void on_btnResend_clicked();
    // "应答发送" (SendReply) and "应答撤销" ("I426" with row 0's key).
    void on_btnReplyToSend_clicked();
    void on_btnReplyToCancel_clicked();
    // "重置": back to a new inquiry.
    void on_btnReset_clicked();

public slots:
    // Edits of the table: the first column's seat id fills its seat name.
    virtual void HandleInputChanged(int row, int column, QString text);
    void HandleInputSeatId(int row, QString seat);
    // The row's weight from its "number" cell; not connected by the forms.
    void HandleInputVolume(int row);

protected:
    // The buttons of a form, whatever their object names.
    struct Buttons
    {
        QPushButton* send = nullptr;
        QPushButton* end = nullptr;
        QPushButton* resend = nullptr;
        QPushButton* accept = nullptr;
        QPushButton* refuse = nullptr;
        QPushButton* replySend = nullptr;
        QPushButton* replyCancel = nullptr;
        QPushButton* reset = nullptr;
    };
    // The caption of the direction label in each view.
    struct DirectionCaption
    {
        QLabel* label = nullptr;
        QString own;
        QString other;
    };
    // What the shared actions of a form send as titles, ask and say.
    struct ActionTexts
    {
        QString accept; // "I411" of "接受"
        QString refuse; // "I411" of "拒绝"
        QString end;    // "I410" of "终止"
        QString resendQuestion;
        QString resendEnd; // "I410" that ends the order before it is sent again
        // A failed end before a resend says "终止失败，重新发起失败！";
        // otherwise it stops silently.
        bool reportResendEndFailure = true;
        QString withdraw; // "I426" of "应答撤销"
        // "应答撤销" without a key in row 0 is refused with "不允许操作";
        // otherwise "I426" goes out with the empty key.
        bool withdrawNeedsKey = false;
    };
    // A request that was checked and filled: calling it sends it.
    using Sender = std::function<void()>;

    OtcOrderForm(const std::string& pageMode, const std::string& tradeType, int openBus, QWidget* parent);

    // Called by the form's constructor once its widgets exist: installs the
    // cell editor on the table (edits reach HandleInputChanged). A new
    // inquiry's seat rows empty the editor's other column lists unless
    // keepOtherEditors is set.
    void AttachTable(GtTableWidget* table, bool keepOtherEditors = false);
    // Connects the buttons to the actions above.
    void AttachButtons(const Buttons& buttons, const DirectionCaption& direction, const ActionTexts& texts);
    // Called last by the form's constructor, once its inputs are set up:
    // shows a new inquiry (table, inputs, buttons), then subscribes the open
    // message and 102.
    void ShowNewInquiryAndSubscribe();
    // Unsubscribes everything; first thing in the most derived destructor.
    void UnsubscribeAll() { m_subscriptions.Clear(); }
    void SubscribeAlso(int msgId) { m_subscriptions.Add(msgId, this); }

    // Opens the order of the payload (lparam 2) or returns to a new inquiry
    // (lparam 1). An order of the other page mode is ignored; an order the
    // book does not know returns to a new inquiry too, so that no action can
    // reach an order the form no longer shows.
    void LoadOrder(const OtcOrderWPara* payload, LPARAM lparam);

    // ---- hooks ----
    // Drops the order and replies held and empties the contract's prod_code
    // (the next contract choice reads the contract again).
    virtual void ForgetOrder() = 0;
    virtual void ClearInputs() = 0;
    // Copies the order and its replies from the book; false, nothing held,
    // when the book does not know it.
    virtual bool FetchOrder(const std::string& localOrderNo) = 0;
    // Shows the held order in the inputs.
    virtual void ShowOrder() = 0;
    // The rows of an own order, with its replies; the row of a received order.
    virtual void FillOwnRows() = 0;
    virtual void FillReceivedRow() = 0;
    virtual void UpdateInputsEnabled() = 0;
    virtual void SetInputsEnabled(bool enabled) = 0;
    virtual const OtcOrderBase& Order() const = 0;
    // The reply a selected row stands for (accept, refuse); null when none.
    virtual const OtcReplyInfo* ReplyOfRow(int row) const = 0;
    // Checks the inputs of a new inquiry and returns what sends the inquiry
    // they make; an empty Sender after the failing check's message.
    virtual Sender PrepareInquiry() = 0;
    // What "重新发起" sends once the shown order has ended: by default the
    // inquiry of the inputs, checked before the end goes out, so that a
    // failing check leaves the live order alone.
    virtual Sender PrepareResend() { return PrepareInquiry(); }
    // Checks the reply typed into row 0 and sends it.
    virtual void SendReply() = 0;

    void UpdateButtons();
    // The table of the current view: empty seat rows for a new inquiry,
    // FillOwnRows or FillReceivedRow for an order.
    void FillReplyTable();

    // ---- the counterparty table ----
    // "seatID" and its "seat_name".
    void FillSeatCells(int row, const std::string& seat);
    // A received order: one row naming the initiator (seat, seat name,
    // customer code and abbreviation).
    void FillInitiatorRow();
    // The local sequence number the order gave the seat among seatID1 to 5.
    std::string LocalSeqNoOfSeat(const std::string& seat) const;
    // "localSeqNo" of the first counterparty row of the order with that seat.
    std::string BothSidesKeyOfSeat(const std::string& seat) const;
    // The seat ids typed into rows 0 to 4, each followed by ",".
    std::string CollectSeatIds() const;
    // The cells every family shows of a reply in an own order's row: customer
    // code and abbreviation, lots and their weight, state, validity, and the
    // row key.
    void FillReplyCells(int row, const OtcReplyInfo& reply, const std::string& key);
    // The first reply of the seat among a family's replies, or null.
    template <class Reply>
    static const Reply* FirstReplyOfSeat(const std::vector<Reply>& replies, const std::string& seat)
    {
        for (const Reply& reply : replies)
            if (reply.seatID == seat)
                return &reply;
        return nullptr;
    }
    // "weight" = lots x the inst_unit of the contract's lot (its own, or its
    // underlying's when its own is 0), a whole number.
    void SetRowWeight(int row, int lots);
    // The "weight" header: "标准重量" and "(unit)" when the unit code has a text.
    void SetWeightHeader(const std::string& unitCode);
    // Column number of a key; -1 when the column file lacks it.
    int Column(const char* id) const;

    // ---- actions ----
    // Runs a sending action of the view that offers its button, unless one is
    // running: the form counts as sending from before its first request until
    // it has returned and the input that reached the program meanwhile has
    // been delivered, so that a click queued while a request held the GUI
    // thread sends nothing. In another view the action does nothing: it
    // would reach an order the form no longer shows.
    void RunSending(View view, const std::function<void()>& action);
    void Inform(const QString& text);

    std::string m_pageMode;
    std::string m_tradeType;
    std::string m_orderKey;
    bool m_own = true;
    // The contract last chosen; its prod_code is emptied when an order is opened.
    OtcInstInfo m_contract;

private:
    void ApplyReplyState(const std::string& localOrderNo, const std::string& localSeqNo,
                         const std::string& bidState);
    void AcceptOrRefuse(bool accept, const QString& title);
    // "I410" for the shown order; 0 or -1.
    int EndInquiry(const QString& title);
    void Resend();
    void WithdrawReply();

    int m_openBus;
    GtTableWidget* m_table = nullptr; // not owned (a child)
    std::unique_ptr<EditTableDelegate> m_delegate;
    bool m_keepOtherEditors = false;
    Buttons m_buttons;
    DirectionCaption m_direction;
    ActionTexts m_texts;
    bool m_sending = false;
    CSubscriptionList m_subscriptions;
};
