#pragma once
// Internal to the client: the order form of OTC spot ("25" 即期), forward
// ("26" 远期) and swap ("27" 掉期: a near and a far leg) inquiries, built once
// per targeted-inquiry page: page mode "1" (定向询价: the initiator gives
// the lots, the counterparties answer with spot prices and points) and "2"
// (定向报价: the initiator gives the spot price and the points, the
// counterparties answer with lots).
//
// Requests: "I402" a spot or forward inquiry ("发起方即远期询价"), "I404" a
// swap inquiry ("发起方掉期询价"), "I403"/"I405" a reply ("即远期响应发送",
// "掉期响应发送"), "I410" an end ("发起方应答前终止询价"), "I411" acceptance
// or refusal ("定向询价即远掉发起方接受"/"…拒绝") of the reply a selected row
// stands for (found by the row key), "I426" withdrawal of the own reply
// ("即远掉应答撤销"). On page "2" each title reads "报价" for "询价". An order
// opens on bus 138 (see OtcOrderForm for the views and what they share).
//
// The inputs follow rules: the trade type opens the far leg of a swap and
// refills contracts and periods; the contract lists its reference-price
// types and, for silver (variety type "3"), its warehouses; the settlement
// type opens the reference inputs ("2") or the warehouses of silver ("1");
// the reference-price type opens the inputs it needs. A full price is the
// spot price plus the points (divided by 100 for instruments of variety type
// 1 in the exchange table), the far one only for a swap.

#include "client/otc/inquiry/OtcOrderForm.h"
#include "client/otc/refdata/OtcTradeRecords.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

class QWidget;
struct ReqI402;
struct ReqI403;
struct ReqI404;
struct ReqI405;

class CSFSOrderDlg : public OtcOrderForm
{
    Q_OBJECT
public:
    struct Form;

    // The page mode "1" or "2".
    explicit CSFSOrderDlg(const std::string& pageMode, QWidget* parent = nullptr);
    ~CSFSOrderDlg() override;

    // The widgets by their object names (tests, the demo driver).
    Form& Ui() const { return *m_ui; }
    // The data of the trade type chosen ("25", "26", "27" or "").
    const std::string& TradeType() const { return m_tradeType; }

    // Spot plus points (points / 100 for an exchange instrument of variety
    // type 1), 3 decimals without grouping; "" without a contract chosen or
    // when the exchange table lacks it. The far one only for a swap.
    QString CalcFullPrice(const QString& spot, const QString& points) const;
    QString CalcFarFullPrice(const QString& spot, const QString& farPoints) const;

    // Check-and-fill of a new inquiry from the inputs; false after the first
    // failing check's message.
    bool FillInquiryRequest(ReqI402& request);
    bool FillSwapInquiryRequest(ReqI404& request);
    bool FillSwapFarLeg(ReqI404& request);
    // Check-and-fill of a reply from the order and row 0.
    bool FillReplyRequest(ReqI403& request);
    bool FillSwapReplyRequest(ReqI405& request);
    // Settlement "1" on a silver contract (variety type "3").
    bool IsWarehouseRequired() const;

    // The reply buttons of this form are named "btnReplytoSend" and
    // "btnReplytoCancel"; AttachButtons connects them to these actions.
    void on_btnReplytoSend_clicked() { on_btnReplyToSend_clicked(); }
    void on_btnReplytoCancel_clicked() { on_btnReplyToCancel_clicked(); }

public slots:
    std::string GetTitle(const QString& text) const { return AdaptTitle(text).toStdString(); }
    void setColVisiable(const QString& key, bool visible);

    void on_m_TradeType_currentIndexChanged(int index);
    void on_m_TradeProd_currentIndexChanged(int index);
    void on_m_AccoutsType_currentIndexChanged(int index);
    void on_m_Volume_textChanged(const QString& text);
    void on_cmb_ref_price_type_currentIndexChanged(int index);
    void on_cmb_ref_price_type_far_currentIndexChanged(int index);
    void on_m_datepoint_editingFinished();
    void on_m_RomotePoint_editingFinished();
    void on_m_SpotPrice_editingFinished();
    void on_m_RemotePeriod_currentIndexChanged(int index);

    void HandleInputChanged(int row, int column, QString text) override;
    void HandleInputSpotPrice(int row);
    void HandleInputPointPrice(int row);
    void HandleInputFarPointPrice(int row);

protected:
    void InitForm();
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

    void SetRefPriceWidgetsEnabled(bool far, bool enabled);
    void UpdateWarehouseEnabled();
    void UpdateFullPrice();
    void UpdateFarFullPrice();
    const OtcSfsReply* FindReplyBySeat(const std::string& seat) const;
    const OtcSfsReply* FindReplyBySeqNo(const std::string& seqNo) const;

    // "发送" and "重新发起": the swap ("I404") or spot/forward ("I402")
    // inquiry of the inputs.
    Sender PrepareInquiry() override;
    // "I405" for a swap, "I403" otherwise.
    void SendReply() override;

    std::unique_ptr<Form> m_ui;
    OtcSfsOrder m_order;
    std::vector<OtcSfsReply> m_replies;

private:
    template <class Request>
    bool FillInquiryFields(Request& r);
    template <class Request>
    bool FillReplyFields(Request& r);
    void OnRefPriceTypeChanged(bool far);
    void FillReplyValues(int row, const OtcSfsReply& reply);
};
