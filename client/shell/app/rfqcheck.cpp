// korvane_rfqcheck: drives margin-RFQ trading through the program's own
// windows on a real X display with a window manager (scripts/check-rfq):
// log in, open the tab "保\n证\n金", select a SPOT line of the standard board
// and send it from the ticket, watch the order, match and position lists,
// "点价成交" from the ticket's depth, cancel the open order, open a new
// registration and submit one from the registration list, confirm
// registrations as passed, query and submit a default declaration, open and
// run the RFQ instrument query of the menu, then a new trade day
// ("onSysInit") in the middle of the session. Every step and every box that
// comes up is pictured; boxes are answered "确定".
// Usage: korvane_rfqcheck <picture dir> [--offline] [user] [password]
// Online the new trade day is asked of the stand-in with SIGUSR1 to the
// process in KORVANE_BANKSERVER_PID; offline the demo data's broadcasts are
// replayed (Simulate/brc.ini).
// Prints "CHECK ok ..." / "CHECK FAIL ..." lines; exit code 0 when all held.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <memory>
#include <set>

#include "client/comm/CSimulateMgr.h"
#include "client/rfq/EarnestMoney.h"
#include "client/rfq/MultiQuotation.h"
#include "client/rfq/TradeRfq.h"
#include "client/settings/CSysConfig.h"
#include "client/shell/GlobalApplication.h"
#include "client/shell/app/ScriptedRun.h"
#include "client/shell/MainWindow.h"
#include "client/shell/WindowFactory.h"
#include "client/ui/QueryBase.h"
#include "client/ui/TemplateDialog.h"

#include <signal.h>

namespace {
bool g_offline = false;

using scripted::Check;
using scripted::Wait;

void Picture(const QString& name)
{
    scripted::NumberedPicture(name);
}

// Pictures every dialog that comes up and answers it: boxes "确定", the
// click-to-trade ticket with its own "报单", the registration dialog with
// its "提交" (its check box is pictured too) and then closed.
class Answerer : public scripted::DialogWatcher
{
public:

private:
    void Poll() override
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || m_seen.count(w))
                continue;
            if (AnswerStandardBox(w))
                return;
            if (auto* box = qobject_cast<TemplateDialog*>(w); box && box->TextEdit())
                continue;  // answered already, closing
            if (auto* dialog = qobject_cast<QDialog*>(w)) {
                auto* ticket = dialog->findChild<TradeRfq*>();
                if (ticket && ticket->IsClickToTrade()) {
                    m_seen.insert(w);
                    QPointer<QDialog> guard(dialog);
                    QTimer::singleShot(400, ticket, [ticket, guard] {
                        if (auto* hands = ticket->findChild<QSpinBox*>(); hands && hands->value() <= 0)
                            hands->setValue(1);
                        Picture(QStringLiteral("click-to-trade"));
                        ticket->on_btnAsk_clicked();
                        // A ticket its checks kept open is closed.
                        QTimer::singleShot(2000, [guard] {
                            if (guard && guard->isVisible())
                                guard->reject();
                        });
                    });
                    return;
                }
                if (dialog->isModal() && !dialog->inherits("RFQRegDlg") && !ticket) {
                    // Any other question (the order confirmation, the cancel's).
                    m_seen.insert(w);
                    texts.push_back(dialog->windowTitle());
                    std::printf("dialog: %s\n", qPrintable(dialog->windowTitle()));
                    QPointer<QDialog> guard(dialog);
                    QTimer::singleShot(400, dialog, [guard] {
                        if (!guard)
                            return;
                        Picture(QStringLiteral("dialog-") + guard->windowTitle());
                        guard->accept();
                    });
                    return;
                }
                if (dialog->inherits("RFQRegDlg")) {
                    m_seen.insert(w);
                    QPointer<QDialog> guard(dialog);
                    QTimer::singleShot(400, dialog, [guard] {
                        Picture(QStringLiteral("registration-new"));
                        if (QPushButton* commit = guard->findChild<QPushButton*>(QStringLiteral("btnCommit")))
                            commit->click();
                        QTimer::singleShot(800, [guard] {
                            if (guard)
                                guard->reject();
                        });
                    });
                    return;
                }
            }
        }
    }

    std::set<QWidget*> m_seen;
};

template <class T>
T* PanelOf(EarnestMoney* page, const char* title)
{
    page->ActivateDockWidget(QString::fromUtf8(title));
    Wait(200);
    return qobject_cast<T*>(page->Panel(QString::fromUtf8(title)));
}

QPushButton* Button(QWidget* panel, const char* name)
{
    return panel ? panel->findChild<QPushButton*>(QLatin1String(name)) : nullptr;
}

void Press(QWidget* panel, const char* name)
{
    QPushButton* button = Button(panel, name);
    Check(button != nullptr, name);
    if (button)
        button->click();
}

// The first row of a view whose cell text contains `text` in any column; -1 when none.
int FindRow(QAbstractItemView* view, const QString& text, int* column = nullptr)
{
    QAbstractItemModel* model = view->model();
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->index(r, c).data().toString().contains(text)) {
                if (column)
                    *column = c;
                return r;
            }
    return -1;
}

void ClickCell(QAbstractItemView* view, int row, int column, bool twice = false)
{
    const QModelIndex index = view->model()->index(row, column);
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    if (twice) {
        // A view takes a double click only on the index its press went to.
        QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    else
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

int Rows(QWidget* panel)
{
    auto* view = panel ? panel->findChild<QAbstractItemView*>() : nullptr;
    return view && view->model() ? view->model()->rowCount() : -1;
}

void Replay(const char* section)
{
    if (g_offline)
        CSimulateMgr::Instance().ReplayBrcSection(section);
}

void RfqPhase(MainWindow& window, Answerer& answers)
{
    window.SwitchToTab(QStringLiteral("保\n证\n金"));
    Wait(1500);
    auto* page = qobject_cast<EarnestMoney*>(window.Page(QStringLiteral("保\n证\n金")));
    Check(page != nullptr, "RFQ page built on its first selection");
    if (!page)
        return;
    Replay("rfqboards");
    Wait(1500);
    Picture(QStringLiteral("rfq-page"));

    // A SPOT line of the standard board selects the ticket's line; "报单".
    QWidget* board = PanelOf<QWidget>(page, "标准行情");
    auto* boardView = board ? board->findChild<QTableView*>() : nullptr;
    const int spot = boardView ? FindRow(boardView, QStringLiteral("Au99.99_RFQ SPOT")) : -1;
    Check(spot >= 0, "a SPOT line on the standard board");
    auto* ticket = PanelOf<TradeRfq>(page, "保证金询价");
    Check(ticket != nullptr, "the ticket");
    if (spot >= 0 && ticket) {
        ClickCell(boardView, spot, 1);
        Wait(500);
        // The order goes at the line's best ask; hands 3.
        auto* depth = ticket->Depth() ? ticket->Depth()->findChild<QTableWidget*>() : nullptr;
        int column = -1;
        const int sell1 = depth ? FindRow(depth, QStringLiteral("卖一"), &column) : -1;
        double ask = sell1 >= 0 && depth->item(sell1, column + 1) ? depth->item(sell1, column + 1)->text().remove(',').toDouble() : 0;
        if (auto* price = ticket->findChild<QDoubleSpinBox*>(); price && price->value() <= 0)
            price->setValue(ask > 0 ? ask : 452.35);
        if (auto* hands = ticket->findChild<QSpinBox*>(); hands && hands->value() <= 0)
            hands->setValue(3);
        Picture(QStringLiteral("spot-line-selected"));
        Press(ticket, "btnAsk");
        Wait(300);
        Replay("rfqorder");
        Wait(1500);
        Check(answers.Saw(QStringLiteral("保证金询价下单确认")) || answers.Saw(QStringLiteral("确认")),
              "order confirmation asked");
    }
    QWidget* orders = PanelOf<QWidget>(page, "保证金询价报单流水");
    Picture(QStringLiteral("order-flow"));
    Check(Rows(orders) > 0, "the order entered the order flow");
    QWidget* matches = PanelOf<QWidget>(page, "保证金询价成交流水");
    Picture(QStringLiteral("match-flow"));
    Check(Rows(matches) > 0, "its match in the match flow");
    Wait(900);
    PanelOf<QWidget>(page, "保证金询价持仓");
    Picture(QStringLiteral("positions"));

    // "点价成交" from the ticket's depth: the SPOT line again, then a
    // double click on "卖一".
    if (spot >= 0 && ticket) {
        PanelOf<QWidget>(page, "标准行情");
        PanelOf<TradeRfq>(page, "保证金询价");
        ClickCell(boardView, spot, 1);
        Wait(500);
        Picture(QStringLiteral("depth-of-the-line"));
    }
    if (ticket && ticket->Depth()) {
        auto* depth = ticket->Depth()->findChild<QTableWidget*>();
        int column = -1;
        const int sell1 = depth ? FindRow(depth, QStringLiteral("卖一"), &column) : -1;
        Check(sell1 >= 0, "the depth shows 卖一");
        if (sell1 >= 0) {
            ClickCell(depth, sell1, depth->columnCount() > column + 1 ? column + 1 : column, true);
            Wait(2500);
        }
    }

    // "撤单" of the open order, from the list of valid orders.
    orders = PanelOf<QWidget>(page, "保证金询价报单流水");
    if (orders) {
        if (auto* valid = orders->findChild<QWidget*>(QStringLiteral("radioButton_Valid")))
            QTest::mouseClick(valid, Qt::LeftButton);
        Wait(300);
        auto* view = orders->findChild<QAbstractItemView*>();
        const int before = Rows(orders);
        if (view && before > 0) {
            ClickCell(view, 0, 0);
            Picture(QStringLiteral("order-selected"));
            Press(orders, "btnCancel");
            Wait(500);
            Replay("rfqcancel");
            Wait(1500);
        }
        Picture(QStringLiteral("after-cancel"));
        Check(before > 0 && Rows(orders) < before, "the cancelled order left 有效单");
    }

    // "新增" and "提交" of a registration.
    QWidget* regs = PanelOf<QWidget>(page, "登记管理");
    if (regs) {
        Press(regs, "btnAdd");
        Wait(2500);
        auto* view = regs->findChild<QAbstractItemView*>();
        if (view && Rows(regs) > 0) {
            ClickCell(view, 0, 0);
            Press(regs, "btnCommit");
            Wait(800);
        }
        Picture(QStringLiteral("registrations"));
    }

    // "确认通过" of two registrations.
    QWidget* confirm = PanelOf<QWidget>(page, "登记确认");
    if (confirm) {
        Press(confirm, "btnQuery1");
        Wait(500);
        Picture(QStringLiteral("confirmation-list"));
        auto* view = confirm->findChild<QAbstractItemView*>();
        if (view && Rows(confirm) >= 2) {
            ClickCell(view, 0, 2);
            ClickCell(view, 1, 2);
            Picture(QStringLiteral("confirmation-selected"));
            Press(confirm, "btnOk");
            Wait(800);
        }
        Check(answers.Saw(QStringLiteral("确认信息已发送至交易所，请稍后查询")), "确认通过 shows the sent notice");
    }

    // A default declaration: query, select, declare 2, submit.
    QWidget* defaults = PanelOf<QWidget>(page, "违约申报");
    if (defaults) {
        Press(defaults, "btnQuery");
        Wait(500);
        auto* view = defaults->findChild<QAbstractItemView*>();
        if (view && Rows(defaults) > 0) {
            ClickCell(view, 0, 0);
            if (auto* quantity = defaults->findChild<QLineEdit*>(QStringLiteral("edtOrderNum")))
                quantity->setText(QStringLiteral("2"));
            Picture(QStringLiteral("default-selected"));
            Press(defaults, "btnCommit");
            Wait(800);
        }
        Check(answers.Saw(QStringLiteral("违约单提交成功！")), "违约单提交成功！");
        Picture(QStringLiteral("default-after-submit"));
    }

    // The RFQ instruments from the menu ("合约信息"), queried.
    WindowFactory::Program().OnMenuItem(QStringLiteral("ProdCodeInfo"));
    Wait(500);
    auto* info = qobject_cast<QueryBase*>(WindowFactory::Program().FindOpenWindow("ProdCodeInfo"));
    Check(info != nullptr, "ProdCodeInfo opens the RFQ instrument query");
    if (info) {
        info->onCheck();
        Wait(500);
        Picture(QStringLiteral("instrument-query"));
        Check(Rows(info) == 3, "the RFQ instrument query lists three instruments");
        info->close();
        Wait(200);
    }

    // A new trade day in the middle of the session.
    PanelOf<QWidget>(page, "标准行情");
    PanelOf<QWidget>(page, "保证金询价报单流水");
    if (g_offline) {
        Replay("newday");
    } else {
        const QByteArray pid = qgetenv("KORVANE_BANKSERVER_PID");
        Check(!pid.isEmpty() && ::kill(pid.toInt(), SIGUSR1) == 0, "onSysInit asked of the stand-in");
    }
    Wait(250);
    Picture(QStringLiteral("sysinit-boards"));
    Wait(2500);
    Picture(QStringLiteral("sysinit-refilled"));
    Check(Rows(PanelOf<QWidget>(page, "保证金询价报单流水")) == 0, "onSysInit: the order list is empty");
    Picture(QStringLiteral("sysinit-orders"));
    Check(Rows(PanelOf<QWidget>(page, "保证金询价成交流水")) == 0, "onSysInit: the match list is empty");
    Picture(QStringLiteral("sysinit-matches"));
}
} // namespace

int main(int argc, char** argv)
{
    GlobalApplication app(argc, argv);
    scripted::RunArgs args;
    if (!scripted::ParseRunArgs(argc, argv, "korvane_rfqcheck", args))
        return 2;
    g_offline = args.offline;
    if (!scripted::StartClient())
        return -1;
    if (!scripted::LogIn(args.offline, args.user, args.password))
        return 1;
    return scripted::RunMainWindow("rfq", [](MainWindow& window) {
        Answerer answers;
        RfqPhase(window, answers);
    });
}
