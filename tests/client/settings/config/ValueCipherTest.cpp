/*
 * Checks that 3DES encryption to hexadecimal text can be undone, and that refused input leaves the
 * output as it was. Each call returns 0 or -1, with the result in the first argument and the error
 * text in the second.
 */
#include "client/settings/ValueCipher.h"

#include <gtest/gtest.h>

TEST(SettingsValueCipher, RoundTripsOnlyUnder3Des)
{
    for (const std::string plain : {"30", "https://updates.example/defs", "黄金", "12345678"}) {
        std::string hex, error;
        ASSERT_EQ(0, Util::Encrypt3DesHex(hex, error, plain, Util::kCipher3Des)) << error;
        // A 3DES block is 8 bytes, or 16 hexadecimal characters, so the 2 bytes of "30" fill up
        // one whole block.
        EXPECT_EQ(0u, hex.size() % 16) << plain;
        EXPECT_EQ(std::string::npos, hex.find_first_not_of("0123456789abcdef")) << hex;
        // Starting from other text shows that decryption replaces the output instead of appending
        // to it.
        std::string back = "stale";
        ASSERT_EQ(0, Util::Decrypt3DesHex(back, error, hex, Util::kCipher3Des)) << error;
        EXPECT_EQ(plain, back);  // the zero bytes that fill the last block fall away
    }

    // Any other cipher name does nothing, in both directions.
    std::string out = "unchanged", error;
    EXPECT_EQ(0, Util::Encrypt3DesHex(out, error, "30", ""));
    EXPECT_EQ(0, Util::Decrypt3DesHex(out, error, "0123456789abcdef", "3des"));
    EXPECT_EQ("unchanged", out);
}

TEST(SettingsValueCipher, TextThatIsNoCipherTextIsLeftAsItIs)
{
    struct Case {
        const char* text;
        int result;
        const char* error;  // null: no error text
    } cases[] = {
        {"", 0, nullptr},
        {"0123456789abcde", -1, "密文长度不为16倍数"},  // 15 hexadecimal characters
        {"plain_text", -1, "密文长度不为16倍数"},
        {"127.0.0.1:171011", -1, nullptr},  // 16 characters, not hexadecimal
    };
    for (const auto& c : cases) {
        std::string out = "unchanged", error;
        EXPECT_EQ(c.result, Util::Decrypt3DesHex(out, error, c.text, Util::kCipher3Des)) << c.text;
        EXPECT_EQ("unchanged", out) << c.text;
        // Without a fixed wording, a failure must still leave some error text, and a success must
        // leave none.
        if (c.error)
            EXPECT_EQ(c.error, error) << c.text;
        else if (c.result == 0)
            EXPECT_EQ("", error) << c.text;
        else
            EXPECT_FALSE(error.empty()) << c.text;
    }

    std::string out = "unchanged", error;
    // Empty text is an error when encrypting, although decrypting it returns 0.
    EXPECT_EQ(-1, Util::Encrypt3DesHex(out, error, "", Util::kCipher3Des));
    EXPECT_EQ("输入字符串为空", error);
    EXPECT_EQ("unchanged", out);
}
