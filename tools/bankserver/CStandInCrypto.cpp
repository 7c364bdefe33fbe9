/*
 * Enciphers, deciphers and compresses the frame bodies of the short links on top of OpenSSL and
 * zlib. The calls share no state: each takes its key, or the path of a PEM file, as an argument
 * and builds its own context. They return 0 on success and -1 on failure, when the output string
 * may already have been changed. Both RSA calls load their key and then run through one common
 * block loop.
 */
#include "tools/bankserver/CStandInCrypto.h"

#include <cstdio>
#include <memory>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <zlib.h>

namespace {

using PkeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CtxPtr = std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)>;

// RSA takes one limited block at a time, so the input is cut into pieces of `chunk` bytes and the
// results are joined in order. Empty input gives empty output and 0.
int RsaRun(bool encrypt, EVP_PKEY* key, const std::string& in, size_t chunk, std::string& out)
{
    CtxPtr ctx(EVP_PKEY_CTX_new(key, nullptr), EVP_PKEY_CTX_free);
    if (!ctx || (encrypt ? EVP_PKEY_encrypt_init(ctx.get()) : EVP_PKEY_decrypt_init(ctx.get())) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1)
        return -1;
    out.clear();
    for (size_t off = 0; off < in.size(); off += chunk) {
        size_t n = std::min(chunk, in.size() - off);
        size_t outLen = static_cast<size_t>(EVP_PKEY_get_size(key));
        std::string piece(outLen, '\0');
        auto* o = reinterpret_cast<unsigned char*>(&piece[0]);
        auto* i = reinterpret_cast<const unsigned char*>(in.data() + off);
        int rc = encrypt ? EVP_PKEY_encrypt(ctx.get(), o, &outLen, i, n) : EVP_PKEY_decrypt(ctx.get(), o, &outLen, i, n);
        if (rc != 1) {
            ERR_clear_error();
            return -1;
        }
        // Decryption reports fewer bytes than the key size, since the padding is gone; the unused
        // tail must not reach the output.
        piece.resize(outLen);
        out += piece;
    }
    return 0;
}

} // namespace

int CStandInCrypto::Des3(bool encrypt, const std::string& key, const std::string& iv, const std::string& in,
                         std::string& out)
{
    if (key.size() != 24 || iv.size() != 8)
        return -1;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (EVP_CipherInit_ex(ctx.get(), EVP_des_ede3_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                          reinterpret_cast<const unsigned char*>(iv.data()), encrypt ? 1 : 0) != 1)
        return -1;
    // Padding adds 1 to 8 bytes when enciphering: 16 bytes in give 24 out, within the 32 reserved.
    out.assign(in.size() + 16, '\0');
    int a = 0, b = 0;
    auto* o = reinterpret_cast<unsigned char*>(&out[0]);
    if (EVP_CipherUpdate(ctx.get(), o, &a, reinterpret_cast<const unsigned char*>(in.data()),
                         static_cast<int>(in.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), o + a, &b) != 1) {
        // OpenSSL's error queue belongs to the thread, so entries left here would surface in a
        // later, unrelated check.
        ERR_clear_error();
        return -1;
    }
    out.resize(static_cast<size_t>(a + b));
    return 0;
}

int CStandInCrypto::Gzip(const std::string& in, std::string& out)
{
    z_stream zs{};
    // Window bits 31 are 15 for the largest window plus 16 for a gzip header and trailer instead
    // of zlib's.
    if (deflateInit2(&zs, Z_BEST_SPEED, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return -1;
    // Room for the worst case lets a single deflate call with Z_FINISH complete the stream.
    out.assign(deflateBound(&zs, in.size()) + 64, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(&out[0]);
    zs.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&zs, Z_FINISH);
    out.resize(out.size() - zs.avail_out);
    deflateEnd(&zs);
    return rc == Z_STREAM_END ? 0 : -1;
}

int CStandInCrypto::RsaDecrypt(const std::string& keyPath, const std::string& in, std::string& out)
{
    FILE* fp = fopen(keyPath.c_str(), "r");
    if (!fp)
        return -1;
    PkeyPtr key(PEM_read_PrivateKey(fp, nullptr, nullptr, nullptr), EVP_PKEY_free);
    fclose(fp);
    if (!key)
        return -1;
    // Each cipher block is as long as the key's modulus, so the input is cut at that size.
    return RsaRun(false, key.get(), in, static_cast<size_t>(EVP_PKEY_get_size(key.get())), out);
}

int CStandInCrypto::RsaEncrypt(const std::string& certPath, const std::string& in, std::string& out)
{
    FILE* fp = fopen(certPath.c_str(), "r");
    if (!fp)
        return -1;
    X509* cert = PEM_read_X509(fp, nullptr, nullptr, nullptr);
    fclose(fp);
    if (!cert)
        return -1;
    // X509_get_pubkey returns a reference of its own, so the key outlives the certificate freed
    // next.
    PkeyPtr key(X509_get_pubkey(cert), EVP_PKEY_free);
    X509_free(cert);
    if (!key)
        return -1;
    // PKCS#1 v1.5 padding takes at least 11 bytes of a block, so 100 fits keys from 1024 bits (128
    // - 11 = 117). With a 2048-bit key, 250 bytes go as 100, 100 and 50 and become 768.
    return RsaRun(true, key.get(), in, 100, out);
}
