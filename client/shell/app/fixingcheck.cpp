// korvane_fixingcheck: follows the fixing-price page through the program's
// own windows on a real X display with a window manager (scripts/check-fixing):
// log in, open the tab "定价" and watch the game the server plays: the page
// must show a game, a round and its phase within a minute of the login, the
// round's price, then the next round. Offline the demo broadcasts of a game
// ("fixing" of the offline demo data) are replayed, as the developer test
// page does, and the page must show where they end. Every state the page
// passes through is printed, and each new phase pictured once.
// Usage: korvane_fixingcheck <picture dir> [--offline] [user] [password]
// Prints "CHECK ok ..." / "CHECK FAIL ..." lines; exit code 0 when all held.
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLabel>
#include <QToolButton>

#include <cstdio>
#include <set>

#include "client/comm/CSimulateMgr.h"
#include "client/fixing/DataDisplayWidget.h"
#include "client/fixing/FPTradeForm.h"
#include "client/fixing/FocusPricing.h"
#include "client/fixing/TimesLabel.h"
#include "client/shell/MainWindow.h"
#include "client/shell/app/ScriptedRun.h"

namespace {

using scripted::Check;
using scripted::Wait;

const char* const kTab = "定\n价";

// What the trade form shows of the game, as a customer reads it.
struct Shown
{
    QString game;
    QString round;
    QString state;
    QString state2;
    QString price;
    QString marketBuy;
    QString marketSell;

    bool InRound() const { return !round.isEmpty() && round != QStringLiteral("-") && round != QStringLiteral("--"); }
    bool Priced() const { return !price.isEmpty() && price != QStringLiteral("--"); }
    // A phase of the game, pictured once.
    QString Phase() const { return game + "|" + round + "|" + state + "|" + state2; }
    QString All() const { return Phase() + "|" + price + "|" + marketBuy + "|" + marketSell; }
};

Shown Read(const FPTradeForm& form)
{
    Shown s;
    s.game = form.lbGame->text();
    s.round = form.lbRound->text();
    s.state = form.lbTradeState->isVisible() ? form.lbTradeState->text() : QString();
    s.state2 = form.lbTradeState2->isVisible() ? form.lbTradeState2->text() : QString();
    s.price = form.curPrice->Value();
    s.marketBuy = form.marketBuy->Value();
    s.marketSell = form.marketSell->Value();
    return s;
}

// Watches the page for at most `seconds`, printing and picturing each new
// state; returns once `done` holds for what it shows.
template <class Done>
bool Watch(const FPTradeForm& form, int seconds, std::set<QString>& pictured, Done done)
{
    QElapsedTimer clock;
    clock.start();
    QString last;
    while (clock.elapsed() < seconds * 1000LL) {
        const Shown s = Read(form);
        if (s.All() != last) {
            last = s.All();
            std::printf("%s page: game %s round %s state %s %s price %s lots %s/%s\n",
                        qPrintable(QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss"))),
                        qPrintable(s.game), qPrintable(s.round), qPrintable(s.state), qPrintable(s.state2),
                        qPrintable(s.price), qPrintable(s.marketBuy), qPrintable(s.marketSell));
            std::fflush(stdout);
            if (s.InRound() && pictured.insert(s.Phase()).second)
                scripted::NumberedPicture(QStringLiteral("game%1-round%2-%3").arg(s.game, s.round, s.state));
        }
        if (done(s))
            return true;
        Wait(250);
    }
    return false;
}

void FixingPhase(MainWindow& window, bool offline)
{
    QElapsedTimer sinceLogin;
    sinceLogin.start();
    const QString tab = QString::fromUtf8(kTab);
    window.SwitchToTab(tab);
    Wait(1000);
    auto* page = qobject_cast<FocusPricing*>(window.Page(tab));
    Check(page != nullptr, "the fixing-price page built on its first selection");
    if (!page)
        return;
    scripted::NumberedPicture(QStringLiteral("fixing-page"));
    const FPTradeForm& form = *page->TradeForm();
    Check(form.lbSerTime->text() != QStringLiteral("--:--:--"), "the page shows the server time");

    std::set<QString> pictured;
    if (offline) {
        CSimulateMgr::Instance().ReplayBrcSection("fixing");
        const bool shown = Watch(form, 10, pictured, [](const Shown& s) { return s.InRound() && s.Priced(); });
        Check(shown, "the replayed game's round and price on the page");
        scripted::NumberedPicture(QStringLiteral("fixing-replayed"));
        return;
    }
    const bool inRound = Watch(form, 60, pictured, [](const Shown& s) { return s.InRound(); });
    Check(inRound, "a game and its round within a minute of the login");
    if (!inRound)
        return;
    std::printf("first round shown %lld s after the login\n", static_cast<long long>(sinceLogin.elapsed() / 1000));
    const Shown first = Read(form);
    const bool priced = Watch(form, 60, pictured, [](const Shown& s) { return s.InRound() && s.Priced(); });
    Check(priced, "the round's price on the page");
    const bool next = Watch(form, 120, pictured, [&first](const Shown& s) {
        return s.InRound() && (s.round != first.round || s.game != first.game);
    });
    Check(next, "the next round follows");
}

} // namespace

int main(int argc, char** argv)
{
    return scripted::RunLoggedIn(argc, argv, "korvane_fixingcheck", "fixing",
                                 [](MainWindow& window, bool offline) { FixingPhase(window, offline); });
}
