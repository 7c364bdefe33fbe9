// Internal: read-only line edits that show figures (sums, quantities, customer
// numbers). A QLineEdit narrower than its text shows only the text's end, so a
// squeezed "4,810,156.44" reads "156.44". WholeFigureField::Keep makes the
// field's minimum width follow its text: the layout can no longer give it
// less room than the whole figure needs (a page short of room scrolls instead).
#pragma once

class QLineEdit;
class QString;

namespace WholeFigureField {

// From now on the field is never narrower than its text, whatever text it is
// given; it shows the start of its text.
void Keep(QLineEdit* edit);
// The width at which the field shows `text` whole: the text, the field's
// text margins, its inner margins and its frame as its style draws them.
int WidthFor(const QLineEdit* edit, const QString& text);
// The width the field's text gets to stand in at its current size.
int TextRoom(const QLineEdit* edit);

} // namespace WholeFigureField
