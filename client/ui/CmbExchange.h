// Internal: the exchanges (code table "exchange_id").
#pragma once

#include "client/ui/CmbData.h"

class CmbExchange : public CmbData
{
    Q_OBJECT
public:
    // With `loadNow` the exchanges are loaded at once, without the empty item.
    explicit CmbExchange(QWidget* parent = nullptr, bool loadNow = false);

    void Load(bool addEmpty);
};
