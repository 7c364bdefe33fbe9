// Internal: what the two RFQ quotation boards share: cell texts of RFQ
// market data and the click-to-trade dialog.
#pragma once

#include "client/rfq/RfqOrder.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

class QWidget;

// Work posted from the broadcast thread, run on the GUI thread in arrival
// order, a batch every kIntervalMs: the cells a batch changes are painted
// together, so a busy stream costs a few repaints a second rather than one
// per quotation.
class RfqPendingQueue : public QObject
{
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 50;

    RfqPendingQueue(QWidget* owner, QWidget* view);
    // Any thread.
    void Post(std::function<void()> work);
    // GUI thread: runs what is waiting now.
    void Flush();

private:
    QWidget* m_view;
    QTimer m_timer;
    std::mutex m_mutex;
    std::vector<std::function<void()>> m_pending;
};

namespace RfqBoard {

// "-" within 0.001 of 88888.888, else 3 decimals, rounded, thousands separators.
QString RealText(double value);
// "-" for 88888888, else the integer with thousands separators.
QString IntText(int64_t value);
QString UIntText(int32_t value);
// Opens "点价成交": a ticket for the order, window-modal over `from`'s window;
// it closes after the ticket's send attempt.
void OpenClickToTrade(QWidget* from, const RfqOrderFields& order);

} // namespace RfqBoard
