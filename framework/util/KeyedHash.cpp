/*
 * Computes SipHash over a byte string and supplies the key that a process uses for its hash
 * tables. Sip is the shared body, and its template arguments set the rounds per word and at the
 * end. ProcessKey draws its key on first use and keeps it, so hashes made with it agree within one
 * run but must not be stored for another.
 */
#include "framework/util/KeyedHash.h"

#include <chrono>
#include <random>

namespace KeyedHash {

namespace {

// b must lie between 1 and 63, since a shift by 64 is undefined.
inline uint64_t Rotl(uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

struct State
{
    uint64_t v0, v1, v2, v3;

    void Round()
    {
        v0 += v1;
        v1 = Rotl(v1, 13);
        v1 ^= v0;
        v0 = Rotl(v0, 32);
        v2 += v3;
        v3 = Rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = Rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = Rotl(v1, 17);
        v1 ^= v2;
        v2 = Rotl(v2, 32);
    }
};

// Little-endian words, whatever the machine's order.
inline uint64_t Word(const unsigned char* p)
{
    uint64_t w = 0;
    for (int i = 7; i >= 0; --i)
        w = (w << 8) | p[i];
    return w;
}

template <int CompressionRounds, int FinalRounds> uint64_t Sip(const Key& key, std::string_view bytes)
{
    State s{key.k0 ^ 0x736f6d6570736575ull, key.k1 ^ 0x646f72616e646f6dull, key.k0 ^ 0x6c7967656e657261ull,
            key.k1 ^ 0x7465646279746573ull};
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // Rounds the size down to a multiple of 8: for 11 bytes the loop takes one word and leaves
    // three bytes.
    const size_t whole = bytes.size() & ~static_cast<size_t>(7);
    for (size_t i = 0; i < whole; i += 8) {
        const uint64_t m = Word(p + i);
        s.v3 ^= m;
        for (int r = 0; r < CompressionRounds; ++r)
            s.Round();
        s.v0 ^= m;
    }
    // The last word holds the size modulo 256 in its top byte and up to seven left-over bytes
    // below. It is mixed in even when none are left.
    uint64_t last = static_cast<uint64_t>(bytes.size()) << 56;
    for (size_t i = whole; i < bytes.size(); ++i)
        last |= static_cast<uint64_t>(p[i]) << (8 * (i - whole));
    s.v3 ^= last;
    for (int r = 0; r < CompressionRounds; ++r)
        s.Round();
    s.v0 ^= last;
    s.v2 ^= 0xff;
    for (int r = 0; r < FinalRounds; ++r)
        s.Round();
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

Key DrawKey()
{
    Key key{0, 0};
    try {
        std::random_device device;
        key.k0 = (static_cast<uint64_t>(device()) << 32) ^ device();
        key.k1 = (static_cast<uint64_t>(device()) << 32) ^ device();
    } catch (...) {
        // No random source: the clock and an address still differ from run
        // to run, which a peer cannot see.
    }
    // Done whether or not the draw succeeded; XOR combines the clock with what was drawn.
    const auto now = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    key.k0 ^= now;
    key.k1 ^= reinterpret_cast<uintptr_t>(&key) * 0x9e3779b97f4a7c15ull;
    return key;
}

} // namespace

uint64_t Sip24(const Key& key, std::string_view bytes) { return Sip<2, 4>(key, bytes); }
uint64_t Sip13(const Key& key, std::string_view bytes) { return Sip<1, 3>(key, bytes); }

const Key& ProcessKey()
{
    // Initialised once even when threads arrive together. A key that changed later would make
    // existing table entries unfindable.
    static const Key key = DrawKey();
    return key;
}

} // namespace KeyedHash
