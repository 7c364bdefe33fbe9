// Internal: the client's password field: masked text and a keyboard button
// at its right end that opens the on-screen keyboard under the field.
// Dialogs that host one call HideKeyboard from their move event.
#pragma once

#include <QLineEdit>

class KeyBoard;
class QToolButton;

class PasswordLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit PasswordLineEdit(QWidget* parent = nullptr);

    void HideKeyboard();

    KeyBoard* Keyboard() const { return m_keyboard; }
    QToolButton* KeyboardButton() const { return m_button; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    KeyBoard* m_keyboard = nullptr;  // a child of the parent widget (of this edit without one)
    QToolButton* m_button = nullptr;
};
