#pragma once
// Internal to the client: the detail dialog of one offline registration of a
// lending deal (拆借, "28"), "拆借线下交易登记信息": the parties form of the base
// over the 24 lending trade elements and the additional terms, each shown as
// the field map's text unchanged ("-" for a key the map lacks). The two
// composite keys "due_date/settle_accouts_date" and
// "SpotPrice/annualrate/optionMoney" are read whole. The actions are the
// base's. Filled once when built; deleted when closed.

#include "client/otc/registration/OtcBaseRegInfo.h"

class COtcLendRegInfoDlg : public OtcBaseRegInfo
{
    Q_OBJECT
public:
    COtcLendRegInfoDlg(QWidget* parent, const OtcRegFieldMap& fields);
    ~COtcLendRegInfoDlg() override;

    // The parties, the lending labels, then the confirmation states; true.
    bool FillTradeElements();

private:
    struct Form;
    std::unique_ptr<Form> ui;
};
