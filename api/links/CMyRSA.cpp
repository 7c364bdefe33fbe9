/*
 * Enciphers and deciphers text with RSA through OpenSSL's EVP interface. Both methods read the key
 * from its file on every call, walk the input block by block and join the results in a local
 * string. The caller's output is swapped in at the very end, so a failure part-way leaves it
 * unchanged.
 */
#include "api/links/CMyRSA.h"

#include "api/net/NetLog.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

namespace {

using PkeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CtxPtr = std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)>;

// Certificates made with older tools protect the key with RC2 or 3DES PBE,
// which OpenSSL 3 keeps in its legacy provider.
// Loaded once and kept for the life of the process.
OSSL_PROVIDER* g_legacyProvider = nullptr;

void LoadLegacyProvider()
{
    // The last argument (1) keeps OpenSSL's fallback to the default provider; without it, loading
    // "legacy" explicitly could leave the ordinary algorithms unavailable.
    static std::once_flag once;
    std::call_once(once, [] { g_legacyProvider = OSSL_PROVIDER_try_load(nullptr, "legacy", 1); });
}

} // namespace

int CMyRSA::HandleRsaEncrypt(std::string& cipher, const char* data, size_t len, const std::string& certPath)
{
    FILE* fp = fopen(certPath.c_str(), "r");
    if (!fp)
        return NET_LOG("CMyRSA::HandleRsaEncrypt", E_ERROR, -1, "read file %s fail", certPath.c_str());
    X509* cert = PEM_read_X509(fp, nullptr, nullptr, nullptr);
    fclose(fp);
    if (!cert)
        return NET_LOG("CMyRSA::HandleRsaEncrypt", E_ERROR, -1, "call PEM_read_bio_X509 fail");
    // X509_get_pubkey returns a reference of its own, so the certificate can be freed at once
    // while the key lives on.
    PkeyPtr key(X509_get_pubkey(cert), EVP_PKEY_free);
    X509_free(cert);
    if (!key)
        return NET_LOG("CMyRSA::HandleRsaEncrypt", E_ERROR, -1, "call X509_get_pubkey fail");
    if (EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA)
        return NET_LOG("CMyRSA::HandleRsaEncrypt", E_ERROR, -1, "pPubKeyPem->pkey.rsa is null");

    CtxPtr ctx(EVP_PKEY_CTX_new(key.get(), nullptr), EVP_PKEY_CTX_free);
    if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1)
        return -1;
    std::string out;
    // 250 bytes go as chunks of 100, 100 and 50; with a 2048-bit key each becomes 256 bytes, 768
    // in all. The padding takes at least 11 bytes of a block, so the key must have 111 bytes or
    // more. Empty input gives an empty cipher and 0.
    for (size_t off = 0; off < len; off += kChunk) {
        size_t chunk = std::min(kChunk, len - off);
        size_t outLen = 0;
        const auto* in = reinterpret_cast<const unsigned char*>(data + off);
        // With a null output this call just asks for the size needed; the second call enciphers
        // and sets the real length.
        if (EVP_PKEY_encrypt(ctx.get(), nullptr, &outLen, in, chunk) != 1)
            return -1;
        std::string block(outLen, '\0');
        if (EVP_PKEY_encrypt(ctx.get(), reinterpret_cast<unsigned char*>(&block[0]), &outLen, in, chunk) != 1)
            return -1;
        block.resize(outLen);
        out += block;
    }
    cipher.swap(out);
    return 0;
}

int CMyRSA::HandleRsaDecrypt(std::string& plain, const char* data, size_t len, const std::string& pfxPath,
                             const std::string& password, const char* logFunction)
{
    FILE* fp = fopen(pfxPath.c_str(), "rb");
    if (!fp)
        return NET_LOG(logFunction, E_ERROR, -1, "read file %s fail", pfxPath.c_str());
    PKCS12* p12 = d2i_PKCS12_fp(fp, nullptr);
    fclose(fp);
    if (!p12)
        return NET_LOG(logFunction, E_ERROR, -1, "call fun [d2i_PKCS12_fp] fail");
    EVP_PKEY* rawKey = nullptr;
    X509* cert = nullptr;
    int ok = PKCS12_parse(p12, password.c_str(), &rawKey, &cert, nullptr);
    // The first parse can fail merely because the file uses an old cipher, so it is repeated once
    // with the legacy provider loaded. A wrong password fails both times.
    if (ok != 1) {
        ERR_clear_error();
        LoadLegacyProvider();
        ok = PKCS12_parse(p12, password.c_str(), &rawKey, &cert, nullptr);
    }
    PKCS12_free(p12);
    // The certificate in the file is not used, just its private key. After a failed parse the
    // pointer is null, which X509_free accepts.
    X509_free(cert);
    if (ok != 1) {
        ERR_clear_error();
        return NET_LOG(logFunction, E_ERROR, -1, "call fun [PKCS12_parse] fail");
    }
    PkeyPtr key(rawKey, EVP_PKEY_free);
    if (!key)
        return NET_LOG(logFunction, E_ERROR, -1, "pPriKeyPfx is null");
    const int blockSize = EVP_PKEY_get_size(key.get());
    if (blockSize <= 0)
        return NET_LOG(logFunction, E_ERROR, -1, "RSA_size is zero");

    CtxPtr ctx(EVP_PKEY_CTX_new(key.get(), nullptr), EVP_PKEY_CTX_free);
    if (!ctx || EVP_PKEY_decrypt_init(ctx.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1)
        return -1;
    std::string out;
    // Cipher blocks are as long as the key: 768 bytes under a 2048-bit key are three blocks of
    // 256.
    for (size_t off = 0; off < len; off += static_cast<size_t>(blockSize)) {
        size_t chunk = std::min(static_cast<size_t>(blockSize), len - off);
        size_t outLen = static_cast<size_t>(blockSize);
        std::string piece(outLen, '\0');
        if (EVP_PKEY_decrypt(ctx.get(), reinterpret_cast<unsigned char*>(&piece[0]), &outLen,
                             reinterpret_cast<const unsigned char*>(data + off), chunk) != 1) {
            ERR_clear_error();
            return -1;
        }
        // The call has set outLen to the plain length without padding, so the unused tail of the
        // buffer is cut off before joining.
        piece.resize(outLen);
        out += piece;
    }
    plain.swap(out);
    return 0;
}
