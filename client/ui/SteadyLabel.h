// Internal: labels whose text follows live figures without laying their
// window out again. A QLabel asks its layout for room at every new text; for
// a figure that changes many times a second that is a layout pass and a
// repaint of its neighbours each time. SteadyLabel::SetText writes only a
// changed text and keeps the label at a fixed size that grows when a text
// needs more room than any before and never shrinks, placed in its layout
// cell by its own text alignment, so the text stands where it stood.
#pragma once

class QLabel;
class QString;

namespace SteadyLabel {

// False when the label already shows `text` (nothing is done). A hidden
// label takes the text as a QLabel does; it keeps its size from the first
// text written while it is shown.
bool SetText(QLabel* label, const QString& text);

} // namespace SteadyLabel
