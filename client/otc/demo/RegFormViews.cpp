#include "client/otc/demo/RegFormViews.h"

#include "tests/client/DemoDriverSupport.h"

#include "client/otc/inquiry/OptionTradeForm.h"
#include "client/otc/refdata/OtcCombos.h"
#include "client/otc/registration/CTraderInfoDlgForm.h"
#include "client/otc/registration/LendTradeForm.h"
#include "client/otc/registration/SfsTradeForm.h"
#include "client/otc/registration/TradeElementPages.h"
#include "client/ui/RefDataLookupInstaller.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

namespace {

// The form with its trade-element forms, living as long as the window.
class RegForm : public QWidget
{
public:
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

void Choose(QComboBox* combo, const char* data)
{
    combo->setCurrentIndex(combo->findData(QString::fromLatin1(data)));
}

} // namespace

QWidget* RegFormView(const QString& view)
{
    if (!view.startsWith(QStringLiteral("regform-")))
        return nullptr;
    InstallRefDataLookups();
    OfflineDemoLogIn();
    auto* form = new RegForm;
    SfsTradeForm& s = form->sfs;
    if (view == "regform-sfs" || view == "regform-swap" || view == "regform-y") {
        form->ui.tabWidget->setCurrentIndex(1);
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
            if (view == "regform-swap") {
                s.storId->setCurrentIndex(0);
                s.reStorId->setCurrentIndex(0);
            }
        } else {
            Choose(s.refPriceType, "1");
            s.refPriceUpDown->setText("0.5");
        }
        if (view == "regform-y")
            QTimer::singleShot(200, form, [form] { Choose(form->sfs.refPriceType, "Y"); });
    } else if (view == "regform-option") {
        form->ui.tabWidget->setCurrentIndex(2);
        OptionTradeForm& o = form->option;
        Choose(o.prodCombo, "AG9999.O");
        o.volume->setText("20");
        Choose(o.settleType, "1");
        Choose(o.period, "2W");
        o.warehouse->setCurrentIndex(0);
    } else {
        LendTradeForm& l = form->lend;
        Choose(l.prodName, "AU9999.L");
        l.volume->setText("20");
        l.basePrice->setText("452.30");
        l.warehouse->setCurrentIndex(0);
    }
    form->setWindowTitle(QStringLiteral("线下交易登记"));
    return form;
}
