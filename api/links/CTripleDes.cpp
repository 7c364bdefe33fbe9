/*
 * Enciphers or deciphers a whole buffer with 3DES in CBC mode through OpenSSL. Both public methods
 * are thin calls into Run, which checks the key and vector sizes, feeds the data in steps and lets
 * the final call deal with the padding. Only deciphering can be given a deadline.
 */
#include "api/links/CTripleDes.h"

#include <algorithm>
#include <memory>
#include <openssl/evp.h>

#include "api/net/CDeadline.h"

namespace {

// Bytes ciphered per step; the deadline is looked at between steps.
constexpr size_t kStep = 1u << 20;

int Run(bool encrypt, const std::string& key, const std::string& iv, const char* data, size_t len, std::string& out,
        const CDeadline* deadline = nullptr)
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
    // Padding adds 1 to 8 bytes, so 10 bytes of text become 16 and an empty text becomes 8. The
    // spare room also keeps &buf[0] writable when len is 0.
    std::string buf(len + 16, '\0');
    auto* o = reinterpret_cast<unsigned char*>(&buf[0]);
    size_t produced = 0;
    for (size_t done = 0; done < len;) {
        // A time-out of 0 means no limit, so Passed is not consulted for it.
        if (deadline != nullptr && deadline->TimeoutSeconds() != 0 && deadline->Passed())
            return -1;
        const size_t step = std::min(kStep, len - done);
        int n = 0;
        if (EVP_CipherUpdate(ctx.get(), o + produced, &n, reinterpret_cast<const unsigned char*>(data + done),
                             static_cast<int>(step)) != 1)
            return -1;
        produced += static_cast<size_t>(n);
        done += step;
    }
    int last = 0;
    // Enciphering writes the last padded block here; deciphering checks the padding and fails if
    // it is wrong.
    if (EVP_CipherFinal_ex(ctx.get(), o + produced, &last) != 1)
        return -1;
    buf.resize(produced + static_cast<size_t>(last));
    // The result is handed over only after full success, so on failure the caller's string keeps
    // its former content.
    out.swap(buf);
    return 0;
}

} // namespace

int CTripleDes::Encrypt(const std::string& key, const std::string& iv, const char* data, size_t len, std::string& out)
{
    return Run(true, key, iv, data, len, out);
}

int CTripleDes::Decrypt(const std::string& key, const std::string& iv, const char* data, size_t len, std::string& out,
                        const CDeadline* deadline)
{
    return Run(false, key, iv, data, len, out, deadline);
}
