#pragma once
// otcdemo's views of the offline registration entry form with the
// trade-element form of each page bound, until the entry dialog shows it:
//
//   regform-sfs      the spot/forward/swap page on a spot contract
//   regform-swap     a silver swap with both legs and its warehouses
//   regform-y        a leg's "其他价格" refused (funds the exchange clears)
//   regform-option   a silver option settled physically, exercising early
//   regform-lend     the lending page with its weight and principal

class QString;
class QWidget;

// The window of the view; null for a view that is not one of these.
QWidget* RegFormView(const QString& view);
