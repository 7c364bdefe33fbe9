/*
 * Fills the registration forms with sample deals, either on a bare form ("regform-") or in the
 * dialog on the inquiry page ("regentry-"). RegFormView sets the bare form's fields through the
 * members of its trade-element forms, while RegEntryView finds the page's dialog first and reaches
 * the fields by object name. Combos are mostly set by their stored codes, and a choice that opens
 * other fields is made before those are filled. Steps that need a visible window run from timers
 * afterwards.
 */
#include "client/otc/demo/RegFormViews.h"

#include "tests/client/DemoDriverSupport.h"

#include "client/otc/demo/RegDemo.h"
#include "client/otc/inquiry/OptionTradeForm.h"
#include "client/otc/page/EPDetaileQuote.h"
#include "client/otc/page/EPInquiryRegistration.h"
#include "client/otc/page/EnquiryPrice.h"
#include "client/otc/refdata/OtcCombos.h"
#include "client/otc/registration/CTraderInfoDlg.h"
#include "client/otc/registration/CTraderInfoDlgForm.h"
#include "client/otc/registration/LendTradeForm.h"
#include "client/otc/registration/SfsTradeForm.h"
#include "client/otc/registration/TradeElementPages.h"
#include "client/ui/RefDataLookupInstaller.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>

namespace {

// The form with its trade-element forms, living as long as the window.
class RegForm : public QWidget
{
public:
    // The order matters: setupUi creates the widgets, the trade-element pages are filled next, and
    // only then can the three forms be bound to them. The signals are forwarded last, once every
    // form has its widgets. They are given pointers to members of this object, so the forms must
    // not be moved or replaced.
    RegForm()
    {
        ui.setupUi(this);
        FillTradeElementPages(ui);
        ui.Bind(sfs);
        sfs.Init();
        ui.Bind(option);
        ui.Bind(lend);
        ForwardTradeElementSignals(ui, this, &sfs, &option, &lend);
    }

    CTraderInfoDlgForm ui;
    SfsTradeForm sfs;
    OptionTradeForm option;
    LendTradeForm lend;
};

// The combo has to be filled already: a code it does not hold gives index -1 and clears the
// selection. Choosing the entry that is already current emits no change signal.
void Choose(QComboBox* combo, const char* data)
{
    combo->setCurrentIndex(combo->findData(QString::fromLatin1(data)));
}

constexpr int kPageWidth = 1600;
constexpr int kPageHeight = 900;
constexpr int kRegistrationPage = 3;

// The inquiry page on "信用询价登记" with the dialog of the group shown
// (sub-pages "即远掉", "拆借", "期权").
EnquiryPrice* RegistrationPage(int group, CTraderInfoDlg*& dialog)
{
    auto* page = new EnquiryPrice;
    page->resize(kPageWidth, kPageHeight);
    page->setWindowTitle(QStringLiteral("询价"));
    page->Processing()->slot_actionTriggered(kRegistrationPage);
    EPInquiryRegistration* registration = page->Processing()->Registration();
    // The click brings up the group's page before it is fetched, so the page shown and the dialog
    // handed back belong together. The cast below gives null for a page of another class, and the
    // views that enter a deal need a real dialog.
    registration->Button(group)->click();
    dialog = qobject_cast<CTraderInfoDlg*>(registration->Page(group));
    return page;
}

QComboBox* Combo(CTraderInfoDlg& dialog, const char* name)
{
    return dialog.Ui().Get<QComboBox>(name);
}

void Type(CTraderInfoDlg& dialog, const char* name, const char* text)
{
    dialog.Ui().Get<QLineEdit>(name)->setText(QString::fromUtf8(text));
}

// setText does not emit editingFinished, so the slot is called by hand, and only after both the
// seat and the customer are in.
void LookUp(CTraderInfoDlg& dialog, const char* seat, const char* cust)
{
    Type(dialog, "m_EditCouSeatNo", seat);
    Type(dialog, "m_EditCouCustId", cust);
    dialog.on_m_EditCouCustId_editingFinished();
}

// A counterparty and a direction, then the group's trade elements.
void EnterDeal(CTraderInfoDlg& dialog)
{
    // The counterparty is looked up before the choices below are made. Index 0 takes whatever
    // entry comes first; in an empty combo it selects nothing.
    LookUp(dialog, "001700", "2000000017");
    Combo(dialog, "m_ComBs")->setCurrentIndex(0);
    Combo(dialog, "m_ComCouBrockerName")->setCurrentIndex(0);
    Combo(dialog, "m_ComCouTraderName")->setCurrentIndex(0);
    // The dialog's mode, not the view name, decides which fields are filled. Any mode other than
    // these two is treated as lending, so a new mode would need its own branch.
    if (dialog.Mode() == CTraderInfoDlg::kSfsMode) {
        Choose(Combo(dialog, "m_TradeType"), "25");
        Choose(Combo(dialog, "m_ComProdName"), "AU9999.S");
        Type(dialog, "m_EditTradevolume", "20");
        Type(dialog, "m_EditPrice", "452.30");
        Choose(Combo(dialog, "m_ComSettleType"), "1");
        Choose(Combo(dialog, "m_ComLiquType"), "0");
        Choose(Combo(dialog, "m_ComPeriod"), "SPOT");
    } else if (dialog.Mode() == CTraderInfoDlg::kOptionMode) {
        Choose(Combo(dialog, "tab3_m_Prodname"), "AU9999.O");
        Choose(Combo(dialog, "tab3_m_ExeType"), "1");
        Choose(Combo(dialog, "tab3_m_OptionType"), "1");
        Type(dialog, "tab3_m_volume", "10");
        Type(dialog, "tab3_m_ExePrice", "460.00");
        Type(dialog, "tab3_m_OptionMoney", "12.50");
        Choose(Combo(dialog, "tab3_m_Period"), "1M");
        Choose(Combo(dialog, "tab3_m_SettleType"), "2");
        Type(dialog, "tab3_m_RefPriceUpDown", "-0.50");
    } else {
        Choose(Combo(dialog, "tab4_m_ProdName"), "AU9999.L");
        Type(dialog, "tab4_m_Volume", "20");
        Type(dialog, "tab4_m_BasePrice", "452.30");
        Combo(dialog, "tab4_m_Base")->setCurrentIndex(0);
        Choose(Combo(dialog, "tab4_m_Period"), "1M");
        Combo(dialog, "tab4_m_ClearType")->setCurrentIndex(0);
        Type(dialog, "tab4_m_AnnualDate", "2.50");
        Combo(dialog, "tab4_m_Warehouse")->setCurrentIndex(0);
    }
}

QWidget* RegEntryView(const QString& view)
{
    const QStringList groups = {QStringLiteral("sfs"), QStringLiteral("lend"), QStringLiteral("option")};
    const QString group = view.section(QLatin1Char('-'), 1, 1);
    CTraderInfoDlg* dialog = nullptr;
    // The second part of the name gives the group: "regentry-lend-elements" yields "lend" and
    // index 1. "regentry-lookup" yields "lookup", which is not in the list, so -1 is raised to 0
    // and the first group is shown. The refused view has no group in its name and is set to
    // lending, whose send button it presses.
    EnquiryPrice* page = RegistrationPage(view == "regentry-refused" ? 1 : std::max(0, groups.indexOf(group)), dialog);
    if (view.endsWith("-elements") || view == "regentry-refused") {
        EnterDeal(*dialog);
        dialog->Ui().tabWidget->setCurrentIndex(1);
    } else if (view == "regentry-lookup" || view == "regentry-unknown-seat") {
        EnterDeal(*dialog);
        // Replaces the counterparty after the whole deal was entered, so the view shows how a
        // filled form reacts to the second lookup.
        if (view == "regentry-unknown-seat")
            LookUp(*dialog, "003300", "2000000017");
    }
    if (view == "regentry-refused") {
        // Put in place after the deal is entered, so requests made up to then are not affected. It
        // is static because the timer sends the request only after this function has returned.
        static RefuseDemoRequests refusing("I417", "ERR4170", "借金仓库无足额库存");
        QTimer::singleShot(300, dialog, [dialog] {
            // The messages are listed after click() returns, so that one raised by the refusal
            // during the press is among them.
            dialog->Ui().Get<QPushButton>("tab4_m_Send")->click();
            ShowSystemMessages();
        });
    }
    return page;
}

} // namespace

// These two act from a timer once they are visible, and what comes up then can lie outside the
// form's own window.
bool RegFormViewShotsScreen(const QString& view)
{
    return view == "regform-y" || view == "regentry-refused";
}

QWidget* RegFormView(const QString& view)
{
    // A name with neither prefix returns null before the login, so the caller can offer it to
    // other view functions at no cost.
    const bool entry = view.startsWith(QStringLiteral("regentry-"));
    if (!view.startsWith(QStringLiteral("regform-")) && !entry)
        return nullptr;
    InstallRefDataLookups();
    OfflineDemoLogIn();
    if (entry)
        return RegEntryView(view);
    auto* form = new RegForm;
    SfsTradeForm& s = form->sfs;
    if (view == "regform-sfs" || view == "regform-swap" || view == "regform-y") {
        form->ui.tabWidget->setCurrentIndex(1);
        // True for "regform-swap" and also for "regform-y": both enter a silver deal of type "27"
        // at 5.80 near and 5.86 far. They part at the settlement, "1" for the first and "2" for
        // the second, so only the second has the reference-price types open.
        const bool swap = view != "regform-sfs";
        Choose(s.tradeType, swap ? "27" : "25");
        Choose(s.prodName, swap ? "AG9999.W" : "AU9999.S");
        s.volume->setText("20");
        s.price->setText(swap ? "5.80" : "452.30");
        // Physical settlement opens the silver warehouses, cash settlement
        // the reference-price types.
        Choose(s.settleType, view == "regform-swap" ? "1" : "2");
        Choose(s.liquType, "0");
        Choose(s.period, "SPOT");
        if (swap) {
            s.remotePrice->setText("5.86");
            Choose(s.rePeriod, "1M");
            // The warehouses are chosen only for the view settled physically, and after the
            // settlement type that opens them.
            if (view == "regform-swap") {
                s.storId->setCurrentIndex(0);
                s.reStorId->setCurrentIndex(0);
            }
        } else {
            Choose(s.refPriceType, "1");
            s.refPriceUpDown->setText("0.5");
        }
        // Chosen 200 ms later instead of with the other fields, so that the reaction to "Y" comes
        // over a form already shown.
        if (view == "regform-y")
            QTimer::singleShot(200, form, [form] { Choose(form->sfs.refPriceType, "Y"); });
    } else if (view == "regform-option") {
        form->ui.tabWidget->setCurrentIndex(2);
        OptionTradeForm& o = form->option;
        Choose(o.prodCombo, "AG9999.O");
        o.volume->setText("20");
        // Product and settlement come before the warehouse, because index 0 takes effect only if
        // the warehouse combo has an entry by then.
        Choose(o.settleType, "1");
        Choose(o.period, "2W");
        o.warehouse->setCurrentIndex(0);
    } else {
        // Takes every remaining "regform-" name, not just the lending one, and leaves the tab
        // widget on the page it starts with.
        LendTradeForm& l = form->lend;
        Choose(l.prodName, "AU9999.L");
        l.volume->setText("20");
        l.basePrice->setText("452.30");
        l.warehouse->setCurrentIndex(0);
    }
    form->setWindowTitle(QStringLiteral("线下交易登记"));
    return form;
}
