// korvane_screencheck: the first hour of a customer on a laptop screen
// (scripts/check-screens): log in, the quotation board of the first screen
// lists the chosen instruments and its prices move, "显示全部合约" shows
// every instrument with its code and name columns wide enough for their
// texts, then every business tab is opened, maximised and in a smaller
// window, and the main window never grows past the screen. Every step is
// pictured.
// Usage: korvane_screencheck <picture dir> [--offline] [user] [password]
// Prints "CHECK ok ..." / "CHECK FAIL ..." lines; exit code 0 when all held.
#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>

#include <cstdio>

#include "client/settings/CSysConfig.h"
#include "client/settings/NbTabWidget.h"
#include "client/shell/GtTitleBar.h"
#include "client/shell/MainWindow.h"
#include "client/shell/NavigationBar.h"
#include "client/shell/app/ScriptedRun.h"
#include "client/trading/QuotationDlg.h"
#include "client/trading/RoutineTransaction.h"
#include "client/ui/CusTableView.h"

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

// Opens every tab and checks that the window stays inside the screen.
void TabsPhase(MainWindow& window, const QString& mode)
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
        scripted::NumberedPicture(mode + '-' + name);
    }
    window.SwitchToTab(tabs->tabText(0));
    Wait(500);
}

} // namespace

int main(int argc, char** argv)
{
    return scripted::RunLoggedIn(argc, argv, "korvane_screencheck", "screens", [](MainWindow& window, bool) {
        Wait(2000);
        BoardPhase(window);
        Check(window.isMaximized(), "the window opens maximised");
        TabsPhase(window, QStringLiteral("maximised"));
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
