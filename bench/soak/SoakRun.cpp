#include "bench/soak/SoakRun.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "bench/soak/SoakProbes.h"
#include "client/comm/OrderInfo.h"
#include "client/comm/PreOrderInfo.h"
#include "client/orders/PreOrderSettingDlg.h"
#include "client/refdata/QuoteFacade.h"
#include "client/session/COrderHandler.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CSysMsgList.h"
#include "client/shell/LockScreenDialog.h"
#include "client/shell/MainWindow.h"
#include "client/shell/TipsDlg.h"
#include "client/shell/app/ScriptedRun.h"
#include "client/trading/EntryFlowDlg.h"
#include "client/trading/ModifyOrderDlg.h"
#include "client/trading/RoutineTransaction.h"
#include "client/trading/TradeDlg.h"
#include "client/trading/TradeDlgForm.h"
#include "client/ui/ADSBaseWidget.h"
#include "client/ui/CCmbInst.h"
#include "client/ui/CusDoubleSpinBox.h"
#include "client/ui/CusSpinBox.h"
#include "client/ui/BlinkStandardModel.h"
#include "client/ui/CusTreeView.h"

#include <signal.h>
#include <unistd.h>

namespace soak {

namespace {

using scripted::Wait;

// Answers every modal dialog of the run as a customer would: confirmations
// "确定"; a modification one tick below the order's price; a pre-order as a
// condition a little above the last price, which fires when the price walks
// up to it.
class Answerer : public scripted::DialogWatcher
{
public:
    long long answered = 0;
    long long givenUp = 0;

private:
    void Poll() override
    {
        if (!m_clock.isValid())
            m_clock.start();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(w);
            if (!dialog || !dialog->isVisible() || !dialog->isModal() || qobject_cast<LockScreenDialog*>(w))
                continue;
            const QVariant at = w->property(kAnswered);
            if (at.isValid()) {
                // An answer the dialog did not take (a check of its own
                // refused it): the customer gives up on it.
                if (m_clock.elapsed() - at.toLongLong() > kGiveUpMs) {
                    ++givenUp;
                    std::printf("gave up on dialog %s: %s\n", w->metaObject()->className(),
                                qPrintable(w->windowTitle()));
                    std::fflush(stdout);
                    w->setProperty(kAnswered, QVariant());
                    dialog->reject();
                }
                continue;
            }
            w->setProperty(kAnswered, m_clock.elapsed());
            ++answered;
            if (auto* preOrder = qobject_cast<PreOrderSettingDlg*>(w)) {
                preOrder->rdbCondiSend->setChecked(true);
                QCoreApplication::processEvents();
                if (preOrder->cbPriceType)
                    preOrder->cbPriceType->setCurrentIndex(0);  // last price
                if (preOrder->cbCmpMode)
                    preOrder->cbCmpMode->setCurrentIndex(0);    // ">="
                double last = 0;
                QuoteFacade::GetQuoteValue(last, PreOrderInfo::kLastPrice, InsInfo("Au(T+D)"));
                // Just above the last price: not met now (the dialog refuses
                // that), met as soon as the price walks up a little.
                preOrder->dsbPriceEdit->setValue(last + 0.1);
                QPushButton* ok = preOrder->btnOk;
                QTimer::singleShot(0, ok, [ok] { ok->click(); });
                return;
            }
            if (auto* modify = qobject_cast<ModifyOrderDlg*>(w)) {
                CusDoubleSpinBox* price = modify->Ui().dsbPrice;
                if (price->isEnabled())
                    price->setValue(price->value() - price->singleStep());
                QPushButton* ok = modify->Ui().btnOK;
                QTimer::singleShot(0, ok, [ok] { ok->click(); });
                return;
            }
            if (auto* ok = w->findChild<QPushButton*>(QStringLiteral("btnOK")); ok && ok->isVisible()) {
                QTimer::singleShot(0, ok, [ok] { ok->click(); });
                return;
            }
            dialog->accept();
            return;
        }
    }

    static constexpr const char* kAnswered = "soakAnsweredAt";
    static constexpr qint64 kGiveUpMs = 4000;
    QElapsedTimer m_clock;
};

struct Sample
{
    double seconds = 0;
    ProcessSample process;
    long long timers = 0;
    int widgets = 0;
    long long objects = 0;
    double p50 = 0;
    double p99 = 0;
    double quotesPerSecond = 0;
    std::uint64_t quotes = 0;
    long long ordersAsked = 0;
    size_t ordersInBook = 0;
    int boxesShown = 0;
    double serverRssMb = 0;
};

// Windows of the session on screen besides the main window, its tip pager
// and the run's own dialogs: boxes that nobody saw would pile up here.
int BoxesShown(MainWindow& window)
{
    int shown = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &window && w != window.TipPager() && w->isVisible() && !w->inherits("QMenu")
            && !qobject_cast<LockScreenDialog*>(w) && w->windowType() != Qt::ToolTip
            && w->windowType() != Qt::Popup) {
            ++shown;
            std::printf("shown: %s \"%s\"\n", w->metaObject()->className(), qPrintable(w->windowTitle()));
        }
    return shown;
}

class TradingDay
{
public:
    TradingDay(MainWindow& window, const SoakOptions& options, QuoteCounter& quotes)
        : m_window(window), m_options(options), m_quotes(quotes), m_answers(*new Answerer)
    {
        // The answers go on until the program ends: closing the window with
        // working orders asks too.
        m_answers.setParent(qApp);
    }

    int Run();

private:
    RoutineTransaction* Routine() const
    {
        return qobject_cast<RoutineTransaction*>(m_window.Page(QStringLiteral("竞\n价\n交\n易")));
    }
    void Round(int round);
    void SettleDialogs();
    void SendOrder(int round);
    void CancelOrModify(bool modify);
    void PreOrder();
    void OpenAndClose(const QString& top, const QString& entry);
    void LockAndUnlock();
    void ReadTips();
    Sample TakeSample();
    void WriteCensus(const char* name);
    int Summarise();
    void DrawChart(const QString& file) const;

    MainWindow& m_window;
    const SoakOptions& m_options;
    QuoteCounter& m_quotes;
    Answerer& m_answers;
    LatencyProbe m_latency;
    QElapsedTimer m_clock;
    std::vector<Sample> m_samples;
    std::uint64_t m_quotesAtSample = 0;
    double m_secondsAtSample = 0;
    long long m_ordersAsked = 0;
    long long m_refusalsAsked = 0;
    long long m_cancelsAsked = 0;
    long long m_modifiesAsked = 0;
    long long m_preOrders = 0;
    long long m_windowsOpened = 0;
    long long m_locks = 0;
    std::map<std::string, long long> m_censusAtWarmup;
    std::map<std::string, long long> m_rowsAtWarmup;
};

void TradingDay::ReadTips()
{
    // The notices of the orders' answers, read as a customer does with "确定".
    TipsDlg* tips = m_window.TipPager();
    if (tips && tips->isVisible())
        if (auto* ok = tips->findChild<QPushButton*>(QStringLiteral("pushButton")))
            ok->click();
}

void TradingDay::SendOrder(int round)
{
    RoutineTransaction* page = Routine();
    auto* trade = page ? qobject_cast<TradeDlg*>(page->Panel(Qt::Key_F9)) : nullptr;
    if (!trade)
        return;
    // Six lots are filled in two steps by the stand-in (and so stay working a
    // while, to be cancelled or modified); every tenth order is refused.
    static constexpr int kLots[] = {1, 2, 6, 1, 3, 6, 1, 6};
    const TradeDlgForm& form = trade->Form();
    form.cmbProdCode->SelectInst(InsInfo(round % 3 == 2 ? "Ag(T+D)" : "Au(T+D)"));
    form.rdbTradeFlagTD->click();
    (round % 2 == 0 ? form.rdbBuyFlagBuy : form.rdbBuyFlagSell)->click();
    form.rdbOffsetFlagOpen->click();
    form.spbAmount->setValue(kLots[round % (sizeof kLots / sizeof kLots[0])]);
    if (round % 10 == 9 && !m_options.serverDir.isEmpty()) {
        std::ofstream(m_options.serverDir.toStdString() + "/order_refuse_next").flush();
        ++m_refusalsAsked;
    }
    QPushButton* ask = form.btnAsk;
    QTimer::singleShot(0, ask, [ask] { ask->click(); });
    ++m_ordersAsked;
}

void TradingDay::CancelOrModify(bool modify)
{
    RoutineTransaction* page = Routine();
    auto* flow = page ? qobject_cast<EntryFlowDlg*>(page->Panel(Qt::Key_F4)) : nullptr;
    if (!flow)
        return;
    flow->Ui().radioButton_Valid->click();
    Wait(100);
    CusTreeView* table = flow->Table();
    if (table->RowCount() == 0)
        return;
    // The newest working order: the first row.
    QModelIndex index = table->BlinkModel()->index(0, table->ColumnCount() > 1 ? 1 : 0);
    if (auto* proxy = qobject_cast<QAbstractProxyModel*>(table->model()); proxy && index.model() != table->model())
        index = proxy->mapFromSource(index);
    if (!index.isValid())
        return;
    table->scrollTo(index);
    QCoreApplication::processEvents();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(index).center());
    Wait(100);
    std::vector<int> rows;
    if (flow->SelectedOrderRows(rows) != 0 || rows.empty())
        return;
    QPushButton* button = modify ? flow->Ui().btnModify : flow->Ui().btnCancel;
    if (!button->isVisible() || !button->isEnabled())
        return;
    QTimer::singleShot(0, button, [button] { button->click(); });
    ++(modify ? m_modifiesAsked : m_cancelsAsked);
}

void TradingDay::PreOrder()
{
    RoutineTransaction* page = Routine();
    QWidget* panel = page ? page->Panel(Qt::Key_F9) : nullptr;
    auto* trade = qobject_cast<TradeDlg*>(panel);
    if (!trade)
        return;
    trade->Form().cmbProdCode->SelectInst(InsInfo("Au(T+D)"));
    trade->Form().spbAmount->setValue(1);
    if (QPushButton* button = panel->findChild<QPushButton*>(QStringLiteral("btnPreOrder"))) {
        QTimer::singleShot(0, button, [button] { button->click(); });
        ++m_preOrders;
    }
}

void TradingDay::OpenAndClose(const QString& top, const QString& entry)
{
    QAction* action = scripted::MenuAction(m_window, top, entry);
    if (!action)
        return;
    std::set<QWidget*> before;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            before.insert(w);
    // A modal window runs its own loop inside the trigger: the close is
    // scheduled before it, as the customer closes it a moment later.
    QTimer::singleShot(1500, &m_window, [this, before] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !before.count(w) && !w->inherits("QMenu") && w != m_window.TipPager()) {
                w->close();
                ++m_windowsOpened;
            }
    });
    QTimer::singleShot(0, action, [action] { action->trigger(); });
    Wait(2000);
}

void TradingDay::LockAndUnlock()
{
    QAction* action = scripted::MenuAction(m_window, QStringLiteral("系统"), QStringLiteral("锁屏"));
    if (!action)
        return;
    // The lock may hold its own loop: the password is typed from a timer
    // set before it comes.
    QTimer::singleShot(1500, &m_window, [this] {
        LockScreenDialog* lock = LockScreenDialog::Active();
        if (!lock)
            return;
        ++m_locks;
        lock->PasswordEdit()->setText(m_options.password);
        lock->UnlockButton()->click();
    });
    QTimer::singleShot(0, action, [action] { action->trigger(); });
    Wait(3000);
}

void TradingDay::SettleDialogs()
{
    // The next step waits until the dialogs of this one are answered.
    for (int waited = 0; waited < 10000 && QApplication::activeModalWidget(); waited += 100)
        Wait(100);
}

void TradingDay::Round(int round)
{
    // An order every round, and at most one other step after it.
    ReadTips();
    SendOrder(round);
    Wait(250);
    SettleDialogs();
    if (round % 5 == 2)
        CancelOrModify(false);
    else if (round % 5 == 4)
        CancelOrModify(true);
    else if (round % 40 == 18)
        PreOrder();
    else if (round % 180 == 101)
        LockAndUnlock();
    else if (round % 120 == 71)
        OpenAndClose(QStringLiteral("查询"), QStringLiteral("日结单"));
    else if (round % 60 == 31)
        OpenAndClose(QStringLiteral("查询"), QStringLiteral("委托查询"));
    Wait(100);
    SettleDialogs();
}

Sample TradingDay::TakeSample()
{
    Sample s;
    s.seconds = m_clock.elapsed() / 1000.0;
    s.process = SampleProcess();
    ObjectCensus::ByClass(&s.timers);
    s.objects = ObjectCensus::Live();
    s.widgets = QApplication::allWidgets().size();
    const LatencyProbe::Figures late = m_latency.Take();
    s.p50 = late.p50;
    s.p99 = late.p99;
    s.quotes = m_quotes.Count();
    // The first sample comes at once: no interval, no rate (a few quotations
    // over a millisecond would read as thousands a second).
    const double interval = s.seconds - m_secondsAtSample;
    s.quotesPerSecond = interval >= 1 ? (s.quotes - m_quotesAtSample) / interval : 0;
    m_quotesAtSample = s.quotes;
    m_secondsAtSample = s.seconds;
    s.ordersAsked = m_ordersAsked;
    s.ordersInBook = COrderHandler::Instance().OrderCount();
    s.boxesShown = BoxesShown(m_window);
    if (m_options.serverPid > 0)
        s.serverRssMb = SampleProcess(m_options.serverPid).rssMb;
    return s;
}

// Rows of the tables the session shows, by the class of the window or panel
// that holds each table (the flows, the lists): the day's records in view.
std::map<std::string, long long> TableRows()
{
    std::map<std::string, long long> rows;
    for (QWidget* w : QApplication::allWidgets()) {
        auto* view = qobject_cast<QAbstractItemView*>(w);
        // A header shows its table's model: counted with the table.
        if (!view || !view->model() || qobject_cast<QHeaderView*>(w))
            continue;
        QAbstractItemModel* model = view->model();
        if (auto* proxy = qobject_cast<QAbstractProxyModel*>(model); proxy && proxy->sourceModel())
            model = proxy->sourceModel();
        // Named by the panel or dialog that holds the table (its class ends
        // in "Dlg", or is a dialog), else by the table's parent.
        QWidget* holder = view->parentWidget();
        for (QWidget* up = holder; up; up = up->parentWidget())
            if (qobject_cast<QDialog*>(up) || QByteArray(up->metaObject()->className()).endsWith("Dlg")) {
                holder = up;
                break;
            }
        const char* owner = holder ? holder->metaObject()->className() : "-";
        rows[std::string(owner) + " " + view->metaObject()->className()] += model->rowCount();
    }
    return rows;
}

void TradingDay::WriteCensus(const char* name)
{
    long long timers = 0;
    const std::map<std::string, long long> now = ObjectCensus::ByClass(&timers);
    if (std::string(name) == "warmup") {
        m_censusAtWarmup = now;
        m_rowsAtWarmup = TableRows();
        return;
    }
    // The classes whose live objects grew since the warm-up, most first.
    std::vector<std::pair<long long, std::string>> grown;
    for (const auto& kv : now) {
        const auto before = m_censusAtWarmup.find(kv.first);
        const long long was = before == m_censusAtWarmup.end() ? 0 : before->second;
        if (kv.second != was)
            grown.emplace_back(kv.second - was, kv.first);
    }
    std::sort(grown.rbegin(), grown.rend());
    QFile file(m_options.out + "/soak-census.txt");
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    QTextStream out(&file);
    out << "live objects by class, change since the warm-up\n";
    for (const auto& g : grown)
        out << g.first << "\t" << QString::fromStdString(g.second) << "\n";
    // The rows the tables gained, against the orders, matches and system
    // messages the day added: what each order leaves in view.
    out << "table rows by holder, at the warm-up -> at the end\n";
    for (const auto& kv : TableRows()) {
        const auto before = m_rowsAtWarmup.find(kv.first);
        const long long was = before == m_rowsAtWarmup.end() ? 0 : before->second;
        if (kv.second != was)
            out << was << " -> " << kv.second << "\t" << QString::fromStdString(kv.first) << "\n";
    }
    out << "orders " << COrderHandler::Instance().OrderCount() << ", matches "
        << COrderHandler::Instance().GetMatches().size() << ", system messages " << CSysMsgList::Instance().Size()
        << "\n";
}

int TradingDay::Run()
{
    m_clock.start();
    m_quotesAtSample = m_quotes.Count();
    const QString csvPath = m_options.out + "/soak.csv";
    QFile csv(csvPath);
    if (!csv.open(QIODevice::WriteOnly | QIODevice::Text))
        return 1;
    QTextStream rows(&csv);
    rows << "seconds,rss_mb,heap_mb,fds,threads,timers,widgets,objects,latency_p50_ms,latency_p99_ms,"
            "quotations,quotations_per_s,orders_asked,orders_in_book,boxes_shown,server_rss_mb\n";
    rows.flush();

    const auto write = [&](const Sample& s) {
        rows << QString::number(s.seconds, 'f', 0) << ',' << QString::number(s.process.rssMb, 'f', 1) << ','
             << QString::number(s.process.heapMb, 'f', 1) << ',' << s.process.fds << ',' << s.process.threads << ','
             << s.timers << ',' << s.widgets << ',' << s.objects << ',' << QString::number(s.p50, 'f', 2) << ','
             << QString::number(s.p99, 'f', 2) << ',' << s.quotes << ',' << QString::number(s.quotesPerSecond, 'f', 0)
             << ',' << s.ordersAsked << ',' << s.ordersInBook << ',' << s.boxesShown << ','
             << QString::number(s.serverRssMb, 'f', 1) << '\n';
        rows.flush();
        std::printf("sample %.0f s: rss %.1f MB, fds %d, threads %d, timers %lld, widgets %d, p99 %.1f ms, "
                    "%.0f q/s, %lld orders\n",
                    s.seconds, s.process.rssMb, s.process.fds, s.process.threads, s.timers, s.widgets, s.p99,
                    s.quotesPerSecond, s.ordersAsked);
        std::fflush(stdout);
    };
    bool warmedUp = false;
    QTimer sampler;
    sampler.setInterval(m_options.sampleSeconds * 1000);
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        m_samples.push_back(TakeSample());
        write(m_samples.back());
        if (!warmedUp && m_samples.back().seconds >= m_options.warmupSeconds) {
            warmedUp = true;
            WriteCensus("warmup");
        }
    });
    m_samples.push_back(TakeSample());
    write(m_samples.back());
    sampler.start();

    // A round every 700 ms: an order from the order-entry panel, and now
    // and then a cancel, a modification, a pre-order, a window, a lock.
    constexpr int kRoundMs = 700;
    const qint64 endMs = static_cast<qint64>(m_options.minutes) * 60 * 1000;
    for (int round = 0; m_clock.elapsed() < endMs; ++round) {
        const qint64 started = m_clock.elapsed();
        Round(round);
        const qint64 left = kRoundMs - (m_clock.elapsed() - started);
        if (left > 0)
            Wait(static_cast<int>(left));
        // One picture at the start, before the warm-up ends: grabbing the
        // screen maps a buffer of its size, which would count as growth.
        if (round == 0)
            Picture(m_options.out + "/soak-running.png");
    }
    sampler.stop();
    Wait(2000);
    ReadTips();
    m_samples.push_back(TakeSample());
    write(m_samples.back());
    WriteCensus("end");
    // After the last sample, for the same reason.
    Picture(m_options.out + "/soak-end.png");
    csv.close();
    DrawChart(m_options.out + "/soak.png");
    return Summarise();
}

int TradingDay::Summarise()
{
    // The quotations the stand-in delivered against those the client's bus
    // published: the stream is paused first, and the bus given time to drain.
    long long serverCount = -1;
    if (m_options.serverPid > 0 && !m_options.serverDir.isEmpty()) {
        const std::string countFile = m_options.serverDir.toStdString() + "/stream_count";
        std::remove(countFile.c_str());
        ::kill(static_cast<pid_t>(m_options.serverPid), SIGUSR2);
        for (int waited = 0; waited < 5000 && serverCount < 0; waited += 100) {
            Wait(100);
            std::ifstream in(countFile);
            in >> serverCount;
            if (!in)
                serverCount = -1;
        }
        Wait(2000);
    }
    const std::uint64_t clientCount = m_quotes.Count();

    // Figures after the warm-up: the first sample at or past it, and the last.
    const Sample* first = nullptr;
    for (const Sample& s : m_samples)
        if (s.seconds >= m_options.warmupSeconds) {
            first = &s;
            break;
        }
    if (!first)
        first = &m_samples.front();
    const Sample& last = m_samples.back();
    // The latency of the first whole interval after the warm-up, and of the
    // last whole interval (the closing sample's interval is the wind-down).
    const Sample& lastInterval = m_samples.size() >= 2 ? m_samples[m_samples.size() - 2] : last;
    const double rssGrowth = first->process.rssMb > 0 ? 100.0 * (last.process.rssMb / first->process.rssMb - 1) : 0;
    std::set<std::string> numbers;
    const std::vector<OrderInfo> orders = COrderHandler::Instance().GetOrders();
    for (const OrderInfo& order : orders)
        numbers.insert(order.localOrderNo);

    QFile file(m_options.out + "/soak-summary.txt");
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return 1;
    QTextStream out(&file);
    bool held = true;
    const auto line = [&](const QString& what, bool ok) {
        out << (ok ? "ok   " : "FAIL ") << what << "\n";
        held = held && ok;
    };
    out << "minutes " << m_options.minutes << ", warm-up " << m_options.warmupSeconds << " s, samples "
        << m_samples.size() << "\n";
    out << "rss_mb after warm-up " << first->process.rssMb << ", at the end " << last.process.rssMb << " ("
        << QString::number(rssGrowth, 'f', 1) << "%); heap_mb " << first->process.heapMb << " -> "
        << last.process.heapMb << "\n";
    out << "latency p99 ms: first interval after warm-up " << first->p99 << ", last interval " << lastInterval.p99
        << "\n";
    out << "orders asked " << m_ordersAsked << " (refusals " << m_refusalsAsked << "), cancels " << m_cancelsAsked
        << ", modifications " << m_modifiesAsked << ", pre-orders " << m_preOrders << ", windows opened and closed "
        << m_windowsOpened << ", locks " << m_locks << ", dialogs answered " << m_answers.answered << " (given up "
        << m_answers.givenUp << ")\n";
    out << "orders in the book " << orders.size() << ", distinct local numbers " << numbers.size() << "\n";
    // What the day keeps by design, against which the heap's growth is read.
    const double ordersSinceWarmup = static_cast<double>(last.ordersInBook) - static_cast<double>(first->ordersInBook);
    out << "the day's records: orders " << orders.size() << ", matches " << COrderHandler::Instance().GetMatches().size()
        << ", system messages " << CSysMsgList::Instance().Size() << "; heap growth per order since the warm-up "
        << (ordersSinceWarmup > 0
                ? QString::number((last.process.heapMb - first->process.heapMb) * 1024 / ordersSinceWarmup, 'f', 1)
                : QStringLiteral("-"))
        << " KB\n";
    out << "quotations: stand-in delivered " << serverCount << ", client received " << clientCount << "\n";
    out << "server rss_mb " << m_samples.front().serverRssMb << " -> " << last.serverRssMb << "\n";
    line(QStringLiteral("resident memory grew at most 10%"), rssGrowth <= 10.0);
    line(QStringLiteral("descriptors flat (%1 -> %2)").arg(first->process.fds).arg(last.process.fds),
         last.process.fds <= first->process.fds + 2);
    line(QStringLiteral("threads flat (%1 -> %2)").arg(first->process.threads).arg(last.process.threads),
         last.process.threads <= first->process.threads + 1);
    line(QStringLiteral("timers flat (%1 -> %2)").arg(first->timers).arg(last.timers),
         last.timers <= first->timers + 5);
    line(QStringLiteral("widgets flat (%1 -> %2)").arg(first->widgets).arg(last.widgets),
         last.widgets <= first->widgets + 20);
    line(QStringLiteral("event loop p99 of the last interval within 1.5 times the first"),
         lastInterval.p99 <= 1.5 * std::max(first->p99, 1.0));
    line(QStringLiteral("no quotation lost"), serverCount >= 0 && static_cast<long long>(clientCount) >= serverCount);
    line(QStringLiteral("no order twice in the book"), numbers.size() == orders.size());
    line(QStringLiteral("no box left unseen (%1 shown)").arg(last.boxesShown), last.boxesShown == 0);
    file.close();
    std::printf("summary written: %s\n", held ? "every goal held" : "a goal failed");
    std::fflush(stdout);
    return held ? 0 : 1;
}

void TradingDay::DrawChart(const QString& file) const
{
    // One panel per figure over the run's minutes, on a white ground.
    struct Series
    {
        const char* name;
        std::function<double(const Sample&)> value;
        QColor colour;
    };
    struct Panel
    {
        const char* title;
        std::vector<Series> series;
    };
    const std::vector<Panel> panels = {
        {"memory (MB)",
         {{"client rss", [](const Sample& s) { return s.process.rssMb; }, Qt::darkBlue},
          {"client heap", [](const Sample& s) { return s.process.heapMb; }, Qt::darkCyan},
          {"stand-in rss", [](const Sample& s) { return s.serverRssMb; }, Qt::gray}}},
        {"descriptors, threads",
         {{"fds", [](const Sample& s) { return double(s.process.fds); }, Qt::darkGreen},
          {"threads", [](const Sample& s) { return double(s.process.threads); }, Qt::darkMagenta}}},
        {"widgets, timers",
         {{"widgets", [](const Sample& s) { return double(s.widgets); }, Qt::darkRed},
          {"timers", [](const Sample& s) { return double(s.timers); }, Qt::darkYellow}}},
        {"event-loop lateness (ms)",
         {{"p50", [](const Sample& s) { return s.p50; }, Qt::darkGreen},
          {"p99", [](const Sample& s) { return s.p99; }, Qt::red}}},
        {"quotations per second",
         {{"received", [](const Sample& s) { return s.quotesPerSecond; }, Qt::darkBlue}}},
    };
    constexpr int kWidth = 1200, kPanelHeight = 170, kLeft = 80, kRight = 20, kTop = 28, kBottom = 22;
    QImage image(kWidth, kPanelHeight * static_cast<int>(panels.size()) + 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double span = std::max(1.0, m_samples.empty() ? 1.0 : m_samples.back().seconds);
    int top = 0;
    for (const Panel& panel : panels) {
        double high = 0;
        for (const Series& series : panel.series)
            for (const Sample& s : m_samples)
                high = std::max(high, series.value(s));
        high = high <= 0 ? 1 : high * 1.1;
        const QRect area(kLeft, top + kTop, kWidth - kLeft - kRight, kPanelHeight - kTop - kBottom);
        p.setPen(Qt::black);
        p.drawText(kLeft, top + 18, QString::fromUtf8(panel.title));
        p.setPen(Qt::lightGray);
        p.drawRect(area);
        p.setPen(Qt::black);
        p.drawText(QRect(0, area.top() - 8, kLeft - 6, 16), Qt::AlignRight, QString::number(high, 'f', 1));
        p.drawText(QRect(0, area.bottom() - 8, kLeft - 6, 16), Qt::AlignRight, QStringLiteral("0"));
        int legend = kLeft + 260;
        for (const Series& series : panel.series) {
            QPolygonF line;
            for (const Sample& s : m_samples)
                line << QPointF(area.left() + area.width() * s.seconds / span,
                                area.bottom() - area.height() * series.value(s) / high);
            p.setPen(QPen(series.colour, 2));
            p.drawPolyline(line);
            p.drawText(legend, top + 18, QString::fromUtf8(series.name));
            legend += 140;
        }
        top += kPanelHeight;
    }
    p.setPen(Qt::black);
    p.drawText(QRect(kLeft, top, kWidth - kLeft - kRight, 24), Qt::AlignLeft,
               QStringLiteral("minutes 0 .. %1").arg(span / 60.0, 0, 'f', 1));
    p.end();
    image.save(file);
}

} // namespace

int RunSoak(MainWindow& window, const SoakOptions& options, QuoteCounter& quotes)
{
    // Every page of the customer's day, each with every dock shown; the
    // routine page is the one in front while trading.
    for (const char* page : {"RFQ", "FP", "PMT"})
        ShowEveryDock(ShowPage(window, QString::fromLatin1(page)));
    CSysConfig::Instance().m_ConfirmSendOrder = true;
    TradingDay day(window, options, quotes);
    return day.Run();
}

} // namespace soak
