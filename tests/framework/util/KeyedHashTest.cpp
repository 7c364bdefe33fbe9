#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "framework/util/KeyedHash.h"

namespace {

// The published SipHash-2-4 vectors: key 00 01 .. 0f, message 00 01 .. of
// each length; the rounds are shared with SipHash-1-3.
TEST(KeyedHash, SipHashGivesThePublishedVectors)
{
    const KeyedHash::Key key{0x0706050403020100ull, 0x0f0e0d0c0b0a0908ull};
    struct Case
    {
        size_t length;
        uint64_t hash;
    };
    for (const Case& c : {Case{0, 0x726fdb47dd0e0e31ull}, Case{1, 0x74f839c593dc67fdull},
                          Case{2, 0x0d6c8009d9a94f5aull}, Case{3, 0x85676696d7fb7e2dull},
                          Case{15, 0xa129ca6149be45e5ull}}) {
        std::string message;
        for (size_t i = 0; i < c.length; ++i)
            message += static_cast<char>(i);
        EXPECT_EQ(KeyedHash::Sip24(key, message), c.hash) << c.length << " bytes";
    }
}

TEST(KeyedHash, TheKeyChangesEveryHash)
{
    const KeyedHash::Key a{1, 2};
    const KeyedHash::Key b{1, 3};
    for (const char* text : {"", "f000", "a name longer than one word"})
        EXPECT_NE(KeyedHash::Sip13(a, text), KeyedHash::Sip13(b, text)) << text;
    EXPECT_EQ(KeyedHash::Of("f000"), KeyedHash::Of(std::string("f000")));
}

} // namespace
