/*
 * Runs an OTC order form as a small state machine with three views: new inquiry, own order and
 * received order. LoadOrder sets m_orderKey and m_own from a bus message, CurrentView derives the
 * view from them, and the table, inputs and buttons follow it. Order-specific work goes through
 * calls such as FetchOrder, ShowOrder and PrepareInquiry. Clicks that send requests pass through
 * RunSending, which checks the view and lets one action run at a time. AttachTable and
 * AttachButtons come first, then ShowNewInquiryAndSubscribe, which uses the table and starts
 * message delivery.
 */
#include "client/otc/inquiry/OtcOrderForm.h"

#include "client/comm/CMessageBus.h"
#include "client/comm/CommHandlerBase.h"
#include "client/comm/CommLog.h"
#include "client/comm/QueuedCall.h"
#include "client/otc/api/OtcRequestApi.h"
#include "client/otc/inquiry/OtcOrderWPara.h"
#include "client/otc/refdata/COtcDataMgr.h"
#include "client/otc/refdata/OtcBusMsg.h"
#include "client/otc/refdata/OtcInstList.h"
#include "client/otc/refdata/OtcMgr.h"
#include "client/otc/refdata/OtcTradeRecords.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/settings/NumberText.h"
#include "client/ui/EditTableDelegate.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/StandardBoxes.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QThread>

#include <cstdlib>

namespace {

const char* const kSeatColumn = "seatID";

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

OtcOrderForm::OtcOrderForm(const std::string& pageMode, const std::string& tradeType, int openBus, QWidget* parent)
    : QWidget(parent), m_pageMode(pageMode), m_tradeType(tradeType), m_openBus(openBus)
{
    RegisterOtcOrderWPara();
    // RowKey reads its keys back from a QVariant as std::string. The local static makes the
    // registration run once, however many forms are built.
    static const int rowKeyType = qRegisterMetaType<std::string>("string");
    (void)rowKeyType;
}

OtcOrderForm::~OtcOrderForm()
{
    // Subscriptions go first, before any member is destroyed, because OnMessage works on this
    // object.
    m_subscriptions.Clear();
}

void OtcOrderForm::AttachTable(GtTableWidget* table, bool keepOtherEditors)
{
    m_table = table;
    // When true, FillReplyTable leaves the combo, purpose, decimal and integer editor columns as
    // they are on a new inquiry and replaces just the text columns.
    m_keepOtherEditors = keepOtherEditors;
    // Without a parent: the form owns it, and it outlives the table it serves.
    m_delegate = std::make_unique<EditTableDelegate>();
    m_table->setItemDelegate(m_delegate.get());
    connect(m_delegate.get(), &EditTableDelegate::sig_itemTextChanged, this, &OtcOrderForm::HandleInputChanged);
}

void OtcOrderForm::AttachButtons(const Buttons& buttons, const DirectionCaption& direction, const ActionTexts& texts)
{
    m_buttons = buttons;
    m_direction = direction;
    m_texts = texts;
    // A form may leave a button null and it is skipped. Calling this a second time would connect
    // each click twice.
    const std::pair<QPushButton*, void (OtcOrderForm::*)()> actions[] = {
        {buttons.send, &OtcOrderForm::on_btnSend_clicked},
        {buttons.end, &OtcOrderForm::on_btnEnd_clicked},
        {buttons.resend, &OtcOrderForm::on_btnResend_clicked},
        {buttons.accept, &OtcOrderForm::on_btnAccept_clicked},
        {buttons.refuse, &OtcOrderForm::on_btnRefuse_clicked},
        {buttons.replySend, &OtcOrderForm::on_btnReplyToSend_clicked},
        {buttons.replyCancel, &OtcOrderForm::on_btnReplyToCancel_clicked},
        {buttons.reset, &OtcOrderForm::on_btnReset_clicked},
    };
    for (const auto& [button, action] : actions)
        if (button)
            connect(button, &QPushButton::clicked, this, action);
}

void OtcOrderForm::ShowNewInquiryAndSubscribe()
{
    FillReplyTable();
    UpdateInputsEnabled();
    UpdateButtons();
    // Subscribing comes last, so the first message finds the table, inputs and buttons already set
    // up.
    m_subscriptions.Add(m_openBus, this);
    m_subscriptions.Add(OtcBusMsg::kReplyState, this);
}

OtcOrderForm::View OtcOrderForm::CurrentView() const
{
    // An empty key means a new inquiry whatever m_own says; m_own counts once an order is shown.
    if (m_orderKey.empty())
        return View::NewInquiry;
    return m_own ? View::OwnOrder : View::ReceivedOrder;
}

void OtcOrderForm::OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int)
{
    if (msgId == m_openBus) {
        const auto* payload = reinterpret_cast<const OtcOrderWPara*>(wparam);
        // On the form's own thread the order is loaded before the publication returns, so the
        // payload is still alive and a page switch published next finds the order in place.
        if (QThread::currentThread() == thread()) {
            LoadOrder(payload, lparam);
        } else if (payload) {
            // The flow tables publish on the GUI thread; any other publisher
            // gets the same through a copy.
            OtcOrderWPara copy = *payload;
            // The copy lives inside the queued call, so the pointer handed to LoadOrder stays
            // valid until it returns.
            PostQueuedCall(this, [this, copy, lparam] { LoadOrder(&copy, lparam); });
        }
        return;
    }
    if (msgId == OtcBusMsg::kReplyState && wparam) {
        const auto* notice = reinterpret_cast<const OtcReplyStateNotice*>(wparam);
        // The notice lives only during this delivery, on the receiver thread:
        // copy the three texts and compare with the shown order on the GUI thread.
        std::string localOrderNo = notice->localOrderNo;
        std::string localSeqNo = notice->localSeqNo;
        std::string bidState = notice->bidState;
        PostQueuedCall(
            this, [this, localOrderNo, localSeqNo, bidState] { ApplyReplyState(localOrderNo, localSeqNo, bidState); });
    }
}

void OtcOrderForm::ApplyReplyState(const std::string& localOrderNo, const std::string& localSeqNo,
                                   const std::string& bidState)
{
    // Checked when the queued call runs, not when the notice arrived: by then the form may show
    // another order or a new inquiry, and the notice is dropped.
    if (m_orderKey.empty() || localOrderNo != m_orderKey)
        return;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        if (RowKey(row) == localSeqNo) {
            m_table->SetCellText(row, "state", CCodeTableMgr::Instance().GetCodeDesc("b_order_answer_state", bidState));
            return;
        }
    }
}

// ---- opening an order --------------------------------------------------------------

void OtcOrderForm::LoadOrder(const OtcOrderWPara* payload, LPARAM lparam)
{
    // Several forms can hear the same message; the page mode picks the one that acts on it.
    if (!payload || payload->tradeInitMode != m_pageMode)
        return;
    // The old order is dropped before the new one is looked up. If the lookup fails, the form ends
    // as a blank new inquiry instead of showing a mix of both.
    ForgetOrder();
    ClearInputs();
    bool shown = false;
    // 1 skips the lookup and leads straight to a new inquiry, which is how the reset button uses
    // it; any other value tries to fetch the order.
    if (lparam != 1) {
        shown = FetchOrder(payload->localOrderNo);
        if (!shown)
            CommLog::Log("OtcOrderForm::LoadOrder", __LINE__, CommLog::kWarning, 0,
                         "询价单[%s]不在报单簿中，回到新询价", payload->localOrderNo.c_str());
    }
    if (shown) {
        // Key and ownership are set before the table is filled, because FillReplyTable picks its
        // rows through CurrentView, which reads both.
        m_orderKey = payload->localOrderNo;
        const std::string& seat = Order().seatID;
        // An order without a seat counts as received, even if the member id is empty too.
        m_own = !seat.empty() && seat == OtcMgr::Instance().GetMemberId();
        ShowOrder();
        FillReplyTable();
        // A stored order is shown for reading; its trade elements open again with the next new
        // inquiry.
        SetInputsEnabled(false);
    } else {
        m_orderKey.clear();
        m_own = true;
        FillReplyTable();
        UpdateInputsEnabled();
    }
    if (m_direction.label)
        m_direction.label->setText(m_own ? m_direction.own : m_direction.other);
    UpdateButtons();
}


void OtcOrderForm::UpdateButtons()
{
    const View view = CurrentView();
    // Order() is read just for an own order, since && stops earlier in the other views. An ended
    // own order keeps two buttons, resend and reset.
    const bool ended = view == View::OwnOrder && Order().state == kEndedState;
    const bool own = view == View::OwnOrder && !ended;
    const auto show = [](QPushButton* button, bool shown) {
        if (button)
            button->setVisible(shown);
    };
    show(m_buttons.send, view == View::NewInquiry);
    show(m_buttons.end, own);
    show(m_buttons.resend, view == View::OwnOrder);
    show(m_buttons.accept, own);
    show(m_buttons.refuse, own);
    show(m_buttons.replySend, view == View::ReceivedOrder);
    show(m_buttons.replyCancel, view == View::ReceivedOrder);
    show(m_buttons.reset, true);
}

// ---- the counterparty table ----------------------------------------------------------

int OtcOrderForm::Column(const char* id) const
{
    return m_table->ColumnIndex(id);
}

std::string OtcOrderForm::RowKey(int row) const
{
    const QVariant data = m_table->RowData(row, kRowKeyRole);
    return data.canConvert<std::string>() ? data.value<std::string>() : std::string();
}

void OtcOrderForm::SetRowKey(int row, const std::string& key)
{
    m_table->SetRowObject(row, key, kRowKeyRole);
}

void OtcOrderForm::PrepareRows(int n)
{
    // A different row count drops the old rows and makes new ones. With the same count the rows
    // are reused, so the loop below has to blank their texts.
    if (m_table->rowCount() != n) {
        m_table->setRowCount(0);
        m_table->setRowCount(n);
    }
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < m_table->columnCount(); ++column)
            m_table->SetCellTextAt(row, column, QString());
        // A reused row would otherwise keep the key of an earlier reply, and WithdrawReply takes
        // its key from row 0.
        SetRowKey(row, std::string());
    }
}

void OtcOrderForm::FillReplyTable()
{
    // Every branch starts from the view, so m_orderKey and m_own must be up to date before this
    // call.
    switch (CurrentView()) {
    case View::NewInquiry:
        // Only "seatID" can be edited.
        PrepareRows(kSeatRows);
        if (!m_keepOtherEditors) {
            m_delegate->SetComboColumns({});
            m_delegate->SetPurposeColumns({});
            m_delegate->SetDecimalColumns({});
            m_delegate->SetIntColumns({});
        }
        m_delegate->SetTextColumns({Column(kSeatColumn)});
        break;
    case View::OwnOrder:
        FillOwnRows();
        break;
    case View::ReceivedOrder:
        FillReceivedRow();
        break;
    }
}

void OtcOrderForm::FillSeatCells(int row, const std::string& seat)
{
    m_table->SetCellText(row, kSeatColumn, seat);
    m_table->SetCellText(row, "seat_name", COtcDataMgr::Instance().GetSeatAbbr(seat));
}

void OtcOrderForm::FillInitiatorRow()
{
    const OtcOrderBase& order = Order();
    PrepareRows(1);
    FillSeatCells(0, order.seatID);
    m_table->SetCellText(0, "cust_code", order.clientID);
    m_table->SetCellText(0, "cust_name", order.clientAbbr);
}

// The order carries five parallel seat and sequence-number fields. They are searched in order, the
// first match wins, and a seat found in none of them gives an empty string.
std::string OtcOrderForm::LocalSeqNoOfSeat(const std::string& seat) const
{
    const OtcOrderBase& o = Order();
    const std::pair<const std::string*, const std::string*> pairs[] = {
        {&o.seatID1, &o.localSeqNo1}, {&o.seatID2, &o.localSeqNo2}, {&o.seatID3, &o.localSeqNo3},
        {&o.seatID4, &o.localSeqNo4}, {&o.seatID5, &o.localSeqNo5}};
    for (const auto& [seatId, seqNo] : pairs)
        if (*seatId == seat)
            return *seqNo;
    return std::string();
}

// Does the same lookup as LocalSeqNoOfSeat, but in the record set of both trade sides, which is
// not limited to five entries.
std::string OtcOrderForm::BothSidesKeyOfSeat(const std::string& seat) const
{
    const CAlmRecordSet& sides = Order().tradeBothSideInfoData;
    for (std::size_t row = 0; row < sides.RowCount(); ++row)
        if (sides.GetString(row, kSeatColumn) == seat)
            return sides.GetString(row, "localSeqNo");
    return std::string();
}

std::string OtcOrderForm::CollectSeatIds() const
{
    std::string seats;
    for (int row = 0; row < kSeatRows && row < m_table->rowCount(); ++row) {
        const std::string seat = m_table->GetCellText(row, kSeatColumn);
        // Blank rows are skipped, duplicates stay, and the comma after the last seat is kept: "A",
        // blank, "B" gives "A,B,".
        if (!seat.empty())
            seats += seat + ",";
    }
    return seats;
}

void OtcOrderForm::FillReplyCells(int row, const OtcReplyInfo& reply, const std::string& key)
{
    m_table->SetCellText(row, "cust_code", reply.clientID);
    m_table->SetCellText(row, "cust_name", reply.clientAbbr);
    m_table->SetCellText(row, "number", reply.tradeVolume);
    // atoi turns an empty volume into 0, so a reply without one shows the weight 0.
    SetRowWeight(row, std::atoi(reply.tradeVolume.c_str()));
    m_table->SetCellText(row, "state", CCodeTableMgr::Instance().GetCodeDesc("b_order_answer_state", reply.bidState));
    m_table->SetCellText(row, "bidValidTime", reply.replyValidTime);
    // The key is what ApplyReplyState later compares with the sequence number of a notice to find
    // this row.
    SetRowKey(row, key);
}

void OtcOrderForm::SetRowWeight(int row, int lots)
{
    const OtcInstInfo unit = OtcInstList::Instance().LotUnitContract(m_contract);
    // One factor is widened before multiplying: 3000 lots of 1000000 make 3000000000, more than a
    // 32-bit int holds.
    const long long weight = static_cast<long long>(lots) * std::atoi(unit.inst_unit.c_str());
    m_table->SetCellText(row, "weight", std::to_string(weight));
}

void OtcOrderForm::SetWeightHeader(const std::string& unitCode)
{
    const int column = Column("weight");
    // A table without a weight column is left alone.
    if (column < 0)
        return;
    const std::string unit = CCodeTableMgr::Instance().GetCodeDesc("b_exch_unit", unitCode);
    QString caption = QStringLiteral("标准重量");
    // With the unit text 克 the header reads "标准重量(克)"; a unit code without a description leaves
    // the bare caption.
    if (!unit.empty())
        caption += "(" + Text(unit) + ")";
    m_table->SetHeaderText(column, caption);
}

void OtcOrderForm::HandleInputChanged(int row, int column, QString text)
{
    // Compares the column's id, not its position, so columns can be reordered without touching
    // this handler.
    if (m_table->ColumnIdAt(column) == kSeatColumn)
        HandleInputSeatId(row, text);
}

void OtcOrderForm::HandleInputSeatId(int row, QString seat)
{
    m_table->SetCellText(row, "seat_name", COtcDataMgr::Instance().GetSeatAbbr(seat.toStdString()));
}

void OtcOrderForm::HandleInputVolume(int row)
{
    const std::string number = m_table->GetCellText(row, "number");
    // Without a number or a contract unit the weight cell keeps its present text.
    if (!number.empty() && !m_contract.inst_unit.empty())
        SetRowWeight(row, std::atoi(number.c_str()));
}

// ---- actions -------------------------------------------------------------------------

QString OtcOrderForm::AdaptTitle(const QString& title) const
{
    QString adapted = title;
    // One set of titles serves both page modes: in mode "1" a title "发送报价" becomes "发送询价", in mode
    // "2" the reverse. Other modes leave it unchanged.
    if (m_pageMode == "1")
        adapted.replace(QStringLiteral("报价"), QStringLiteral("询价"));
    else if (m_pageMode == "2")
        adapted.replace(QStringLiteral("询价"), QStringLiteral("报价"));
    return adapted;
}

void OtcOrderForm::Inform(const QString& text)
{
    ShowInfoBox(this, text, QString::fromUtf8(kBoxTitle));
}

void OtcOrderForm::RunSending(View view, const std::function<void()>& action)
{
    // A click can arrive after the form has moved to another view; the action would then work on
    // the wrong order or on none.
    if (CurrentView() != view)
        return;
    if (m_sending) {
        CommLog::Log("OtcOrderForm::RunSending", __LINE__, CommLog::kNotice, 0, "上一请求尚未返回，本次操作不发送");
        return;
    }
    m_sending = true;
    // Events handled during the action or below may delete the form. The guarded pointer turns
    // null in that case, and m_sending is not touched.
    QPointer<OtcOrderForm> self(this);
    action();
    // A request blocks the GUI thread; clicks made meanwhile wait in the
    // queue, and the button may have enabled itself again. Deliver them now,
    // while the form still counts as sending, so they send nothing.
    QCoreApplication::processEvents();
    if (self)
        m_sending = false;
}

void OtcOrderForm::on_btnSend_clicked()
{
    RunSending(View::NewInquiry, [this] {
        // An empty Sender means the inquiry was not prepared, so nothing is sent.
        if (const Sender send = PrepareInquiry())
            send();
    });
}

void OtcOrderForm::on_btnAccept_clicked()
{
    RunSending(View::OwnOrder, [this] { AcceptOrRefuse(true, m_texts.accept); });
}

void OtcOrderForm::on_btnRefuse_clicked()
{
    RunSending(View::OwnOrder, [this] { AcceptOrRefuse(false, m_texts.refuse); });
}

void OtcOrderForm::on_btnEnd_clicked()
{
    RunSending(View::OwnOrder, [this] { EndInquiry(m_texts.end); });
}

void OtcOrderForm::on_btnResend_clicked()
{
    RunSending(View::OwnOrder, [this] { Resend(); });
}

void OtcOrderForm::on_btnReplyToSend_clicked()
{
    RunSending(View::ReceivedOrder, [this] { SendReply(); });
}

void OtcOrderForm::on_btnReplyToCancel_clicked()
{
    RunSending(View::ReceivedOrder, [this] { WithdrawReply(); });
}

void OtcOrderForm::on_btnReset_clicked()
{
    const OtcOrderWPara payload(std::string(), m_orderKey, m_pageMode, m_tradeType);
    // The payload carries the form's own page mode, so it passes LoadOrder's check, and the 1
    // makes the form return to a new inquiry.
    LoadOrder(&payload, 1);
}

void OtcOrderForm::AcceptOrRefuse(bool accept, const QString& title)
{
    const std::vector<int> rows = m_table->SelectedRows();
    if (rows.empty()) {
        Inform(QStringLiteral("当前没有选中项"));
        return;
    }
    bool replied = false;
    for (int row : rows) {
        const OtcReplyInfo* reply = ReplyOfRow(row);
        // A selected seat that has not replied is passed over; the other rows are still handled.
        if (!reply)
            continue;
        replied = true;
        // Each row gets a fresh request, so no field carries over from the reply before. The
        // result is not looked at, and one failed row does not stop the next.
        ReqI411 request;
        request.counter_member_id = reply->seatID;
        request.counter_trader_id = reply->traderID;
        request.counter_cust_id = reply->clientID;
        request.order_no = reply->orderNo;
        request.local_seq_no = reply->localSeqNo;
        request.otc_trade_type = Order().otcTradeType;
        request.otc_port_operation_flag = accept ? "1" : "0";
        RspI411 answer;
        OtcRequestApi::AcceptOrRefuseReply(answer, request, AdaptTitle(title).toStdString(),
                                           CommHandlerBase::kNotifyAlways);
    }
    // Appears when rows were selected but none of them had a reply; a mixed selection raises no
    // such message.
    if (!replied)
        Inform(accept ? QStringLiteral("当前没有选择有响应的对手方！") : QStringLiteral("当前没有响应的对手方！"));
}

int OtcOrderForm::EndInquiry(const QString& title)
{
    ReqI410 request;
    request.cancel_order_no = Order().orderNo;
    request.otc_trade_type = Order().otcTradeType;
    RspI410 answer;
    // Resend takes 0 as ended and anything else as failure; the end button ignores the result.
    return OtcRequestApi::EndInquiry(answer, request, AdaptTitle(title).toStdString(), CommHandlerBase::kNotifyAlways);
}

void OtcOrderForm::Resend()
{
    if (!AskYesNo(this, m_texts.resendQuestion, QStringLiteral("确认")))
        return;
    // The new inquiry is prepared before the old one is ended, so if it cannot be prepared the
    // running order stays untouched.
    const Sender send = PrepareResend();
    if (!send)
        return;
    // The replacement goes out after the old inquiry has ended; on failure it is dropped, so the
    // two are not both started from here.
    if (EndInquiry(m_texts.resendEnd) != 0) {
        if (m_texts.reportResendEndFailure)
            Inform(QStringLiteral("终止失败，重新发起失败！"));
        return;
    }
    send();
}

void OtcOrderForm::WithdrawReply()
{
    // The reply's sequence number is kept as the key of the first row; an empty table gives an
    // empty key.
    const std::string key = m_table->rowCount() > 0 ? RowKey(0) : std::string();
    // Forms that do not set withdrawNeedsKey send the request even with an empty local_seq_no.
    if (m_texts.withdrawNeedsKey && key.empty()) {
        Inform(QStringLiteral("不允许操作"));
        return;
    }
    ReqI426 request;
    request.order_no = Order().orderNo;
    request.local_seq_no = key;
    request.otc_trade_type = Order().otcTradeType;
    RspI426 answer;
    OtcRequestApi::CancelReply(answer, request, AdaptTitle(m_texts.withdraw).toStdString(),
                               CommHandlerBase::kNotifyAlways);
}
