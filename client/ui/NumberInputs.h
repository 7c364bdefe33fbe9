// Internal: what the number inputs (NumberLineEdit, CusDoubleSpinBox) share
// when their text is taken as a number. A comma that groups the integer
// digits by three is dropped; any other comma makes the text no number: the
// field shows its invalid state (the dynamic property "numberInvalid", which
// the style sheets paint) and a message under itself and in the status line,
// and nothing is taken from it.
#pragma once

class QString;
class QWidget;

// The message of a refused number text, from the text table.
QString NumberRefusedText();

// Puts the field into its invalid state, or out of it. Entering it shows the
// message each time (a repeated refusal is shown again).
void MarkNumberRefused(QWidget* field, bool refused);
bool IsNumberRefused(const QWidget* field);

// Takes the text of every visible, enabled number input under `form`, as Enter
// or the focus leaving would: false when one of them was refused (the focus
// goes to the first), so that the caller sends nothing. A button that reads
// number inputs and sends their values calls this first.
bool TakeNumberInputs(QWidget* form);
