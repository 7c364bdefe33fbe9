#pragma once
// Internal to the client: whole INI sections kept as raw lines, in the order in
// which each section first appeared.

#include <string>
#include <vector>

struct IniSection
{
    std::string name;
    std::vector<std::string> lines;
};

class CConfigBase
{
public:
    // Callers pick a section by name and walk its lines.
    std::vector<IniSection> m_sections;

    // The section with exactly that name, or null.
    const IniSection* FindSection(const std::string& name) const;
};
