#pragma once
// Internal to the client: "本方接收的报单", the OTC inquiries addressed to the
// own member (the own member id among the order's seatID1 to seatID5), one
// row per inquiry as its sender entered it ("counter_..." cells), the own
// side's seat and trader, and the own reply once there is one. An update of
// the inquiry rewrites the inquiry's cells but keeps the own reply's (its
// price or rate, lots, weight, state...) as replied. A reply of another
// account means the inquiry went to someone else: its row goes.
// Columns: List/OtcAllRecvFlowlist.ini.

#include "client/otc/flows/CQpTradeInfoBaseFlowDlg.h"

class CQpTradeInfoRecvFlowDlg : public CQpTradeInfoBaseFlowDlg
{
    Q_OBJECT
public:
    explicit CQpTradeInfoRecvFlowDlg(QWidget* parent = nullptr);
    ~CQpTradeInfoRecvFlowDlg() override;

protected:
    bool AcceptOrder(const OtcOrderBase& order) const override;
    void FillSfsOrderRow(int row, const OtcSfsOrder& order) override;
    void FillLendOrderRow(int row, const OtcLendOrder& order) override;
    void FillOptionOrderRow(int row, const OtcOptionOrder& order) override;
    void FillSfsReply(int row, const OtcSfsReply& reply) override;
    void FillLendReply(int row, const OtcLendReply& reply) override;
    void FillOptionReply(int row, const OtcOptionReply& reply) override;
    // Removes the row of the reply's order.
    void OnForeignReply(const OtcReplyInfo& reply) override;
    // "bidState" becomes the state's description.
    void SetReplyState(int row, const OtcReplyStateNotice& notice) override;

private:
    // The cells every kind writes first, and the sender's.
    void FillCommonCells(int row, const OtcOrderBase& order);
    void FillSenderCells(int row, const OtcOrderBase& order);
    // "seatID", "clientAbbr" and "traderID" of the customer's own seat; left
    // as they are when the seat list has no seats of the customer's member
    // code, empty seat cells when none of them is his seat.
    void FillOwnSeatCells(int row);
    // The replying account, response time, validity, state, and the volume
    // with its weight when it is positive.
    void FillReplyTail(int row, const OtcReplyInfo& reply, const std::string& volume);
};
