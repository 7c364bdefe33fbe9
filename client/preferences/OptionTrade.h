#pragma once
// Internal to the client: the preferences page "OptionTrade": fourteen
// switches of section "System" (order confirmations, what a click or double
// click on positions, storage and depth quotations does, the order-entry
// panel's rows, two pre-order reminders). Save writes each switch that
// differs from the value in memory as "1" or "0" after updating memory; a
// changed order-entry row ("ShowDeferMode", then "ShowOrderType") is also
// announced on bus 16 with "ShowDefer" or "ShowOrder". The two pre-order
// rows are hidden while the server stop-profit/stop-loss flag is off.

#include <vector>

#include "client/preferences/OptionPageBase.h"

class QCheckBox;
class CSysConfig;

class OptionTrade : public OptionPageBase
{
    Q_OBJECT
public:
    // One row of the page: the box, its caption, its key and the value in memory.
    struct Row
    {
        const char* objectName;
        const char* caption;
        const char* key;
        bool CSysConfig::*flag;
    };
    // The fourteen rows, top to bottom.
    static const std::vector<Row>& Rows();
    static constexpr int kShowDeferModeRow = 6;
    static constexpr int kShowOrderTypeRow = 7;
    static constexpr int kPreOrderConfirmRow = 12;
    static constexpr int kCheckAskCreatePreorderRow = 13;

    explicit OptionTrade(QWidget* parent = nullptr);

    void Save() override;

    QCheckBox* Box(int row) const { return m_boxes.at(static_cast<size_t>(row)); }

private:
    // Updates memory and writes the key when the box differs; true when it did.
    bool StoreFlag(int row);

    std::vector<QCheckBox*> m_boxes;
};
