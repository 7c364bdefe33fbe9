// Internal: the lots box of the order panels: bold, right-aligned, never
// negative; it takes the focus and selects its value when the mouse enters.
#pragma once

#include <QSpinBox>

class CusSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit CusSpinBox(QWidget* parent = nullptr);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
};
