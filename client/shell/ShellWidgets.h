// Internal: the small widget makers the shell's hand-built forms share.
#pragma once

#include <Qt>

class QLabel;
class QString;
class QWidget;

namespace ShellWidgets {

// A plain-text label; the object name and alignment only when given.
QLabel* MakeLabel(QWidget* parent, const QString& text, const char* name = nullptr,
                  Qt::Alignment alignment = Qt::Alignment());

} // namespace ShellWidgets
