// Internal: the order in which the client's tables sort their cells when the
// user clicks a header (the table widget's cells and the live model-view
// tables both use it, so every table sorts alike).
//
// Texts are ordered by class first: texts with a digit, then texts with
// lower-case letters, upper-case letters, Chinese; cells with none of these
// ("", "--") at the bottom in both directions. Inside the digit class, numbers
// ("1,234.5", "-3", "12.5%") come first by value, then IPv4 addresses by their
// octets, then the other texts. Texts that still tie compare without letter
// case, then with it. The order is total, so a sort gives the same rows
// whatever order they arrived in.
#pragma once

#include <Qt>

class QString;

namespace CellTextOrder {

constexpr int kBoolClass = 0;
constexpr int kIntClass = 1;
constexpr int kDigitClass = 2;
constexpr int kLowerClass = 3;
constexpr int kUpperClass = 4;
constexpr int kChineseClass = 5;
// Texts of no class: the largest while ascending, the smallest while
// descending; Qt reverses a descending sort, so they end at the bottom.
constexpr int kOtherAscending = 100;
constexpr int kOtherDescending = -1;

// The class of a text under a sort in `order`.
int TextClass(const QString& text, Qt::SortOrder order);
// The same without the digit test: lower, upper, Chinese or none.
int LetterClass(const QString& text, Qt::SortOrder order);
// The value of a cell that shows one finite number, "," separators and a
// trailing "%" allowed; false for any other text. Ignores the user's locale.
bool ReadNumber(const QString& text, double& value);
// Whether `left` sorts before `right` while sorting in `order` (the caller,
// Qt's sort, reverses the result itself for a descending sort).
bool Less(const QString& left, const QString& right, Qt::SortOrder order);

}  // namespace CellTextOrder
