// Internal: a line edit for prices, amounts and rates. It refuses keys, and
// pasted or dropped text, that would make the text something other than a
// decimal number with a bounded number of decimals (or an integer), and tidies
// the text when the mouse leaves it ("12." becomes "12.000", "0005" becomes
// "5"). In the decimal kind a typed "," stays a comma while the customer
// types; when the text is taken (Enter, the focus leaving, TakeText) commas
// that group the integer digits by three are dropped ("1,234.5" becomes
// "1234.5") and any other comma ("12,5") is refused: the field shows its
// invalid state and message and keeps the text.
#pragma once

#include <QLineEdit>

class NumberLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    enum Kind { kDecimal = 0, kInteger = 1 };  // any other value: no checking

    static constexpr int kDefaultDecimals = 3;
    // Characters of the number; grouping commas come on top of them.
    static constexpr int kMaxLength = 12;
    static constexpr int kMaxGroupingCommas = (kMaxLength - 1) / 3;

    explicit NumberLineEdit(QWidget* parent = nullptr);

    void SetNumberKind(int kind) { m_kind = kind; }
    void SetDecimals(int decimals) { m_decimals = decimals; }

    // Whether "-" may be typed; set by the owning form.
    bool m_allowNegative = false;

    // The text the field shows after the mouse left a field holding `text`.
    static QString TidiedText(const QString& text, int decimals);
    // Whether the field may hold `text`: the one test for typed, pasted and
    // dropped input.
    bool TextAllowed(const QString& text) const;
    // Takes the text as a number: grouping commas dropped, true; any other
    // comma leaves the text, puts the field into its invalid state with its
    // message, and returns false, so that the caller takes and sends nothing.
    // A button that reads the field calls it first (TakeNumberInputs).
    bool TakeText();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool DecimalKeyAllowed(const QKeyEvent* event) const;
    // The shape of a decimal number (sign, digits, at most the decimals).
    bool DecimalTextAllowed(const QString& text) const;

    int m_kind = kDecimal;
    int m_decimals = kDefaultDecimals;
};
