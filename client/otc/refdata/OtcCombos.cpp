/*
 * Fills the OTC selection fields with pairs of shown text and data. Instruments and periods are
 * read from their managers at each fill, while trade types and application states are fixed lists.
 * The period combo does more: a change of its current item sets and locks or unlocks a date edit,
 * it can fill a second combo along with itself, and it repeats its last fill when the periods are
 * reloaded.
 */
#include "client/otc/refdata/OtcCombos.h"

#include "client/comm/CMessageBus.h"
#include "client/otc/refdata/OtcBusMsg.h"
#include "client/otc/refdata/OtcInstList.h"
#include "client/otc/refdata/OtcMgr.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/CusDateEdit.h"

#include <QSignalBlocker>

#include <utility>
#include <vector>

namespace {

using Item = std::pair<const char*, const char*>; // text, data

// The plain combos keep their data as text in the user role, as CmbData does.
void Add(QComboBox* combo, const QString& text, const char* data)
{
    combo->addItem(text, QString::fromUtf8(data));
}

void AddAll(CmbData* combo, bool withEmpty, const std::vector<Item>& items)
{
    if (withEmpty)
        combo->AddItem("", "");
    for (const Item& item : items)
        combo->AddItem(item.first, item.second);
}

} // namespace

// ---- instruments and trade types ----------------------------------------------------

CmbInstOtc::CmbInstOtc(QWidget* parent) : CmbData(parent) {}

int CmbInstOtc::FillImpl(const std::string& tradeType, bool labelled, bool withEmpty, bool blockSignals)
{
    // blockSignals returns the earlier state, which is put back at the end, so a block set by the
    // caller outlasts the fill.
    const bool wasBlocked = blockSignals ? this->blockSignals(true) : signalsBlocked();
    clear();
    if (withEmpty)
        AddItem("", "");
    std::vector<OtcInstInfo> insts;
    OtcInstList::Instance().GetByTradeType(insts, tradeType);
    for (const OtcInstInfo& inst : insts)
        AddItem(labelled ? "[" + inst.prod_code + "]" + inst.prod_name : inst.prod_code, inst.prod_code);
    if (blockSignals)
        this->blockSignals(wasBlocked);
    return 0;
}

int CmbInstOtc::Fill(const std::string& tradeType, bool withEmpty, bool blockSignals)
{
    return FillImpl(tradeType, false, withEmpty, blockSignals);
}

CmbTradeTypeOtc::CmbTradeTypeOtc(QWidget* parent) : CmbData(parent) {}

void CmbTradeTypeOtc::Fill(bool withLendOption, bool withEmpty)
{
    blockSignals(true);
    clear();
    AddAll(this, withEmpty, {{"即期", "25"}, {"远期", "26"}, {"掉期", "27"}});
    // Passes false because the call above has already added the empty item when it was asked for.
    if (withLendOption)
        AddAll(this, false, {{"拆借", "28"}, {"期权", "29"}});
    blockSignals(false);
}

// ---- periods ---------------------------------------------------------------------------

CmbPeriodOtc::CmbPeriodOtc(QWidget* parent) : CmbData(parent)
{
    CMessageBus::Instance().Subscribe(OtcBusMsg::kPeriodsReloaded, this);
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this, &CmbPeriodOtc::on_cmb_currentIndexChanged);
}

CmbPeriodOtc::~CmbPeriodOtc()
{
    CMessageBus::Instance().Unsubscribe(OtcBusMsg::kPeriodsReloaded, this);
}

int CmbPeriodOtc::Fill(const std::string& tradeType, bool withEmpty, CmbPeriodOtc* linked, CusDateEdit* dateEdit)
{
    // The change signals of the steps below already see the new settings.
    m_dateEdit = dateEdit;
    m_tradeType = tradeType;
    m_linked = linked;
    m_withEmpty = withEmpty;
    clear();
    if (linked) {
        linked->clear();
        // Set before the items are added: the first one becomes current at once, and the linked
        // combo's own handler then looks up its date under this trade type.
        linked->m_tradeType = tradeType;
    }
    if (withEmpty)
        AddItem("", "");
    std::vector<std::string> periods;
    OtcMgr::Instance().GetPeriods(periods, tradeType);
    for (const std::string& period : periods) {
        AddItem(period, period);
        // The linked combo gets no empty item, so with withEmpty the first period has index 1 here
        // and 0 there.
        if (linked)
            linked->AddItem(period, period);
    }
    return 0;
}

void CmbPeriodOtc::SetDateEdit(CusDateEdit* dateEdit)
{
    // The date rule is not run here; the new edit is first written at the next change of item or
    // reload.
    m_dateEdit = dateEdit;
}

void CmbPeriodOtc::OnMessage(int msgId, WPARAM, LPARAM, int)
{
    if (msgId == OtcBusMsg::kPeriodsReloaded)
        QMetaObject::invokeMethod(this, "UpdateWhenSystemIni", Qt::AutoConnection);
}

void CmbPeriodOtc::UpdateWhenSystemIni()
{
    // Keeps the clearing and adding in Fill from running the date rule for passing selections; the
    // direct call below applies it once to the final one. The linked combo is not blocked, so its
    // own date edit follows through its signals.
    blockSignals(true);
    Fill(m_tradeType, m_withEmpty, m_linked, m_dateEdit);
    on_cmb_currentIndexChanged(currentIndex());
    blockSignals(false);
}

void CmbPeriodOtc::on_cmb_currentIndexChanged(int)
{
    if (!m_dateEdit)
        return;
    const std::string period = ComboCurrentData(this);
    if (period == OtcMgr::kBroken) {
        m_dateEdit->SetToday();
        m_dateEdit->setEnabled(true);
        return;
    }
    const std::string date = OtcMgr::Instance().GetPeriodDate(m_tradeType, period);
    // A period without a date leaves the edit's old date in place, yet the edit is still disabled
    // below.
    if (!date.empty())
        m_dateEdit->SetDateText(date);
    m_dateEdit->setEnabled(false);
}

// ---- application states -----------------------------------------------------------------

CmbEntrState::CmbEntrState(QWidget* parent) : QComboBox(parent) {}

int CmbEntrState::Fill(bool withEmpty)
{
    if (withEmpty)
        Add(this, QString(), "");
    // With withEmpty two items carry empty data, the blank first one and "全部" at the end, so the
    // data alone cannot tell them apart.
    const Item items[] = {{"未申请", "0"}, {"本方已申请", "1"}, {"对方已申请", "2"}, {"取消申请", "3"}, {"全部", ""}};
    for (const Item& item : items)
        Add(this, QString::fromUtf8(item.first), item.second);
    return 0;
}

CmbEntrState2::CmbEntrState2(QWidget* parent) : CmbData(parent) {}

int CmbEntrState2::Fill(bool withEmpty)
{
    clear();
    // These codes differ from CmbEntrState: "2" means "取消申请" here but "对方已申请" there, so the data
    // of the two combos must not be mixed.
    AddAll(this, withEmpty, {{"未申请", "0"}, {"申请", "1"}, {"取消申请", "2"}});
    return 0;
}

CmbParaModifyState::CmbParaModifyState(QWidget* parent) : CmbData(parent) {}

int CmbParaModifyState::Fill(bool withEmpty)
{
    // "全部" leads this list, so the first item has empty data with or without the blank one.
    AddAll(this, withEmpty, {{"全部", ""}, {"未申请", "0"}, {"本方已申请", "1"}, {"对方已申请", "2"}, {"取消申请", "3"}});
    return 0;
}

CmbRefPriceChangeState::CmbRefPriceChangeState(QWidget* parent) : QComboBox(parent) {}

int CmbRefPriceChangeState::Fill(bool withEmpty)
{
    if (withEmpty)
        Add(this, QString(), "");
    // Only the text goes through translation; the data stays the same in each language.
    Add(this, tr("未申请"), "0");
    Add(this, tr("本方已申请"), "1");
    Add(this, tr("对方已申请"), "2");
    return 0;
}
