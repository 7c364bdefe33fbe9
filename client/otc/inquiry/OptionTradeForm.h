#pragma once
// Internal to the client: keeps the option trade elements of one form
// consistent: the contract decides the unit captions, the reference-price
// types, the warehouses (silver only) and the weight of the lots; the
// settlement type opens or closes the reference-price inputs; silver settled
// physically ("1") may not take the periods "TODAY", "TOM" and "SPOT" and
// exercises two trading days before the settlement date.
//
// A plain object without signals: the option order form and the option page
// of the offline registration form each hold one, bind it to their own
// widgets and call its handlers from their widgets' slots. It owns none of
// the widgets; one left unset (null) is skipped. Everything runs on the GUI
// thread; refills block the combo's signals, so a refill runs no handler.

#include "client/otc/refdata/OtcInstInfo.h"

#include <string>

class CmbData;
class CmbPeriodOtc;
class CusDateEdit;
class QComboBox;
class QDate;
class QLabel;
class QLineEdit;
class QString;
class QWidget;

class OptionTradeForm
{
public:
    // The widgets, in the order the forms bind them.
    QComboBox* prodCombo = nullptr;     // contract; item data the prod_code
    CmbData* prodCodeCombo = nullptr;   // a second contract combo (registration only)
    CusDateEdit* settleDate = nullptr;
    QLineEdit* weight = nullptr;
    CmbPeriodOtc* period = nullptr;
    CmbData* refPriceType = nullptr;
    QLineEdit* volume = nullptr;
    QComboBox* settleType = nullptr;
    CmbData* warehouse = nullptr;
    QLineEdit* refPriceUpDown = nullptr;
    CusDateEdit* exeDate = nullptr;
    // The premium, strike and adjustment captions (order form only); set
    // together or not at all.
    QLabel* premiumLabel = nullptr;
    QLabel* strikeLabel = nullptr;
    QLabel* adjustLabel = nullptr;

    // The contract last chosen; its prod_code is empty while none is held.
    const OtcInstInfo& Contract() const { return m_contract; }

    // The contract combo's choice: ignored when it is the held contract;
    // otherwise reads the contract and refreshes captions, reference-price
    // types, weight, warehouses and clears the period.
    void OnProdChanged(int index);
    // Settlement "1" closes the reference-price type and adjustment, "2"
    // opens them; the adjustment is emptied, the warehouse and the exercise
    // date follow.
    void OnSettleTypeChanged(int index);
    // The weight: lots x the underlying contract's inst_unit, then the text
    // of its weight unit ("5000克").
    void OnVolumeChanged(const QString& lots);
    // Refuses "TODAY", "TOM" and "SPOT" for silver settled physically.
    void OnPeriodChanged(int index, QWidget* parent);
    // The exercise date from the settlement-date field (the argument is
    // not read): two trading days earlier for silver settled physically.
    void OnDueDateChanged(const QDate& date);
    // The warehouses storing the contract's variety, for silver only.
    void FillWarehouses();
    // The warehouse combo is open for silver settled physically only.
    void UpdateWarehouseEnabled();

    // The held contract is silver ("3") and the settlement type is "1".
    bool IsSilverPhysical() const;

private:
    OtcInstInfo m_contract;
};
