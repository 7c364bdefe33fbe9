#pragma once
// Internal to the client: keeps the spot/forward/swap trade elements of an
// offline registration consistent. The trade type decides whether the far
// leg of a swap ("27") can be entered; the contract decides the reference
// price types, the warehouses (silver only) and the weight; the settlement
// type and each leg's reference-price type decide which reference inputs are
// open. A plain object over widgets it does not own; the registration form
// binds them and forwards their signals. Refills block the combos' signals.

#include "client/otc/refdata/OtcInstInfo.h"

#include <string>

class CmbData;
class CmbInstOtc;
class CmbPeriodOtc;
class CmbTradeTypeOtc;
class CusDateEdit;
class QComboBox;
class QLineEdit;
class QString;
class QWidget;

class SfsTradeForm
{
public:
    // The five widgets of one leg's reference price.
    struct RefPriceGroup
    {
        CmbData* type = nullptr;
        CusDateEdit* date = nullptr;
        QLineEdit* price = nullptr;
        QLineEdit* upDown = nullptr;
        QLineEdit* otherInfo = nullptr;
    };

    CmbTradeTypeOtc* tradeType = nullptr;
    CmbInstOtc* prodName = nullptr;
    CmbData* refPriceType = nullptr;
    CmbData* storId = nullptr;
    CmbData* reStorId = nullptr;
    CmbPeriodOtc* period = nullptr;
    QLineEdit* volume = nullptr;
    QLineEdit* weight = nullptr;
    QLineEdit* price = nullptr;
    QComboBox* settleType = nullptr;
    QComboBox* liquType = nullptr;
    QLineEdit* refPriceOtherInfo = nullptr;
    CusDateEdit* dueDate = nullptr;
    CusDateEdit* refPriceDate = nullptr;
    QLineEdit* refPriceUpDown = nullptr;
    QLineEdit* refPrice = nullptr;
    QLineEdit* remotePrice = nullptr;
    CmbPeriodOtc* rePeriod = nullptr;
    CusDateEdit* reRefPriceDate = nullptr;
    QLineEdit* reRefUpDown = nullptr;
    QLineEdit* reRefOtherInfo = nullptr;
    QLineEdit* reRefPrice = nullptr;
    CusDateEdit* reDueDate = nullptr;
    CmbData* reRefPriceType = nullptr;
    RefPriceGroup near;
    RefPriceGroup far;

    const OtcInstInfo& Contract() const { return m_contract; }
    const std::string& TradeType() const { return m_tradeType; }

    // Once, right after binding: the far period writes its date into the far
    // due date, which stays disabled; both legs' reference inputs are set up.
    void Init();
    void OnTradeTypeChanged(int index);
    void OnProdChanged(int index);
    void OnVolumeChanged(const QString& lots);
    void OnSettleTypeChanged(int index);
    void OnRefPriceTypeChanged(int index, QWidget* parent);
    void OnReRefPriceTypeChanged(int index, QWidget* parent);
    // Empties the leg's adjustment, note and reference price and opens what
    // its type asks: "X" the reference price, "Y" (only for funds the
    // exchange does not clear) the note, any other code date and adjustment.
    void ApplyRefPriceType(int index, QWidget* parent, const RefPriceGroup& group);
    void UpdateWarehouseEnabled();
    // Settlement type "2".
    bool IsCashSettlement() const;
    // Silver (variety type "3") settled physically (settlement type "1"):
    // the only case in which the warehouses are offered, and sent.
    bool OffersWarehouses() const;

private:
    OtcInstInfo m_contract;
    std::string m_tradeType;
};
