#pragma once
// Internal to the client: the OTC inquiry-price page "OTC" of the navigation
// bar. It docks the forward price curve "远期价格曲线" and the implied
// volatility curve "期权隐含波动率曲线" as tabs of the upper left area, the
// management switcher "询价交易管理" below them and the processing switcher
// "询价交易处理" on the right. The layout built here is the page's default,
// rewritten at every build; a saved one replaces it 10 ms later.

#include "client/ui/ADSBaseWidget.h"

class EPDetaileQuote;
class EPRequestQuote;
class ForwardPriceCurve;
class ImpliedVolatilityCurve;

class EnquiryPrice : public ADSBaseWidget
{
    Q_OBJECT
public:
    static constexpr const char* kPageName = "OTC";
    static constexpr const char* kForwardDock = "远期价格曲线";
    static constexpr const char* kVolatilityDock = "期权隐含波动率曲线";
    static constexpr const char* kManagementDock = "询价交易管理";
    static constexpr const char* kProcessingDock = "询价交易处理";

    explicit EnquiryPrice(QWidget* parent = nullptr);

    // Owned by their docks.
    ForwardPriceCurve* ForwardCurve() const { return m_forward; }
    ImpliedVolatilityCurve* VolatilityCurve() const { return m_volatility; }
    EPRequestQuote* Management() const { return m_management; }
    EPDetaileQuote* Processing() const { return m_processing; }

private:
    ForwardPriceCurve* m_forward = nullptr;
    ImpliedVolatilityCurve* m_volatility = nullptr;
    EPRequestQuote* m_management = nullptr;
    EPDetaileQuote* m_processing = nullptr;
};
