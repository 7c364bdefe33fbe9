#pragma once
// otcdemo's views of the offline registration entry form with the
// trade-element form of each page bound, the four pages at once:
//
//   regform-sfs      the spot/forward/swap page on a spot contract
//   regform-swap     a silver swap with both legs and its warehouses
//   regform-y        a leg's "其他价格" refused (funds the exchange clears)
//   regform-option   a silver option settled physically, exercising early
//   regform-lend     the lending page with its weight and principal
//
// and of the entry dialogs on the inquiry page's "信用询价登记" (one per
// trade-type group), after an offline login:
//
//   regentry-sfs, regentry-lend, regentry-option   the group's dialog on its
//                     parties tab, the own side filled in
//   regentry-sfs-elements, regentry-lend-elements, regentry-option-elements
//                     its trade-element tab with a deal entered
//   regentry-lookup   the counterparty found by seat "001700" and customer
//                     "2000000017", a broker and a trader picked
//   regentry-unknown-seat  then seat "003300", which the seat table lacks:
//                     no seat name, member code or member name
//   regentry-refused  a lending registration the exchange refuses, beside
//                     the system message (the whole screen)

class QString;
class QWidget;

// The window of the view; null for a view that is not one of these.
QWidget* RegFormView(const QString& view);
// Whether the view's picture takes the whole screen.
bool RegFormViewShotsScreen(const QString& view);
