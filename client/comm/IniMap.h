#pragma once
// Internal to the client: a whole INI file (or one section) as sections of
// key/value pairs. A later duplicate key replaces an earlier one.

#include <map>
#include <string>

class IniMap : public std::map<std::string, std::map<std::string, std::string>>
{
public:
    // Empties the map, then reads every section (empty name) or every occurrence
    // of the named one. -1 when the file cannot be opened, else 0.
    int Load(const std::string& fileName, const std::string& section);
    std::string GetValue(const std::string& key, const std::string& section) const;
    int Find(std::string& value, const std::string& key, const std::string& section) const;
};

// An IniMap with one selected section.
class IniSectionCursor
{
public:
    explicit IniSectionCursor(const IniMap& map) : m_map(map) {}
    int Select(const std::string& section);
    std::string GetValue(const std::string& key) const;

private:
    const IniMap& m_map;
    const std::map<std::string, std::string>* m_section = nullptr;
};
