/*
 * Paints the label as a filled ellipse and then draws the text again, centred, because the fill
 * covers what QLabel has painted; the order of these steps must stay.
 */
#include "client/fixing/TimesLabel.h"

#include <QPainter>

TimesLabel::TimesLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void TimesLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(FillColour());
    painter.drawEllipse(QRect(0, 0, width(), height()));
    painter.setPen(TextColour());
    QFont font;
    font.setWeight(75);
    font.setPointSize(11);
    painter.setFont(font);
    painter.drawText(rect(), Qt::AlignHCenter | Qt::AlignVCenter, text());
}
