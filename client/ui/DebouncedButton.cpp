#include "client/ui/DebouncedButton.h"

#include <QTimer>

namespace {

const char* const kBusyText = "处理中...";

}  // namespace

DebouncedButton::DebouncedButton(const QString& text, QWidget* parent, int intervalMs, bool busyText)
    : QPushButton(text, parent), m_interval(intervalMs), m_caption(text), m_busyText(busyText)
{
    Setup();
}

DebouncedButton::DebouncedButton(QWidget* parent, int intervalMs, bool busyText)
    : QPushButton(parent), m_interval(intervalMs), m_busyText(busyText)
{
    Setup();
}

void DebouncedButton::Setup()
{
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    // Connected first, so the button is already disabled when the owner's
    // click handlers run.
    connect(this, &QPushButton::clicked, this, &DebouncedButton::onButtonClicked);
}

void DebouncedButton::onButtonClicked()
{
    m_caption = text();
    setEnabled(false);
    if (m_busyText)
        setText(QString::fromUtf8(kBusyText));
    connect(m_timer, &QTimer::timeout, this, &DebouncedButton::Restore);
    m_timer->start(m_interval);
}

void DebouncedButton::Restore()
{
    setEnabled(true);
    if (m_busyText)
        setText(m_caption);
    // Once per click; the next click connects it anew.
    m_timer->disconnect();
}
