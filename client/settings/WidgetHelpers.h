// Internal: small helpers that many windows share: the active-order mark of a
// docking tab, read-only item views, the frame of frameless windows and the
// listing of style-sheet files.
#pragma once

#include <QStringList>
#include <QtGlobal>

class QAbstractItemView;
class QWidget;

namespace Util {

// Sets the dynamic property "activeOrder" of the docking tab of the page that
// holds `widget` and re-polishes the tab, so style rules on the property take
// effect at once. False when the widget is not inside a dock widget.
bool SetDockActiveOrderFlag(QWidget* widget, bool active);

// No editing, single selection.
void SetViewReadOnlySingle(QAbstractItemView* view);

// Frame and shadow of a frameless window from the desktop's window manager.
// Linux desktops offer no such call to a window: frameless windows keep the
// look Qt gives them and this does nothing.
void SetDwmFrame(quintptr window, bool enable);

// Absolute paths of the ".css" files of a folder (by name, ignoring case),
// then those of its subfolders in the same order. A missing folder gives none.
QStringList ListCssFiles(const QString& directory);

}  // namespace Util
