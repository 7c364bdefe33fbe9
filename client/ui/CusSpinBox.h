// Internal: the lots box of the order panels: bold, right-aligned, never
// negative; it takes the focus and selects its value when the mouse enters.
// Lots are whole numbers: a text holding a separator ("1,5", "1.5", "1,500")
// is refused, where the standard box would drop the separator and take 15.
#pragma once

#include <QSpinBox>

class CusSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit CusSpinBox(QWidget* parent = nullptr);

    QValidator::State validate(QString& input, int& pos) const override;

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
};
