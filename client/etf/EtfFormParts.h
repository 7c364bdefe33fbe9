#pragma once
// Internal to the client: the small widgets the ETF forms are built of, each
// with its object name, their boxes, and the text conversions they share.

#include <QString>

#include <string>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace EtfFormParts {

QString Q(const std::string& text);
std::string Text(const QString& text);
QLabel* Label(const char* text, QWidget* parent, const char* name);
QLineEdit* LineEdit(QWidget* parent, const char* name, bool readOnly = false);
QPushButton* Button(const char* text, QWidget* parent, const char* name);
// The form's framed content area (FrameCentral) with a vertical layout of
// the given spacing (-1: the style's).
QVBoxLayout* FramedColumn(QWidget* form, int spacing);
// A frame holding a widget of the "bgCol" style with a grid (spacing 12, left
// margin 18); the frame goes into the caller's layout, the grid is returned.
QGridLayout* PanelGrid(QWidget* parent, const char* frameName, const char* widgetName, QWidget*& frame);
// An information box titled "提示"; a question titled "确认", true on "确定".
void Tell(QWidget* parent, const QString& text);
bool Ask(QWidget* parent, const QString& text);

} // namespace EtfFormParts
