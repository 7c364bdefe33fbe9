#include "api/links/CTripleDes.h"

#include <memory>
#include <openssl/evp.h>

namespace {

int Run(bool encrypt, const std::string& key, const std::string& iv, const char* data, size_t len, std::string& out)
{
    if (key.size() != CTripleDes::kKeyLength || iv.size() != CTripleDes::kIvLength)
        return -1;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx)
        return -1;
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    const auto* v = reinterpret_cast<const unsigned char*>(iv.data());
    if (EVP_CipherInit_ex(ctx.get(), EVP_des_ede3_cbc(), nullptr, k, v, encrypt ? 1 : 0) != 1)
        return -1;
    std::string buf(len + 16, '\0');
    int n1 = 0, n2 = 0;
    auto* o = reinterpret_cast<unsigned char*>(&buf[0]);
    if (EVP_CipherUpdate(ctx.get(), o, &n1, reinterpret_cast<const unsigned char*>(data), static_cast<int>(len)) != 1)
        return -1;
    if (EVP_CipherFinal_ex(ctx.get(), o + n1, &n2) != 1)
        return -1;
    buf.resize(static_cast<size_t>(n1 + n2));
    out.swap(buf);
    return 0;
}

} // namespace

int CTripleDes::Encrypt(const std::string& key, const std::string& iv, const char* data, size_t len, std::string& out)
{
    return Run(true, key, iv, data, len, out);
}

int CTripleDes::Decrypt(const std::string& key, const std::string& iv, const char* data, size_t len, std::string& out)
{
    return Run(false, key, iv, data, len, out);
}
