// Internal: the instrument field of the query windows for deferred
// contracts (market "02").
#pragma once

#include "client/ui/CCmbInst.h"

class CmbInstDefer : public CCmbInst
{
    Q_OBJECT
public:
    explicit CmbInstDefer(QWidget* parent = nullptr);

    // An empty entry offers the groups and instruments of exchanges "01" and "02".
    void Load(const std::string& entry);
};
