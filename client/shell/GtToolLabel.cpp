/*
 * Stacks a centred caption over a centred value, both as plain text, so that markup characters in
 * either one show as they are.
 */
#include "client/shell/GtToolLabel.h"

#include <QLabel>
#include <QVBoxLayout>

#include "client/ui/SteadyLabel.h"

namespace {
constexpr int kMargin = 8;
}

GtToolLabel::GtToolLabel(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(0);
    m_caption = new QLabel(this);
    m_value = new QLabel(this);
    // The list order is the layout order: the caption is added first and so stands on top.
    for (QLabel* label : {m_caption, m_value}) {
        label->setAlignment(Qt::AlignCenter);
        label->setTextFormat(Qt::PlainText);
        column->addWidget(label);
    }
}

void GtToolLabel::SetCaption(const QString& text)
{
    m_caption->setText(text);
}

void GtToolLabel::SetValue(const QString& text)
{
    SteadyLabel::SetText(m_value, text);
}

QString GtToolLabel::Caption() const
{
    return m_caption->text();
}

QString GtToolLabel::Value() const
{
    return m_value->text();
}
