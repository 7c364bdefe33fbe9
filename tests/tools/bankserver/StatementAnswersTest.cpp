// The shipped answers of the account queries and statements: the day and the
// month report data, the two steps of the affirmation, the close-position
// trial, the forced-close orders and the complete customer information.

#include "StandInTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

const char* const kRowSep = "\xE2\x88\xA7";    // ∧
const char* const kValueSep = "\xEF\xBD\x9C";  // ｜

// One plain request on the query link; the answer's fields (UTF-8).
Fields Ask(CBankServer& server, const std::string& code, const std::string& body)
{
    const std::string rest = AskQueryLink(server, code, body);
    // The fields start after the first 53 characters of the reply. A shorter reply gives empty
    // Fields, so a failed request shows up as a missing field in the test instead of substr
    // throwing.
    return rest.size() >= 53 ? Pairs(rest.substr(53)) : Fields();
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    // Resumes behind each match, so matches do not overlap; part must not be empty, or the search
    // would find the same spot forever.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

class StatementAnswers : public ::testing::Test
{
protected:
    StatementAnswers()
    {
        CBankServer::Options o = ShippedAnswers();
        o.broadcast = false;
        // A constructor cannot use ASSERT_*, so the result is kept here and each test asserts it
        // before asking anything.
        started = m_server.Start(o) == 0;
    }
    ~StatementAnswers() override { m_server.Stop(); }

    CBankServer m_server;
    bool started = false;
};

TEST_F(StatementAnswers, DayAndMonthDataAndTheTwoAffirmationSteps)
{
    ASSERT_TRUE(started);
    EXPECT_FALSE(Ask(m_server, "6005", "oper_flag=1#report_id=RptAcctSettleCollectTrader#")["alm_data_source"].empty());
    auto day = Ask(m_server, "6007", "oper_flag=1#exch_date=20240104#alm_ds_list=Title\xE2\x88\xA7#");
    EXPECT_TRUE(day.count("AcctSettleMatchFlow"));
    EXPECT_FALSE(day.count("AcctSettleRiskMonth"));
    // The length of exch_date picks the report: eight digits gave the day's tables above, six
    // digits give the month's, with AcctSettleRiskMonth and without AcctSettleMatchFlow.
    auto month = Ask(m_server, "6007", "oper_flag=1#exch_date=202401#alm_ds_list=#");
    EXPECT_TRUE(month.count("AcctSettleRiskMonth"));
    EXPECT_FALSE(month.count("AcctSettleRisk"));
    EXPECT_FALSE(month.count("AcctSettleMatchFlow"));
    // The answer's date is no echo of the request: 20240104 is sent and 20240103 comes back.
    EXPECT_EQ(Ask(m_server, "2201", "oper_flag=1#acct_no=1000000001#affirm_date=20240104#")["affirm_date"], "20240103");
    EXPECT_EQ(Ask(m_server, "2201", "oper_flag=2#acct_no=1000000001#affirm_date=20240104#is_all_check=1#")["oper_flag"],
              "2");
}

TEST_F(StatementAnswers, TrialForcedCloseOrdersAndCustomerInformation)
{
    ASSERT_TRUE(started);
    auto trial = Ask(m_server, "4071", "oper_flag=1#prod_code=Au(T+D)#cov_bs=s#cov_price=451.180000#cov_amount=1#");
    for (const char* key : {"remain_long", "remain_short", "cov_exch_fare", "cov_surplus", "can_use_bal"})
        EXPECT_FALSE(trial[key].empty()) << key;
    const std::string rows = Ask(m_server, "3069", "oper_flag=1#")["alm_result"];
    ASSERT_EQ(Count(rows, kRowSep), 2u);
    // Only the text before the first ∧ is counted, so the 28 separators are those of one row.
    EXPECT_EQ(Count(rows.substr(0, rows.find(kRowSep)), kValueSep), 28u);
    auto info = Ask(m_server, "1020", "oper_flag=1#qry_defer=1#");
    const std::string td = info["htm_td_info"];
    // Without any ∧, find gives npos and substr keeps the whole text, so a lone unterminated row
    // is still counted.
    EXPECT_EQ(Count(td.substr(0, td.find(kRowSep)), kValueSep), 22u);
    const std::string stor = info["hlm_stor_info"];
    EXPECT_EQ(Count(stor.substr(0, stor.find(kRowSep)), kValueSep), 10u);
    // Only presence is checked here: an empty value passes, unlike the trial's fields above, which
    // must hold text.
    for (const char* key : {"r_surplus", "f_curr_bal", "f_can_use_bal", "f_can_get_bal", "f_exch_froz_bal",
                            "f_posi_margin", "f_base_margin", "f_take_margin", "f_stor_margin", "f_pt_reserve",
                            "f_ag_margin", "f_offset_quota", "f_avaliable_offset_quota", "f_used_offset_quota",
                            "f_offset_entr_margin"})
        EXPECT_TRUE(info.count(key)) << key;
}

}  // namespace
