#pragma once
// Internal to the client: the editor of one instrument's stop-profit and
// stop-loss ticks, run modally by the stop-profit/stop-loss page. In add
// mode ("添加品种止盈止损") the customer picks an instrument of bourse "01",
// market "02"; one the page already lists is refused. In modify mode
// ("修改品种止盈止损") the instrument is fixed. Ticks that are all 0 are
// refused; a valid setting is summed up in a box and the dialog ends
// accepted. The trailing stop-loss has no field: a new setting has none, a
// modified one keeps its own. The editor writes nothing.

#include <QDialog>

#include <vector>

#include "client/comm/InsInfo.h"
#include "client/orders/CStopPLMgr.h"

class CCmbInst;
class QLabel;
class QPushButton;
class QSpinBox;

class ModifyInstStopPLDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kMaxTicks = 100000;

    explicit ModifyInstStopPLDlg(QWidget* parent = nullptr);

    // Modify mode: title "修改品种止盈止损", button "修改", instrument fixed.
    void SetMode(bool modify);
    // Add mode with the instruments the page already lists.
    void SetData(bool add, const std::vector<InsInfo>& existing);
    // Modify mode's setting: its instrument and ticks.
    void SetData(bool add, const InsInfo& inst, const StopPLInstSetting& setting);
    // After an accepted run: the instrument (its key id) and the ticks.
    const InsInfo& GetInst() const { return m_inst; }
    const StopPLInstSetting& GetResult() const { return m_setting; }

    CCmbInst* comboBox = nullptr;
    QSpinBox* m_editLoss = nullptr;
    QSpinBox* m_editProfit = nullptr;
    QSpinBox* m_editDys = nullptr;
    QPushButton* pushButton = nullptr;
    QPushButton* pushButton_2 = nullptr;

public slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();

private:
    void BuildForm();
    void Refresh();

    InsInfo m_inst;
    StopPLInstSetting m_setting;
    std::vector<InsInfo> m_existing;
    bool m_add = true;
    QLabel* m_dysLabel = nullptr;
};
