#pragma once
// Internal to the client: the order form of OTC lending inquiries (trade type
// "28"), built once per targeted-inquiry page: page mode "1" (定向询价: the
// initiator fixes the lots, the counterparties answer with a rate and a base
// price) and "2" (定向报价: the initiator fixes rate and base price, the
// counterparties answer with lots).
//
// Requests: "I406" a new inquiry ("拆借发送") or the ended one again
// ("拆借重新发送"), "I407" a reply ("拆借应答发送"), "I410" an end, "I411"
// acceptance or refusal, "I426" withdrawal of a reply. An order opens on bus
// 139 (see OtcOrderForm for the views and what they share).
//
// Rates travel in pushes as fractions and are shown as percent; requests
// carry the percent as typed (or, when resent, the stored fraction x 100).
//
// The renewal form derives from this one and replaces PrepareInquiry.

#include "client/otc/inquiry/OtcOrderForm.h"
#include "client/otc/refdata/OtcTradeRecords.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

class QWidget;
struct ReqI406;

class CLoanOrderDlg : public OtcOrderForm
{
    Q_OBJECT
public:
    struct Form;

    // The page mode "1" or "2".
    explicit CLoanOrderDlg(const std::string& pageMode, QWidget* parent = nullptr);
    ~CLoanOrderDlg() override;

    // The widgets by their object names (tests, the demo driver).
    Form& Ui() const { return *m_ui; }

    // The rate of a push as percent: the text's value x 100 with the given
    // decimals, half away from zero ("0.0425" -> "4.25"; 0 for no number).
    static std::string RateToPercentText(const std::string& text, int decimals);
    // The interest of a push for the table: the value / 100 with 2 decimals.
    static std::string DivideBy100Text(const std::string& text);

public slots:
    void on_m_ProdCode_currentIndexChanged(int index);
    void on_m_LoanBs_currentIndexChanged(int index);
    void on_m_Volume_textChanged(const QString& text);

protected:
    void InitForm();
    // Fill a new inquiry from the inputs, stopping at the first failing check
    // with its message (false): contract to seats, then the terms.
    bool FillInquiryRequest(ReqI406& request);
    bool FillInquiryTerms(ReqI406& request);
    // Takes the number inputs and fills a new inquiry with both; null after
    // a failing check's message.
    std::shared_ptr<ReqI406> CheckInquiry();
    // "发送": the inquiry of the inputs ("拆借发送").
    Sender PrepareInquiry() override;
    // "重新发起": the stored order again ("拆借重新发送"), not the inputs.
    Sender PrepareResend() override;
    void SendReply() override;

    void ForgetOrder() override;
    void ClearInputs() override;
    bool FetchOrder(const std::string& localOrderNo) override;
    void ShowOrder() override;
    void FillOwnRows() override;
    void FillReceivedRow() override;
    void UpdateInputsEnabled() override;
    void SetInputsEnabled(bool enabled) override;
    const OtcOrderBase& Order() const override { return m_order; }
    const OtcReplyInfo* ReplyOfRow(int row) const override;

    // The first reply of the seat, or null.
    const OtcLendReply* FindReplyBySeat(const std::string& seat) const;
    // The warehouses of the contract's variety: "[id]name" and the ids, after
    // an empty item.
    void WarehouseItems(QStringList& texts, QStringList& ids) const;

    std::unique_ptr<Form> m_ui;
    OtcLendOrder m_order;
    std::vector<OtcLendReply> m_replies;

private:
    void ResendStoredOrder();
};
