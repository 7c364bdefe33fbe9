// Internal: a push button that stays disabled for a fixed time after each
// click, so a double click runs its owner's handler once (the query buttons,
// the OTC form actions). The client's windows pass 1000 ms and no busy text.
#pragma once

#include <QPushButton>
#include <QString>

class QTimer;

class DebouncedButton : public QPushButton
{
    Q_OBJECT
public:
    static constexpr int kDefaultIntervalMs = 1000;

    DebouncedButton(const QString& text, QWidget* parent = nullptr, int intervalMs = kDefaultIntervalMs,
                    bool busyText = false);
    explicit DebouncedButton(QWidget* parent = nullptr, int intervalMs = kDefaultIntervalMs,
                             bool busyText = false);

private slots:
    void onButtonClicked();

private:
    void Setup();
    void Restore();

    QTimer* m_timer = nullptr;  // child, single-shot
    int m_interval = kDefaultIntervalMs;
    QString m_caption;
    bool m_busyText = false;
};
