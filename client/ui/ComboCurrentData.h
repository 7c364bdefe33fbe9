// Internal: how query windows and forms read a selection field's code.
#pragma once

#include <string>

class QComboBox;

// The current item's Qt::UserRole data as UTF-8 text; "" when no item is
// current (or the combo is null).
std::string ComboCurrentData(const QComboBox* combo);
