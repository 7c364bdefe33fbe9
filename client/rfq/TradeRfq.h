// Internal: the margin-RFQ order ticket. The user picks trade type (spot,
// forward, swap), instrument, side, near tenor and, for a swap, far tenor,
// types price and hands and sends an RFQ order (R401). Beside the form the
// depth table shows the line selected on the ticket, kept current from the
// RFQ quotation pushes. A board click (bus 134) selects a line; a double click
// on a level opens a click-to-trade ticket ("点价成交") against it, where only
// the hands can be changed.
#pragma once

#include "client/comm/CSubscriberBase.h"
#include "client/rfq/RfqOrder.h"
#include "client/rfq/RfqRequests.h"

#include <QString>
#include <QWidget>

#include <string>
#include <vector>

class CmbData;
class CmbInstRfq;
class CmbTradePurpose;
class CusDateEdit;
class CusDoubleSpinBox;
class CusSpinBox;
class MultiQuotation;
class QComboBox;
class QDate;
class QLabel;
class QPushButton;
class QRadioButton;

class TradeRfq : public QWidget, public CSubscriberBase
{
    Q_OBJECT
public:
    static constexpr const char* kConfirmTitleKey = "保证金询价下单确认";
    static constexpr const char* kClickToTradeTitle = "点价成交";

    explicit TradeRfq(QWidget* parent = nullptr);
    ~TradeRfq() override;

    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    // Turns a fresh ticket into a click-to-trade ticket for the order.
    void FillFromOrder(const RfqOrderFields& order);
    // Fills the tenor combos for the trade type ("s", "f", "w"); none are selected.
    void SetTradeType(const std::string& type);
    // Selects instrument and tenors of a quotation line (dates of "Broken" from the key).
    void SelectFromKey(const RfqQuoteKey& key);
    // Shows the selected line's levels, or "0" everywhere when it has none.
    void RefreshDepth();
    // A new tenor table (system initialisation, RFQ reference data reloaded):
    // the tenor combos are filled again, a chosen tenor keeps its choice and
    // takes its new date, a typed "Broken" date stays, and the depth follows.
    void FollowTenorTable();
    // Reads the form into the request and checks it, in a fixed order; the
    // first failure is shown and gives false.
    bool CheckAndFill(ReqR401& request);
    static QString ConfirmText(const ReqR401& request);

    const std::string& TradeType() const { return m_tradeType; }
    const std::string& Side() const { return m_side; }
    const RfqQuoteKey& DisplayedLine() const { return m_line; }
    bool IsClickToTrade() const { return m_clickToTrade; }
    MultiQuotation* Depth() const { return m_depth; }

signals:
    // A click-to-trade ticket made its send attempt: its dialog closes.
    void sig_finishTrade();

public slots:
    void on_btnAsk_clicked();
    void slot_QtDoubleClicked(QString side, double price);

private slots:
    void on_rdbTradeFlagSpot_clicked(bool);
    void on_rdbTradeFlagFar_clicked(bool);
    void on_rdbTradeFlagSwap_clicked(bool);
    void on_rdbBSFlagBuy_clicked(bool);
    void on_rdbBSFlagSell_clicked(bool);
    void on_m_cmbProCode_currentIndexChanged(int);
    void on_m_cmbDuedate_currentIndexChanged(int index);
    void on_m_cmbFarDate_currentIndexChanged(int index);
    void on_dateEdit_Duedate_dateChanged(const QDate&);
    void on_dateEdit_FarDate_dateChanged(const QDate&);
    void on_spbAmount_valueChanged(int hands);

protected:
    // The user-facing steps, replaceable where no one can answer a box.
    virtual void ShowCheckFailure(const QString& text);
    virtual bool ConfirmOrder(const QString& text);
    virtual void ShowAnswer(const QString& text);
    virtual int SendOrder(RspR401& answer, ReqR401& request);
    virtual void OpenClickToTrade(const RfqOrderFields& order);

private:
    void BuildForm();
    void ApplyTenorDate(CmbData* combo, CusDateEdit* edit);
    void ShowLevels(const RfqLevel* ask, const RfqLevel* bid, int decimals);
    void ShowBooks(const RfqBookLevel* ask, const RfqBookLevel* bid, int decimals);
    void ResetForm();
    // The depth of a "Broken" line comes from the non-standard books, of any
    // other from the standard quotations.
    bool ShowsBrokenLine() const;

    // Form.
    QLabel* m_labelPurpose = nullptr;
    CmbTradePurpose* m_cmbTradePurpose = nullptr;
    CmbInstRfq* m_cmbProCode = nullptr;
    QWidget* m_widgetTradeType = nullptr;
    QRadioButton* m_rdbSpot = nullptr;
    QRadioButton* m_rdbFar = nullptr;
    QRadioButton* m_rdbSwap = nullptr;
    QWidget* m_widgetBs = nullptr;
    QRadioButton* m_rdbBuy = nullptr;
    QRadioButton* m_rdbSell = nullptr;
    CusDoubleSpinBox* m_price = nullptr;
    CusSpinBox* m_amount = nullptr;
    QLabel* m_labelWeight = nullptr;
    CmbData* m_cmbDuedate = nullptr;
    CusDateEdit* m_dateDue = nullptr;
    CmbData* m_cmbFarDate = nullptr;
    CusDateEdit* m_dateFar = nullptr;
    QPushButton* m_btnAsk = nullptr;

    MultiQuotation* m_depth = nullptr;
    std::string m_tradeType = "s";
    std::string m_side = "b";
    RfqQuoteKey m_line;
    bool m_clickToTrade = false;
};
