#pragma once
// otcdemo's registration detail dialogs, each opened with a field map made
// from a registration row of the demo as the registration list shows it,
// after an offline login (code tables, instruments):
//
//   reg-lend                  a lending registration the customer lent out
//   reg-option                an option registration, its price unit from
//                             the instrument
//   reg-sfs                   a swap registration with both legs
//   reg-disabled              a spot registration whose customer pair is
//                             disabled (cancelled state), its far leg "-"
//   reg-cust-pass             the lending dialog after an accepted "客户通过"
//   reg-member-refuse         the option dialog after "会员不通过", beside the
//                             system message
//   reg-member-refuse-failed  the same refused by the exchange
//
// The picture takes the whole screen (dialog and system messages).

#include <QString>

class QApplication;
struct DemoArgs;

bool IsRegView(const QString& view);
// Shows the view and runs the program; with a picture file it ends after it.
int RunRegView(QApplication& app, const DemoArgs& args);
