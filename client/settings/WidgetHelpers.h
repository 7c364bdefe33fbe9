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
// The same for a known tick: no decimals for a tick of 1 or more. A value the
// box already holds is rounded again to the new decimals by RoundPrice.
void ApplyPriceTick(QDoubleSpinBox* spinBox, double tick);

// The price rounded to `decimals` places half away from zero on its decimal
// reading, as prices are printed for confirmations and requests: 1.005 gives
// 1.01 and 2.675 gives 2.68 (the binary rounding of a spin box gives 1.00
// and 2.67). Never a negative zero.
double RoundPrice(double price, int decimals);
// Sets a price into the box rounded by RoundPrice to the box's decimals, so
// that the box shows the price a confirmation shows.
void SetPriceValue(QDoubleSpinBox* spinBox, double price);
// The price `steps` ticks up (positive) or down (negative), rounded by
// RoundPrice. A price on the tick moves by whole ticks; a price between two
// ticks lands on the next tick in the direction of the step, which counts as
// the first step (300.13 on 0.05: up 300.15, down 300.10). A tick of 0 or less
// moves by nothing.
double SteppedPrice(double price, double tick, int steps, int decimals);

// Absolute paths of the ".css" files of a folder (by name, ignoring case),
// then those of its subfolders in the same order. A missing folder gives none.
QStringList ListCssFiles(const QString& directory);

}  // namespace Util
