// Internal: one place where widgets get their theme look and where the small
// controls every window needs are made. Widgets opt into a look of the theme
// style sheets through the dynamic property "type"; the rules live in
// qss/Main/<theme>/.
#pragma once

#include <QObject>

class QAction;
class QLabel;
class QMenu;
class QString;
class QStringList;
class QToolButton;
class QWidget;

namespace ads {
class CDockWidget;
}

class CtrlUtl : public QObject
{
    Q_OBJECT
public:
    // Set the property "type" before the widget is first polished. Always true.
    static bool SetOkStyle(QWidget* widget);
    static bool SetCancelStyle(QWidget* widget);
    static bool SetBgColStyle(QWidget* widget);
    static bool SetBorderTopStyle(QWidget* widget);
    static bool SetHighlineStyle(QWidget* widget);

    // Tool buttons without parent; the caller sets size and object name
    // (the minimise button is named "minbtn" here).
    static QToolButton* CreateCloseButton();
    static QToolButton* CreateMaxButton();
    static QToolButton* CreateMinButton();

    // A centred label at 18 points, without parent.
    static QLabel* CreateTitleLabel(const QString& text);
    static QAction* CreateAction(const QString& text, bool checkable);
    // One action per text, in list order.
    static QMenu* CreateCheckMenu(const QString& title, const QStringList& texts, bool checkable);

    // A dock widget that wraps `content` in a scroll area (unless it scrolls
    // itself) and is no smaller than the minimum size set on the content.
    static ads::CDockWidget* CreateDockWidget(const QString& title, QWidget* content);
    // Sets the current theme's "ads.css" on the widget (an empty sheet when the
    // file does not open). Nothing for a null widget.
    static void LoadDockStyle(QWidget* widget);

    // A picture of the client's images folder, as a path Qt's file classes
    // and style sheets take ("images:<name>").
    static QString ImagePath(const QString& name);

    // The property every style type is set under.
    static const char* const kTypeProperty;

private:
    static bool SetStyleType(QWidget* widget, const char* type);
};
