#pragma once
// Internal to the client: three-key Triple DES (encipher-decipher-encipher) in
// ECB mode over 24-character keys, with zero padding and lower-case hexadecimal
// text as the enciphered form. One object serves one call at a time.

#include <string>

class CKW_3Des
{
public:
    static constexpr int kKeyLength = 24;

    virtual ~CKW_3Des() = default;

    // The NUL-terminated plain text in `buffer` becomes its hexadecimal cipher
    // text (16 digits per 8-byte block). false with a message in `error` when the
    // key is not 24 characters or the capacity is too small.
    bool Encrypt(char* buffer, int capacity, const char* key, std::string& error);
    // The `hexLength` hexadecimal digits in `buffer` become the plain text, cut
    // at its first zero byte. Either case of digits is accepted.
    bool Decrypt(char* buffer, int hexLength, const char* key, std::string& error);

private:
    bool CheckKey(const char* key, std::string& error) const;
    bool RunBlocks(unsigned char* data, int length, const char* key, bool encrypt, std::string& error);
};
