/*
 * Puts a frame inside a panel and looks after its content margins. FillWithGrid nests two grids,
 * owner to frame and frame to content; SetMargins stores four values, and the first show applies
 * them to whatever layout the frame has by then.
 */
#include "client/ui/FrameCentral.h"

#include <QGridLayout>

FrameCentral::FrameCentral(QWidget* parent) : QFrame(parent) {}

FrameCentral* FrameCentral::FillWithGrid(QWidget* owner, QGridLayout*& ownerLayout, QGridLayout*& frameLayout)
{
    ownerLayout = new QGridLayout(owner);
    ownerLayout->setObjectName(QStringLiteral("gridLayout"));
    ownerLayout->setContentsMargins(0, 0, 0, 0);
    auto* frame = new FrameCentral(owner);
    frame->setObjectName(QStringLiteral("frame_central"));
    ownerLayout->addWidget(frame, 0, 0);
    frameLayout = new QGridLayout(frame);
    frameLayout->setObjectName(QStringLiteral("gridLayout_2"));
    return frame;
}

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
    // Without a layout the values just wait in the members, so SetMargins may be called before the
    // content is built.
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
