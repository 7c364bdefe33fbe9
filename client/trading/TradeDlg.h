#pragma once
// Internal to the client: the order-entry panel. The customer picks an
// instrument, a trade mode, a direction, open or close, lots, a price and an
// order type; the panel keeps everything that depends on that choice
// consistent: the rows shown, the trade type, the captions, the order types
// on offer, the price, the limits and best quotes, the maximum lots, the
// customer's usable position or storage, the default lots and the caption of
// the send button.
//
// Orders leave it through the send button (checked, confirmed as the settings
// ask, sent through the trade handler) and through the fills that other
// panels publish on the bus (a double click sends through the same checks).
//
// GUI thread only. Quotations of the bus (5) from the broadcast thread wait,
// the latest of each instrument, for the shared tick (TickedRefresh), which
// shows the panel's instrument's in the quote box through
// UpdateQuotationPrice; account changes (22, 127, 128) that arrive on
// another thread are handed over with queued calls.

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "client/comm/CSubscriberBase.h"
#include "client/comm/InsInfo.h"
#include "client/comm/OrderKind.h"
#include "client/refdata/QtCommon.h"
#include "client/trading/TradeDlgForm.h"
#include "client/ui/LatestValues.h"
#include "client/ui/MyHelpMessboxBox.h"
#include "client/ui/TickedRefresh.h"

class ConfirmDlg;
struct OrderRequest;

class TradeDlg : public QWidget, public CSubscriberBase
{
    Q_OBJECT
public:
    enum PriceType { kFollowMarket = 1, kSpecified = 2 };

    explicit TradeDlg(QWidget* parent = nullptr);
    ~TradeDlg() override;

    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    // Refills the instrument list from the chosen instruments (and, with
    // "QtLoadAllInst", all instruments of bourses "01", "02", "03"); selects the first.
    void ReloadInstruments();
    void ReloadInstruments(bool allInstruments);
    // Stores the record, sets the captions by kind and the trade type code.
    void ApplyTradeRecord(const OrderKind& record);
    // The trade record the form shows (direction and kind; no trade type code).
    OrderKind ReadTradeRecord() const;
    void SetPriceType(int type);
    // The price box (signals blocked) at the reference price of the stored quotation.
    void RefreshPriceFromStore();
    void UpdateCustInfo();
    void UpdateMaxAmount();
    void SetDefaultAmount();
    void ShowTradeModeRow(bool show);
    void ShowOrderTypeRow(bool show);
    // False for kinds 8 and 9, order types "3", "4" and "5" and bourse "03".
    bool PriceApplies() const;
    // The order the form describes: instrument, direction, kind, trade type,
    // price (rounded once to the decimals of the instrument's tick, so the
    // price sent is the price shown; none for bourse "03"), lots and order type.
    void FillOrderFromForm(OrderRequest& order) const;

    // ---- checks and sending ------------------------------------------------
    // True when the order may go on; otherwise the first reason is shown.
    bool CheckOrder(const OrderRequest& order);
    // True when the customer agreed to every question the settings ask.
    bool ConfirmOrder(const OrderRequest& order);
    // Notification mode of the trade handler from TipSendOrderSus/Fail.
    static int NotifyMode();

    // ---- fills from other panels -------------------------------------------
    // Selects the order's instrument; false with "[id]不是自选合约，请到系统设置中添加"
    // when the list lacks it.
    bool SelectInstOrWarn(const OrderRequest& order);
    void SetDirection(int direction);
    // Puts the order's mode, direction, open/close, instrument, price and lots
    // into the form; with `send`, sends it through on_btnAsk_clicked.
    void FillFromOrder(const OrderRequest& order, bool send);
    // "inst_code#column id" of the delivery quotation list: only the four
    // declaration columns fill the form (true); any other does nothing.
    bool FillFromDeliveryQuote(const std::string& text);

    const TradeDlgForm& Form() const { return *m_form; }
    const InsInfo& CurrentInst() const { return m_inst; }
    const std::string& MarketId() const { return m_marketId; }
    const OrderKind& TradeRecord() const { return m_trade; }
    const std::string& TradeType() const { return m_tradeType; }
    int GetPriceType() const { return m_priceType; }
    const std::string& OrderType() const { return m_orderType; }
    int MaxLots() const { return m_maxLots; }
    MyHelpMessboxBox* HelpBox() const { return m_helpBox; }

public slots:
    void on_btnAsk_clicked();
    void on_cmbProdCode_currentIndexChanged(int index);
    void on_cmbOrderType_currentIndexChanged(int index);
    void RtbTradeCheck(bool checked);
    void RtbBSCheck(bool checked);
    void RtbKPCheck(bool checked);
    void on_btnPriceType_clicked();
    void on_dspbPrice_valueChanged(double value);
    void on_btnPreOrder_clicked();
    // Takes ownership of the copy.
    void UpdateQuotationPrice(const QtCommon* quote);
    void on_btnHelp_clicked();

protected:
    // The boxes of the checks and questions; tests answer them without a user.
    // Information box titled "提示".
    virtual void ShowInfo(const QString& text);
    // The message box of the delivery-weight test, titled "提示".
    virtual void ShowMessage(const QString& text);
    // Question titled "确认"; true for yes.
    virtual bool Ask(const QString& text);
    // Runs a filled confirmation dialog modally; 1 when confirmed. Owns it.
    virtual int RunConfirm(ConfirmDlg* dialog);
    // Runs the pre-order creation dialog for the order.
    virtual void OpenPreOrderDialog(const OrderRequest& order);

private:
    // Sends with the trade handler; 0 on success. With `clearForm` a success
    // clears lots and price as OrderClearInfo says.
    int SendOrder(const OrderRequest& order, int mode, bool clearForm);
    // Close-then-open of the automatic choice: true when it took the order
    // (sent or declined), false when the ordinary way applies.
    bool SendAutoOpenClose(const OrderRequest& order, int mode);
    bool IsOverClose(const OrderRequest& order) const;
    // The lines of the limits the order passes over (lots above MaxAmt, price
    // further from the last price than MaxDeviateToLast ticks), each ending
    // "\r\n"; empty when it keeps within them.
    QString LimitLines(const OrderRequest& order) const;
    double UsableStorageOf(const InsInfo& inst) const;
    // Runs `work` on the panel's thread: at once there, queued from elsewhere.
    void RunOnGuiThread(std::function<void()> work);
    void HandleTradeOption(const std::string& option);
    void OnChosenInstrumentsChanged();
    void OnLoadAllInstChanged(bool allInstruments);

    void RefreshOrderTypes();
    void UpdateAskButtonText();
    void ShowQuotation(const QtCommon& quote);
    // At the tick: the latest waiting quotation of the panel's instrument.
    void ApplyWaitingQuotation();
    void ApplyRowsForMarket();
    void EnablePriceInput();
    void SetPriceSilently(double price);
    bool IsAutoOpenClose() const;
    bool IsApplicationKind() const;
    void PublishInstrument();

    std::unique_ptr<TradeDlgForm> m_form;
    InsInfo m_inst;
    std::string m_marketId;
    OrderKind m_trade;
    std::string m_tradeType;
    int m_priceType = kSpecified;
    std::string m_orderType = "0";
    int m_maxLots = 0;
    QElapsedTimer m_created;
    bool m_firstQuoteSeen = false;
    QPointer<MyHelpMessboxBox> m_helpBox;
    // Set while an order is on its way: a second press waits for the answer.
    bool m_sending = false;
    LatestValues<QtCommon> m_waitingQuotes;
    TickedRefresh m_quoteTick;
};
