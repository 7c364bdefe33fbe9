#pragma once
// Internal to the client: the detail dialog of one offline registration of a
// spot, forward or swap deal (即远掉, "25", "26", "27"),
// "即远掉线下交易登记信息": the parties form of the base over the trade
// elements, the near leg ("近端交易信息") and the far leg ("远端交易信息",
// from the "remot_" keys and "remote_stor_id") side by side, and the
// additional conditions. Each value is the field map's text unchanged ("-"
// for a key the map lacks); the far leg shows for every trade type. The one
// computed value is the price unit: the map's raw "price_unit" by its
// description in "b_priceunit" (the code itself without one). The actions
// are the base's. Filled once when built; deleted when closed.

#include "client/otc/registration/OtcBaseRegInfo.h"

class COtcSfsRegInfo : public OtcBaseRegInfo
{
    Q_OBJECT
public:
    COtcSfsRegInfo(QWidget* parent, const OtcRegFieldMap& fields);
    ~COtcSfsRegInfo() override;

    // The parties, the trade elements and both legs, then the confirmation states.
    void FillTradeElements();

private:
    struct Form;
    std::unique_ptr<Form> ui;
};
