/*
 * Checks the password forms the trade handler produces: whole and middle MD5 digests, and the
 * digest made by the kwkernel module from a password and a random number. The fixture swaps the
 * module's encrypt function for one that counts calls and can be told to fail, so a test can see
 * whether the module was reached. The handler, session and module state are shared by the whole
 * process, so TearDown puts them back after each test.
 */
#include "SessionTestSupport.h"

#include "client/session/CGlobalMgr.h"
#include "client/session/CTradeHandler.h"

#include "tools/kwkernel/kwkernel.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

int g_encryptCalls = 0;
int g_encryptResult = 0;

// Counts the call before looking at the forced result, so failed calls are counted too; with a
// result of 0 it passes on to the real soft encryption.
int CountingEncrypt(const char* password, const char* random, char* out)
{
    ++g_encryptCalls;
    if (g_encryptResult != 0)
        return g_encryptResult;
    return KWKERNEL_SoftEncrypt(password, random, out);
}

class PasswordForms : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_encryptCalls = 0;
        g_encryptResult = 0;
        CTradeHandler::Instance().SetKwKernel({&KWKERNEL_GenRandom, &CountingEncrypt});
    }
    void TearDown() override
    {
        CTradeHandler::Instance().SetKwKernel(CTradeHandler::DefaultKwKernel());
        KWKERNEL_SetDeterministic(0);
        CGlobalMgr::Instance().Clear();
    }
};

} // namespace

TEST_F(PasswordForms, Md5FormsWholeAndMiddle)
{
    struct Case { const char* password; const char* mode; const char* expected; };
    // Mode s keeps the middle 16 of the 32 hex digits: the digest of abc loses 90015098 in front
    // and 28e17f72 behind. An empty password gives an empty text here, not the digest of nothing.
    const Case cases[] = {
        {"abc", "s", "3ca9a4e972686749"},
        {"abc", "S", "900150983ca9a4e97268674928e17f72"},
        {"abc", "", "900150983ca9a4e97268674928e17f72"},
        {"", "s", ""},
        {"", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTradeHandler::GetMD5Password(c.password, c.mode), c.expected) << c.password << "/" << c.mode;
}

TEST_F(PasswordForms, Md5UnlessSm3DigestsEmptyPasswordAndSkipsOnlyWithTheSwitch)
{
    ProgramDir dir("use_sm3_psw=1\r\n");
    CTradeHandler& handler = CTradeHandler::Instance();
    // The result is empty only when the switch is on and the last argument is true. The middle
    // argument picks the short form.
    EXPECT_EQ(handler.GetMD5PasswordUnlessSM3("abc", true, true), "");
    EXPECT_EQ(handler.GetMD5PasswordUnlessSM3("abc", true, false), "3ca9a4e972686749");
    ProgramDir off("use_sm3_psw=0\r\n");
    // Unlike GetMD5Password, this path digests an empty password, giving the well-known MD5 of
    // empty input.
    EXPECT_EQ(handler.GetMD5PasswordUnlessSM3("", false, true), "d47674ac2c7e54972b55dccb0338e717");
}

TEST_F(PasswordForms, EmptyPasswordNeverReachesTheModuleAndErrorsGiveEmptyForm)
{
    CTradeHandler& handler = CTradeHandler::Instance();
    EXPECT_EQ(handler.GetSM3EncryptPSW("", "123456789"), "");
    EXPECT_EQ(g_encryptCalls, 0);
    g_encryptResult = -1;
    EXPECT_EQ(handler.GetSM3EncryptPSW("secret", "123456789"), "");
    EXPECT_EQ(g_encryptCalls, 1);
}

TEST_F(PasswordForms, NewRandomTravelsWithItsDigest)
{
    // Makes the generated number predictable, so the first one can be compared with 000000001.
    KWKERNEL_SetDeterministic(1);
    CTradeHandler& handler = CTradeHandler::Instance();
    std::string sm3, random;
    EXPECT_EQ(handler.EncryptPasswordWithNewRandom("secret", sm3, random), 0);
    EXPECT_EQ(random, "000000001");
    EXPECT_EQ(sm3.size(), 64u);
    EXPECT_EQ(sm3, handler.GetSM3EncryptPSW("secret", random));
    EXPECT_NE(sm3, handler.GetSM3EncryptPSW("secret", "000000002"));
}

TEST_F(PasswordForms, LockScreenFormMatchesUntilTheRandomNumberIsRenewed)
{
    CTradeHandler& handler = CTradeHandler::Instance();
    CGlobalMgr& session = CGlobalMgr::Instance();
    std::string sm3, random;
    handler.EncryptPasswordWithNewRandom("secret", sm3, random);
    session.SetLoginPasswords(sm3, random);
    EXPECT_EQ(handler.GetSM3EncryptPSW("secret", session.GetRandomNum()), session.GetChUserPwd());
    EXPECT_EQ(session.GetEncryptedPassword("secret"), sm3);
    EXPECT_NE(session.GetEncryptedPassword("wrong"), sm3);
    // The stored digest belongs to the old random number. After renewal the same password digests
    // to something else, so the comparison with the stored form fails.
    session.RenewRandomNum();
    EXPECT_NE(session.GetEncryptedPassword("secret"), session.GetChUserPwd());
}
