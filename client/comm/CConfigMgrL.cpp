/*
 * Gathers an INI file's sections in memory, as WalkSections hands over their lines.
 */
#include "client/comm/CConfigMgrL.h"

#include "client/comm/IniLineReader.h"

int CConfigMgrL::Load(const std::string& fileName, const std::string& section)
{
    // A wanted header creates its section even when no line follows.
    return IniLineReader::WalkSections(fileName, section, [this](const std::string& name, const std::string* line) {
        AddSectionLine(name, line ? *line : std::string());
    });
}

int CConfigMgrL::AddSectionLine(const std::string& section, const std::string& line)
{
    IniSection* target = nullptr;
    for (IniSection& s : m_sections) {
        if (s.name == section) {
            target = &s;
            break;
        }
    }
    // A header that appears again adds to the section's first entry, which keeps its place in the
    // order.
    if (!target) {
        m_sections.push_back(IniSection{section, {}});
        target = &m_sections.back();
    }
    // Empty text stands for a bare header, so it is not stored.
    if (!line.empty())
        target->lines.push_back(line);
    return 0;
}
