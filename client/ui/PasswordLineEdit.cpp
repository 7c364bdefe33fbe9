#include "client/ui/PasswordLineEdit.h"

#include <QIcon>
#include <QResizeEvent>
#include <QToolButton>

#include "client/ui/CtrlUtl.h"
#include "client/ui/KeyBoard.h"

namespace {

constexpr int kKeyboardWidth = 420;
constexpr int kKeyboardHeight = 120;
constexpr int kKeySide = 27;
constexpr int kBackspaceWidth = 84;
constexpr int kShiftWidth = 54;
constexpr int kCapsLockWidth = 56;

}  // namespace

PasswordLineEdit::PasswordLineEdit(QWidget* parent) : QLineEdit(parent)
{
    m_keyboard = new KeyBoard(this, parent ? parent : this);
    setEchoMode(QLineEdit::Password);

    m_button = new QToolButton(this);
    m_button->setCursor(Qt::ArrowCursor);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setIcon(QIcon(CtrlUtl::ImagePath(QStringLiteral("keyboard.png"))));
    m_button->setStyleSheet(QStringLiteral("background-color: transparent;border:1px;"));

    m_keyboard->setStyleSheet(QStringLiteral("background-color:#89C8E7;color:black;"));
    m_keyboard->SetKeyStyleSheet(QStringLiteral(
        "QPushButton{background-color:#D0DFF0;border-radius:4px;padding:0;}"
        "QPushButton:hover{background-color:cyan;border-radius:4px;}"
        "QPushButton:pressed{background-color:orange;border-radius:4px;}"
        "QPushButton:focus{outline:none;}"));
    m_keyboard->resize(kKeyboardWidth, kKeyboardHeight);
    m_keyboard->SetKeySize(kKeySide, kKeySide);
    m_keyboard->SetBackspaceSize(kBackspaceWidth, kKeySide);
    m_keyboard->SetShiftSize(kShiftWidth, kKeySide);
    m_keyboard->SetCapsLockSize(kCapsLockWidth, kKeySide);
    m_keyboard->SetSpacing(1);

    connect(m_button, &QToolButton::clicked, this, [this] {
        if (m_keyboard->isVisible())
            m_keyboard->close();
        else
            m_keyboard->show();
    });
}

void PasswordLineEdit::HideKeyboard()
{
    if (m_keyboard->isVisible())
        m_keyboard->close();
}

void PasswordLineEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    const int w = event->size().width();
    const int h = event->size().height();
    m_button->setGeometry(w - h, 1, h - 2, h - 2);
    setTextMargins(0, 0, h, 0);
}
