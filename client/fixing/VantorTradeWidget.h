#pragma once
// Internal to the client: the declaration panel of one side of the
// fixing-price trade form. The customer enters lots and declares an increase
// (增量) or a decrease (减量) of his declared amount for the current round, or
// cancels all his declarations of that side (全撤): F401 (buy), F402 (sell)
// and F405. Game, round, price, instrument and trade purpose come from the
// fixing-price store at the click; a click is refused unless the game's trade
// state is "5".

#include <QWidget>

class QLabel;
class QPushButton;
class QSpinBox;

class VantorTradeWidget : public QWidget
{
    Q_OBJECT
public:
    enum Direction { kBuy = 0, kSell = 1 };
    static constexpr int kMaxLots = 2000000;
    static constexpr int kStep = 10;

    explicit VantorTradeWidget(int direction, QWidget* parent = nullptr);

    void SetPanelEnabled(bool enabled);
    // Value 0 and an empty box until the next edit.
    void ClearLots();
    void SetTotalAmount(const QString& text);
    void SetTotalWeight(const QString& text);

    // The style sheet of the action buttons with their normal and hover colours.
    static QString ButtonStyle(const QString& normal, const QString& hover);

    QSpinBox* spinBox = nullptr;
    QPushButton* btnAddTen = nullptr;
    QPushButton* btnMinusTen = nullptr;
    QPushButton* pushButton_cancel = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnCut = nullptr;
    QLabel* lbTradeWeight = nullptr;
    QLabel* label_com = nullptr;
    QLabel* lbAmount = nullptr;
    QLabel* lbWeight = nullptr;

public slots:
    void on_btnAddTen_clicked();
    void on_btnMinusTen_clicked();
    void on_spinBox_valueChanged(int lots);
    void on_btnAdd_clicked();
    void on_btnCut_clicked();
    void on_pushButton_cancel_clicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool CheckTradeState();
    // An increase (order_type "1") or a decrease ("2") of the panel's side.
    void Declare(bool increase);
    bool IsBuy() const { return m_direction == kBuy; }

    int m_direction;
};
