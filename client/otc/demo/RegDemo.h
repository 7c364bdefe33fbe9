#pragma once
// otcdemo's registration views, after an offline login (code tables,
// instruments): the registration list queried for every trade type from the
// offline demo data, and the detail dialogs opened from its rows by a double
// click, window-modal over the list:
//
//   reg-list                  the list, scrolled sideways past the frozen
//                             deal and order numbers
//   reg-list-counter          the list at a forward registration in which the
//                             customer is the counterparty (sides swapped,
//                             "卖方", its weight in kilograms shown in grams)
//   reg-forward               that forward registration's detail
//   reg-lend                  a lending registration the customer lent out
//   reg-option                an option registration, its price unit from
//                             the instrument
//   reg-sfs                   a swap registration of two other customers
//   reg-disabled              a cancelled lending registration: both pairs
//                             disabled
//   reg-cust-pass             the lending dialog after an accepted "客户通过"
//   reg-member-refuse         the option dialog after "会员不通过", beside the
//                             system message
//   reg-member-refuse-failed  the same refused by the exchange
//
// The picture takes the whole screen (list, dialog and system messages).

#include <QString>

class QApplication;
struct DemoArgs;

bool IsRegView(const QString& view);
// Shows the view and runs the program; with a picture file it ends after it.
int RunRegView(QApplication& app, const DemoArgs& args);
