#pragma once
// Internal to the client: the cipher of config.ini's enciphered values and its
// key. The key is a setting: by default the program builds it when it starts;
// SetKey replaces it (for example from a value the installation provides). Neither
// the key nor a deciphered value is ever logged.

#include <string>

class IniCipher
{
public:
    // The current 24-character key (a copy).
    static std::string Key();
    // Replaces the key; a key that is not 24 characters long is refused (false).
    static bool SetKey(const std::string& key);
    // Back to the built-in default.
    static void ResetKey();

    // Hexadecimal cipher text -> plain text up to its first zero byte. An empty
    // text deciphers to an empty text. false (and `plain` unchanged) on failure.
    static bool Decrypt(std::string& plain, const std::string& hex, std::string* error = nullptr);
    // Plain text -> lower-case hexadecimal cipher text.
    static bool Encrypt(std::string& hex, const std::string& plain, std::string* error = nullptr);
};
