/*
 * Hashes bytes with OpenSSL's EVP_Digest and returns them through HexText, or an empty string when
 * the digest call fails.
 */
#include "framework/util/Md5.h"

#include <openssl/evp.h>

#include "framework/util/TextUtil.h"

std::string Md5Hex(const void* bytes, std::size_t length)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // A readable address for null input, which must come with length 0.
    static const unsigned char kEmpty = 0;
    if (EVP_Digest(bytes != nullptr ? bytes : &kEmpty, length, digest, &size, EVP_md5(), nullptr) != 1)
        return std::string();
    return HexText(digest, size);
}

std::string Md5Hex(const std::string& bytes)
{
    return Md5Hex(bytes.data(), bytes.size());
}
