#pragma once
// Internal to the OTC order forms' sources: how their widget trees are built,
// so that every form names, aligns and lays out its widgets alike.

#include <QString>

class DebouncedButton;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QSpinBox;
class QWidget;

namespace otcform {

// A widget of the form with its object name.
template <class W>
W* Make(QWidget* parent, const char* name)
{
    auto* widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A grid caption: right-aligned, vertically centred.
QLabel* MakeCaption(QWidget* parent, const char* name, const QString& text);
// An action button: disabled for 1000 ms after each click, no busy text.
DebouncedButton* MakeButton(QWidget* parent, const char* name, const QString& text);
// The validity in minutes: 0 to max, suffix " 分钟".
QSpinBox* MakeValidTime(QWidget* parent, int max);

} // namespace otcform
