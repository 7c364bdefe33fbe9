/*
 * Reacts to a change in one trade element by refilling, clearing, opening or closing the widgets
 * that depend on it. A new trade type refills the contracts and unselects them; the contract then
 * decides the price types, warehouses and weight, and the settlement type decides whether price
 * types or warehouses are open. The handlers share the cached trade type and contract, so each
 * relies on the earlier one having run. Grouping the widgets by leg lets one routine serve both
 * legs.
 */
#include "client/otc/registration/SfsTradeForm.h"

#include "client/otc/inquiry/TradeFormHelpers.h"
#include "client/otc/refdata/OtcCombos.h"
#include "client/otc/refdata/OtcInstList.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/settings/StringHelpers.h"
#include "client/ui/CmbData.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/CusDateEdit.h"
#include "client/ui/StandardBoxes.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// Codes repeat across tables: "1" is physical settlement when read from settleType, but funds the
// exchange does not clear when read from liquType.
const char* const kSwap = "27";
const char* const kSilver = "3";
const char* const kPhysical = "1";
const char* const kCash = "2";
const char* const kRefPrice = "X";
const char* const kOtherPrice = "Y";
const char* const kNotClearedFunds = "1";

void Enable(QWidget* widget, bool enabled)
{
    if (widget)
        widget->setEnabled(enabled);
}

void Clear(QLineEdit* edit)
{
    if (edit)
        edit->clear();
}

// No current item, with the combo's signals flowing: its handler runs once
// when the index really changes.
void Unselect(QComboBox* combo)
{
    if (combo)
        combo->setCurrentIndex(-1);
}

} // namespace

// The groups copy the widget pointers, so binding has to be finished by now; a widget bound later
// would be missing from near and far and stay untouched by ApplyRefPriceType.
void SfsTradeForm::Init()
{
    if (rePeriod)
        rePeriod->SetDateEdit(reDueDate);
    Enable(reDueDate, false);
    near = {refPriceType, refPriceDate, refPrice, refPriceUpDown, refPriceOtherInfo};
    far = {reRefPriceType, reRefPriceDate, reRefPrice, reRefUpDown, reRefOtherInfo};
}

void SfsTradeForm::OnTradeTypeChanged(int)
{
    m_tradeType = tradeType ? ComboCurrentData(tradeType) : std::string();
    const bool swap = m_tradeType == kSwap;
    for (QWidget* w : std::initializer_list<QWidget*>{remotePrice, rePeriod, reRefPriceType, reRefPriceDate, reRefUpDown,
                                                      reRefOtherInfo, reRefPrice, reStorId})
        Enable(w, swap);
    Enable(reDueDate, false);
    if (prodName) {
        {
            // The refill is silent and the Unselect below speaks instead: if a contract was left
            // current, OnProdChanged runs once, with nothing selected.
            const QSignalBlocker blocker(prodName);
            prodName->Fill(m_tradeType, false, false);
        }
        Unselect(prodName);
    }
    {
        const QSignalBlocker nearBlocker(period);
        const QSignalBlocker farBlocker(rePeriod);
        // Only a swap hands over its far period; with no trade type the old periods stay listed
        // but lose their selection below.
        if (period && !m_tradeType.empty())
            period->Fill(m_tradeType, false, swap ? rePeriod : nullptr, dueDate);
    }
    Unselect(period);
    Unselect(rePeriod);
    // Volume goes before weight: clearing it can run OnVolumeChanged, which may write a weight for
    // 0 lots, and the next pass of the loop removes that.
    for (QLineEdit* edit : {volume, weight, price})
        Clear(edit);
    // Once connected, this also runs OnSettleTypeChanged, which finds neither cash nor physical
    // settlement and closes the price types and warehouses.
    Unselect(settleType);
    Unselect(liquType);
}

void SfsTradeForm::OnProdChanged(int)
{
    const std::string code = prodName ? ComboCurrentData(prodName) : std::string();
    m_contract = OtcInstList::Instance().FindByProdCode(code);
    const bool swap = tradeType && ComboCurrentData(tradeType) == kSwap;
    {
        // The unselecting below is inside this scope too, so refilling the price types neither
        // runs ApplyRefPriceType nor raises its message box.
        const QSignalBlocker nearBlocker(refPriceType);
        const QSignalBlocker farBlocker(reRefPriceType);
        for (CmbData* combo : {refPriceType, reRefPriceType})
            if (combo)
                combo->clear();
        for (const std::string& type : Util::Split(OtcInstList::Instance().GetRefPriceType(code), ",", true)) {
            const std::string caption = CCodeTableMgr::Instance().GetCodeDesc("b_price_type", type);
            if (refPriceType)
                refPriceType->AddItem(caption, type);
            if (reRefPriceType && swap)
                reRefPriceType->AddItem(caption, type);
        }
        Unselect(refPriceType);
        Unselect(reRefPriceType);
    }
    Enable(refPriceType, IsCashSettlement());
    {
        const QSignalBlocker nearBlocker(storId);
        const QSignalBlocker farBlocker(reStorId);
        for (CmbData* combo : {storId, reStorId})
            if (combo)
                combo->clear();
        if (m_contract.variety_type == kSilver) {
            // A silver contract without warehouses still offers one empty item.
            int added = storId ? tradeform::AddWarehouses(*storId, m_contract.variety_id) : 0;
            if (reStorId && m_tradeType == kSwap)
                added = tradeform::AddWarehouses(*reStorId, m_contract.variety_id);
            if (added == 0) {
                for (CmbData* combo : {storId, reStorId})
                    if (combo)
                        combo->InsertEmptyItem(0);
            }
        }
        Unselect(storId);
        Unselect(reStorId);
        // Needs the new contract, whose variety is half of the OffersWarehouses test.
        UpdateWarehouseEnabled();
    }
    // Covers lots typed before the contract was chosen: the volume text does not change here, so
    // OnVolumeChanged would not compute the weight.
    if (weight && volume && !volume->text().isEmpty() && !m_contract.inst_unit.empty() && !m_contract.prod_code.empty())
        weight->setText(QString::number(tradeform::Weight(volume->text().toInt(), m_contract.inst_unit)));
    // Comes last because the cash settlement check above may just have opened the near price type.
    if (m_contract.prod_code.empty())
        for (const RefPriceGroup* group : {&near, &far})
            for (QWidget* w : std::initializer_list<QWidget*>{group->type, group->date, group->upDown, group->otherInfo,
                                                              group->price})
                Enable(w, false);
}

void SfsTradeForm::OnVolumeChanged(const QString& lots)
{
    if (m_contract.prod_code.empty() || !weight)
        return;
    // Text that is no whole number counts as 0 lots, since toInt returns 0 on failure.
    weight->setText(QString::number(tradeform::Weight(lots.toInt(), m_contract.inst_unit)));
}

void SfsTradeForm::OnSettleTypeChanged(int)
{
    Enable(refPriceType, IsCashSettlement());
    if (m_tradeType == kSwap)
        Enable(reRefPriceType, IsCashSettlement());
    // The index is ignored, as the type is read from the leg's combo. Running both legs drops the
    // adjustment, note and price entered under the previous settlement type.
    ApplyRefPriceType(-1, nullptr, near);
    ApplyRefPriceType(-1, nullptr, far);
    UpdateWarehouseEnabled();
}

void SfsTradeForm::OnRefPriceTypeChanged(int index, QWidget* parent)
{
    ApplyRefPriceType(index, parent, near);
}

void SfsTradeForm::OnReRefPriceTypeChanged(int index, QWidget* parent)
{
    ApplyRefPriceType(index, parent, far);
}

void SfsTradeForm::ApplyRefPriceType(int, QWidget* parent, const RefPriceGroup& group)
{
    Clear(group.upDown);
    Clear(group.otherInfo);
    Clear(group.price);
    const std::string code = group.type ? ComboCurrentData(group.type) : std::string();
    const std::string clearing = liquType ? ComboCurrentData(liquType) : std::string();
    // All four start closed, so the calls at the end also close what the previous type had open:
    // going from "X" to an accepted "Y" closes the price and opens the note.
    bool date = false;
    bool refPriceOpen = false;
    bool upDown = false;
    bool note = false;
    if (code.empty()) {
    } else if (code == kRefPrice) {
        refPriceOpen = true;
    } else if (code == kOtherPrice) {
        // A clearing type that is not selected gives an empty code and is refused as well.
        if (clearing != kNotClearedFunds) {
            ShowInfoBox(parent, QStringLiteral("[其他价格]只有[非交易所清算资金]才可选！"), QStringLiteral("提示"));
            // Runs the leg's handler again with an empty code where it is
            // connected; the four inputs close either way.
            Unselect(group.type);
            for (QWidget* w : std::initializer_list<QWidget*>{group.date, group.price, group.upDown, group.otherInfo})
                Enable(w, false);
            return;
        }
        note = true;
    } else {
        date = true;
        upDown = true;
    }
    Enable(group.date, date);
    Enable(group.price, refPriceOpen);
    Enable(group.upDown, upDown);
    Enable(group.otherInfo, note);
}

void SfsTradeForm::UpdateWarehouseEnabled()
{
    const bool silverPhysical = OffersWarehouses();
    Enable(storId, silverPhysical);
    Enable(reStorId, silverPhysical && m_tradeType == kSwap);
}

bool SfsTradeForm::OffersWarehouses() const
{
    return settleType && ComboCurrentData(settleType) == kPhysical && m_contract.variety_type == kSilver;
}

bool SfsTradeForm::IsCashSettlement() const
{
    return settleType && ComboCurrentData(settleType) == kCash;
}
