// Internal: the close-position trial window "平仓试算". For one deferred
// instrument, a close direction, a price and lots it asks the server ("4071")
// what the close would give and shows the answer; price and lots are preset
// from the best quotation and the closable position.
#pragma once

#include <string>

#include "client/ui/BaseDialog.h"

class CCmbInst;
class CmbData;
class CusDoubleSpinBox;
class CusSpinBox;
class QLabel;
class QPushButton;
struct InsInfo;
struct OrderRequest;
struct ReqCovTrial;

class ClosePosTrialDlg : public BaseDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 570;
    static constexpr int kHeight = 291;
    static constexpr double kMaxInitialPrice = 999999.99;
    static constexpr int kMaxLots = 999999;
    static constexpr double kMinPrice = 0.01;
    // The closable-lots line is cut to this many bytes, as its buffer held.
    static constexpr size_t kPosiLineBytes = 99;

    explicit ClosePosTrialDlg(QWidget* parent = nullptr);
    ~ClosePosTrialDlg() override;

    // Stores the menu key; with a record selects its instrument (when the
    // list has it) and the close type of its direction.
    void InitTrial(const std::string& menuKey, const OrderRequest* record);
    // 2 when the close type is "s" (sell, closes the long side), else 1.
    int CheckCurrentKind() const;
    // 0 when the request may be sent, -1 after a message box.
    int CheckInput(ReqCovTrial& request);

    CCmbInst* InstCombo() const { return cmbProdCode; }
    CmbData* CloseTypeCombo() const { return cmbCovBs; }
    CusDoubleSpinBox* PriceBox() const { return dsbCovPrice; }
    CusSpinBox* LotsBox() const { return sbCovAmount; }
    QLabel* PosiLabel() const { return lbPosi; }
    QLabel* CloseFareLabel() const { return lbCloseFare; }
    QLabel* CloseSurplusLabel() const { return lbCloseSurplus; }
    QLabel* LongLeftLabel() const { return lbLongLeft; }
    QLabel* ShortLeftLabel() const { return lbShortLeft; }
    QLabel* UsefulBalLabel() const { return lbUsefulBal; }
    QPushButton* TrialButton() const { return btnTrial; }

public slots:
    void on_btnTrial_clicked();
    void on_cmbProdCode_currentIndexChanged(int index);
    void on_cmbCovBs_currentIndexChanged(int index);
    void on_cmbProdCode_activated(int index);

private:
    void BuildForm();
    void InitControls();
    void FillCloseTypes();
    // The current instrument with the bourse id normalised ("05" as "01").
    InsInfo CurrentKey() const;
    void PresetPrice(const InsInfo& key);
    void PresetLots(const InsInfo& key);
    int CloseableLots(const InsInfo& key, bool longSide) const;

    CCmbInst* cmbProdCode = nullptr;
    CmbData* cmbCovBs = nullptr;
    CusDoubleSpinBox* dsbCovPrice = nullptr;
    CusSpinBox* sbCovAmount = nullptr;
    QLabel* lbPosi = nullptr;
    QPushButton* btnTrial = nullptr;
    QLabel* lbCloseFare = nullptr;
    QLabel* lbCloseSurplus = nullptr;
    QLabel* lbLongLeft = nullptr;
    QLabel* lbShortLeft = nullptr;
    QLabel* lbUsefulBal = nullptr;
    QLabel* lbShortLeft_2 = nullptr;
    QLabel* label_10 = nullptr;
};
