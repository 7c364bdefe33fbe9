// korvane_screencheck: the first hour of a customer on a laptop screen
// (scripts/check-screens): log in, the quotation board of the first screen
// lists the chosen instruments and its prices move, "显示全部合约" shows
// every instrument with its code and name columns wide enough for their
// texts, then every tab is clicked at its lower and its upper half and
// opens, every business tab is opened maximised, restored from maximised
// and in a smaller window, and the main window never grows past the screen.
// Maximised and restored, the fixing-price page shows its key figures whole
// in the visible part of its trade dock, without scrolling.
// Every step is pictured.
// Usage: korvane_screencheck <picture dir> [--offline] [user] [password]
// Prints "CHECK ok ..." / "CHECK FAIL ..." lines; exit code 0 when all held.
#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>

#include <cstdio>
#include <iterator>

#include "client/fixing/DataDisplayWidget.h"
#include "client/fixing/FPTradeForm.h"
#include "client/fixing/FocusPricing.h"
#include "client/fixing/PriceDisplayWidget.h"
#include "client/fixing/TimesLabel.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/NbTabWidget.h"
#include "client/shell/GtTitleBar.h"
#include "client/shell/MainWindow.h"
#include "client/shell/NavigationBar.h"
#include "client/shell/app/ScriptedRun.h"
#include "client/trading/QuotationDlg.h"
#include "client/trading/RoutineTransaction.h"
#include "client/ui/CusTableView.h"

#include <qtadvanceddocking/DockManager.h>
#include <qtadvanceddocking/DockWidget.h>

namespace {

using scripted::Check;
using scripted::Wait;

// What the stand-in and the offline demo data quote.
const char* const kQuoted[] = {"Au99.99", "Au(T+D)", "mAu(T+D)", "Ag(T+D)"};

QStringList LastPrices(const QuotationDlg& board)
{
    QStringList prices;
    for (int row = 0; row < board.Table()->RowCount(); ++row)
        prices << board.Table()->CellText(row, "last");
    return prices;
}

// True when the column of `id` is at least as wide as its widest text.
bool ColumnFits(const QuotationDlg& board, const char* id)
{
    CusTableView* table = board.Table();
    const int column = table->ColumnIndex(id);
    if (column < 0)
        return false;
    // What fitting the column to its contents would make of it, then back.
    QHeaderView* header = table->horizontalHeader();
    const int width = header->sectionSize(column);
    table->resizeColumnToContents(column);
    const int needed = header->sectionSize(column);
    header->resizeSection(column, width);
    std::printf("column %s: %d px for texts of %d px\n", id, width, needed);
    return width >= needed;
}

void BoardPhase(MainWindow& window)
{
    auto* page = qobject_cast<RoutineTransaction*>(window.Page(QStringLiteral("竞\n价\n交\n易")));
    auto* board = page ? qobject_cast<QuotationDlg*>(page->Panel(Qt::Key_F1)) : nullptr;
    Check(board != nullptr, "the first screen holds the quotation board");
    if (!board)
        return;
    Check(!CSysConfig::Instance().m_QtLoadAllInst, "the board starts on the chosen instruments");
    bool listed = true;
    for (const char* id : kQuoted)
        listed = listed && board->FindRow(InsInfo(id)) >= 0;
    Check(listed && board->Table()->RowCount() == 4, "the board lists the four instruments quoted");
    const QStringList first = LastPrices(*board);
    scripted::NumberedPicture(QStringLiteral("first-screen"));
    Wait(5000);
    const QStringList later = LastPrices(*board);
    std::printf("last prices: %s, then %s\n", qPrintable(first.join(' ')), qPrintable(later.join(' ')));
    Check(first != later, "the prices move");
    scripted::NumberedPicture(QStringLiteral("first-screen-later"));

    board->OnShowInst();
    Wait(1000);
    Check(board->Table()->RowCount() > 4, "显示全部合约 lists every instrument");
    Check(ColumnFits(*board, "inst_code"), "the 合约 column fits its texts");
    Check(ColumnFits(*board, "name"), "the 名称 column fits its texts");
    scripted::NumberedPicture(QStringLiteral("all-instruments"));
    board->OnShowInst();
    Wait(500);
    Check(board->Table()->RowCount() == 4, "显示自选合约 goes back to the chosen ones");
}

// The fixing-price page's key figures, as a customer calls them: each one
// shown lies whole inside the visible part of the trade dock (nothing of it
// clipped by the dock's scroll area or the window) and is as wide as its
// text, with the dock not scrolled. The round, the server time, the current
// price, the refresh button and the day's initial prices are always shown,
// the state once a game is known; the countdowns and the second phase's
// state show in the phases that have them.
void FixingFiguresPhase(MainWindow& window, const QString& mode)
{
    auto* page = qobject_cast<FocusPricing*>(window.Page(QStringLiteral("定\n价")));
    Check(page != nullptr, "the fixing-price page is built");
    if (!page)
        return;
    FPTradeForm* form = page->TradeForm();
    ads::CDockWidget* dock = page->DockManager()->findDockWidget(QString::fromUtf8(FocusPricing::kTradeDock));
    auto* scroll = dock ? dock->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    Check(scroll != nullptr, "the trade dock holds its form in a scroll area");
    if (!scroll)
        return;
    QWidget* viewport = scroll->viewport();
    std::printf("%s 定价: page %dx%d, trade dock shows %dx%d of a form of %dx%d (smallest %dx%d)\n", qPrintable(mode),
                page->width(), page->height(), viewport->width(), viewport->height(), form->width(), form->height(),
                form->minimumSizeHint().width(), form->minimumSizeHint().height());
    const QByteArray unscrolled = (mode + QStringLiteral(" 定价: the trade dock is not scrolled")).toUtf8();
    Check(scroll->verticalScrollBar()->value() == 0 && scroll->horizontalScrollBar()->value() == 0,
          unscrolled.constData());
    const std::pair<const char*, QWidget*> figures[] = {
        {"当前价格", form->curPrice->findChild<QLabel*>(QStringLiteral("label_val"))},
        {"轮次", form->lbRound},
        {"市场申报", form->lbTradeState},
        {"市场申报倒计时", form->lbBalanceTime},
        {"补充申报", form->lbTradeState2},
        {"补充申报倒计时", form->lbBalanceTime2},
        {"服务器时间", form->lbSerTime},
        {"刷新服务器时间", form->btnRefreshTime},
        {"早盘初始价", form->priceDisplay->lbMInitPrice},
        {"午盘初始价", form->priceDisplay->lbNInitPrice},
    };
    // The state shows once the page knows a game (offline, before any broadcast, it does not).
    const bool inGame = !page->GameId().empty();
    const bool alwaysShown[] = {true, true, inGame, false, false, false, true, true, true, true};
    for (std::size_t i = 0; i < std::size(figures); ++i) {
        const auto& [name, widget] = figures[i];
        const QByteArray what = (mode + QStringLiteral(" 定价: ") + QString::fromUtf8(name) +
                                 QStringLiteral(" whole in the visible part of its dock")).toUtf8();
        if (!widget || !widget->isVisible()) {
            std::printf("%s 定价: %s not shown\n", qPrintable(mode), name);
            if (alwaysShown[i])
                Check(false, what.constData());
            continue;
        }
        const QRect at(widget->mapTo(viewport, QPoint(0, 0)), widget->size());
        const bool clipped = !(QRegion(widget->rect()) - widget->visibleRegion()).isEmpty();
        const int needed = widget->sizeHint().width();
        std::printf("%s 定价: %s at %d,%d %dx%d of the dock's %dx%d, %d px for its text of %d px: \"%s\"\n",
                    qPrintable(mode), name, at.x(), at.y(), at.width(), at.height(), viewport->width(),
                    viewport->height(), widget->width(), needed,
                    qPrintable(widget->property("text").toString()));
        Check(!clipped && viewport->rect().contains(at) && widget->width() >= needed, what.constData());
    }
}

// Opens every tab and checks that the window stays inside the screen; with
// `figures`, the fixing-price page's key figures as well.
void TabsPhase(MainWindow& window, const QString& mode, bool figures = false)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    NbTabWidget* tabs = window.NavBar()->TabWidget();
    for (int i = 0; i < tabs->count(); ++i) {
        const QString tab = tabs->tabText(i);
        window.SwitchToTab(tab);
        Wait(2500);
        const QString name = QString(tab).remove('\n');
        const QRect frame = window.frameGeometry();
        const QSize minimum = window.minimumSizeHint();
        std::printf("%s %s: window %dx%d at %d,%d, minimum %dx%d, screen %dx%d\n", qPrintable(mode), qPrintable(name),
                    frame.width(), frame.height(), frame.x(), frame.y(), minimum.width(), minimum.height(),
                    screen.width(), screen.height());
        const QByteArray what = (mode + ' ' + name + ": the window inside the screen").toUtf8();
        Check(screen.contains(frame), what.constData());
        const QByteArray fits = (mode + ' ' + name + ": the smallest window fits the screen").toUtf8();
        Check(minimum.width() <= screen.width() && minimum.height() <= screen.height(), fits.constData());
        if (figures && name == QStringLiteral("定价"))
            FixingFiguresPhase(window, mode);
        scripted::NumberedPicture(mode + '-' + name);
    }
    window.SwitchToTab(tabs->tabText(0));
    Wait(500);
}


void ClickAt(QWidget* widget, const QPoint& pos)
{
    const QPoint global = widget->mapToGlobal(pos);
    QMouseEvent press(QEvent::MouseButtonPress, pos, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Clicks every tab of a fresh window, at the lower half of the part that
// shows and then at its upper half, from top to bottom: the tab clicked is
// the one selected and shows its own page, built by the click.
void ClicksPhase(MainWindow& window)
{
    NbTabWidget* tabs = window.NavBar()->TabWidget();
    QTabBar* bar = tabs->tabBar();
    std::printf("tab bar %d px high for %d tabs\n", bar->height(), tabs->count());
    for (int i = 0; i < tabs->count(); ++i) {
        const QString tab = tabs->tabText(i);
        const QString name = QString(tab).remove('\n');
        for (const bool lower : {true, false}) {
            const QRect part = window.NavBar()->TabShownRect(i);
            const QPoint at(part.center().x(), part.top() + part.height() * (lower ? 3 : 1) / 4);
            ClickAt(bar, at);
            Wait(lower ? 2500 : 800);
            const QString half = lower ? QStringLiteral("lower") : QStringLiteral("upper");
            const QString current = tabs->tabText(tabs->currentIndex()).remove('\n');
            std::printf("click on the %s half of %s at y %d (tab %d..%d): %s selected\n", qPrintable(half), qPrintable(name),
                        at.y(), part.top(), part.bottom(), qPrintable(current));
            const QByteArray what = ("a click on the " + half + " half of " + name + " opens " + name).toUtf8();
            Check(current == name && window.Page(tab) && tabs->currentWidget() == window.Page(tab), what.constData());
            if (lower)
                scripted::NumberedPicture(QStringLiteral("click-") + name);
        }
    }
    window.SwitchToTab(tabs->tabText(0));
    Wait(500);
}

// Restores the maximised window with the title bar's button: it stays inside
// the screen, 1440 x 900 where the screen has room for it.
void RestorePhase(MainWindow& window)
{
    window.TitleBar()->MaxButton()->click();
    Wait(1200);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    const QSize expected = QSize(GtTitleBar::kRestoreWidth, GtTitleBar::kRestoreHeight).boundedTo(screen.size());
    std::printf("restored: window %dx%d at %d,%d, screen %dx%d\n", frame.width(), frame.height(), frame.x(), frame.y(),
                screen.width(), screen.height());
    Check(!window.isMaximized(), "the restore button restores the window");
    Check(screen.contains(frame), "the restored window inside the screen");
    Check(window.size() == expected, "the restored window 1440x900, or the screen where it is smaller");
    scripted::NumberedPicture(QStringLiteral("restored"));
}

} // namespace

int main(int argc, char** argv)
{
    return scripted::RunLoggedIn(argc, argv, "korvane_screencheck", "screens", [](MainWindow& window, bool) {
        Wait(2000);
        BoardPhase(window);
        Check(window.isMaximized(), "the window opens maximised");
        ClicksPhase(window);
        TabsPhase(window, QStringLiteral("maximised"), true);
        // Restored from maximised, as a customer does with the title bar.
        RestorePhase(window);
        TabsPhase(window, QStringLiteral("restored"), true);
        window.TitleBar()->MaximizeButtonClicked();
        Wait(800);
        // A smaller window, the way a customer leaves it beside another one.
        window.TitleBar()->MaximizeButtonClicked();
        Wait(800);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        window.setGeometry(screen.x() + 40, screen.y() + 30, screen.width() * 3 / 4, screen.height() * 3 / 4);
        Wait(800);
        Check(!window.isMaximized(), "the window is no longer maximised");
        TabsPhase(window, QStringLiteral("window"));
    });
}
