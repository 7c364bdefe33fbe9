// Internal: an instrument field over a list the owning page hands over;
// items carry the instrument key.
#pragma once

#include <QComboBox>

#include <string>
#include <vector>

#include "client/comm/InsInfo.h"

class CmbInstSimple : public QComboBox
{
    Q_OBJECT
public:
    explicit CmbInstSimple(QWidget* parent = nullptr);

    // The keys in order, duplicates included; no item is current afterwards.
    void Reload(const std::vector<InsInfo>& keys, bool addEmpty);
    // First item of that instrument id (any bourse): 0; -1 empty id; -2 none.
    int SelectCode(const std::string& prodCode);

    const InsInfo& LastSelected() const { return m_lastSelected; }

private:
    InsInfo m_lastSelected;
};
