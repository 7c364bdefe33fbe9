#pragma once
// Internal to the client: "获取验证码", the button that asks the server to send
// the customer an SMS code ("K003", operation 2) and then stays disabled for
// a countdown of 120 seconds shown in its caption ("已发送(119)" ...
// "已发送(0)"). A failed request enables it again at once. It neither reads
// nor checks the code the customer types.

#include <QPushButton>

class QTimer;

class SMSVerificationBtn : public QPushButton
{
    Q_OBJECT
public:
    static constexpr int kCountdown = 120;
    static constexpr int kTickMs = 1000;
    static constexpr int kWidth = 120;

    explicit SMSVerificationBtn(QWidget* parent = nullptr);
    ~SMSVerificationBtn() override;

    // Requests the code and starts the countdown on success.
    void OnClicked();
    // One second of the countdown.
    void OnTimeout();

    int Counter() const { return m_counter; }
    QTimer* Timer() const { return m_timer; }

private:
    QTimer* m_timer = nullptr;
    int m_counter = kCountdown;
};
