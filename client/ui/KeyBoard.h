// Internal: the on-screen keyboard of a password field. A frameless tool
// window under the field that never takes the focus; the keys of each group
// (digits, symbols, letters) are dealt anew every time it opens, so the
// place of a click does not tell which character was typed. It types only
// into the field that owns it and closes as soon as the focus goes elsewhere.
#pragma once

#include <QList>
#include <QWidget>

#include "client/ui/KeyButton.h"

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class KeyBoard : public QWidget
{
    Q_OBJECT
public:
    KeyBoard(QLineEdit* owner, QWidget* parent);

    void SetKeySize(int width, int height);
    void SetBackspaceSize(int width, int height);
    void SetShiftSize(int width, int height);
    void SetCapsLockSize(int width, int height);
    // Spacing inside each row; the rows themselves are 1 apart.
    void SetSpacing(int n);
    void SetKeyStyleSheet(const QString& sheet);
    // Deals the texts to the keys in a new random order (from the system's
    // random source); every key shows its normal text afterwards.
    void ShuffleKeys();

    const QList<KeyButton*>& DigitKeys() const { return m_digitKeys; }
    const QList<KeyButton*>& SymbolKeys() const { return m_symbolKeys; }
    const QList<KeyButton*>& LetterKeys() const { return m_letterKeys; }
    KeyButton* BackspaceKey() const { return m_backspace; }
    KeyButton* ShiftKey() const { return m_shift; }
    KeyButton* CapsLockKey() const { return m_capsLock; }
    QPushButton* CloseButton() const { return m_close; }

public slots:
    void btn_clicked();
    void focusChanged(QWidget* old, QWidget* now);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    KeyButton* AddKey(QHBoxLayout* row, const KeyButton::TextPair& texts);
    QList<KeyButton*> AllKeys() const;
    static void Deal(const QList<KeyButton*>& keys, const QList<KeyButton::TextPair>& pairs);

    QHBoxLayout* m_row1 = nullptr;
    QHBoxLayout* m_row2 = nullptr;
    QHBoxLayout* m_row3 = nullptr;
    QHBoxLayout* m_row4 = nullptr;
    QVBoxLayout* m_column = nullptr;
    QList<KeyButton::TextPair> m_digitPairs;
    QList<KeyButton::TextPair> m_symbolPairs;
    QList<KeyButton::TextPair> m_letterPairs;
    QList<KeyButton*> m_letterKeys;
    QList<KeyButton*> m_digitKeys;
    QList<KeyButton*> m_symbolKeys;
    KeyButton* m_backspace = nullptr;
    KeyButton* m_shift = nullptr;
    KeyButton* m_capsLock = nullptr;
    QPushButton* m_close = nullptr;
    QLineEdit* m_owner = nullptr;
};
