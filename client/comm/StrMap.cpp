#include "client/comm/StrMap.h"

#include "client/comm/IniCipher.h"
#include "client/comm/IniLineReader.h"

int StrMap::LoadIniSection(const std::string& fileName, const std::string& section, const std::string& cipher)
{
    IniLineReader reader(fileName);
    if (!reader.IsOpen())
        return -1;
    const bool decipher = (cipher == kCipher3Des);
    bool inSection = section.empty();
    bool seenSection = section.empty();
    std::string text;
    for (IniLineReader::LineKind kind = reader.Next(text); kind != IniLineReader::kEnd; kind = reader.Next(text)) {
        if (kind == IniLineReader::kHeader) {
            if (seenSection)
                break; // only the first occurrence is read
            inSection = (text == section);
            seenSection = inSection;
            continue;
        }
        std::string key;
        std::string value;
        if (!inSection || SplitKeyValue(key, value, text, true) != 0)
            continue;
        if (decipher) {
            std::string plain;
            if (IniCipher::Decrypt(plain, value))
                value = plain;
        }
        (*this)[key] = value;
    }
    return 0;
}

bool StrMap::Find(std::string& value, const std::string& key) const
{
    auto it = find(key);
    if (it == end())
        return false;
    value = it->second;
    return true;
}

bool StrMap::FindOr(std::string& value, const std::string& key, const std::string& def) const
{
    if (Find(value, key))
        return true;
    value = def;
    return false;
}

std::string StrMap::GetValue(const std::string& key) const
{
    auto it = find(key);
    return it == end() ? std::string() : it->second;
}

std::string StrMap::GetOr(const std::string& key, const std::string& def) const
{
    auto it = find(key);
    return it == end() ? def : it->second;
}
