#pragma once
// storagedemo's application windows, each opened with a row of the offline
// demo data as the flow list's row buttons open them:
//
//   info-lend, info-pledge, info-cancel   the viewer of a lend, pledge and
//                                         pledge-cancel application
//   payback                               "还金" on an effective lend
//   payback-view, payback-modify          a lend-return application
//   payback-refused                       a return application the server
//                                         refuses, beside the system messages
//                                         (picture: the whole screen)

#include <QString>

class QWidget;

bool IsApplicationView(const QString& view);
// The window to show and to take the picture of; null for another view.
QWidget* MakeApplicationView(const QString& view);
// Whether the picture of the view takes the whole screen.
bool ApplicationViewShotsScreen(const QString& view);
