#include "client/ui/OrderRateWidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace {

constexpr double kRates[] = {1.0, 0.75, 0.5, 0.25, 0.1};
constexpr int kDotInset = 5;
constexpr int kLabelDrop = 18;
constexpr int kMiddleLabelShift = 4;
const QColor kActiveLabel(2, 167, 240);
const QColor kIdleLabel(200, 200, 200);

}  // namespace

OrderRateWidget::OrderRateWidget(QWidget* parent) : QWidget(parent)
{
    m_labels << QStringLiteral("100%") << QStringLiteral("75%") << QStringLiteral("50%") << QStringLiteral("25%")
             << QStringLiteral("10%");
    m_count = m_labels.size();
    setAttribute(Qt::WA_MouseTracking);
}

double OrderRateWidget::RateOf(int index)
{
    const int count = static_cast<int>(sizeof(kRates) / sizeof(kRates[0]));
    return (index >= 0 && index < count) ? kRates[index] : 0.0;
}

void OrderRateWidget::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    // A plain widget's own look first (the theme may give it a background).
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(QPen(m_colour, kPenWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);

    // Below about 80 px the step turns negative and the circles overlap.
    const int gaps = m_count - 1;
    const int step = (width() - 2 * kLeftMargin - m_count * kCircleWidth) / gaps + 1;
    m_circles.assign(1, QRect(kLeftMargin, kCircleTop, kCircleWidth, kCircleHeight));
    painter.drawEllipse(m_circles[0]);
    for (int i = 0; i < gaps; ++i) {
        // A copy: the push below may move the vector.
        const QRect previous = m_circles[i];
        const QRect next = previous.translated(previous.right() - previous.left() + step, 0);
        m_circles.push_back(next);
        painter.drawEllipse(next);
        painter.drawLine(QPoint(previous.right() + 2, previous.center().y()),
                         QPoint(next.left(), next.center().y()));
    }

    if (m_chosen >= 0 && m_chosen < m_count && !m_circles[m_chosen].isEmpty()) {
        painter.save();
        painter.setBrush(m_colour);
        painter.drawEllipse(m_circles[m_chosen].adjusted(kDotInset, kDotInset, -kDotInset, -kDotInset));
        painter.restore();
    }

    QFont font;
    font.setWeight(QFont::Bold);
    font.setPointSize(9);
    painter.setFont(font);
    for (int i = 0; i < m_count; ++i) {
        painter.setPen(i == m_chosen || i == m_hover ? kActiveLabel : kIdleLabel);
        QRect place = m_circles[i];
        if (i == m_count - 1)
            place.translate(-(place.right() - place.left()), 0);
        else if (i > 0)
            place.translate(-kMiddleLabelShift, 0);
        place.translate(0, kLabelDrop);
        painter.drawText(place.bottomLeft(), m_labels[i]);
    }
}

int OrderRateWidget::CircleAt(const QPoint& point) const
{
    for (size_t i = 0; i < m_circles.size(); ++i)
        if (m_circles[i].contains(point))
            return static_cast<int>(i);
    return -1;
}

void OrderRateWidget::mousePressEvent(QMouseEvent* event)
{
    const int index = CircleAt(event->pos());
    if (index < 0)
        return;
    m_chosen = index;
    update();
    emit sig_chooseRate(RateOf(index));
}

void OrderRateWidget::mouseMoveEvent(QMouseEvent* event)
{
    m_hover = CircleAt(event->pos());
    update();
}
