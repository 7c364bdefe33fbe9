/*
 * Shows the account's money figures and one item per instrument held, all read from
 * FundSource::Current(). Bus messages arrive on other threads, so OnMessage touches no widget: it
 * asks a ticked refresh for funds or profit, and queues a slot call for positions. The refresh
 * methods then read a fresh snapshot and write it to the labels. Position items are kept in a map
 * by instrument, which refreshUiPosiData brings into line with the snapshot by adding, updating
 * and removing entries.
 */
#include "client/shell/GtToolBar.h"

#include "client/comm/CMessageBus.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CTextMgr.h"
#include "client/settings/NumberText.h"
#include "client/shell/FundSource.h"
#include "client/shell/GtToolLabel.h"

#include <QAction>
#include <QLabel>

namespace {
// These values index both kCaptions and m_values, so the enum, the captions and the loop bound of
// 4 in the constructor must change together.
enum ValueIndex { kAvailable = 0, kProfit = 1, kDynamicEquity = 2, kStaticEquity = 3 };
const char* const kCaptions[] = {"可用资金", "持仓盈亏", "动态权益", "静态权益"};

QString Money(double value)
{
    return QString::fromStdString(Util::FormatDouble(value, 2, true));
}
} // namespace

GtToolBar::GtToolBar(QWidget* parent)
    : QToolBar(parent), m_fundTick([this] { RefreshFund(); }), m_profitTick([this] { RefreshProfit(); })
{
    setMovable(false);
    CMessageBus& bus = CMessageBus::Instance();
    bus.Subscribe(kPositionsMsg, this);
    bus.Subscribe(kFundsMsg, this);
    bus.Subscribe(kProfitMsg, this);
    m_name = new QLabel(QString::fromStdString(CGlobalMgr::Instance().GetUserName()), this);
    m_name->setAlignment(Qt::AlignCenter);
    // Plain text keeps a user name that contains markup characters from being rendered as rich
    // text.
    m_name->setTextFormat(Qt::PlainText);
    addWidget(m_name);
    for (int i = 0; i < 4; ++i) {
        addSeparator();
        m_values[i] = new GtToolLabel(this);
        m_values[i]->SetCaption(CTextMgr::Instance().GetQTextStd(kCaptions[i], "Info"));
        addWidget(m_values[i]);
    }
    // Fills in the figures at once, so the bar does not stay blank until the first message.
    RefreshFund();
}

GtToolBar::~GtToolBar()
{
    CMessageBus& bus = CMessageBus::Instance();
    bus.Unsubscribe(kPositionsMsg, this);
    bus.Unsubscribe(kFundsMsg, this);
    bus.Unsubscribe(kProfitMsg, this);
}

void GtToolBar::OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag)
{
    // Published on the work, delayed-request and broadcast threads.
    switch (msgId) {
    case kFundsMsg:
        m_fundTick.Request();
        break;
    case kProfitMsg:
        m_profitTick.Request();
        break;
    case kPositionsMsg:
        // The slot is looked up by name at run time, so renaming it without changing this string
        // breaks the call with no compile error. Queued delivery runs it on the tool bar's own
        // thread.
        QMetaObject::invokeMethod(this, "refreshUiPosiData", Qt::QueuedConnection);
        break;
    default:
        break;
    }
}

void GtToolBar::RefreshFund()
{
    const FundSource::Fund fund = FundSource::Current().GetFund();
    m_values[kAvailable]->SetValue(Money(fund.available));
    m_values[kStaticEquity]->SetValue(Money(fund.staticEquity));
    m_values[kProfit]->SetValue(Money(fund.posiProfit));
    // Dynamic equity is derived here, not read: static equity 100000 with a position profit of
    // -2500 gives 97500.
    m_values[kDynamicEquity]->SetValue(Money(fund.staticEquity + fund.posiProfit));
}

// Writes only the two figures that depend on the position profit; available funds and static
// equity wait for RefreshFund.
void GtToolBar::RefreshProfit()
{
    const FundSource::Fund fund = FundSource::Current().GetFund();
    m_values[kProfit]->SetValue(Money(fund.posiProfit));
    m_values[kDynamicEquity]->SetValue(Money(fund.staticEquity + fund.posiProfit));
}

QString GtToolBar::PositionText(long long longAmount, long long shortAmount)
{
    QString text;
    if (longAmount != 0)
        text = QStringLiteral("多仓:%1").arg(longAmount);
    // The space goes in only after a long part: 0 and 5 give "空仓:5" with no leading blank.
    if (shortAmount != 0) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += QStringLiteral("空仓:%1").arg(shortAmount);
    }
    return text;
}

GtToolLabel* GtToolBar::PositionItem(const std::string& instId) const
{
    const auto found = m_positions.find(instId);
    return found == m_positions.end() ? nullptr : found->second.item;
}

// Erases the map entry last, because the actions to delete are read from it. The iterator and the
// entry's item pointer are invalid afterwards.
void GtToolBar::RemovePosition(std::map<std::string, PositionEntry>::iterator entry)
{
    removeAction(entry->second.separator);
    removeAction(entry->second.itemAction);
    delete entry->second.separator;
    // The widget action owns the item widget.
    delete entry->second.itemAction;
    m_positions.erase(entry);
}

void GtToolBar::refreshUiPosiData()
{
    // Works on one snapshot for both passes, so the additions and the removals agree with each
    // other.
    const FundSource::Positions positions = FundSource::Current().GetPositions();
    for (const auto& position : positions) {
        const std::string& instId = position.first;
        const auto existing = m_positions.find(instId);
        const QString text = PositionText(position.second.longAmount, position.second.shortAmount);
        if (!text.isEmpty()) {
            if (existing != m_positions.end()) {
                existing->second.item->SetValue(text);
                continue;
            }
            PositionEntry entry;
            entry.separator = addSeparator();
            entry.item = new GtToolLabel(this);
            entry.item->SetCaption(QString::fromStdString(instId));
            entry.item->SetValue(text);
            entry.itemAction = addWidget(entry.item);
            m_positions.emplace(instId, entry);
        } else if (existing != m_positions.end()) {
            // An instrument still listed but with both amounts zero loses its item here.
            RemovePosition(existing);
        }
    }
    // A position gone from the calculator's map is closed as well.
    for (auto entry = m_positions.begin(); entry != m_positions.end();) {
        // The successor is taken first, since RemovePosition may erase the current entry and
        // invalidate its iterator.
        auto next = std::next(entry);
        if (positions.find(entry->first) == positions.end())
            RemovePosition(entry);
        entry = next;
    }
}
