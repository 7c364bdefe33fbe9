// Internal: the cancel confirmation of the price ladder: the orders to cancel
// in the order-flow columns, each with a check box (the header box ticks or
// clears them all); the caller reads back the order numbers still ticked.
// The caller owns the dialog (it is not deleted on close).
#pragma once

#include <string>
#include <vector>

#include "client/ui/BaseDialog.h"

class CheckBoxHeader;
class GtTableWidget;
class QLabel;
class QPushButton;
struct OrderInfo;

class ConfirmCancelOrderDlg : public BaseDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 1100;
    static constexpr int kHeight = 550;

    explicit ConfirmCancelOrderDlg(QWidget* parent = nullptr);
    ~ConfirmCancelOrderDlg() override;

    // One ticked row per order, in list order.
    void SetOrders(const std::vector<OrderInfo>& orders);
    // The "orderNo" cells of the ticked rows, top to bottom.
    std::vector<std::string> CheckedOrderNos() const;

    GtTableWidget* Table() const { return m_table; }
    CheckBoxHeader* Header() const { return m_header; }

private:
    void BuildForm();
    void AddOrderRow(const OrderInfo& order);

    QLabel* m_label = nullptr;
    GtTableWidget* m_table = nullptr;
    CheckBoxHeader* m_header = nullptr;
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
