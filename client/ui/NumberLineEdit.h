// Internal: a line edit for prices, amounts and rates. It refuses keys, and
// pasted or dropped text, that would make the text something other than a
// decimal number with a bounded number of decimals (or an integer), and tidies
// the text when the mouse leaves it ("12." becomes "12.000", "0005" becomes
// "5"). A typed "," is taken as the decimal point.
#pragma once

#include <QLineEdit>

class NumberLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    enum Kind { kDecimal = 0, kInteger = 1 };  // any other value: no checking

    static constexpr int kDefaultDecimals = 3;
    static constexpr int kMaxLength = 12;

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

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool DecimalKeyAllowed(const QKeyEvent* event) const;
    // The shape of a decimal number (sign, digits, at most the decimals).
    bool DecimalTextAllowed(const QString& text) const;

    int m_kind = kDecimal;
    int m_decimals = kDefaultDecimals;
};
