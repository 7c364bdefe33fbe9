/*
 * Checks which fields CPswDigest writes into a request for a login, a password change and a fund
 * password. The mode comes from the CGlobal it is given, and the bool switches digesting on or off
 * as a whole. With digesting on, the password field takes the MD5 hex; mode "C" also adds a "ch_"
 * field with the SM3 form and the random number used for it.
 */
#include "api/settings/CPswDigest.h"

#include <gtest/gtest.h>

#include "api/settings/CGlobal.h"
#include "framework/packet/CKVBase.h"
#include "tools/kwkernel/kwkernel.h"

namespace {

// The MD5 of "abc", the password used throughout.
const char kMd5Abc[] = "900150983cd24fb0d6963f7d28e17f72";

class CPswDigestTest : public ::testing::Test
{
protected:
    // Makes the next random number 000000001, so that SM3 values can be stated in advance. The
    // setting is module-wide, hence the reset in TearDown.
    void SetUp() override { KWKERNEL_SetDeterministic(1); }
    void TearDown() override { KWKERNEL_SetDeterministic(0); }
    CGlobal m_global;
};

TEST_F(CPswDigestTest, LoginPasswordBecomesMd5Hex)
{
    CKVBase store;
    CPswDigest(m_global, true).PrepareLogin(store, "abc", "");
    EXPECT_EQ(kMd5Abc, store.GetValue("user_pwd"));
    std::string absent;
    // GetField returns -1 for a field that does not exist, which an empty GetValue would not
    // prove.
    EXPECT_EQ(-1, store.GetField("ch_user_pwd", absent));
    EXPECT_EQ("", store.GetValue("random_num"));
}

TEST_F(CPswDigestTest, Sm3ModeAddsChFieldAndRandom)
{
    m_global.SetEncryptMode("C");
    CKVBase store;
    CPswDigest(m_global, true).PrepareLogin(store, "abc", "");
    EXPECT_EQ(kMd5Abc, store.GetValue("user_pwd"));
    EXPECT_EQ("000000001", store.GetValue("random_num"));
    EXPECT_EQ(m_global.Digest("abc", "C", "000000001"), store.GetValue("ch_user_pwd"));

    CKVBase given;
    // A random number handed in is kept; one is drawn only when it is empty, as above.
    CPswDigest(m_global, true).PrepareLogin(given, "abc", "777");
    EXPECT_EQ("777", given.GetValue("random_num"));
    EXPECT_EQ(m_global.Digest("abc", "C", "777"), given.GetValue("ch_user_pwd"));
}

TEST_F(CPswDigestTest, SwitchOffLeavesPasswordsAsGiven)
{
    m_global.SetEncryptMode("C");
    CKVBase store;
    CPswDigest(m_global, false).PrepareLogin(store, "abc", "");
    EXPECT_EQ("abc", store.GetValue("user_pwd"));
    EXPECT_TRUE(store.GetValue("ch_user_pwd").empty());

    CKVBase change;
    change.SetField("exch_pwd", "abc");
    change.SetField("fund_pwd", "def");
    CPswDigest(m_global, false).PrepareExchPwdChange(change);
    CPswDigest(m_global, false).PrepareFundPwd(change);
    EXPECT_EQ("abc", change.GetValue("exch_pwd"));
    EXPECT_EQ("def", change.GetValue("fund_pwd"));
    // Still the two fields set above: neither a "ch_" field nor random_num was added.
    EXPECT_EQ(2u, change.FieldCount());
}

TEST_F(CPswDigestTest, PasswordChangeDigestsOnlyTheGivenFields)
{
    m_global.SetEncryptMode("C");
    CKVBase change;
    change.SetField("fund_pwd", "abc");
    // Present but empty: it must stay empty and get no SM3 form.
    change.SetField("exch_pwd", "");
    CPswDigest(m_global, true).PrepareExchPwdChange(change);
    EXPECT_EQ(kMd5Abc, change.GetValue("fund_pwd"));
    EXPECT_EQ(m_global.Digest("abc", "C", "000000001"), change.GetValue("ch_fund_pwd"));
    EXPECT_EQ("000000001", change.GetValue("random_num"));
    EXPECT_EQ("", change.GetValue("exch_pwd"));
    std::string absent;
    EXPECT_EQ(-1, change.GetField("ch_exch_pwd", absent));
}

TEST_F(CPswDigestTest, FundPasswordSm3IsTakenOfTheMd5Hex)
{
    m_global.SetEncryptMode("C");
    CKVBase req;
    req.SetField("fund_pwd", "abc");
    CPswDigest(m_global, true).PrepareFundPwd(req);
    EXPECT_EQ(kMd5Abc, req.GetValue("fund_pwd"));
    // The input of the SM3 is the hex text, not "abc" as in the password change.
    EXPECT_EQ(m_global.Digest(kMd5Abc, "C", "000000001"), req.GetValue("ch_fund_pwd"));
}

}  // namespace
