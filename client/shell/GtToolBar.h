// Internal: the main window's fund tool bar: the user's name, available
// funds, position profit and loss, dynamic and static equity, then one item
// per instrument with positions ("多仓:3 空仓:2"). Follows the customer
// calculator's announcements (bus 22, 50, 127), always on the GUI thread:
// the funds and the profit, which every quotation of an instrument held
// re-prices, at the shared tick (TickedRefresh), writing only changed figures.
#pragma once

#include "client/comm/CSubscriberBase.h"
#include "client/ui/TickedRefresh.h"

#include <QToolBar>

#include <map>
#include <string>

class GtToolLabel;
class QAction;
class QLabel;

class GtToolBar : public QToolBar, public CSubscriberBase
{
    Q_OBJECT
public:
    static constexpr int kFundsMsg = 22;
    static constexpr int kProfitMsg = 50;
    static constexpr int kPositionsMsg = 127;

    explicit GtToolBar(QWidget* parent = nullptr);
    ~GtToolBar() override;

    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;
    void RefreshFund();
    void RefreshProfit();

    // "多仓:3", "空仓:2", "多仓:3 空仓:2"; empty when both are zero.
    static QString PositionText(long long longAmount, long long shortAmount);

    QLabel* NameLabel() const { return m_name; }
    GtToolLabel* ValueItem(int index) const { return m_values[index]; }
    // The instrument's item, null when it has none.
    GtToolLabel* PositionItem(const std::string& instId) const;
    int PositionItemCount() const { return static_cast<int>(m_positions.size()); }

public slots:
    void refreshUiPosiData();

private:
    struct PositionEntry
    {
        QAction* separator = nullptr;
        GtToolLabel* item = nullptr;
        QAction* itemAction = nullptr;
    };
    void RemovePosition(std::map<std::string, PositionEntry>::iterator entry);

    QLabel* m_name = nullptr;
    GtToolLabel* m_values[4] = {nullptr, nullptr, nullptr, nullptr};
    std::map<std::string, PositionEntry> m_positions;
    TickedRefresh m_fundTick;
    TickedRefresh m_profitTick;
};
