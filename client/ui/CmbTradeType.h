// Internal: the trade types (code table "exch_code") allowed for an instrument.
#pragma once

#include "client/ui/CCmbCodeTable.h"

struct InsInfo;

class CmbTradeType : public CCmbCodeTable
{
    Q_OBJECT
public:
    explicit CmbTradeType(QWidget* parent = nullptr);

    // By the instrument's exchange and, on the spot exchange, its market id;
    // the codes in the table's order. An unknown market or exchange gives the
    // fixed fallback list.
    void Load(const InsInfo& inst, bool addEmpty);
    // One item: caption from "exch_code", or the code itself.
    void AddTradeType(const std::string& code);

    // Query windows set it: the delivery and middle-position applications are offered too.
    bool m_applications = false;
};
