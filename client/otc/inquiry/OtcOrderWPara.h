#pragma once
// Internal to the client: the reference to one OTC inquiry order that travels
// from the inquiry flow tables to the order forms (bus messages 138, 139 and
// 140) and sits in a flow row's first cell under the user role. A plain value
// of four texts; registered with Qt's meta types as "OtcOrderWPara" so that it
// fits into a QVariant.
//
// A form that receives one on the bus copies what it keeps: the record lives
// only during the delivery.

#include <QMetaType>

#include <string>

struct OtcOrderWPara
{
    OtcOrderWPara() = default;
    OtcOrderWPara(std::string orderNo, std::string localOrderNo, std::string tradeInitMode, std::string otcTradeType);

    std::string orderNo;       // the exchange's order number
    std::string localOrderNo;  // the key under which the OTC order book keeps the order
    std::string tradeInitMode; // "1" inquiry page, "2" quote page
    std::string otcTradeType;  // "25" spot/forward/swap, "28" lending, "29" option
};

Q_DECLARE_METATYPE(OtcOrderWPara)

// Registers the type by its name (once; later calls change nothing).
void RegisterOtcOrderWPara();
