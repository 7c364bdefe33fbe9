#pragma once
// Internal to the client: the section reader's hook for one content line.

#include "client/comm/CConfigBase.h"

class CConfigBaseEx : public CConfigBase
{
public:
    virtual ~CConfigBaseEx() = default;
    virtual int AddSectionLine(const std::string& section, const std::string& line) = 0;
};
