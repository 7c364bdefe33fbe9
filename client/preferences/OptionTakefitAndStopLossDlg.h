#pragma once
// Internal to the client: the preferences page "OptionProlos": the automatic
// stop-profit and stop-loss orders of the stop-profit/stop-loss manager.
// When an opening order of a listed instrument is matched, the manager
// places closing condition orders whose trigger is the opening price moved
// by the instrument's ticks and whose order price is the chosen price moved
// by the common ticks. The page edits the order-price type, the common ticks
// and the table of instruments (added and modified through the instrument
// editor); Save hands everything to the manager, which writes the logged-in
// customer's section of config_user.ini and reads it back.
//
// The trigger base offers only "每笔开仓成交价"; a stored base the page does
// not offer (the position average) shows no entry and is stored back as it
// was. The server mode is not shown and is stored as the manager held it.

#include "client/orders/CStopPLMgr.h"
#include "client/preferences/OptionPageBase.h"

class GtTableWidget;
class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;

class OptionTakefitAndStopLossDlg : public OptionPageBase
{
    Q_OBJECT
public:
    static constexpr int kMaxAdjustTicks = 999;

    explicit OptionTakefitAndStopLossDlg(QWidget* parent = nullptr);

    void Save() override;

    // Sets the cells of one row from an instrument's setting.
    void FillRow(int row, const InsInfo& inst, const StopPLInstSetting& setting);
    // The rows as the manager's map; a later row of one instrument replaces an earlier.
    CStopPLMgr::InstSettings RowsAsSettings() const;

    QComboBox* m_cmbPriceType = nullptr;
    QComboBox* m_cmbAskPriceType = nullptr;
    QSpinBox* spinBox = nullptr;
    QCheckBox* checkBox = nullptr;
    GtTableWidget* tableWidget = nullptr;
    QPushButton* pushButton = nullptr;
    QPushButton* modefy_btn = nullptr;
    QPushButton* cancel_btn = nullptr;

public slots:
    void on_pushButton_clicked();
    void on_modefy_btn_clicked();
    void on_cancel_btn_clicked();

private:
    void BuildForm();
    // The row's instrument and setting, cells read by column key.
    void ReadRow(int row, InsInfo& inst, StopPLInstSetting& setting) const;
    void SelNull();

    // The trigger base the manager held when the page was built.
    int m_storedBaseType = 0;
};
