/*
 * Fills the map from a section of an ini file and offers lookups that differ in how they report a
 * missing key.
 */
#include "client/comm/StrMap.h"

#include "client/comm/IniCipher.h"
#include "client/comm/IniLineReader.h"

int StrMap::LoadIniSection(const std::string& fileName, const std::string& section, const std::string& cipher)
{
    const bool decipher = (cipher == kCipher3Des);
    return IniLineReader::WalkFirstSection(fileName, section, [&](const std::string& line) {
        std::string key;
        std::string value;
        // A line that does not split into key and value is skipped, and the walk goes on.
        if (SplitKeyValue(key, value, line, true) != 0)
            return true;
        if (decipher) {
            std::string plain;
            // Decrypting into a separate string keeps the text as read when it fails.
            if (IniCipher::Decrypt(plain, value))
                value = plain;
        }
        (*this)[key] = value;
        return true;
    }, /*sameNameContinues=*/true);
}

bool StrMap::Find(std::string& value, const std::string& key) const
{
    // On a miss `value` stays untouched, whereas FindOr overwrites it with the default.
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
    // A missing key and a stored empty value look the same here; Find tells them apart.
    auto it = find(key);
    return it == end() ? std::string() : it->second;
}

std::string StrMap::GetOr(const std::string& key, const std::string& def) const
{
    auto it = find(key);
    return it == end() ? def : it->second;
}
