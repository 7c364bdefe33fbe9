#pragma once
// Internal to the client: the batch order window ("批量报单"). The logged-in
// customer enters two exchange orders, checks both, confirms them with one
// question and sends them one after the other through the trade handler;
// one box reports the outcome of both. Above the orders it shows the
// customer's basic data and funds ("1020", at opening and after sending).
// Each press of "报单" builds fresh order records. GUI thread; requests block
// it while they run.

#include "client/ui/BaseDialog.h"

#include <string>

class CCmbInst;
class CmbTradeType;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
struct OrderRequest;

class BatchTradeDlg : public BaseDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 951;
    static constexpr int kHeight = 425;

    // Results of CheckOrder.
    enum Check { kGood = 0, kInputError = -1, kOutsideLimits = -2 };

    explicit BatchTradeDlg(QWidget* parent = nullptr);
    ~BatchTradeDlg() override;

    struct RowWidgets
    {
        CCmbInst* inst;
        CmbTradeType* tradeType;
        QDoubleSpinBox* price;
        QSpinBox* lots;
    };
    // Order 1's widgets for row 1, order 2's for any other number.
    RowWidgets GetRowWidgets(int row) const;

    // Fills the order from the row; kGood, kInputError (error text set, the
    // widget focused) or kOutsideLimits (price outside the day's limits).
    int CheckOrder(OrderRequest& order, std::string& error, int row);
    // Both orders checked in turn, with the price-limit question; 0 go on, -1 stop.
    int CheckOrders(OrderRequest& order1, OrderRequest& order2);
    // The confirmation text of one order.
    std::string OrderSummary(const OrderRequest& order, int number) const;
    // Sends one order and appends its result line.
    void SendOneOrder(std::string& result, const OrderRequest& order, int number);
    // "1020" with customer data and funds; the labels keep their texts on failure.
    void RefreshFunds();

    // The form, for the tests and the driver.
    QLabel* lbAcctNo = nullptr;
    QLabel* lbCusName = nullptr;
    QLabel* lbAcctType = nullptr;
    QLabel* lbAcctState = nullptr;
    QLabel* lbAgent = nullptr;
    QLabel* lbCurBal = nullptr;
    QLabel* lbCanUse = nullptr;
    QLabel* lbCanTake = nullptr;
    QLabel* lbMargin = nullptr;
    CCmbInst* cmbInst = nullptr;
    CmbTradeType* cmbTradeType = nullptr;
    QDoubleSpinBox* spinPrice = nullptr;
    QSpinBox* spinHand = nullptr;
    CCmbInst* cmbInst2 = nullptr;
    CmbTradeType* cmbTradeType2 = nullptr;
    QDoubleSpinBox* spinPrice2 = nullptr;
    QSpinBox* spinHand2 = nullptr;
    QPushButton* btnCommit = nullptr;

public slots:
    void HandleInstChange(int row);
    void HandleTradeTypeChange(int row);
    void on_btnCommit_clicked();

private:
    void BuildForm();
    void InitInstBoxes();
    void ShowCustomerInfo();
};
