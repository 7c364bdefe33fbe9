#pragma once
// Internal to VantorApi: the RSA envelope of the authentication link.
// Requests are enciphered in 100-byte chunks with the public key of the
// server certificate (PEM X.509); answers are deciphered block by block with
// the private key of the client certificate (PKCS#12). PKCS#1 v1.5 padding.

#include <string>

class CMyRSA
{
public:
    static constexpr size_t kChunk = 100;

    // 0 and the blocks, or -1 (the reason is logged).
    static int HandleRsaEncrypt(std::string& cipher, const char* data, size_t len, const std::string& certPath);
    // 0 and the joined plain pieces, or -1 when the file, the password, the
    // key or any block fails.
    static int HandleRsaDecrypt(std::string& plain, const char* data, size_t len, const std::string& pfxPath,
                                const std::string& password, const char* logFunction);
};
