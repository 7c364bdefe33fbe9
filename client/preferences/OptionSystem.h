#pragma once
// Internal to the client: the preferences page "OpSystem": the fund
// information bar, the idle minutes before the screen locks, the period of
// the automatic refresh of positions, storage and funds, and the colour
// theme. Save stores each changed value in section "System" of
// config_user.ini and applies it at once: bus 54 (fund bar), bus 61 (lock
// minutes), the style sheets and bus 59 (theme), the main window's refresh
// timer. An unchanged value is neither written nor applied, nor is a stored
// theme that the theme combo cannot show while no theme is chosen.

#include "client/preferences/OptionPageBase.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

class OptionSystem : public OptionPageBase
{
    Q_OBJECT
public:
    static constexpr int kMaxLockMinutes = 9999;
    static constexpr int kMaxRefreshSeconds = 99;

    explicit OptionSystem(QWidget* parent = nullptr);

    void Save() override;

    // The form.
    QCheckBox* chkboxShowFund = nullptr;
    QSpinBox* spinBox = nullptr;
    QSpinBox* spinAutoRefrshPosiStoreFund = nullptr;
    QComboBox* comboBox_theme = nullptr;

private:
    void BuildForm();
};
