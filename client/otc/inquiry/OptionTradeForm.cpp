/*
 * Keeps the option widgets in step with two facts: the held contract and the chosen settlement
 * type. OnProdChanged replaces m_contract and then refreshes whatever depends on it, reusing the
 * volume and warehouse handlers. OnSettleTypeChanged opens or closes inputs and ends in the
 * warehouse and exercise-date updates. IsSilverPhysical combines both facts and decides the
 * warehouse, period and exercise-date rules.
 */
#include "client/otc/inquiry/OptionTradeForm.h"

#include "client/otc/inquiry/TradeFormHelpers.h"

#include "client/otc/refdata/OtcCombos.h"
#include "client/otc/refdata/OtcInstList.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CSpecDateMgr.h"
#include "client/settings/StringHelpers.h"
#include "client/ui/CmbData.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/CusDateEdit.h"
#include "client/ui/StandardBoxes.h"

#include <QLabel>
#include <QLineEdit>
#include <QDate>
#include <QSignalBlocker>


namespace {

const char* const kSilver = "3";
const char* const kPhysical = "1";
const char* const kCash = "2";
const char* const kDateFormat = "yyyyMMdd";
// Silver settled physically exercises this many trading days before settlement.
constexpr int kExerciseLead = -2;

QString Desc(const char* table, const std::string& code)
{
    return QString::fromStdString(CCodeTableMgr::Instance().GetCodeDesc(table, code));
}

} // namespace

bool OptionTradeForm::IsSilverPhysical() const
{
    return m_contract.variety_type == kSilver && settleType && ComboCurrentData(settleType) == kPhysical;
}

void OptionTradeForm::OnProdChanged(int)
{
    if (!prodCombo)
        return;
    const std::string code = ComboCurrentData(prodCombo);
    if (code == m_contract.prod_code)
        return;
    m_contract = OtcInstList::Instance().FindByProdCode(code);
    // Comes after m_contract is replaced: if this selection leads back into the handler, the code
    // of a contract that was found already matches and the call returns.
    if (prodCodeCombo)
        prodCodeCombo->SetCurrentByData(code);
    if (premiumLabel && strikeLabel && adjustLabel) {
        const QString unit = Desc("b_priceunit", m_contract.price_unit);
        premiumLabel->setText(QStringLiteral("权利金(%1)：").arg(unit));
        strikeLabel->setText(QStringLiteral("行权价(%1)：").arg(unit));
        adjustLabel->setText(QStringLiteral("参考价格调整项(%1)：").arg(unit));
    }
    if (refPriceType) {
        {
            const QSignalBlocker blocker(refPriceType);
            refPriceType->clear();
            // A list such as "1,2" becomes one entry per code, captioned from the code table.
            for (const std::string& type : Util::Split(m_contract.ref_price_type, ",", true))
                refPriceType->AddItem(Desc("b_opt_price_type", type).toStdString(), type);
        }
        // The blocker's scope has ended, so clearing the selection can emit a signal, unlike the
        // refill.
        refPriceType->setCurrentIndex(-1);
    }
    // The lots have not changed but the underlying unit may have, so the weight is worked out
    // again from the text already entered.
    if (volume)
        OnVolumeChanged(volume->text());
    FillWarehouses();
    if (period)
        period->setCurrentIndex(-1);
}

void OptionTradeForm::OnVolumeChanged(const QString& lots)
{
    if (m_contract.prod_code.empty() || !weight)
        return;
    // Both the unit size and the weight unit come from the contract the option targets, not from
    // the option itself. With 5 lots of 1000 the number is 5000; text that is no integer counts as
    // 0 lots.
    const OtcInstInfo underlying = OtcInstList::Instance().FindByProdCode(m_contract.target_prode_code);
    weight->setText(QString::number(tradeform::Weight(lots.toInt(), underlying.inst_unit)) +
                    Desc("b_exch_unit", underlying.weight_unit));
}

void OptionTradeForm::FillWarehouses()
{
    if (!warehouse)
        return;
    const QSignalBlocker blocker(warehouse);
    warehouse->clear();
    // Another variety leaves the combo empty, because it was cleared above.
    if (m_contract.variety_type == kSilver) {
        if (tradeform::AddWarehouses(*warehouse, m_contract.variety_id) == 0)
            warehouse->InsertEmptyItem(0);
        warehouse->setCurrentIndex(-1);
    }
    UpdateWarehouseEnabled();
}

void OptionTradeForm::UpdateWarehouseEnabled()
{
    if (warehouse)
        warehouse->setEnabled(IsSilverPhysical());
}

void OptionTradeForm::OnSettleTypeChanged(int)
{
    // Any other type, or none, leaves the enabled states as they were; the steps after the
    // branches still run.
    const std::string type = settleType ? ComboCurrentData(settleType) : std::string();
    if (type == kPhysical) {
        if (refPriceType) {
            refPriceType->setEnabled(false);
            refPriceType->setCurrentIndex(-1);
        }
        if (refPriceUpDown)
            refPriceUpDown->setEnabled(false);
    } else if (type == kCash) {
        if (refPriceType)
            refPriceType->setEnabled(true);
        if (refPriceUpDown)
            refPriceUpDown->setEnabled(true);
    }
    if (refPriceUpDown)
        refPriceUpDown->clear();
    UpdateWarehouseEnabled();
    // A new settlement type can change the exercise-date rule although the settlement date has not
    // moved.
    OnDueDateChanged(QDate());
}

void OptionTradeForm::OnPeriodChanged(int, QWidget* parent)
{
    if (!period || !IsSilverPhysical())
        return;
    const std::string chosen = ComboCurrentData(period);
    if (chosen != "TODAY" && chosen != "TOM" && chosen != "SPOT")
        return;
    ShowInfoBox(parent, QStringLiteral("合约为白银则期限不能选择TODAY、TOM和SPOT"), QStringLiteral("提示"));
    // Clearing may call this handler again; with no period selected it finds none of the three
    // codes and ends.
    period->setCurrentIndex(-1);
}

void OptionTradeForm::OnDueDateChanged(const QDate&)
{
    if (!settleDate || !exeDate)
        return;
    const std::string settlement = settleDate->DateText(QString::fromLatin1(kDateFormat));
    // Counted in trading days: with no holidays between, a Friday settlement gives Wednesday and a
    // Monday one gives Thursday.
    if (!m_contract.prod_code.empty() && IsSilverPhysical())
        exeDate->SetDateText(CSpecDateMgr::GetInstance().OffsetTradeDate(settlement, kExerciseLead));
    else
        exeDate->SetDateText(settlement);
}
