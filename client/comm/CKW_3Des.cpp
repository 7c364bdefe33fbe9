/*
 * Enciphers and deciphers text in the caller's own buffer by means of OpenSSL. Both directions
 * check the key, run the cipher on a separate binary copy through RunBlocks and write the result
 * back once that has succeeded. The hexadecimal form takes two digits per byte, so Encrypt needs a
 * buffer larger than its text, whereas Decrypt shrinks its input.
 */
#include "client/comm/CKW_3Des.h"

#include "framework/util/TextUtil.h"

#include <openssl/evp.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

std::string Format(const char* fmt, int a, int b = 0)
{
    char text[256];
    std::snprintf(text, sizeof text, fmt, a, b);
    return text;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

struct CipherCtxDeleter
{
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

} // namespace

bool CKW_3Des::CheckKey(const char* key, std::string& error) const
{
    // A null key counts as length 0 and is refused like any other wrong length.
    const int length = key ? static_cast<int>(std::strlen(key)) : 0;
    if (length != kKeyLength) {
        error = Format("密钥长度[%d]不符,应固定为24长度", length);
        return false;
    }
    return true;
}

bool CKW_3Des::RunBlocks(unsigned char* data, int length, const char* key, bool encrypt, std::string& error)
{
    if (length == 0)
        return true;
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter> ctx(EVP_CIPHER_CTX_new());
    // Input and output are the same memory, which OpenSSL accepts when both start at the same
    // address. With padding off, the final call adds no bytes and fails if the length is not a
    // multiple of 8.
    int out = 0;
    int tail = 0;
    // Three independent 8-byte keys, each block by itself (ECB), no padding:
    // the caller has already zero-filled the last block.
    const bool ok = ctx
        && EVP_CipherInit_ex(ctx.get(), EVP_des_ede3_ecb(), nullptr,
                             reinterpret_cast<const unsigned char*>(key), nullptr, encrypt ? 1 : 0) == 1
        && EVP_CIPHER_CTX_set_padding(ctx.get(), 0) == 1
        && EVP_CipherUpdate(ctx.get(), data, &out, data, length) == 1
        && EVP_CipherFinal_ex(ctx.get(), data + out, &tail) == 1;
    if (!ok)
        error = "分配空间出错";
    return ok;
}

bool CKW_3Des::Encrypt(char* buffer, int capacity, const char* key, std::string& error)
{
    if (!CheckKey(key, error))
        return false;
    const int length = static_cast<int>(std::strlen(buffer));
    // Rounds up to whole blocks: 10 characters give 16 bytes in 2 blocks and need a buffer of 33,
    // while 8 characters stay one block and need 17.
    const int padded = (length + 7) / 8 * 8;
    const int blocks = padded / 8;
    if (length % 8 != 0) {
        // Has to precede the zero fill, which writes behind the text in the caller's buffer.
        if (capacity < padded) {
            error = Format("缓冲大小[%d]不足,应至少为%d长度", capacity, padded);
            return false;
        }
        std::memset(buffer + length, 0, static_cast<size_t>(padded - length));
    }
    if (capacity < 16 * blocks + 1) {
        error = Format("缓冲大小[%d]不足,应至少为%d长度", capacity, 16 * blocks + 1);
        return false;
    }
    std::vector<unsigned char> work;
    try {
        work.assign(buffer, buffer + padded);
    } catch (const std::bad_alloc&) {
        error = "分配空间出错";
        return false;
    }
    if (!RunBlocks(work.data(), padded, key, true, error))
        return false;
    const std::string hex = HexText(work.data(), work.size());
    // The extra byte copies the closing NUL.
    std::memcpy(buffer, hex.c_str(), hex.size() + 1);
    return true;
}

bool CKW_3Des::Decrypt(char* buffer, int hexLength, const char* key, std::string& error)
{
    if (!CheckKey(key, error))
        return false;
    // One 8-byte block is 16 digits, so 32 digits decipher to 16 bytes.
    if (hexLength < 0 || hexLength % 16 != 0) {
        error = "密文长度不为16倍数";
        return false;
    }
    const int length = hexLength / 2;
    std::vector<unsigned char> work(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) {
        const int hi = HexValue(buffer[2 * i]);
        const int lo = HexValue(buffer[2 * i + 1]);
        if (hi < 0 || lo < 0) {
            // Not cipher text at all: refuse rather than decipher garbage.
            error = "密文含非十六进制字符";
            return false;
        }
        work[static_cast<size_t>(i)] = static_cast<unsigned char>(hi * 16 + lo);
    }
    if (!RunBlocks(work.data(), length, key, false, error))
        return false;
    if (length > 0)
        std::memcpy(buffer, work.data(), static_cast<size_t>(length));
    // From 16 digits on, this byte lies within the digits just read; with 0 digits the buffer must
    // still have room for one byte.
    buffer[length] = '\0';
    return true;
}
