// Internal: the price box of the order panels: bold, right-aligned, never
// negative; while enabled it takes the focus and selects its value when the
// mouse enters. A typed "," is the decimal point and no other text with a
// "," is taken (no group separators: "12,5" is never 125); a step from a
// price between two ticks lands on the tick; a zero is never negative.
#pragma once

#include <QDoubleSpinBox>

class CusDoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit CusDoubleSpinBox(QWidget* parent = nullptr);

    // Up and down by the single step, onto its grid (see Util::SteppedPrice).
    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    double valueFromText(const QString& text) const override;
    QString textFromValue(double value) const override;

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
