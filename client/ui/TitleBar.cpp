/*
 * Lays out a title and a close button, and turns drags on the row into moves of the parent window.
 * A left press stores the pointer's distance from the window's corner, each move restores that
 * distance, and a release ends the drag.
 */
#include "client/ui/TitleBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

#include "client/ui/BaseDialog.h"
#include "client/ui/CtrlUtl.h"

TitleBar::TitleBar(BaseDialog* parent) : QWidget(parent)
{
    setFixedHeight(kHeight);

    m_title = new QLabel(QStringLiteral("标题"), this);
    // Titles may come from the server or from files.
    m_title->setTextFormat(Qt::PlainText);
    CtrlUtl::SetHighlineStyle(m_title);

    m_close = CtrlUtl::CreateCloseButton();
    m_close->setParent(this);
    m_close->setObjectName(QStringLiteral("toolButton_close"));
    m_close->setFixedSize(kCloseButtonSide, kCloseButtonSide);
    connect(m_close, &QToolButton::clicked, this, [this] {
        if (QWidget* window = parentWidget())
            window->close();
    });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addWidget(m_title);
    layout->addStretch();
    layout->addWidget(m_close);
}

void TitleBar::SetTitle(const QString& title)
{
    m_title->setText(title);
}

void TitleBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QWidget* window = parentWidget() ? parentWidget() : this;
    // With the pointer at (500, 310) and the frame's corner at (480, 300) the offset is (20, 10);
    // moving the pointer to (530, 350) then puts the corner at (510, 340). The frame's corner is
    // used because move() positions the frame too.
    const QPoint offset = event->globalPos() - window->frameGeometry().topLeft();
    m_offsetX = offset.x();
    m_offsetY = offset.y();
    m_pressed = true;
    event->accept();
}

void TitleBar::mouseReleaseEvent(QMouseEvent* /*event*/)
{
    m_pressed = false;
}

void TitleBar::mouseMoveEvent(QMouseEvent* event)
{
    // The buttons are checked besides the flag: if a release never reached the row, the flag stays
    // set, and a drag with another button must not move the window.
    if (!m_pressed || !(event->buttons() & Qt::LeftButton))
        return;
    if (QWidget* window = parentWidget())
        window->move(event->globalPos() - QPoint(m_offsetX, m_offsetY));
    event->accept();
}
