/*
 * Makes nine-digit random texts from OpenSSL's random source, and hexadecimal SM3 digests of a
 * password followed by a second text. Two process-wide atomics, a switch and a counter, let
 * KWKERNEL_SetDeterministic replace the random source with a counting sequence. The digest routine
 * keeps no state between calls.
 */
#include "tools/kwkernel/kwkernel.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

constexpr uint32_t kRandomModulus = 1000000000u;  // nine decimal digits
// Largest multiple of the modulus that fits 32 bits: values at or above it
// are drawn again so every nine-digit text is equally likely.
constexpr uint32_t kRandomLimit = 4000000000u;

std::atomic<bool> g_deterministic{false};
std::atomic<uint32_t> g_counter{0};

// Rejection sampling: 3999999999 gives 999999999, while 4000000000 and above, under 7% of draws,
// go round again. On false *value is left as it was.
bool DrawRandom(uint32_t* value)
{
    for (;;) {
        unsigned char bytes[4];
        if (RAND_bytes(bytes, sizeof bytes) != 1) {
            return false;
        }
        uint32_t v = (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) |
                     (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]);
        if (v < kRandomLimit) {
            *value = v % kRandomModulus;
            return true;
        }
    }
}

}  // namespace

extern "C" int KWKERNEL_GenRandom(char* out)
{
    if (out == nullptr) {
        return -1;
    }
    uint32_t value = 0;
    if (g_deterministic.load()) {
        // fetch_add returns the old count, so the first text after a reset is 000000001; the
        // modulus keeps the value within nine digits.
        value = (g_counter.fetch_add(1) + 1) % kRandomModulus;
    } else if (!DrawRandom(&value)) {
        return -1;
    }
    std::snprintf(out, kKwRandomBufSize, "%09u", static_cast<unsigned>(value));
    return 0;
}

extern "C" int KWKERNEL_SoftEncrypt(const char* password, const char* random, char* out)
{
    if (password == nullptr || random == nullptr || out == nullptr) {
        return -1;
    }
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    if (ctx == nullptr) {
        return -1;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLen = 0;
    const EVP_MD* sm3 = EVP_sm3();
    bool ok = sm3 != nullptr && EVP_DigestInit_ex(ctx, sm3, nullptr) == 1 &&
              EVP_DigestUpdate(ctx, password, std::strlen(password)) == 1 &&
              EVP_DigestUpdate(ctx, random, std::strlen(random)) == 1 &&
              EVP_DigestFinal_ex(ctx, digest, &digestLen) == 1;
    EVP_MD_CTX_free(ctx);
    // SM3 gives 32 bytes, so 64 characters are written; the test is >= because the NUL needs a
    // place too.
    if (!ok || digestLen * 2 >= kKwDigestBufSize) {
        return -1;
    }
    static const char kHex[] = "0123456789abcdef";
    for (unsigned int i = 0; i < digestLen; ++i) {
        out[2 * i] = kHex[digest[i] >> 4];
        out[2 * i + 1] = kHex[digest[i] & 0x0f];
    }
    out[2 * digestLen] = '\0';
    return 0;
}

extern "C" void KWKERNEL_SetDeterministic(int on)
{
    if (on) {
        // Reset before the switch goes on, so a caller that sees the mode change from off starts
        // at 1.
        g_counter.store(0);
    }
    g_deterministic.store(on != 0);
}
