// korvane_routinecheck: drives routine trading through the program's own
// windows on a real X display with a window manager (scripts/check-routine):
// log in, F2, F7 and F5 pressed as keys raise their docks, "&默认布局",
// a double click on Au(T+D) of the quotation board sends an order after
// "下单确认", the order in the entrust flow (its tab marked at the next
// tick), the match flow, positions and funds; a condition pre-order made
// from the order-entry panel's "预埋单" and sent by hand from the pre-order
// list after "手动发送预埋单确认". Every step and every box that comes up is
// pictured; boxes are answered "确定".
// Usage: korvane_routinecheck <picture dir> [--offline] [user] [password]
// Prints "CHECK ok ..." / "CHECK FAIL ..." lines; exit code 0 when all held.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <qtadvanceddocking/DockAreaWidget.h>
#include <qtadvanceddocking/DockManager.h>
#include <qtadvanceddocking/DockWidget.h>
#include <qtadvanceddocking/DockWidgetTab.h>

#include <cstdio>
#include <memory>
#include <set>

#include "client/comm/CommMetaTypes.h"
#include "client/comm/CommSettings.h"
#include "client/comm/PreOrderInfo.h"
#include "client/orders/CPreOrderMgr.h"
#include "client/orders/PreOrderFlowDlg.h"
#include "client/orders/PreOrderSettingDlg.h"
#include "client/refdata/CQuotationStore.h"
#include "client/refdata/QtCommon.h"
#include "client/refdata/QuoteFacade.h"
#include "client/session/COrderHandler.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/StyleSheets.h"
#include "client/shell/ClientServices.h"
#include "client/shell/GlobalApplication.h"
#include "client/shell/LoginDlg.h"
#include "client/shell/MainWindow.h"
#include "client/shell/StartupSteps.h"
#include "client/shell/VerificationCodeLabel.h"
#include "client/trading/QuotationDlg.h"
#include "client/trading/RoutineTransaction.h"
#include "client/trading/TradeDlg.h"
#include "client/trading/TradeDlgForm.h"
#include "client/ui/CCmbInst.h"
#include "client/ui/CusDoubleSpinBox.h"
#include "client/ui/CusSpinBox.h"
#include "client/ui/CusTableView.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/PasswordLineEdit.h"
#include "client/ui/TemplateDialog.h"

namespace {
int g_failures = 0;
QString g_pictures;
int g_picture = 0;

void Check(bool ok, const char* what)
{
    std::printf("CHECK %s %s\n", ok ? "ok" : "FAIL", what);
    std::fflush(stdout);
    if (!ok)
        ++g_failures;
}

void Wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void Picture(const QString& name)
{
    QCoreApplication::processEvents();
    const QString file = QStringLiteral("%1-%2").arg(++g_picture, 2, 10, QLatin1Char('0')).arg(name);
    QGuiApplication::primaryScreen()->grabWindow(0).save(g_pictures + "/" + file + ".png");
    std::printf("picture %s.png\n", qPrintable(file));
    std::fflush(stdout);
}

// Pictures every dialog that comes up and answers it: boxes and
// confirmations "确定"; the pre-order dialog as a condition above the market.
class Answerer : public QObject
{
public:
    Answerer()
    {
        m_timer.setInterval(150);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }
    std::vector<QString> texts;

    bool Saw(const QString& text) const
    {
        for (const QString& t : texts)
            if (t.contains(text))
                return true;
        return false;
    }

private:
    void Poll()
    {
        if (m_busy)
            return;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || m_seen.count(w))
                continue;
            auto* dialog = qobject_cast<QDialog*>(w);
            if (!dialog || !dialog->isModal())
                continue;
            m_seen.insert(w);
            m_busy = true;
            QString text = dialog->windowTitle();
            if (auto* box = qobject_cast<TemplateDialog*>(w); box && box->TextEdit())
                text += ": " + box->TextEdit()->toPlainText();
            texts.push_back(text);
            std::printf("dialog: %s\n", qPrintable(text.simplified()));
            Picture(QStringLiteral("dialog-") + dialog->windowTitle());
            m_busy = false;
            if (auto* preOrder = qobject_cast<PreOrderSettingDlg*>(w)) {
                FillCondition(*preOrder);
                Picture(QStringLiteral("preorder-condition"));
                QTimer::singleShot(0, preOrder, [preOrder] { preOrder->btnOk->click(); });
                return;
            }
            dialog->accept();
            return;
        }
    }

    static void FillCondition(PreOrderSettingDlg& dialog)
    {
        dialog.rdbCondiSend->setChecked(true);
        QCoreApplication::processEvents();
        if (dialog.cbPriceType)
            dialog.cbPriceType->setCurrentIndex(0);  // last price
        if (dialog.cbCmpMode)
            dialog.cbCmpMode->setCurrentIndex(0);    // ">="
        double last = 0;
        QuoteFacade::GetQuoteValue(last, PreOrderInfo::kLastPrice, InsInfo("Au(T+D)"));
        dialog.dsbPriceEdit->setValue((last > 0 ? last : 450) + 20);
    }

    QTimer m_timer;
    std::set<QWidget*> m_seen;
    bool m_busy = false;
};

bool LogIn(bool offline, const QString& user, const QString& password)
{
    LoginDlg login;
    QTimer::singleShot(800, [&] {
        login.UserNameEdit()->setText(user);
        login.PasswordEdit()->setText(password);
        login.CodeEdit()->setText(login.CodeLabel()->Code());
        if (offline && login.OfflineBox())
            login.OfflineBox()->setChecked(true);
        auto* watcher = new QTimer(&login);
        QObject::connect(watcher, &QTimer::timeout, [&login] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!box || box == &login)
                return;
            std::printf("login box: %s\n", qPrintable(box->windowTitle()));
            box->accept();
            if (box->windowTitle().contains(QStringLiteral("失败")))
                login.reject();
        });
        watcher->start(300);
        login.LoginButton()->click();
    });
    const bool accepted = login.exec() == QDialog::Accepted;
    Check(accepted, "login accepted");
    return accepted;
}

ads::CDockWidget* Dock(RoutineTransaction* page, int key)
{
    return page->DockManager()->findDockWidget(RoutineTransaction::TitleOfKey(key));
}

bool IsCurrent(RoutineTransaction* page, int key)
{
    ads::CDockWidget* dock = Dock(page, key);
    return dock && dock->dockAreaWidget() && dock->dockAreaWidget()->currentDockWidget() == dock;
}

// A key press as the window system delivers it to the main window.
void PressKey(MainWindow& window, int key)
{
    QTest::keyClick(window.windowHandle(), static_cast<Qt::Key>(key));
    Wait(300);
}

int Rows(QWidget* panel)
{
    auto* view = panel ? panel->findChild<QAbstractItemView*>() : nullptr;
    return view && view->model() ? view->model()->rowCount() : -1;
}

void RoutinePhase(MainWindow& window, Answerer& answers)
{
    auto* page = qobject_cast<RoutineTransaction*>(window.Page(QStringLiteral("竞\n价\n交\n易")));
    Check(page != nullptr, "the routine trading page");
    if (!page)
        return;
    Picture(QStringLiteral("page"));

    for (int key : {Qt::Key_F2, Qt::Key_F7, Qt::Key_F5}) {
        PressKey(window, key);
        Picture(QStringLiteral("key-") + RoutineTransaction::TitleOfKey(key));
    }
    Check(IsCurrent(page, Qt::Key_F2), "F2 raises 交收行情(F2)");
    Check(IsCurrent(page, Qt::Key_F7), "F7 raises 库存(F7)");
    Check(IsCurrent(page, Qt::Key_F5), "F5 raises 预埋单(F5)");
    Dock(page, Qt::Key_F8)->toggleView(false);
    PressKey(window, Qt::Key_F8);
    Check(!Dock(page, Qt::Key_F8)->isClosed(), "F8 opens the closed 资金(F8)");

    page->RestoreDefaultLayout();
    Wait(500);
    Picture(QStringLiteral("default-layout"));

    // A double click on Au(T+D) of the board sends at once after "下单确认".
    PressKey(window, Qt::Key_F1);
    auto* board = qobject_cast<QuotationDlg*>(page->Panel(Qt::Key_F1));
    const int row = board ? board->FindRow(InsInfo("Au(T+D)")) : -1;
    Check(row >= 0, "Au(T+D) on the quotation board");
    CSysConfig::Instance().m_ConfirmSendOrder = true;
    if (row >= 0) {
        QTimer::singleShot(0, board, [board, row] {
            board->on_tableView_doubleClicked(board->Table()->model()->index(row, 1));
        });
        Wait(3000);
    }
    Check(answers.Saw(QStringLiteral("下单确认")), "下单确认 asked");
    PressKey(window, Qt::Key_F4);
    Wait(1500);  // the next tick marks the tab
    Picture(QStringLiteral("entrust-flow"));
    Check(COrderHandler::Instance().OrderCount() > 0 && Rows(page->Panel(Qt::Key_F4)) > 0,
          "the order in 报单流水(F4)");
    for (int key : {Qt::Key_F11, Qt::Key_F6, Qt::Key_F8}) {
        PressKey(window, key);
        Picture(QStringLiteral("after-order-") + RoutineTransaction::TitleOfKey(key));
    }

    // A condition pre-order from the order-entry panel, sent by hand.
    PressKey(window, Qt::Key_F9);
    if (auto* trade = qobject_cast<TradeDlg*>(page->Panel(Qt::Key_F9))) {
        trade->Form().cmbProdCode->SelectInst(InsInfo("Au(T+D)"));
        double last = 0;
        QuoteFacade::GetQuoteValue(last, PreOrderInfo::kLastPrice, InsInfo("Au(T+D)"));
        if (last > 0)
            trade->Form().dspbPrice->setValue(last);
        if (trade->Form().spbAmount->value() <= 0)
            trade->Form().spbAmount->setValue(1);
        Wait(300);
        Picture(QStringLiteral("order-entry-filled"));
    }
    if (QPushButton* preOrder = page->Panel(Qt::Key_F9)->findChild<QPushButton*>(QStringLiteral("btnPreOrder")))
        QTimer::singleShot(0, preOrder, [preOrder] { preOrder->click(); });
    Wait(2500);
    std::vector<PreOrderInfo> records;
    CPreOrderMgr::Instance().GetPreOrdersByState(records, CPreOrderMgr::kAllStates);
    Check(!records.empty() && records.back().kind == PreOrderInfo::kCondition, "a condition pre-order made");
    PressKey(window, Qt::Key_F5);
    Picture(QStringLiteral("preorder-list"));
    auto* list = qobject_cast<PreOrderFlowDlg*>(page->Panel(Qt::Key_F5));
    if (list && !records.empty()) {
        CSysConfig::Instance().SetConfirmSendPreOrder(true);
        list->tableWidget->selectRow(list->FindRow(records.back().id));
        QTimer::singleShot(0, list, [list] { list->btnSend->click(); });
        Wait(2500);
        Check(answers.Saw(QStringLiteral("手动发送预埋单确认")), "手动发送预埋单确认 asked");
        PreOrderInfo sent;
        Check(CPreOrderMgr::Instance().GetPreOrder(sent, records.back().id) && sent.state == PreOrderInfo::kSent,
              "the pre-order was sent");
        Picture(QStringLiteral("preorder-sent"));
        PressKey(window, Qt::Key_F4);
        Picture(QStringLiteral("entrust-flow-after-preorder"));
    }
}
} // namespace

int main(int argc, char** argv)
{
    GlobalApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: korvane_routinecheck <picture dir> [--offline] [user] [password]\n");
        return 2;
    }
    bool offline = false;
    QStringList rest;
    for (int i = 2; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--offline"))
            offline = true;
        else
            rest << arg;
    }
    g_pictures = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + (offline ? "/offline" : "/online");
    QDir().mkpath(g_pictures);
    const QString user = rest.value(0, offline ? QStringLiteral("1001000001") : QStringLiteral("1000000001"));
    const QString password = rest.value(1, QStringLiteral("abc123"));

    const QString programDir = QCoreApplication::applicationDirPath();
    QDir::setCurrent(programDir);
    QCoreApplication::setApplicationName(QStringLiteral("Korvane"));
    StartupSteps::UseChineseLocale();
    CSysConfig::Instance().Load(programDir.toStdString() + "/");
    InstallClientServices();
    if (StartupSteps::ConfigureLogging("log.cfg") != 0)
        return -1;
    Util::ApplyStyleSheets();
    RegisterCommMetaTypes();
    CommSettings::ConnectSystemMessages();
    StartupSteps::InstallServices();
    ADSBaseWidget::SetDefaultStateDir(programDir);
    // The board shows every instrument (its "显示全部合约"): the demo users
    // have chosen none.
    CSysConfig::Instance().m_QtLoadAllInst = true;

    if (!LogIn(offline, user, password))
        return 1;
    auto window = std::make_unique<MainWindow>();
    window->show();
    Wait(1500);
    // The start-up notices (unread bulletins, statements) are not part of this run.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != window.get() && w->isVisible() && !w->inherits("QMenu"))
            w->close();
    Wait(300);
    Answerer answers;
    RoutinePhase(*window, answers);

    window->SetCloseWithoutQuestion(true);
    QTimer::singleShot(0, window.get(), [&] { window->close(); });
    app.exec();
    window.reset();
    std::printf("CHECK routine: %d failure(s)\n", g_failures);
    return g_failures == 0 ? 0 : 1;
}
