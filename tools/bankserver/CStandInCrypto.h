#pragma once
// Internal to the bank-server stand-in: the server side of the links'
// envelopes, written straight on OpenSSL and zlib (not on the library's own
// helpers, so that a fault in those shows up against the stand-in).

#include <string>

class CStandInCrypto
{
public:
    static int Des3(bool encrypt, const std::string& key, const std::string& iv, const std::string& in,
                    std::string& out);
    static int Gzip(const std::string& in, std::string& out);
    // Deciphers RSA blocks (PKCS#1 v1.5) with a PEM private key file.
    static int RsaDecrypt(const std::string& keyPath, const std::string& in, std::string& out);
    // Enciphers in 100-byte chunks with the public key of a PEM certificate.
    static int RsaEncrypt(const std::string& certPath, const std::string& in, std::string& out);
};
