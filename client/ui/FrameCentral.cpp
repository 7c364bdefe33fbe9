#include "client/ui/FrameCentral.h"

#include <QLayout>

FrameCentral::FrameCentral(QWidget* parent) : QFrame(parent) {}

void FrameCentral::SetMargins(int left, int top, int right, int bottom)
{
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
    ApplyMargins();
}

void FrameCentral::ApplyMargins()
{
    if (layout())
        layout()->setContentsMargins(m_left, m_top, m_right, m_bottom);
}

void FrameCentral::showEvent(QShowEvent* /*event*/)
{
    // Only the first show: a layout the panel changed later keeps its margins.
    if (!m_firstShow)
        return;
    m_firstShow = false;
    ApplyMargins();
}
