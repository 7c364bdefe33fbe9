// Internal: the base of the notice pop-ups: a small window at the right edge
// of the screen with a message and a "查看" button.
#pragma once

#include "client/ui/BaseDialog.h"

class QLabel;
class QPushButton;

class MessgeBaseDialog : public BaseDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 200;
    // Distance of the lower edge above the bottom of the available area.
    static constexpr int kBottomGap = 40;

    explicit MessgeBaseDialog(QWidget* parent = nullptr);

    // Shown as plain text.
    void SetMessage(const QString& text);
    // Called by "查看" before the window closes.
    virtual void OnView();

    QLabel* MessageLabel() const { return m_message; }
    QPushButton* CheckButton() const { return m_check; }

private slots:
    void on_btnCheck_clicked();

private:
    QLabel* m_message = nullptr;
    QPushButton* m_check = nullptr;
};
