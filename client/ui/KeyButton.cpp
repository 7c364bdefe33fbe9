#include "client/ui/KeyButton.h"

KeyButton::KeyButton(QWidget* parent) : QPushButton(parent)
{
    // Clicking a key leaves the focus in the password field.
    setFocusPolicy(Qt::NoFocus);
}

KeyButton::~KeyButton() = default;

void KeyButton::SetTexts(const TextPair& texts)
{
    m_normal = texts.first;
    m_shifted = texts.second;
    m_showingNormal = true;
    setText(m_normal);
}

void KeyButton::ToggleText()
{
    m_showingNormal = !m_showingNormal;
    setText(m_showingNormal ? m_normal : m_shifted);
}
