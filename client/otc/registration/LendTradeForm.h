#pragma once
// Internal to the client: keeps the lending trade elements of an offline
// registration consistent: the contract decides the warehouses (those that
// store its variety, whatever the settlement) and the weight of the lots; the
// principal is inst_unit x lots x the base price, with two decimals. A plain
// object over widgets it does not own; the registration form binds them.

#include "client/otc/refdata/OtcInstInfo.h"

class CmbData;
class CmbInstOtc;
class QComboBox;
class QLineEdit;
class QString;

class LendTradeForm
{
public:
    CmbInstOtc* prodName = nullptr;
    CmbData* warehouse = nullptr;
    QLineEdit* volume = nullptr;
    QLineEdit* weight = nullptr;
    QComboBox* bs = nullptr; // the direction of page 0; no handler reads it
    QLineEdit* basePrice = nullptr;
    QLineEdit* principle = nullptr;

    const OtcInstInfo& Contract() const { return m_contract; }

    // The held contract chosen again changes nothing; another one refills
    // the warehouses and empties lots, weight, base price and principal.
    void OnProdChanged(int index);
    void OnVolumeChanged(const QString& lots);
    void OnBasePriceChanged(const QString& basePrice);

private:
    void UpdatePrincipal();

    OtcInstInfo m_contract;
};
