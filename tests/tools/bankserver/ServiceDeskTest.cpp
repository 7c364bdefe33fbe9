// The stand-in's customer-service answers: a login-password change checked
// as a login is and kept for the run, the change after a reset only right
// after its identity check, the forced change at the next login while the
// switch file lies, the run's transfers in the day's flow and the balances,
// and the "+" sections that add to a shared answer. Plain requests travel
// on the trading link here: the rules answer on every link, and the
// authentication link takes only enciphered frames.

#include "StandInTestSupport.h"
#include "framework/util/Md5.h"
#include "tools/bankserver/CDemoAccounts.h"
#include "tools/bankserver/CServiceDesk.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

constexpr const char* kUser = "1000000001";

class ServiceDeskTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char dir[] = "/tmp/servicedeskXXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        m_dir = dir;
        ASSERT_EQ(m_bank.Start(ShippedAnswersAndUsers()), 0);
        m_accounts = std::make_unique<CDemoAccounts>(m_bank);
        // The desk gets a plain pointer to the accounts, which the fixture goes on owning.
        m_desk = std::make_unique<CServiceDesk>(m_bank, m_dir, m_accounts.get());
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the desk goes before the accounts it was
        // given, and both before the bank stops.
        m_desk.reset();
        m_accounts.reset();
        m_bank.Stop();
        // rmdir removes only an empty folder, so a switch file left by a test that failed midway
        // has to go first.
        std::remove(SwitchFile().c_str());
        rmdir(m_dir.c_str());
    }

    std::string SwitchFile() const { return m_dir + "/" + CServiceDesk::kFirstLoginFile; }
    CShortLinkServer::Received Send(int link, const std::string& code, const std::string& body)
    {
        return SendRecorded(m_bank, link, code, body);
    }
    // A field the answer lacks comes out as an empty string. The text is converted so that it can
    // be compared with the UTF-8 literals of the tests.
    static std::string Field(const CShortLinkServer::Received& r, const char* name)
    {
        std::string text = AnswerFields(r)[name];
        AnsiToUtf8(text);
        return text;
    }
    // A login-password change from `oldPwd` to `newPwd` of the demo user.
    CShortLinkServer::Received Change(int link, const char* op, const std::string& oldForm, const std::string& newPwd)
    {
        // The old password is sent as given and only the new one is hashed here, so that a test
        // can hand back a form it received from the bank.
        return Send(link, "2022",
                    std::string("isNew=1#oper_flag=") + op + "#acct_no=" + kUser + "#old_exch_pwd=" + oldForm +
                        "#exch_pwd=" + Md5Hex(newPwd) + "#");
    }
    // Takes the password in the clear, hashes it as the request needs, and gives back just the
    // answer code.
    std::string Login(const std::string& password)
    {
        return AnswerCode(Send(2, "8001", std::string("oper_flag=1#user_id=") + kUser + "#user_pwd=" + Md5Hex(password) + "#"));
    }

    std::string m_dir;
    CBankServer m_bank;
    std::unique_ptr<CDemoAccounts> m_accounts;
    std::unique_ptr<CServiceDesk> m_desk;
};

TEST_F(ServiceDeskTest, LoginPasswordChangeIsCheckedAndTakesEffectForTheRun)
{
    const auto wrong = Change(2, "1", Md5Hex("nope"), "Ab!1357x");
    EXPECT_EQ(AnswerCode(wrong), "ERR02022");
    EXPECT_EQ(Field(wrong, "rsp_msg"), "原密码错误");
    // The old password still logs in, so the refused change has altered nothing.
    EXPECT_EQ(Login("abc123"), "00000000");
    const auto changed = Change(2, "1", Md5Hex("abc123"), "Ab!1357x");
    EXPECT_EQ(AnswerCode(changed), "00000000");
    EXPECT_EQ(Field(changed, "rsp_msg"), "密码修改成功");
    // Both logins are needed: a desk that merely added the new password would still accept the old
    // one.
    EXPECT_NE(Login("abc123"), "00000000");
    EXPECT_EQ(Login("Ab!1357x"), "00000000");
    // A fund-password change checks nothing of the login password.
    const auto fund = Send(2, "2022", std::string("oper_flag=1#acct_no=") + kUser + "#old_fund_pwd=a#fund_pwd=b#");
    EXPECT_EQ(AnswerCode(fund), "00000000");
    // The login password set above must survive the fund-password change.
    EXPECT_EQ(Login("Ab!1357x"), "00000000");
}

TEST_F(ServiceDeskTest, AuthenticationHandsBackTheFormTheForcedChangeSends)
{
    const auto auth = Send(2, "8006", std::string("user_id=") + kUser + "#user_pwd=" + Md5Hex("abc123") + "#");
    ASSERT_EQ(AnswerCode(auth), "00000000");
    const std::string stored = AnswerFields(auth)["user_pwd"];
    EXPECT_EQ(stored, Md5Hex("abc123"));
    EXPECT_FALSE(AnswerFields(auth)["session_id"].empty());  // the rest of the shipped answer
    // The stored form goes back as it came. Hashing it again would send the digest of a digest,
    // which no longer matches abc123.
    EXPECT_EQ(AnswerCode(Change(2, "1", stored, "Ab!1357x")), "00000000");
}

TEST_F(ServiceDeskTest, ChangeAfterAResetFollowsOnlyItsIdentityCheck)
{
    // The old password is right here, so the refusal comes from the missing identity check alone.
    EXPECT_EQ(AnswerCode(Change(2, "4", Md5Hex("abc123"), "Ab!1357x")), "ERR02024");
    const auto unknown = Send(2, "2116", "oper_flag=1#forgetFlag=1#acct_no=9999999999#acct_type=3#");
    EXPECT_EQ(AnswerCode(unknown), "ERR02116");
    EXPECT_EQ(Field(unknown, "rsp_msg"), "客户信息与银行预留信息不符");
    const auto reset = Send(2, "2116", std::string("oper_flag=1#forgetFlag=1#acct_no=") + kUser + "#acct_type=3#");
    // The form read from this answer is used for the change below, so the test ends here if the
    // check fails.
    ASSERT_EQ(AnswerCode(reset), "00000000");
    EXPECT_EQ(Field(reset, "acct_no"), kUser);
    const std::string form = Field(reset, "exch_pwd");
    EXPECT_EQ(form, Md5Hex("abc123"));
    const auto after = Change(2, "4", form, "Ab!1357x");
    EXPECT_EQ(AnswerCode(after), "00000000");
    EXPECT_EQ(Field(after, "rsp_msg"), "登录密码设置成功");
    // This change names the password now in force and is still refused, because the change before
    // it used up the check. The login below shows that the first new password stays.
    EXPECT_EQ(AnswerCode(Change(2, "4", Md5Hex("Ab!1357x"), "Cd!2468y")), "ERR02024");  // once per check
    EXPECT_EQ(Login("Ab!1357x"), "00000000");
}

TEST_F(ServiceDeskTest, SwitchFileForcesTheChangeAtTheNextLoginOnly)
{
    // A login without the file comes first, to show that the later "1" is the file's doing.
    EXPECT_EQ(AnswerFields(Send(2, "8001", std::string("oper_flag=1#user_id=") + kUser + "#user_pwd=" +
                                               Md5Hex("abc123") + "#"))["first_login"],
              "0");
    // The file is left empty: its presence is what counts, not its content.
    std::ofstream(SwitchFile()) << "";
    const auto forced = Send(2, "8001", std::string("oper_flag=1#user_id=") + kUser + "#user_pwd=" + Md5Hex("abc123") + "#");
    EXPECT_EQ(AnswerFields(forced)["first_login"], "1");
    EXPECT_EQ(AnswerFields(forced)["user_id"], kUser);
    // The forced login has removed the file, so the login after it gets "0" again.
    EXPECT_NE(access(SwitchFile().c_str(), F_OK), 0);
    EXPECT_EQ(AnswerFields(Send(2, "8001", std::string("oper_flag=1#user_id=") + kUser + "#user_pwd=" +
                                               Md5Hex("abc123") + "#"))["first_login"],
              "0");
}

TEST_F(ServiceDeskTest, TransfersJoinTheDayFlowAndMoveTheBalances)
{
    // Read before the transfers, so that the test checks the change in the balance and not a fixed
    // amount.
    const std::string before = Field(Send(2, "1020", "oper_flag=1#qry_fund=1#"), "f_curr_bal");
    EXPECT_EQ(AnswerCode(Send(2, "3101", "oper_flag=3#access_way=1#exch_bal=1234.50#")), "00000000");
    EXPECT_EQ(AnswerCode(Send(2, "3101", "oper_flag=3#access_way=2#exch_bal=234.50#")), "00000000");
    const auto funds = Send(2, "1020", "oper_flag=1#qry_fund=1#");
    // Way 1 adds and way 2 takes away: 1234.50 - 234.50 = 1000.00.
    EXPECT_DOUBLE_EQ(std::atof(Field(funds, "f_curr_bal").c_str()), std::atof(before.c_str()) + 1000.0);
    const std::string flow = Field(Send(2, "3101", "oper_flag=5#"), "htm_result");
    // The file's two rows, then the run's two, each with its o_date and amount.
    for (const char* part : {"T202401050001", "T202401050002", "ˇ1ˇ1234.50ˇ", "ˇ2ˇ234.50ˇ", "20240105 "})
        EXPECT_NE(flow.find(part), std::string::npos) << part;
    // Counts the row separators followed by the date. The first row has no separator before it, so
    // four rows give 3.
    size_t rows = 0;
    for (size_t at = flow.find("｜20240105 "); at != std::string::npos; at = flow.find("｜20240105 ", at + 1))
        ++rows;
    EXPECT_EQ(rows, 3u);  // rows after the first
    // The closing mark takes three bytes in UTF-8, hence the last three bytes of the flow.
    EXPECT_EQ(flow.substr(flow.size() - 3), "∧");
}

TEST_F(ServiceDeskTest, SuitabilityAnswersByOperationAndTheAccountViewHasItsFields)
{
    EXPECT_EQ(Field(Send(2, "2119", "oper_flag=2#acct_no=1000000001#"), "state"), "1");
    const auto upload = Send(2, "2119", "oper_flag=3#acct_no=1000000001#cust_confor_grade=65#is_sign=1#");
    EXPECT_EQ(AnswerCode(upload), "00000000");
    EXPECT_EQ(Field(upload, "rsp_msg"), "适合度评估结果已上传");
    EXPECT_EQ(Field(Send(2, "2119", "oper_flag=5#trade_type=3#"), "rsp_msg"), "签约成功，贵单位已承诺自行承担投资风险");
    const auto info = Send(2, "1020", "oper_flag=1#acct_no=1000000001#");
    for (const char* field : {"c_acct_no", "c_account_no", "c_cust_abbr", "c_acct_stat"})
        EXPECT_FALSE(Field(info, field).empty()) << field;
    // The run's transfers leave the additions in place.
    Send(2, "3101", "oper_flag=3#access_way=1#exch_bal=1.00#");
    // The transfer changes what the 1020 answer says of the balance, so the account fields are
    // asked for once more after it.
    EXPECT_EQ(Field(Send(2, "1020", "oper_flag=1#"), "c_account_no"), "6222020000000001");
}

TEST_F(ServiceDeskTest, PlusSectionsAddToTheLoginAnswersCodeTables)
{
    const auto login = Send(2, "8001", std::string("oper_flag=1#user_id=") + kUser + "#user_pwd=" + Md5Hex("abc123") + "#");
    const std::string codes = Field(login, "alm_code_table_list");
    // The parts searched for include the closing mark, so an entry must be there whole and end
    // where expected.
    EXPECT_NE(codes.find("b_market_id｜00｜现货实盘∧"), std::string::npos);  // the shipped ones stay
    EXPECT_NE(codes.find("b_settle_bank_id｜0102｜工商银行上海分行∧"), std::string::npos);
    EXPECT_NE(codes.find("acct_stat｜1｜正常∧"), std::string::npos);
    // An existing field is lengthened where it stands, and a missing one is added at the end.
    EXPECT_EQ(CAnswerBook::AppendToField("a=1#b=2#", "a", "x"), "a=1x#b=2#");
    EXPECT_EQ(CAnswerBook::AppendToField("a=1#", "c", "x"), "a=1#c=x#");
    // The name ab begins with the sought a, so these two would fail if a field were matched by the
    // start of its name.
    EXPECT_EQ(CAnswerBook::SetBodyField("ab=1#a=2#", "a", "9"), "ab=1#a=9#");
    EXPECT_EQ(CAnswerBook::BodyField("ab=1#a=2#", "a"), "2");
}

}  // namespace
