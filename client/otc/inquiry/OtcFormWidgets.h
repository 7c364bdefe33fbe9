#pragma once
// Internal to the OTC order forms' sources: how their widget trees are built,
// so that every form names, aligns and lays out its widgets alike.

#include <QString>

class DebouncedButton;
class GtTableWidget;
class QBoxLayout;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QSpinBox;
class QVBoxLayout;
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

// The form's column ("verticalLayout", no margins) and, at its top, the group
// of the trade elements under the given name with its grid ("gridLayout").
struct ElementsFrame
{
    QVBoxLayout*& column;
    QGroupBox*& group;
    QGridLayout*& grid;
};
void MakeElementsFrame(QWidget* form, const char* groupName, const ElementsFrame& widgets);

// The counterparty table ("tableWidget") in its group under the given name,
// in a row ("horizontalLayout"), next in the column; the group takes the
// column's spare height.
struct TableFrame
{
    QGroupBox*& group;
    QHBoxLayout*& row;
    GtTableWidget*& table;
};
void MakeTableFrame(QWidget* form, QVBoxLayout* column, const char* groupName, const TableFrame& widgets);

// The widgets of an order form's bottom row, left to right, written into the
// form's own members.
struct ActionRow
{
    QLabel*& orderNoLabel;
    QLineEdit*& orderNo;
    QLabel*& validTimeLabel;
    QSpinBox*& validTime;
    DebouncedButton*& end;
    DebouncedButton*& resend;
    DebouncedButton*& accept;
    DebouncedButton*& refuse;
    DebouncedButton*& replySend;
    DebouncedButton*& replyCancel;
    DebouncedButton*& send;
    DebouncedButton*& reset;
};
// Builds the bottom row into `row`: the two labels under the given object
// names (their captions are the form's), "m_StaticOrderNo", "m_ValidTime" (0
// to validTimeMax) and the eight buttons "btnEnd" … "btnReset" with their
// captions 终止 … 重置.
void MakeActionRow(QWidget* form, QBoxLayout* row, const char* orderNoLabelName, const char* validTimeLabelName,
                   int validTimeMax, const ActionRow& widgets);

} // namespace otcform
