#pragma once
// Internal to the client: reads INI sections as raw lines, for files whose lines
// are not all key=value pairs or whose order matters. Use a fresh object per file.

#include "client/comm/CConfigBaseEx.h"

class CConfigMgrL : public CConfigBaseEx
{
public:
    // Empty section name: every section. -1 when the file cannot be opened, else 0.
    // A section that occurs several times collects the lines of each occurrence.
    int Load(const std::string& fileName, const std::string& section);
    // Finds or appends the section; appends the line unless it is empty.
    int AddSectionLine(const std::string& section, const std::string& line) override;
};
