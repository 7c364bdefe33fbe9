#include "client/otc/inquiry/OtcFormWidgets.h"

#include "client/ui/DebouncedButton.h"

#include <QLabel>
#include <QSpinBox>

namespace otcform {

QLabel* MakeCaption(QWidget* parent, const char* name, const QString& text)
{
    auto* label = Make<QLabel>(parent, name);
    label->setText(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

DebouncedButton* MakeButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new DebouncedButton(text, parent, DebouncedButton::kDefaultIntervalMs, false);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QSpinBox* MakeValidTime(QWidget* parent, int max)
{
    auto* spin = Make<QSpinBox>(parent, "m_ValidTime");
    spin->setRange(0, max);
    spin->setSuffix(QStringLiteral(" 分钟"));
    return spin;
}

} // namespace otcform
