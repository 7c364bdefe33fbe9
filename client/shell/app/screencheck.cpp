// korvane_screencheck: the first hour of a customer on a laptop screen
// (scripts/check-screens): log in, the quotation board of the first screen
// lists the chosen instruments and its prices move, "显示全部合约" shows
// every instrument with its code and name columns wide enough for their
// texts, then every tab is clicked at its lower and its upper half and
// opens, every business tab is opened maximised, restored from maximised
// and in a smaller window, and the main window never grows past the screen.
// Maximised and restored, the fixing-price page shows its key figures whole
// in the visible part of its trade dock, without scrolling. Maximised, the
// windows larger than a laptop screen open inside the screen, their forms
// scrolling to their lowest lines and last columns: the OTC reference-price
// detail, an OTC registration's detail and the full-screen fixing-price
// quotation; and on the storage tab's default layout the lend and pledge
// pages' 查询 and 新增 stand in their docks. At every step every mapped
// window of the program, as the X server has it (xwininfo), lies inside
// the screen.
// Every step is pictured.
// Usage: korvane_screencheck <picture dir> [--offline] [user] [password]
// Prints "CHECK ok ..." / "CHECK FAIL ..." lines; exit code 0 when all held.
#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QRegion>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <functional>
#include <iterator>
#include <vector>

#include "client/fixing/DataDisplayWidget.h"
#include "client/fixing/FPInformationForm.h"
#include "client/fixing/FPTradeForm.h"
#include "client/fixing/FocusPricing.h"
#include "client/fixing/FpQuotationDlg.h"
#include "client/fixing/PriceDisplayWidget.h"
#include "client/fixing/TimesLabel.h"
#include "client/otc/page/EPRequestQuote.h"
#include "client/otc/page/EnquiryPrice.h"
#include "client/otc/posttrade/CPostTradeListDlg.h"
#include "client/otc/registration/QpRegInfoFlowDlgEx.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/NbTabWidget.h"
#include "client/shell/GtTitleBar.h"
#include "client/shell/MainWindow.h"
#include "client/shell/NavigationBar.h"
#include "client/shell/WindowFactory.h"
#include "client/shell/app/OtcRun.h"
#include "client/shell/app/ScriptedRun.h"
#include "client/storage/StorageForm.h"
#include "client/trading/QuotationDlg.h"
#include "client/trading/RoutineTransaction.h"
#include "client/ui/CusTableView.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/ScreenFit.h"

#include <qtadvanceddocking/DockManager.h>
#include <qtadvanceddocking/DockWidget.h>

namespace {

using scripted::Check;
using scripted::Wait;

// No part of the widget is covered or cut off by what holds it.
bool Unclipped(const QWidget& widget)
{
    return (QRegion(widget.rect()) - widget.visibleRegion()).isEmpty();
}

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
        const bool clipped = !Unclipped(*widget);
        const int needed = widget->sizeHint().width();
        std::printf("%s 定价: %s at %d,%d %dx%d of the dock's %dx%d, %d px for its text of %d px: \"%s\"\n",
                    qPrintable(mode), name, at.x(), at.y(), at.width(), at.height(), viewport->width(),
                    viewport->height(), widget->width(), needed,
                    qPrintable(widget->property("text").toString()));
        Check(!clipped && viewport->rect().contains(at) && widget->width() >= needed, what.constData());
    }
}

// What xwininfo prints for `args`; "" when it cannot be run within 5 s.
QString XWinInfo(const QStringList& args)
{
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"), args);
    if (!xwininfo.waitForFinished(5000)) {
        xwininfo.kill();
        xwininfo.waitForFinished(1000);
        return QString();
    }
    return QString::fromUtf8(xwininfo.readAllStandardOutput());
}

int XWinInfoField(const QString& text, const char* field)
{
    const QRegularExpression line(QStringLiteral("^\\s*%1:\\s*(-?\\d+)").arg(QLatin1String(field)),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch found = line.match(text);
    return found.hasMatch() ? found.captured(1).toInt() : 0;
}

// Every mapped window of this program as the X server has it, wherever Qt
// believes it stands, lies inside the screen (the root window). `when`
// names the step.
void WindowsInsideScreen(const QString& when)
{
    const QString root = XWinInfo({QStringLiteral("-root")});
    const QString tree = XWinInfo({QStringLiteral("-root"), QStringLiteral("-tree")});
    const QByteArray readable = (when + QStringLiteral(": xwininfo reads the screen's windows")).toUtf8();
    Check(!root.isEmpty() && !tree.isEmpty(), readable.constData());
    if (root.isEmpty() || tree.isEmpty())
        return;
    const QRect screen(0, 0, XWinInfoField(root, "Width"), XWinInfoField(root, "Height"));
    // A window line: its id, its name, its class pair, its size, its place
    // in its parent and on the screen.
    static const QRegularExpression window(QStringLiteral(
        "^\\s*(0x[0-9a-f]+) (.*): \\(\"([^\"]*)\" \"([^\"]*)\"\\)\\s+\\d+x\\d+[+-]-?\\d+[+-]-?\\d+\\s+[+-]-?\\d+[+-]-?\\d+\\s*$"));
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    int mapped = 0;
    bool inside = true;
    for (const QString& line : tree.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch found = window.match(line);
        if (!found.hasMatch() || (found.captured(3) != program && found.captured(4) != program))
            continue;
        const QString info = XWinInfo({QStringLiteral("-id"), found.captured(1)});
        if (!info.contains(QStringLiteral("Map State: IsViewable")))
            continue;
        const QRect at(XWinInfoField(info, "Absolute upper-left X"), XWinInfoField(info, "Absolute upper-left Y"),
                       XWinInfoField(info, "Width"), XWinInfoField(info, "Height"));
        ++mapped;
        const bool in = screen.contains(at);
        inside = inside && in;
        std::printf("%s: window %s %dx%d at %d,%d%s\n", qPrintable(when), qPrintable(found.captured(2)), at.width(),
                    at.height(), at.x(), at.y(), in ? "" : " OUTSIDE the screen");
    }
    const QByteArray what =
        (when + QStringLiteral(": every window of the program inside the %1x%2 screen").arg(screen.width()).arg(screen.height()))
            .toUtf8();
    Check(mapped > 0 && inside, what.constData());
}

// Whether `part` of the window shows whole on the screen: scrolled to where
// the window's form scrolls inside it (a laptop screen), as it stands where
// the window has room.
bool ShownWhole(QWidget& window, QWidget* part)
{
    if (!part)
        return false;
    if (auto* dialog = qobject_cast<BaseDialog*>(&window))
        if (QScrollArea* scroll = ScreenFit::FormScrollArea(*dialog))
            scroll->ensureWidgetVisible(part, 0, 0);
    Wait(200);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect global(part->mapToGlobal(QPoint(0, 0)), part->size());
    return part->isVisible() && Unclipped(*part) && screen.contains(global);
}

// The window's size, whether its form scrolls, and that it lies inside the
// screen with the parts named shown whole when scrolled to; pictured at its
// top and, when it scrolls, with its lowest part in view.
void CheckLargeWindow(QWidget& window, const QString& name, const std::vector<const char*>& lowest)
{
    auto* dialog = qobject_cast<BaseDialog*>(&window);
    QScrollArea* scroll = dialog ? ScreenFit::FormScrollArea(*dialog) : nullptr;
    const bool scrolls =
        scroll && (scroll->verticalScrollBar()->maximum() > 0 || scroll->horizontalScrollBar()->maximum() > 0);
    const QRect frame = window.frameGeometry();
    std::printf("%s: %dx%d at %d,%d, %s\n", qPrintable(name), frame.width(), frame.height(), frame.x(), frame.y(),
                !scroll ? "as its form sizes it" : scrolls ? "fitted into the screen, its form scrolling"
                                                           : "fitted into the screen, its form whole");
    scripted::NumberedPicture(name);
    WindowsInsideScreen(name);
    for (const char* part : lowest) {
        const QByteArray what = (name + QStringLiteral(": ") + QString::fromLatin1(part) +
                                 QStringLiteral(" whole on the screen once scrolled to")).toUtf8();
        Check(ShownWhole(window, window.findChild<QWidget*>(QString::fromLatin1(part))), what.constData());
    }
    if (scrolls)
        scripted::NumberedPicture(name + QStringLiteral("-scrolled"));
}

// Runs `inside` on the modal dialog that `open` brings up, then closes it;
// `what` names the check that it came up.
void InModal(const char* what, const std::function<void()>& open, const std::function<void(QWidget&)>& inside)
{
    bool ran = false;
    QTimer::singleShot(1200, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        ran = true;
        inside(*modal);
        modal->close();
    });
    open();
    Wait(1500);
    Check(ran, what);
}

// The windows larger than a laptop screen: the OTC reference-price detail
// (1200x865) from its list, an OTC registration's detail from the
// registration list, and the full-screen fixing-price quotation (1400x800).
void LargeWindowsPhase(MainWindow& window)
{
    otccheck::Boxes boxes(&window);
    const char* const refPriceKey = "OtcInputParaByHand";
    WindowFactory::Program().OnMenuItem(QString::fromLatin1(refPriceKey));
    Wait(1000);
    auto* list = qobject_cast<CPostTradeListDlg*>(WindowFactory::Program().FindOpenWindow(refPriceKey));
    Check(list != nullptr, "即远掉手工输入参考价格变更 opens its list");
    if (list) {
        list->on_m_btnFind_clicked();
        Wait(800);
        GtTableWidget* table = list->Table();
        Check(table->rowCount() > 0, "the reference-price list lists deals");
        if (table->rowCount() > 0) {
            InModal("a double click opens the reference-price detail",
                    [&] { list->on_tableWidget_doubleClicked(table->model()->index(0, 0)); },
                    [](QWidget& detail) {
                        CheckLargeWindow(detail, QStringLiteral("refprice-detail"),
                                         {"m_btnRefuse", "stor_id", "remot_stor_id"});
                    });
        }
        list->close();
        Wait(300);
    }

    const QString otcTab = QStringLiteral("询\n价");
    window.SwitchToTab(otcTab);
    Wait(1500);
    if (auto* page = qobject_cast<EnquiryPrice*>(window.Page(otcTab))) {
        otccheck::ChooseManagementList(*page, 2);
        auto* registrations = qobject_cast<QpRegInfoFlowDlgEx*>(page->Management()->List(2));
        Check(registrations != nullptr, "登记确认 shows the registration list");
        if (registrations) {
            registrations->on_m_BtnQuery_clicked();
            Wait(800);
            GtTableWidget* table = registrations->Table();
            // A spot, forward or swap registration: the largest detail.
            int row = 0;
            for (int r = 0; r < table->rowCount(); ++r)
                if (QStringList{QStringLiteral("即期"), QStringLiteral("远期"), QStringLiteral("掉期")}.contains(
                        table->CellText(r, "otc_trade_type")))
                    row = r;
            Check(table->rowCount() > 0, "the registration list lists registrations");
            if (table->rowCount() > 0) {
                InModal("a double click opens the registration's detail",
                        [&] { registrations->on_tableWidget_itemDoubleClicked(table->item(row, 0)); },
                        [](QWidget& detail) {
                            CheckLargeWindow(detail, QStringLiteral("registration-detail"),
                                             {"m_BtnMemberNotPass", "m_Counter_Source", "m_Remark"});
                        });
            }
            otccheck::ChooseManagementList(*page, 0);
        }
    }

    const QString fixingTab = QStringLiteral("定\n价");
    window.SwitchToTab(fixingTab);
    Wait(1500);
    if (auto* page = qobject_cast<FocusPricing*>(window.Page(fixingTab))) {
        page->InformationForm()->actQuotation->trigger();
        Wait(1000);
        auto* quotation = qobject_cast<FpQuotationDlg*>(page->InformationForm()->WindowOf(FPInformationForm::kQuotationKey));
        Check(quotation && quotation->isVisible(), "全屏报价合约行情 opens");
        if (quotation) {
            CheckLargeWindow(*quotation, QStringLiteral("fp-quotation"), {"lbNFixingPrice"});
            for (GtTableWidget* table : {quotation->twQuotation, quotation->twRoundQuotation}) {
                QHeaderView* header = table->horizontalHeader();
                for (int column = 0; column < table->columnCount(); ++column) {
                    const QString caption = table->horizontalHeaderItem(column)->text();
                    const QRect section(header->sectionViewportPosition(column), 0, header->sectionSize(column),
                                        header->height());
                    const QRect global(header->viewport()->mapToGlobal(section.topLeft()), section.size());
                    const bool whole = QRegion(section).subtracted(header->viewport()->visibleRegion()).isEmpty() &&
                                       QGuiApplication::primaryScreen()->geometry().contains(global);
                    const QByteArray what =
                        (QStringLiteral("全屏报价合约行情: ") + caption + QStringLiteral(" of ") + table->objectName() +
                         QStringLiteral(" on the screen"))
                            .toUtf8();
                    if (!whole || column + 1 == table->columnCount())
                        std::printf("%s: %s %dx%d at %d,%d\n", qPrintable(table->objectName()), qPrintable(caption),
                                    global.width(), global.height(), global.x(), global.y());
                    Check(whole, what.constData());
                }
            }
            quotation->close();
            Wait(300);
        }
    }
    window.SwitchToTab(window.NavBar()->TabWidget()->tabText(0));
    Wait(500);
}

// The storage tab in its default layout, the lending and pledge column a
// third of the page: each application page's 查询 and 新增 stand whole in
// the visible part of its dock, the dock not scrolled.
void StorageButtonsPhase(MainWindow& window)
{
    const QString storageTab = QStringLiteral("仓\n储");
    window.SwitchToTab(storageTab);
    Wait(1500);
    auto* page = qobject_cast<StorageForm*>(window.Page(storageTab));
    Check(page != nullptr, "the storage page is built");
    if (!page)
        return;
    page->RestoreDefaultLayout();
    Wait(800);
    const std::pair<const char*, std::vector<const char*>> docks[] = {
        {StorageForm::kLendDock, {"pushButton_get", "pushButton_add"}},
        {StorageForm::kImpawnDock, {"btnQuery", "btnAdd"}},
    };
    for (const auto& [title, buttons] : docks) {
        page->ActivateDockWidget(QString::fromUtf8(title));
        Wait(500);
        ads::CDockWidget* dock = page->DockManager()->findDockWidget(QString::fromUtf8(title));
        auto* scroll = dock ? dock->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
        if (!scroll || !scroll->widget())
            continue;
        QWidget* viewport = scroll->viewport();
        for (const char* name : buttons) {
            auto* button = scroll->widget()->findChild<QPushButton*>(QString::fromLatin1(name));
            const QRect at = button ? QRect(button->mapTo(viewport, QPoint(0, 0)), button->size()) : QRect();
            const bool whole = button && button->isVisible() && Unclipped(*button) &&
                               viewport->rect().contains(at) && scroll->horizontalScrollBar()->value() == 0 &&
                               scroll->verticalScrollBar()->value() == 0;
            std::printf("%s: %s at %d,%d %dx%d of the dock's %dx%d\n", title,
                        button ? qPrintable(button->text()) : name, at.x(), at.y(), at.width(), at.height(),
                        viewport->width(), viewport->height());
            const QByteArray what = (QString::fromUtf8(title) + QStringLiteral(": ") +
                                     (button ? button->text() : QString::fromLatin1(name)) +
                                     QStringLiteral(" whole in the dock, unscrolled"))
                                        .toUtf8();
            Check(whole, what.constData());
        }
        scripted::NumberedPicture(QStringLiteral("storage-") + QString::fromUtf8(title));
    }
    window.SwitchToTab(window.NavBar()->TabWidget()->tabText(0));
    Wait(500);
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
        WindowsInsideScreen(mode + ' ' + name);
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
        LargeWindowsPhase(window);
        StorageButtonsPhase(window);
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
