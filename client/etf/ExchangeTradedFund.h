#pragma once
// Internal to the client: the gold ETF page "ETF" of the navigation bar. It
// docks the fund table "ETF基金信息" (left), the trade panel with the trade
// flow "ETF交易流水" (to its right) and the binding form "ETF绑定" (below the
// fund table). The layout built here is the page's default, rewritten at
// every build; a saved one replaces it 10 ms later.

#include "client/ui/ADSBaseWidget.h"

class ETFBind;
class ETFFundInformation;
class ETFTransactionflow;

class ExchangeTradedFund : public ADSBaseWidget
{
    Q_OBJECT
public:
    static constexpr const char* kPageName = "ETF";
    static constexpr const char* kFundDock = "ETF基金信息";
    static constexpr const char* kTradeDock = "ETF交易流水";
    static constexpr const char* kBindDock = "ETF绑定";

    explicit ExchangeTradedFund(QWidget* parent = nullptr);

    // Owned by their docks.
    ETFFundInformation* FundInformation() const { return m_funds; }
    ETFTransactionflow* TransactionFlow() const { return m_trade; }
    ETFBind* Bind() const { return m_bind; }

private:
    ETFFundInformation* m_funds = nullptr;
    ETFTransactionflow* m_trade = nullptr;
    ETFBind* m_bind = nullptr;
};
