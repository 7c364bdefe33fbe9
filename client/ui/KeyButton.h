// Internal: a key of the on-screen keyboard with a normal and a shifted text.
#pragma once

#include <QPushButton>

#include <utility>

class KeyButton : public QPushButton
{
    Q_OBJECT
public:
    using TextPair = std::pair<QString, QString>;  // {normal, shifted}

    explicit KeyButton(QWidget* parent = nullptr);
    ~KeyButton() override;

    // Shows the normal text.
    void SetTexts(const TextPair& texts);
    void ToggleText();
    bool ShowingNormal() const { return m_showingNormal; }

private:
    bool m_showingNormal = true;
    QString m_normal;
    QString m_shifted;
};
