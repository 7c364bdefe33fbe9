/*
 * Checks the triple DES text cipher and its use for ini values. The cipher works in place on a
 * char buffer: Encrypt turns the text into lower-case hex, Decrypt turns hex back into text, and
 * both return false with a message in err when they refuse. IniCipher adds a key shared by the
 * whole process, with which StrMap deciphers a section as it loads it, so the last test has to put
 * that key back.
 */
#include "client/comm/CKW_3Des.h"
#include "client/comm/IniCipher.h"
#include "client/comm/StrMap.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The three-key TDEA example of NIST SP 800-67 (ECB).
const char kNistKey[] = "\x01\x23\x45\x67\x89\xAB\xCD\xEF\x23\x45\x67\x89\xAB\xCD\xEF\x01"
                        "\x45\x67\x89\xAB\xCD\xEF\x01\x23";
const char kKey[] = "abcdefghijklmnopqrstuvwx";

// The buffer is zeroed and holds both input and output, so the result ends at its first zero byte.
// Text takes 16 hex characters per started block of 8 bytes plus a terminator, which limits plain
// to 120 bytes here.
std::string Enc(const std::string& plain, const char* key = kKey)
{
    char buf[256] = {0};
    std::memcpy(buf, plain.data(), plain.size());
    std::string err;
    EXPECT_TRUE(CKW_3Des().Encrypt(buf, sizeof buf, key, err)) << err;
    return buf;
}

} // namespace

TEST(CKW_3Des, MatchesStandardTripleDesEcb)
{
    EXPECT_EQ(Enc("The qufck brown fox jump", kNistKey),
              "a826fd8ce53b855fcce21c8112256fe668d5c05dd9b6b900");
}

TEST(CKW_3Des, ZeroPadsToWholeBlocksAndRoundTrips)
{
    EXPECT_EQ(Enc(""), "");
    EXPECT_EQ(Enc("12345678").size(), 16u);
    const std::string nine = Enc("123456789");
    ASSERT_EQ(nine.size(), 32u);
    // The second block is the ninth character followed by seven zero bytes.
    EXPECT_EQ(nine.substr(16), Enc(std::string("9")).substr(0, 16));

    // Deciphering an upper-case copy shows that Decrypt does not depend on the lower case Encrypt
    // writes. The 40 characters fill exactly five blocks, while the other texts end in zero
    // padding.
    for (const std::string& plain : {std::string("timeout"), std::string("127.0.0.1:9000|交易"), std::string(40, 'z')}) {
        char buf[256] = {0};
        const std::string hex = Enc(plain);
        std::string upper = hex;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        std::memcpy(buf, upper.data(), upper.size());
        std::string err;
        ASSERT_TRUE(CKW_3Des().Decrypt(buf, static_cast<int>(upper.size()), kKey, err)) << err;
        EXPECT_EQ(std::string(buf), plain);
    }
}

TEST(CKW_3Des, ReportsKeyLengthCipherLengthAndCapacity)
{
    struct Case { const char* key; const char* text; int hexLen; const char* message; };
    const Case cases[] = {
        {"abcdefghijklmnopqrstuvw", "00", 0, "密钥长度[23]不符,应固定为24长度"},
        {"abcdefghijklmnopqrstuvwxy", "00", 0, "密钥长度[25]不符,应固定为24长度"},
        {kKey, "0123456789abcde", 15, "密文长度不为16倍数"},
        {kKey, "0123456789abcdef0", 17, "密文长度不为16倍数"},
        // Sixteen characters that are no hexadecimal text are refused, not deciphered into garbage.
        {kKey, "ghijklmnopqrstuv", 16, "密文含非十六进制字符"},
    };
    for (const Case& c : cases) {
        char buf[64] = {0};
        std::strcpy(buf, c.text);
        std::string err;
        EXPECT_FALSE(CKW_3Des().Decrypt(buf, c.hexLen, c.key, err));
        EXPECT_EQ(err, c.message);
        EXPECT_STREQ(buf, c.text) << "a refused text stays as it was";
    }
    // Nine characters pad to 16 bytes, which become 32 hex characters and a terminator: 33 in all,
    // more than the 16 given.
    char small[16] = "123456789";
    std::string err;
    EXPECT_FALSE(CKW_3Des().Encrypt(small, sizeof small, kKey, err));
    EXPECT_EQ(err, "缓冲大小[16]不足,应至少为33长度");
    char tiny[4] = "abc";
    EXPECT_FALSE(CKW_3Des().Encrypt(tiny, sizeof tiny, kKey, err));
    EXPECT_EQ(err, "缓冲大小[4]不足,应至少为8长度");
    char empty[1] = "";
    EXPECT_TRUE(CKW_3Des().Decrypt(empty, 0, kKey, err));
}

TEST(IniCipher, InfoSectionIsDecipheredWithTheConfiguredKey)
{
    std::string hexTimeout, hexUrl;
    ASSERT_TRUE(IniCipher::Encrypt(hexTimeout, "12"));
    ASSERT_TRUE(IniCipher::Encrypt(hexUrl, "http://updates.local/defs"));
    TempDir dir;
    const std::string file = dir.Write("config.ini",
        "[info]\nIniEncMode=y\ntimeout=" + hexTimeout + "\ndefs_url=" + hexUrl + "\nplain=short\npath=/opt/korvane/x12\nempty=\n");

    StrMap m;
    ASSERT_EQ(m.LoadIniSection(file, "info", "3DES"), 0);
    EXPECT_EQ(m.GetValue("timeout"), "12");
    EXPECT_EQ(m.GetValue("defs_url"), "http://updates.local/defs");
    EXPECT_EQ(m.GetValue("plain"), "short") << "a value that does not decipher stays as read";
    EXPECT_EQ(m.GetValue("path"), "/opt/korvane/x12") << "a plain value of 16 characters stays as read";
    EXPECT_EQ(m.GetValue("empty"), "");
    EXPECT_EQ(m.GetValue("IniEncMode"), "y");

    // Loaded with "n" the section is not deciphered, so the stored hex comes back.
    StrMap raw;
    raw.LoadIniSection(file, "info", "n");
    EXPECT_EQ(raw.GetValue("timeout"), hexTimeout);

    // Another installation key: the stored values no longer decipher to the same text.
    ASSERT_FALSE(IniCipher::SetKey("short"));
    ASSERT_TRUE(IniCipher::SetKey("0123456789abcdefghijklmn"));
    StrMap other;
    other.LoadIniSection(file, "info", "3DES");
    EXPECT_NE(other.GetValue("timeout"), "12");
    // The key is static state, so it is reset for tests that run later in this process.
    IniCipher::ResetKey();
    EXPECT_EQ(IniCipher::Key().size(), 24u);
}
