// Internal: the docking page shown for a business area whose own page is not
// part of this build. It has the area's page name and, for the routine page,
// empty panels under the routine docks' titles, so layouts and the "视图"
// menu behave as they will with the real panels.
#pragma once

#include "client/ui/ADSBaseWidget.h"

#include <QStringList>

class EmptyBusinessPage : public ADSBaseWidget
{
    Q_OBJECT
public:
    explicit EmptyBusinessPage(const QString& pageName, QWidget* parent = nullptr);
};
