/*
 * Reacts to a new contract, lot count or base price by updating the dependent lending fields. The
 * contract held in m_contract supplies the variety and the unit for them. Each widget is tested
 * for null, so a partly bound form works.
 */
#include "client/otc/registration/LendTradeForm.h"

#include "client/otc/refdata/OtcCombos.h"
#include "client/otc/refdata/OtcInstList.h"
#include "client/otc/inquiry/TradeFormHelpers.h"
#include "client/settings/NumberText.h"
#include "client/ui/ComboCurrentData.h"

#include <QLineEdit>
#include <QSignalBlocker>

#include <cstdlib>

void LendTradeForm::OnProdChanged(int)
{
    if (!prodName)
        return;
    const std::string code = ComboCurrentData(prodName);
    if (code == m_contract.prod_code)
        return;
    m_contract = OtcInstList::Instance().FindByProdCode(code);
    if (warehouse) {
        // Keeps the refill from being signalled as a user's choice.
        const QSignalBlocker blocker(warehouse);
        warehouse->clear();
        if (!m_contract.variety_id.empty())
            tradeform::AddWarehouses(*warehouse, m_contract.variety_id);
        warehouse->setCurrentIndex(-1);
    }
    // Volume goes first: if clearing it triggers OnVolumeChanged, the weight written there is
    // emptied next.
    for (QLineEdit* edit : {volume, weight, basePrice, principle})
        if (edit)
            edit->clear();
}

void LendTradeForm::OnVolumeChanged(const QString& lots)
{
    if (m_contract.prod_code.empty())
        return;
    if (weight)
        weight->setText(QString::number(tradeform::Weight(std::atoi(lots.toUtf8().constData()), m_contract.inst_unit)));
    UpdatePrincipal();
}

void LendTradeForm::OnBasePriceChanged(const QString&)
{
    UpdatePrincipal();
}

// inst_unit x lots as whole numbers in 64 bits, then x the base price.
void LendTradeForm::UpdatePrincipal()
{
    if (!principle)
        return;
    if (!basePrice || basePrice->text().isEmpty()) {
        principle->clear();
        return;
    }
    const int lots = volume ? volume->text().toInt() : 0;
    // A unit of 1000, 3 lots and a price of 2.5 give "7500.00".
    const double amount = static_cast<double>(tradeform::Weight(lots, m_contract.inst_unit)) *
                          Util::ReadDecimal(basePrice->text().toStdString());
    principle->setText(QString::fromStdString(Util::FormatDoubleFixed(amount, 2)));
}
