#pragma once
// Internal to the client: the dialog "改单" in which the user gives a working
// order its new price and number of lots. It shows the instrument's price
// limits of the current quotation beside the price ("<= upper", ">= lower"),
// refuses a price outside them and zero lots, and hands the accepted values
// back through GetPriceAndLots. A delivery or middle-position application
// (kinds 8 and 9) and a market-price order keep price 0, the field disabled.

#include "client/ui/BaseDialog.h"

#include <memory>

class CusDoubleSpinBox;
class CusSpinBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
struct OrderInfo;

class ModifyOrderDlg : public BaseDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 319;
    static constexpr int kHeight = 167;

    struct Form
    {
        QVBoxLayout* verticalLayout_2 = nullptr;
        QHBoxLayout* horizontalLayout_2 = nullptr;
        QLabel* label_4 = nullptr;
        CusDoubleSpinBox* dsbPrice = nullptr;
        QWidget* widget = nullptr;
        QVBoxLayout* verticalLayout = nullptr;
        QLabel* lbDownLimit = nullptr;
        QLabel* lbUpLimit = nullptr;
        QHBoxLayout* horizontalLayout_3 = nullptr;
        QLabel* label_3 = nullptr;
        CusSpinBox* sbAmount = nullptr;
        QHBoxLayout* horizontalLayout = nullptr;
        QPushButton* btnOK = nullptr;
        QPushButton* btnCancel = nullptr;
    };

    explicit ModifyOrderDlg(QWidget* parent = nullptr);
    ~ModifyOrderDlg() override;

    // Fills the form from the order and keeps a copy of it.
    void SetOrder(const OrderInfo& order);
    // The price and lots of the kept order (the values OK accepted).
    void GetPriceAndLots(double* price, int* lots) const;

    const Form& Ui() const { return *m_ui; }

protected:
    // The dialog's information box ("提示"); tests answer it.
    virtual void ShowInfo(const QString& text);

private slots:
    void on_btnOK_clicked();
    void on_btnCancel_clicked();

private:
    void BuildForm();

    Form* m_ui = nullptr;
    std::unique_ptr<OrderInfo> m_order;
};
