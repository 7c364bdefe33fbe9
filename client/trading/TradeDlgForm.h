#pragma once
// Internal to the client: the widgets of the order-entry panel, built in
// code under the object names the panel's slots are connected by. The panel
// owns the form; the widgets are children of the panel.

class CCmbInst;
class CmbData;
class CusDoubleSpinBox;
class CusSpinBox;
class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

struct TradeDlgForm
{
    static constexpr int kWidth = 462;
    static constexpr int kHeight = 448;

    // Builds the widgets on `panel` (object name "TradeDlg", size 462 x 448).
    void setupUi(QWidget* panel);

    QFrame* frame_central = nullptr;
    QWidget* widget_4 = nullptr;
    QGridLayout* gridLayout = nullptr;

    QLabel* label = nullptr;
    CCmbInst* cmbProdCode = nullptr;
    QLabel* labelCusInfo = nullptr;

    QLabel* labelTradeFlag = nullptr;
    QWidget* widget_Trade = nullptr;
    QRadioButton* rdbTradeFlagTD = nullptr;
    QRadioButton* rdbTradeFlagDery = nullptr;
    QRadioButton* rdbTradeFlagMid = nullptr;

    QLabel* lbeBSFlag = nullptr;
    QWidget* widget_5 = nullptr;
    QRadioButton* rdbBuyFlagBuy = nullptr;
    QRadioButton* rdbBuyFlagSell = nullptr;

    QLabel* labelOffsetFlag = nullptr;
    QWidget* widget_Offset = nullptr;
    QRadioButton* rdbOffsetFlagOpen = nullptr;
    QRadioButton* rdbOffsetFlagCov = nullptr;
    QRadioButton* rdbOffsetFlagAutoKP = nullptr;

    QLabel* label_9 = nullptr;
    CusSpinBox* spbAmount = nullptr;

    // The quotation box.
    QWidget* widget_3 = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QLabel* label_5 = nullptr;
    QLabel* label_6 = nullptr;
    QLabel* label_7 = nullptr;
    QLabel* label_8 = nullptr;
    QLabel* label_11 = nullptr;
    QLabel* lbMaxAmt = nullptr;
    QLabel* lbUpLimit = nullptr;
    QLabel* lbSell1 = nullptr;
    QLabel* lbBuy1 = nullptr;
    QLabel* lbDownLimit = nullptr;

    QPushButton* btnPriceType = nullptr;
    CusDoubleSpinBox* dspbPrice = nullptr;

    QLabel* label_10 = nullptr;
    CmbData* cmbOrderType = nullptr;
    QToolButton* btnHelp = nullptr;

    QPushButton* btnAsk = nullptr;
    QPushButton* btnPreOrder = nullptr;
};
