/*
 * Builds labels that show their text literally, so markup in it is not interpreted; a given parent
 * owns the label.
 */
#include "client/shell/ShellWidgets.h"

#include <QLabel>

namespace ShellWidgets {

QLabel* MakeLabel(QWidget* parent, const QString& text, const char* name, Qt::Alignment alignment)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    if (name)
        label->setObjectName(QLatin1String(name));
    if (alignment)
        label->setAlignment(alignment);
    return label;
}

} // namespace ShellWidgets
