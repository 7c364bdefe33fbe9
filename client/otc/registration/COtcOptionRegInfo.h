#pragma once
// Internal to the client: the detail dialog of one offline registration of an
// option (期权, "29"), "期权线下交易登记信息": the parties form of the base over
// the option trade elements and the additional terms, each shown as the
// field map's text unchanged ("-" for a key the map lacks). The one computed
// value is the unit of the premium and strike: the price unit of the
// registration's instrument in the OTC instrument list, by its description
// in "b_priceunit" (the code itself without one), empty while the list does
// not hold the instrument. The actions are the base's. Filled once when
// built; deleted when closed.

#include "client/otc/registration/OtcBaseRegInfo.h"

class COtcOptionRegInfo : public OtcBaseRegInfo
{
    Q_OBJECT
public:
    COtcOptionRegInfo(QWidget* parent, const OtcRegFieldMap& fields);
    ~COtcOptionRegInfo() override;

    // The parties, the option labels, then the confirmation states.
    void FillTradeElements();

private:
    struct Form;
    std::unique_ptr<Form> ui;
};
