#pragma once
// Internal to the client: the preferences page "OptionEntryFlowSetting":
// active-order detection and how long the entrust flow marks partly
// (-1 no blinking, 0 without end) and fully matched orders (0 without end).
// Save writes each changed value to section "System" of config_user.ini and,
// when anything changed, publishes bus 17 once.

#include "client/preferences/OptionPageBase.h"

class QCheckBox;
class QSpinBox;

class OptionEntryFlowDlg : public OptionPageBase
{
    Q_OBJECT
public:
    static constexpr int kMinPartMatchTime = -1;
    static constexpr int kMaxMatchTime = 100;

    explicit OptionEntryFlowDlg(QWidget* parent = nullptr);

    void Save() override;

    QCheckBox* ActiveOrderBox() const { return m_activeOrder; }
    QSpinBox* PartMatchBox() const { return m_partMatch; }
    QSpinBox* AllMatchBox() const { return m_allMatch; }

private:
    QCheckBox* m_activeOrder = nullptr;
    QSpinBox* m_partMatch = nullptr;
    QSpinBox* m_allMatch = nullptr;
};
