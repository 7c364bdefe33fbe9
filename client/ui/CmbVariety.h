// Internal: the varieties, in the variety table's order.
#pragma once

#include "client/ui/CmbData.h"

class CmbVariety : public CmbData
{
    Q_OBJECT
public:
    explicit CmbVariety(QWidget* parent = nullptr);
    // Loads at once.
    CmbVariety(bool addEmpty, QWidget* parent);

    void Reload(bool addEmpty);
};
