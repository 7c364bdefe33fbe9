// Internal: a dialog larger than the screen it opens on. Such a dialog opens
// inside the screen's available area: it takes the area's size where it is
// larger, and its form scrolls inside it where the form cannot shrink that
// far. A dialog that fits the area keeps its size and layout untouched, so
// on a large screen the sizes stay as the forms give them.
//
// BaseDialog fits itself on its first show; call FitInto directly only to
// fit a dialog into an area of your own (a test's screen).
#pragma once

#include <QRect>

class BaseDialog;
class QScrollArea;
class QWidget;

namespace ScreenFit {

// The available area of the screen a window opens on: that of its parent's
// window when that one is shown, else that of the screen under the cursor,
// else that of the primary screen; invalid without a screen.
QRect AvailableAreaFor(const QWidget* window);

// Fits a top-level dialog larger than `available` into it: the dialog's form
// moves into a scroll area under the title bar, whose smallest size is the
// form's smallest capped at the area (less the title bar), and the dialog
// takes the area's size where it was larger. A dialog placed explicitly is
// moved inside the area. A dialog that fits, a maximised one and one of a
// fixed size are left as they are. True when the dialog was fitted.
bool FitInto(BaseDialog& dialog, const QRect& available);

// The scroll area that holds the dialog's form once it was fitted; null for
// a dialog that fitted its screen.
QScrollArea* FormScrollArea(const BaseDialog& dialog);

}  // namespace ScreenFit
