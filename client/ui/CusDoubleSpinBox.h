// Internal: the price box of the order panels: bold, right-aligned, never
// negative; while enabled it takes the focus and selects its value when the
// mouse enters.
#pragma once

#include <QDoubleSpinBox>

class CusDoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit CusDoubleSpinBox(QWidget* parent = nullptr);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
};
