/*
 * Checks the password digest and the random number text through two helpers that pass in a buffer
 * and return its content as a string. Digests are compared with known SM3 values, random numbers
 * by shape, variety and, in deterministic mode, exact sequence. That mode outlasts a single call,
 * so each random number test first sets the one it needs.
 */
#include "tools/kwkernel/kwkernel.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>

namespace {

std::string Digest(const char* password, const char* random)
{
    char out[kKwDigestBufSize];
    // Filling with x leaves no terminator, so the digests compare equal only if the function
    // writes its own.
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(0, KWKERNEL_SoftEncrypt(password, random, out));
    return out;
}

std::string Random()
{
    char out[kKwRandomBufSize] = {};
    EXPECT_EQ(0, KWKERNEL_GenRandom(out));
    return out;
}

TEST(KwKernelSoftEncrypt, GivesSm3OfPasswordFollowedByRandom)
{
    // GB/T 32905 example 1: SM3("abc").
    const std::string abc = "66c7f0f462eeedd9d1f2d46bdc10e4e24167c4875cf2f7a2297da02b8f4ba8e0";
    EXPECT_EQ(abc, Digest("abc", ""));
    EXPECT_EQ(abc, Digest("ab", "c"));
    EXPECT_EQ(abc, Digest("", "abc"));
    // Example 2: 64 bytes of "abcd".
    std::string abcd;
    for (int i = 0; i < 16; ++i) abcd += "abcd";
    EXPECT_EQ("debe9ff92275b8a138604889c18e5a4d6fdb70e5387e5765293dcba39c0c5732",
              Digest(abcd.substr(0, 40).c_str(), abcd.substr(40).c_str()));
}

TEST(KwKernelSoftEncrypt, RefusesNullArguments)
{
    char out[kKwDigestBufSize] = {};
    EXPECT_EQ(-1, KWKERNEL_SoftEncrypt(nullptr, "1", out));
    EXPECT_EQ(-1, KWKERNEL_SoftEncrypt("p", nullptr, out));
    EXPECT_EQ(-1, KWKERNEL_SoftEncrypt("p", "1", nullptr));
}

TEST(KwKernelGenRandom, WritesNineDigitsThatVary)
{
    KWKERNEL_SetDeterministic(0);
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        std::string r = Random();
        ASSERT_EQ(9u, r.size());
        for (char c : r) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c))) << r;
        seen.insert(r);
    }
    EXPECT_GT(seen.size(), 15u);
    EXPECT_EQ(-1, KWKERNEL_GenRandom(nullptr));
}

TEST(KwKernelGenRandom, DeterministicVariantCountsFromOne)
{
    KWKERNEL_SetDeterministic(1);
    EXPECT_EQ("000000001", Random());
    EXPECT_EQ("000000002", Random());
    // Setting the mode again restarts the count, so the next number is 1 and not 3.
    KWKERNEL_SetDeterministic(1);
    EXPECT_EQ("000000001", Random());
    KWKERNEL_SetDeterministic(0);
    // A count still running would give 000000002 here.
    EXPECT_NE("000000002", Random());
}

}  // namespace
