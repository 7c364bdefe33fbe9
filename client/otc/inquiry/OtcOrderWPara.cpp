/*
 * Builds an order reference from four texts and registers its type with Qt.
 */
#include "client/otc/inquiry/OtcOrderWPara.h"

#include <utility>

OtcOrderWPara::OtcOrderWPara(std::string orderNo, std::string localOrderNo, std::string tradeInitMode,
                             std::string otcTradeType)
    : orderNo(std::move(orderNo)), localOrderNo(std::move(localOrderNo)), tradeInitMode(std::move(tradeInitMode)),
      otcTradeType(std::move(otcTradeType))
{
}

void RegisterOtcOrderWPara()
{
    // The static's initializer runs on the first call only, even with concurrent callers.
    static const int id = qRegisterMetaType<OtcOrderWPara>("OtcOrderWPara");
    (void)id;
}
