#pragma once
// Internal to the client: the order form of OTC option inquiries (trade type
// "29"), built once per targeted-inquiry page: page mode "1" (定向询价: the
// initiator fixes the lots, the counterparties answer with a premium) and "2"
// (定向报价: the initiator fixes the premium, the counterparties answer with
// lots).
//
// Requests: "I408" a new inquiry ("期权交易请求"), also when an ended one is
// sent again from the inputs; "I409" a reply ("信用询价期权交易", "报价" on the
// quote page), "I410" an end, "I411" acceptance or refusal, "I426" withdrawal
// of a reply. An order opens on bus 140 (see OtcOrderForm for the views and
// what they share). Contract, settlement, lots, period and settlement date
// are kept consistent by an OptionTradeForm bound to the form's widgets.

#include "client/otc/inquiry/OptionTradeForm.h"
#include "client/otc/inquiry/OtcOrderForm.h"
#include "client/otc/refdata/OtcTradeRecords.h"

#include <QDate>
#include <QString>

#include <memory>
#include <string>
#include <vector>

class QWidget;
struct ReqI408;

class COptionOrderDlg : public OtcOrderForm
{
    Q_OBJECT
public:
    struct Form;

    // The page mode "1" or "2".
    explicit COptionOrderDlg(const std::string& pageMode, QWidget* parent = nullptr);
    ~COptionOrderDlg() override;

    // The widgets by their object names (tests, the demo driver).
    Form& Ui() const { return *m_ui; }
    const OptionTradeForm& TradeForm() const { return m_tradeForm; }

    // A remark longer than this many bytes (UTF-8) is refused.
    static constexpr int kRemarkMaxBytes = 500;

public slots:
    void on_m_ProdCode_currentIndexChanged(int index);
    void on_m_SetttleAccountType_currentIndexChanged(int index);
    void on_m_Volume_textChanged(const QString& text);
    void on_m_period_currentIndexChanged(int index);
    void on_m_DueDate_dateChanged(const QDate& date);
    void HandleInputChanged(int row, int column, QString text) override;

protected:
    void InitForm();
    // Fills a new inquiry from the inputs and the seats the table shows,
    // stopping at the first failing check with its message (false).
    bool FillInquiryRequest(ReqI408& request);
    // "发送" and "重新发起": the inquiry of the inputs ("期权交易请求").
    Sender PrepareInquiry() override;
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

    const OtcOptionReply* FindReplyBySeat(const std::string& seat) const;

private:
    std::unique_ptr<Form> m_ui;
    OptionTradeForm m_tradeForm;
    OtcOptionOrder m_order;
    std::vector<OtcOptionReply> m_replies;
};
