// Internal: the offset products (offset varieties), by ascending offset_id.
#pragma once

#include "client/ui/CmbData.h"

class CmbOffsetProd : public CmbData
{
    Q_OBJECT
public:
    explicit CmbOffsetProd(QWidget* parent = nullptr);

    void Reload(bool addEmpty);
};
