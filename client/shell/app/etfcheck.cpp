// korvane_etfcheck: drives the gold ETF page through the program's own
// windows on a real X display with a window manager (scripts/check-etf): log
// in, open the tab "ETF", query the bindings and bind a fund not bound, buy
// 1000 g of Au99.99 and 2000 g of Au(T+D) of a bound fund, redeem whole shares
// of it, see the funds and the trade flow refreshed, and "刷新" the fund
// table. Every step and every box that comes up is pictured; boxes are
// answered "确定".
// Usage: korvane_etfcheck <picture dir> [--offline] [user] [password]
// Prints "CHECK ok ..." / "CHECK FAIL ..." lines; exit code 0 when all held.
#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>

#include "client/etf/ETFBind.h"
#include "client/etf/ETFFundInformation.h"
#include "client/etf/ETFTransactionflow.h"
#include "client/etf/ExchangeTradedFund.h"
#include "client/shell/MainWindow.h"
#include "client/shell/app/ScriptedRun.h"
#include "client/ui/CmbETFId.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/TemplateDialog.h"

namespace {

using scripted::Check;
using scripted::Wait;

const char* const kTab = "ETF";
const char* const kBound = "518880";    // bound in both data sets: purchase and redemption
const char* const kUnbound = "159934";  // listed as not bound

void Picture(const QString& name)
{
    scripted::NumberedPicture(name);
}

// Pictures every box once it is painted and answers it "确定".
class Answerer : public scripted::DialogWatcher
{
private:
    void Poll() override
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<TemplateDialog*>(w);
            if (!box || !box->isVisible() || !box->TextEdit() || box->property("answered").toBool())
                continue;
            box->setProperty("answered", true);
            const QString text = box->TextEdit()->toPlainText();
            texts.push_back(box->windowTitle() + ": " + text);
            std::printf("box: %s: %s\n", qPrintable(box->windowTitle()), qPrintable(text.simplified()));
            QPointer<TemplateDialog> guard(box);
            QTimer::singleShot(400, box, [guard] {
                if (!guard)
                    return;
                Picture(QStringLiteral("box-") + guard->windowTitle());
                guard->accept();
            });
            return;
        }
    }
};

void BindPhase(ETFBind* bind, Answerer& answers)
{
    bind->btnQuery->click();
    Wait(500);
    Check(bind->tableWidget->rowCount() > 0, "the binding query lists the bindings");
    Picture(QStringLiteral("bindings"));
    bind->comboBox->SetCurrentByData(kUnbound);
    Wait(300);
    Check(bind->pushButton_bind->isEnabled() && !bind->pushButton_unbind->isEnabled(),
          "a fund not bound opens 绑定 only");
    if (bind->leAcctStockNo->text().isEmpty())
        bind->leAcctStockNo->setText(QStringLiteral("A880123456"));
    if (bind->leDepositUnit->text().isEmpty())
        bind->leDepositUnit->setText(QStringLiteral("00102"));
    Picture(QStringLiteral("bind-chosen"));
    bind->pushButton_bind->click();
    Wait(1500);
    Check(answers.Saw(QStringLiteral("确定要绑定此基金")), "the bind question");
    Check(answers.Saw(QStringLiteral("绑定申请中")), "绑定申请中");
    Check(ComboCurrentData(bind->comboBox).empty(), "the form back in its starting state");
    Picture(QStringLiteral("after-bind"));
}

void TradePhase(ETFTransactionflow* trade, Answerer& answers)
{
    const int flowBefore = trade->tableWidget->rowCount();
    // A purchase of 1000 g and 2000 g of the first and third components.
    trade->radioBuy->click();
    trade->comboBox->SetCurrentByData(kBound);
    Wait(500);
    Check(trade->btnOK->isEnabled(), "a bound fund opens 确定");
    trade->spbProdCode[0]->setValue(1000);
    trade->spbProdCode[2]->setValue(2000);
    Wait(200);
    Check(trade->lbTips->text().startsWith(QStringLiteral("购买总重量为: 3000.00克, 预估总份额为: ")),
          "the estimate of 3000 g");
    Picture(QStringLiteral("purchase-entered"));
    trade->btnOK->click();
    Wait(1500);
    Check(answers.Saw(QStringLiteral("确认提交以下ETF申购")), "the purchase question");
    Check(answers.Saw(QStringLiteral("已申购, 申购流水号为: ")), "the purchase taken with its serial number");
    Picture(QStringLiteral("after-purchase"));

    // A redemption of whole shares.
    trade->radioRed->click();
    trade->comboBox->SetCurrentByData(kBound);
    Wait(500);
    trade->spbProdCode[0]->setValue(100000);
    Wait(200);
    Picture(QStringLiteral("redemption-entered"));
    trade->btnOK->click();
    Wait(1500);
    Check(answers.Saw(QStringLiteral("总份额为: 100000 ?")), "the redemption question with whole shares");
    Check(answers.Saw(QStringLiteral("已赎回")), "the redemption taken");
    Check(!trade->leCanUseFund->text().isEmpty() && !trade->leSurplusFund->text().isEmpty(),
          "the funds shown after the trades");
    Check(trade->tableWidget->rowCount() > 0 && trade->tableWidget->rowCount() >= flowBefore,
          "the trade flow refilled");
    Picture(QStringLiteral("after-redemption"));
}

void EtfPhase(MainWindow& window, Answerer& answers)
{
    const QString tab = QString::fromLatin1(kTab);
    window.SwitchToTab(tab);
    Wait(1500);
    auto* page = qobject_cast<ExchangeTradedFund*>(window.Page(tab));
    Check(page != nullptr, "the ETF page built on its first selection");
    if (!page)
        return;
    Picture(QStringLiteral("etf-page"));
    Check(page->FundInformation()->tableWidget->rowCount() > 0, "the fund table lists the funds");

    BindPhase(page->Bind(), answers);
    page->ActivateDockWidget(QString::fromUtf8(ExchangeTradedFund::kTradeDock));
    TradePhase(page->TransactionFlow(), answers);

    // "刷新" of the fund table's menu.
    GtTableWidget* funds = page->FundInformation()->tableWidget;
    QAction* refresh = nullptr;
    for (QAction* action : funds->ContextMenu()->actions())
        if (action->text() == QStringLiteral("刷新"))
            refresh = action;
    Check(refresh != nullptr, "the fund table offers 刷新");
    if (refresh) {
        refresh->trigger();
        Wait(500);
        Check(funds->rowCount() > 0, "刷新 refilled the fund table");
        Picture(QStringLiteral("after-refresh"));
    }
}

} // namespace

int main(int argc, char** argv)
{
    return scripted::RunLoggedIn(argc, argv, "korvane_etfcheck", "etf", [](MainWindow& window, bool /*offline*/) {
        Answerer answers;
        EtfPhase(window, answers);
    });
}
