/*
 * Fills the combos of the registration form's three trade-element pages and connects their widgets
 * to the objects that react to them. Filling ends with nothing selected, so the user's first
 * choice is what starts the handlers. The spot, forward and swap page begins with trade types
 * alone, and its contracts and periods follow once one is chosen; the option and lending pages
 * have a fixed trade type and get theirs at once.
 */
#include "client/otc/registration/TradeElementPages.h"

#include "client/otc/inquiry/OptionTradeForm.h"
#include "client/otc/refdata/OtcCombos.h"
#include "client/otc/registration/CTraderInfoDlgForm.h"
#include "client/otc/registration/LendTradeForm.h"
#include "client/otc/registration/SfsTradeForm.h"
#include "client/ui/CCmbCodeTable.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/CusDateEdit.h"

#include <QLineEdit>
#include <QSignalBlocker>

#include <initializer_list>

namespace {

// Blocked, unlike the unselecting in SfsTradeForm, so that resetting a combo does not trigger
// handlers that are already connected.
void Unselected(QComboBox* combo)
{
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(-1);
}

} // namespace

namespace {

// Each pair is a combo's name and its code table. The result of Get is used without a check, so
// the names have to match the form.
void FillCodeTables(const CTraderInfoDlgForm& form, std::initializer_list<std::pair<const char*, const char*>> tables)
{
    for (const auto& [name, table] : tables) {
        auto* combo = form.Get<CCmbCodeTable>(name);
        combo->LoadCodeTable(table, false, true);
        Unselected(combo);
    }
}

// The contracts of a trade type in name form ("[code]name") and code form,
// then its periods writing `dateName`; nothing selected.
void FillContractsAndPeriods(const CTraderInfoDlgForm& form, const char* tradeType, const char* nameCombo,
                             const char* codeCombo, const char* periodCombo, const char* dateName)
{
    form.Get<CmbInstOtc>(nameCombo)->FillImpl(tradeType, true, false, true);
    form.Get<CmbInstOtc>(codeCombo)->Fill(tradeType, false, true);
    Unselected(form.Get<QComboBox>(nameCombo));
    Unselected(form.Get<QComboBox>(codeCombo));
    auto* period = form.Get<CmbPeriodOtc>(periodCombo);
    // Held to the end of the function, so neither the fill nor the reset reaches a period handler.
    const QSignalBlocker blocker(period);
    period->Fill(tradeType, false, nullptr, form.Get<CusDateEdit>(dateName));
    period->setCurrentIndex(-1);
}

} // namespace

void FillSfsPage(const CTraderInfoDlgForm& form)
{
    FillCodeTables(form, {{"m_ComSettleType", "b_otc_settle_type"}, {"m_ComLiquType", "b_otc_liqu_type"}});
    auto* types = form.Get<CmbTradeTypeOtc>("m_TradeType");
    types->Fill(false, false);
    Unselected(types);
}

void FillOptionPage(const CTraderInfoDlgForm& form)
{
    FillCodeTables(form, {{"tab3_m_ExeType", "b_exe_type"}, {"tab3_m_SettleType", "b_otc_settle_type"}});
    FillContractsAndPeriods(form, "29", "tab3_m_Prodname", "tab3_m_ProdCode", "tab3_m_Period", "tab3_m_SettleDate");
    auto* optionType = form.Get<CmbData>("tab3_m_OptionType");
    const QSignalBlocker blocker(optionType);
    // Emptied first so that filling the page again does not double the two entries, call as "1"
    // and put as "2".
    optionType->clear();
    optionType->AddItem("看涨期权", "1");
    optionType->AddItem("看跌期权", "2");
    optionType->setCurrentIndex(-1);
}

void FillLendPage(const CTraderInfoDlgForm& form)
{
    FillCodeTables(form, {{"tab4_m_LendType", "b_lendtype"},
                          {"tab4_m_Base", "b_interest_type"},
                          {"tab4_m_ClearType", "b_otc_liqu_type"}});
    FillContractsAndPeriods(form, "28", "tab4_m_ProdName", "tab4_m_ProdCode", "tab4_m_Period", "tab4_m_DueDate");
}

void FillTradeElementPages(const CTraderInfoDlgForm& form)
{
    FillSfsPage(form);
    FillOptionPage(form);
    FillLendPage(form);
    // The direction combo is in none of the three page functions, so filling a single page leaves
    // it unfilled.
    FillCodeTables(form, {{"m_ComBs", "b_buyorsell"}});
}

// Call it once per form, after its widgets are bound: a second call would connect the lambdas
// again and each handler would run twice. The form objects are captured as plain pointers and have
// to live as long as the widgets can still signal.
void ForwardTradeElementSignals(const CTraderInfoDlgForm& form, QWidget* parent, SfsTradeForm* sfs,
                                OptionTradeForm* option, LendTradeForm* lend)
{
    const auto indexChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);
    // Capturing the form by reference is enough because this helper is used only during the call;
    // the connected lambda keeps the two combos themselves.
    const auto follow = [&form](const char* name, const char* codeName) {
        auto* names = form.Get<QComboBox>(name);
        auto* codes = form.Get<CmbData>(codeName);
        QObject::connect(names, QOverload<int>::of(&QComboBox::currentIndexChanged), codes,
                         [names, codes] { codes->SetCurrentByData(ComboCurrentData(names)); });
    };
    if (sfs) {
        auto* codes = form.Get<CmbInstOtc>("m_ComProdCode");
        QObject::connect(sfs->tradeType, indexChanged, parent, [sfs, codes](int i) {
            // Goes first because it stores the trade type that the fill below reads. It may also
            // unselect the contract name and so run the next connection inside this one, against
            // the old code list, which the refill then replaces.
            sfs->OnTradeTypeChanged(i);
            {
                const QSignalBlocker blocker(codes);
                codes->Fill(sfs->TradeType(), false, true);
            }
            codes->setCurrentIndex(-1);
        });
        QObject::connect(sfs->prodName, indexChanged, parent, [sfs, codes](int i) {
            // Loads the contract whose code the following line selects; the other way round, the
            // code combo would show the previous contract.
            sfs->OnProdChanged(i);
            codes->SetCurrentByData(sfs->Contract().prod_code);
        });
        QObject::connect(sfs->volume, &QLineEdit::textChanged, parent, [sfs](const QString& t) { sfs->OnVolumeChanged(t); });
        QObject::connect(sfs->settleType, indexChanged, parent, [sfs](int i) { sfs->OnSettleTypeChanged(i); });
        QObject::connect(sfs->refPriceType, indexChanged, parent,
                         [sfs, parent](int i) { sfs->OnRefPriceTypeChanged(i, parent); });
        QObject::connect(sfs->reRefPriceType, indexChanged, parent,
                         [sfs, parent](int i) { sfs->OnReRefPriceTypeChanged(i, parent); });
    }
    if (option) {
        QObject::connect(option->prodCombo, indexChanged, parent, [option](int i) { option->OnProdChanged(i); });
        QObject::connect(option->period, indexChanged, parent,
                         [option, parent](int i) { option->OnPeriodChanged(i, parent); });
        QObject::connect(option->settleDate, &QDateEdit::dateChanged, parent,
                         [option](const QDate& d) { option->OnDueDateChanged(d); });
        QObject::connect(option->settleType, indexChanged, parent, [option](int i) { option->OnSettleTypeChanged(i); });
        QObject::connect(option->volume, &QLineEdit::textChanged, parent,
                         [option](const QString& t) { option->OnVolumeChanged(t); });
    }
    if (lend) {
        QObject::connect(lend->prodName, indexChanged, parent, [lend](int i) { lend->OnProdChanged(i); });
        // Slots run in the order they were connected, so OnProdChanged has finished before the
        // code combo moves.
        follow("tab4_m_ProdName", "tab4_m_ProdCode");
        QObject::connect(lend->volume, &QLineEdit::textChanged, parent, [lend](const QString& t) { lend->OnVolumeChanged(t); });
        QObject::connect(lend->basePrice, &QLineEdit::textChanged, parent,
                         [lend](const QString& t) { lend->OnBasePriceChanged(t); });
    }
}
