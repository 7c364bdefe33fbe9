// Internal: small helpers that many windows share: the active-order mark of a
// docking tab, read-only item views, the frame of frameless windows and the
// listing of style-sheet files.
#pragma once

#include <QStringList>
#include <QtGlobal>

class QAbstractItemView;
class QDoubleSpinBox;
class QWidget;
struct InsInfo;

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

// Range 0 to 100000000, decimals and single step for a price of the
// instrument (its tick, 0.01 when the instrument table has none). Returns true.
bool SetupPriceSpinBox(QDoubleSpinBox* spinBox, const InsInfo& instrument);
// The same for a known tick: no decimals for a tick of 1 or more.
void ApplyPriceTick(QDoubleSpinBox* spinBox, double tick);

// Absolute paths of the ".css" files of a folder (by name, ignoring case),
// then those of its subfolders in the same order. A missing folder gives none.
QStringList ListCssFiles(const QString& directory);

}  // namespace Util
