/*
 * Loads INI sections into nested maps and looks values up without adding entries. IniSectionCursor
 * keeps a pointer to one section, so repeated lookups search only its keys.
 */
#include "client/comm/IniMap.h"

#include "client/comm/IniLineReader.h"

int IniMap::Load(const std::string& fileName, const std::string& section)
{
    // Clearing comes before opening, so a failed load leaves the map empty.
    clear();
    return IniLineReader::WalkSections(fileName, section, [this](const std::string& name, const std::string* line) {
        if (!line)
            return; // a section exists here only once it has a content line
        // Creates the section even if the line has no "="; repeated sections of one name merge
        // here.
        auto& pairs = (*this)[name];
        std::string key;
        std::string value;
        if (SplitKeyValue(key, value, *line, true) == 0)
            pairs[key] = value;
    });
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
    // Points into the map: after another Load, call Select again before GetValue.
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
