#pragma once
// storagedemo's pickup windows over the offline demo data:
//
//   pickup            the pickup panel with every module switch on, listed
//   pickup-nolend     the same with lending switched off
//   picker            the lend-number picker with the pickable lends listed
//                     and the varieties of the first
//   pickup-nosel      "撤销申请" without a selected row, with its box
//   pickup-password   "提货密码修改" on an accepted sheet, with what it shows
//                     (the last two: the whole screen)

#include <QString>

class QWidget;

bool IsPickupView(const QString& view);
// The window to show and to take the picture of; null for another view.
QWidget* MakePickupView(const QString& view);
// Whether the picture of the view takes the whole screen.
bool PickupViewShotsScreen(const QString& view);
