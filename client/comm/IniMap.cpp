#include "client/comm/IniMap.h"

#include "client/comm/IniLineReader.h"

int IniMap::Load(const std::string& fileName, const std::string& section)
{
    clear();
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
            continue;
        }
        if (!wanted)
            continue;
        auto& pairs = (*this)[current];
        std::string key;
        std::string value;
        if (SplitKeyValue(key, value, text, true) == 0)
            pairs[key] = value;
    }
    return 0;
}

std::string IniMap::GetValue(const std::string& key, const std::string& section) const
{
    std::string value;
    Find(value, key, section);
    return value;
}

int IniMap::Find(std::string& value, const std::string& key, const std::string& section) const
{
    auto s = find(section);
    if (s == end())
        return -1;
    auto k = s->second.find(key);
    if (k == s->second.end())
        return -1;
    value = k->second;
    return 0;
}

int IniSectionCursor::Select(const std::string& section)
{
    auto s = m_map.find(section);
    m_section = (s == m_map.end()) ? nullptr : &s->second;
    return m_section ? 0 : -1;
}

std::string IniSectionCursor::GetValue(const std::string& key) const
{
    if (!m_section)
        return std::string();
    auto k = m_section->find(key);
    return k == m_section->end() ? std::string() : k->second;
}
