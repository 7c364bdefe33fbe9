#pragma once
// Internal to VantorApi: 3DES-EDE3-CBC with PKCS#7 padding, as the trading,
// query and risk links use it. Key (24 bytes) and vector (8 bytes) are the
// characters of their settings, not decoded numbers.

#include <string>

class CDeadline;

class CTripleDes
{
public:
    static constexpr size_t kKeyLength = 24;
    static constexpr size_t kIvLength = 8;

    // 0, or -1 for a key or vector of the wrong length or a cipher failure.
    static int Encrypt(const std::string& key, const std::string& iv, const char* data, size_t len, std::string& out);
    // -1 also when the padding does not check out: a cipher text that was cut
    // or enciphered under another key is never passed on as an answer; and
    // when the deadline (if given) passes while deciphering a long answer.
    static int Decrypt(const std::string& key, const std::string& iv, const char* data, size_t len, std::string& out,
                       const CDeadline* deadline = nullptr);
};
