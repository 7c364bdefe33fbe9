#pragma once
// Internal to the client: "本方发起的报单", the OTC inquiries the own member
// sent (the order's seatID is the own member id), one row per inquiry with the
// replies of its counterparties side by side: each reply fills the column
// group of its localSeqNo ("bidState[2]", "weight[2]", ...). Replies of other
// accounts are not shown. Columns: List/OtcAllSendFlowlist.ini.

#include "client/otc/flows/CQpTradeInfoBaseFlowDlg.h"

class CQpTradeInfoSendFlowDlg : public CQpTradeInfoBaseFlowDlg
{
    Q_OBJECT
public:
    explicit CQpTradeInfoSendFlowDlg(QWidget* parent = nullptr);
    ~CQpTradeInfoSendFlowDlg() override;

protected:
    // "bidState[<localSeqNo>]" becomes the state's description.
    void SetReplyState(int row, const OtcReplyStateNotice& notice) override;
    bool AcceptOrder(const OtcOrderBase& order) const override;
    void FillSfsOrderRow(int row, const OtcSfsOrder& order) override;
    void FillLendOrderRow(int row, const OtcLendOrder& order) override;
    void FillOptionOrderRow(int row, const OtcOptionOrder& order) override;
    void FillSfsReply(int row, const OtcSfsReply& reply) override;
    void FillLendReply(int row, const OtcLendReply& reply) override;
    void FillOptionReply(int row, const OtcOptionReply& reply) override;

private:
    // The sender's identity from the order, the customer code the own one.
    void FillOwnSide(int row, const OtcOrderBase& order);
    // The counterparty cells of the reply's group.
    void FillReplyParty(int row, const OtcReplyInfo& reply);
    // Validity, state, and the volume with its weight when it is positive.
    void FillReplyTail(int row, const OtcReplyInfo& reply, const std::string& volume);
};
