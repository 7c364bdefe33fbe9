// Internal: "交易状态", the trading state of every instrument of the exchange
// in three tables (spot, deferred, forward market). Filled from the
// instrument table and the stored states, then follows the state broadcasts
// (bus 27) and rebuilds on a new trading day (bus 32). Sends no request.
#pragma once

#include <QString>

#include <map>
#include <memory>
#include <string>

#include "client/comm/CSubscriberBase.h"
#include "client/comm/CSubscriptionList.h"
#include "client/ui/BaseDialog.h"

class GtTableWidget;
class QPushButton;
class QTableWidgetItem;
struct InstStateUpdate;

class CTradeStateDlg : public BaseDialog, public CSubscriberBase
{
    Q_OBJECT
public:
    static constexpr int kWidth = 1165;
    static constexpr int kHeight = 672;

    explicit CTradeStateDlg(QWidget* parent = nullptr);
    ~CTradeStateDlg() override;

    // Broadcast thread: copies the record and posts the work to the window.
    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    void InitMarketData(const std::string& marketId, GtTableWidget* table);
    // Writes the state text into the row of the instrument; false when the
    // table has no row for it.
    bool UpdateInstState(GtTableWidget* table, const std::string& instId, const QString& stateText);
    void RebuildTables();

    GtTableWidget* SpotTable() const { return twSpotMarket; }
    GtTableWidget* DeferTable() const { return twDeferMarket; }
    GtTableWidget* ForwardTable() const { return twForwardMarket; }
    QPushButton* CloseButton() const { return btnClose; }

public slots:
    void HandleInstStateChange(WPARAM wParam, MYLPARAM lParam);

private:
    void BuildForm();
    GtTableWidget* TableOfMarket(const std::string& marketId) const;

    GtTableWidget* twSpotMarket = nullptr;
    GtTableWidget* twDeferMarket = nullptr;
    GtTableWidget* twForwardMarket = nullptr;
    QPushButton* btnClose = nullptr;
    std::string m_columnPath;
    // Per table, the instrument id -> its "Inst" cell: a state change finds its
    // row at once (item->row() follows any sort) instead of mapping every
    // row's display code back to an instrument.
    std::map<const GtTableWidget*, std::map<std::string, QTableWidgetItem*>> m_instItems;
    CSubscriptionList m_subscriptions;
};
