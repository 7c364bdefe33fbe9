/*
 * Carries work from other threads to the GUI thread and turns RFQ market numbers into cell text.
 * Post collects closures under a lock; a timer calls Flush, which takes the whole batch and runs
 * it in arrival order. The text helpers show "-" for the reserved no-value numbers, so they test
 * for those before formatting.
 */
#include "client/rfq/RfqBoard.h"

#include "client/rfq/TradeRfq.h"
#include "client/settings/NumberText.h"
#include "client/ui/TemplateDialog.h"

#include <QWidget>

RfqPendingQueue::RfqPendingQueue(QWidget* owner, QWidget* view) : QObject(owner), m_view(view)
{
    m_timer.setInterval(kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &RfqPendingQueue::Flush);
    m_timer.start();
}

void RfqPendingQueue::Post(std::function<void()> work)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pending.push_back(std::move(work));
}

void RfqPendingQueue::Flush()
{
    std::vector<std::function<void()>> batch;
    {
        // The lock covers just the swap. Work runs unlocked, so an item may itself call Post
        // without deadlock; what it posts waits for the next Flush.
        std::lock_guard<std::mutex> lock(m_mutex);
        batch.swap(m_pending);
    }
    // The cells' repaints of one batch merge into one paint of the view.
    for (auto& work : batch)
        work();
}

namespace RfqBoard {

QString RealText(double value)
{
    return IsRfqEmptyPrice(value) ? QString("-") : QString::fromStdString(Util::FormatDouble(value, 3, true));
}

QString IntText(int64_t value)
{
    return value == kRfqNoVolume ? QString("-")
                                 : QString::fromStdString(Util::FormatDouble(static_cast<double>(value), 0, true));
}

QString UIntText(int32_t value)
{
    // The cast reads the 32 bits as unsigned, so -1 shows as 4,294,967,295 and not as a negative
    // number.
    return value == kRfqNoVolume ? QString("-") : IntText(static_cast<uint32_t>(value));
}

void OpenClickToTrade(QWidget* from, const RfqOrderFields& order)
{
    auto* ticket = new TradeRfq(nullptr);
    ticket->FillFromOrder(order);
    auto* dialog = new TemplateDialog(ticket, from ? from->window() : nullptr);
    QObject::connect(ticket, &TradeRfq::sig_finishTrade, dialog, &QWidget::close);
    dialog->setWindowTitle(QString::fromUtf8(TradeRfq::kClickToTradeTitle));
    dialog->ExecAndDelete();
}

} // namespace RfqBoard
