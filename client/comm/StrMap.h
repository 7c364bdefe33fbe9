#pragma once
// Internal to the client: an ordered key/value map of texts; also the field map
// of the packet classes.

#include <map>
#include <string>

class StrMap : public std::map<std::string, std::string>
{
public:
    // Cipher name accepted by LoadIniSection.
    static constexpr const char* kCipher3Des = "3DES";

    // Adds the pairs of the first occurrence of `section`, deciphered when the
    // cipher name is exactly "3DES" (a value that does not decipher is kept as
    // read). The map is not emptied first. -1 when the file cannot be opened.
    int LoadIniSection(const std::string& fileName, const std::string& section, const std::string& cipher);

    void Set(const std::string& key, const std::string& value) { (*this)[key] = value; }
    bool Find(std::string& value, const std::string& key) const;
    bool FindOr(std::string& value, const std::string& key, const std::string& def) const;
    std::string GetValue(const std::string& key) const;
    std::string GetOr(const std::string& key, const std::string& def) const;
};
