#include "client/comm/CConfigMgrL.h"

#include "client/comm/IniLineReader.h"

int CConfigMgrL::Load(const std::string& fileName, const std::string& section)
{
    IniLineReader reader(fileName);
    if (!reader.IsOpen())
        return -1;
    std::string current;
    bool wanted = section.empty();
    std::string text;
    for (IniLineReader::LineKind kind = reader.Next(text); kind != IniLineReader::kEnd; kind = reader.Next(text)) {
        if (kind == IniLineReader::kHeader) {
            current = text;
            wanted = section.empty() || current == section;
            if (wanted)
                AddSectionLine(current, std::string());
        } else if (wanted) {
            AddSectionLine(current, text);
        }
    }
    return 0;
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
    if (!target) {
        m_sections.push_back(IniSection{section, {}});
        target = &m_sections.back();
    }
    if (!line.empty())
        target->lines.push_back(line);
    return 0;
}
