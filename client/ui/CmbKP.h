// Internal: the open/close flags allowed on an exchange (code table "b_offset_flag").
#pragma once

#include "client/ui/CCmbCodeTable.h"

class CmbKP : public CCmbCodeTable
{
    Q_OBJECT
public:
    explicit CmbKP(QWidget* parent = nullptr);

    // Spot exchange "0", "1", "2"; "02" "0", "3", "4"; no bourse: the whole
    // table; any other bourse: nothing.
    void Load(bool addEmpty, const std::string& bourseId);
};
