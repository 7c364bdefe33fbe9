#pragma once
// Internal to the client: the order-entry panel. The customer picks an
// instrument, a trade mode, a direction, open or close, lots, a price and an
// order type; the panel keeps everything that depends on that choice
// consistent: the rows shown, the trade type, the captions, the order types
// on offer, the price, the limits and best quotes, the maximum lots, the
// customer's usable position or storage, the default lots and the caption of
// the send button.
//
// GUI thread only. Quotations of the bus (5) reach it as heap copies through
// a queued call of UpdateQuotationPrice.

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

#include "client/comm/CSubscriberBase.h"
#include "client/comm/InsInfo.h"
#include "client/comm/OrderKind.h"
#include "client/trading/TradeDlgForm.h"
#include "client/ui/MyHelpMessboxBox.h"

struct OrderRequest;
struct QtCommon;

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
    // price, lots and order type.
    void FillOrder(OrderRequest& order) const;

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

private:
    void RefreshOrderTypes();
    void UpdateAskButtonText();
    void ShowQuotation(const QtCommon& quote);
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
};
