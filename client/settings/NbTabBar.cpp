#include "client/settings/NbTabBar.h"

#include <QStyleOptionTab>
#include <QStylePainter>
#include <QWheelEvent>

NbTabBar::NbTabBar(QWidget* parent) : QTabBar(parent) {}

NbTabBar::~NbTabBar() = default;

void NbTabBar::wheelEvent(QWheelEvent* event)
{
    // Left to the parent: scrolling over the bar must not change the page.
    event->ignore();
}

QSize NbTabBar::tabSizeHint(int index) const
{
    QSize size = QTabBar::tabSizeHint(index);
    size.transpose();
    size.rwidth() = kTabWidth;
    size.rheight() = kTabHeight;
    return size;
}

void NbTabBar::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionTab option;
    for (int i = 0; i < count(); ++i) {
        initStyleOption(&option, i);
        painter.drawControl(QStyle::CE_TabBarTabShape, option);
        painter.save();

        // With the tabs in the west the style lays the label out rotated; a
        // further quarter turn about the tab's centre makes it read across.
        QSize size = option.rect.size();
        size.transpose();
        QRect rect(QPoint(), size);
        rect.moveCenter(option.rect.center());
        option.rect = rect;

        const QPoint centre = tabRect(i).center();
        painter.translate(centre);
        painter.rotate(90);
        painter.translate(-centre);
        painter.drawControl(QStyle::CE_TabBarTabLabel, option);
        painter.restore();
    }
}
