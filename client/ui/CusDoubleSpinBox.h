// Internal: the price box of the order panels: bold, right-aligned, never
// negative; while enabled it takes the focus and selects its value when the
// mouse enters. A typed or pasted "," stays a comma while the customer types;
// when the text is taken (Enter, the focus leaving, TakeText) commas that
// group the integer digits by three are dropped ("1,234.5" is 1234.5) and any
// other comma ("12,5") is refused: the box keeps the text in its invalid state
// with its message and its value stays as it was, never 125 or 12.5. The
// rule applies to the number between the box's prefix and suffix. A step
// from a price between two ticks lands on the tick; a zero is never negative.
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
    void fixup(QString& input) const override;
    double valueFromText(const QString& text) const override;
    QString textFromValue(double value) const override;

    // Takes the typed text as the value: grouping commas dropped, true; any
    // other comma leaves the text, puts the box into its invalid state with
    // its message, and returns false (the value stays as it was), so that the
    // caller sends nothing. A button that reads the box calls it first
    // (TakeNumberInputs).
    bool TakeText();

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The text without the prefix, the suffix and the blanks around them.
    QString NumberPart(const QString& text) const;
};
