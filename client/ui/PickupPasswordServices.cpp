#include "client/ui/PickupPasswordServices.h"

#include <QString>

#include "client/ui/StandardBoxes.h"

void PickupPasswordServices::ChangePickupPassword(QWidget* parent, const std::string&)
{
    ShowInfoBox(parent, QStringLiteral("该功能暂未开放"), QStringLiteral("提示"));
}
