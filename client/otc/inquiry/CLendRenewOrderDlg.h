#pragma once
// Internal to the client: the lending renewal form (续借). The lending form on
// the inquiry page ("1") that takes an existing borrowing deal from bus 141:
// contract, direction, lots, rate and base price are the deal's and locked,
// its counterparty the one row of the table (the seat may still be changed),
// the lending type "2". Only "发送" is offered; it sends "I406"
// ("续借交易请求") with the deal's match number, base price, rate and
// warehouse. The deal row's rate is a fraction: the form shows it as percent
// and the request carries that percent, as every lending inquiry does. The
// form follows neither orders (bus 139) nor reply states.

#include "client/otc/inquiry/CLoanOrderDlg.h"

struct RenewalDeal;

class CLendRenewOrderDlg : public CLoanOrderDlg
{
    Q_OBJECT
public:
    explicit CLendRenewOrderDlg(QWidget* parent = nullptr, const RenewalDeal* deal = nullptr);
    ~CLendRenewOrderDlg() override;

    // Bus 141: the deal fills the form. Every other message is ignored.
    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

protected:
    // The deal's rate (percent), base price, match number and warehouse as
    // shown.
    Sender PrepareInquiry() override;

private:
    void ShowDeal(const RenewalDeal& deal);
};
