// The stand-in's OTC inquiry broadcasts seen from a logged-in broadcast
// connection: an accepted inquiry's echo, answer and replies, the states
// after an acceptance and an end, the answer refusal switch, the return and
// notices of the push file, and each demo customer's pushes his own.

#include "StandInTestSupport.h"
#include "framework/packet/CodePage.h"
#include "tools/bankserver/CDemoAccounts.h"
#include "tools/bankserver/COtcFeed.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

// The description of an inquiry or reply state in the code table
// "b_order_answer_state" that the stand-in's login answer serves.
std::string StateText(const std::string& code)
{
    // The file is read as bytes and converted to UTF-8 as a whole, because the search key below is
    // a UTF-8 literal. If the file can't be opened the text is empty, and the lookup ends in the
    // "no description" text.
    std::ifstream in(ShippedAnswers().answersFile, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    AnsiToUtf8(text);
    // The separator after the code keeps a code "1" from matching a row whose code only begins
    // with "1", such as "10".
    const std::string key = "b_order_answer_state｜" + code + "｜";
    const size_t at = text.find(key);
    // A readable text comes back instead of an exception, so a failed comparison shows which code
    // has no row.
    if (at == std::string::npos)
        return "(no description of \"" + code + "\")";
    // The description runs from behind the key to the row's end mark: "…｜code｜text∧" gives "text".
    // Without an end mark, find gives npos and substr stops at the end of the file's text.
    const size_t start = at + key.size();
    return text.substr(start, text.find("∧", start) - start);
}

// Each test runs the same cycle: requests go to the bank or words into a file in m_dir, a call of
// Poll() turns them into broadcasts, and Next() reads these from the logged-in client. Reading
// before Poll() would find none of the pushes the test has just asked for.
class OtcFeedTest : public ::testing::Test
{
protected:
    // The order matters: the feed is built on the started bank, and the client needs the broadcast
    // port to log in. A failed ASSERT here keeps the test body from running, but TearDown still
    // runs.
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so this has to be a writable array. A
        // directory per test keeps one test's switch and push files out of another's feed.
        char dir[] = "/tmp/otcfeedXXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        m_dir = dir;
        ASSERT_EQ(m_bank.Start(ShippedAnswers()), 0);
        m_feed = std::make_unique<COtcFeed>(m_bank.Broadcast(), m_bank, m_dir);
        ASSERT_TRUE(m_client.Login(m_bank.Broadcast().Port()));
    }
    // Taken down in reverse: the feed holds on to the bank's broadcast side and goes before the
    // bank stops. rmdir removes only an empty directory, hence the two files first; removing one
    // that the feed has already consumed merely fails.
    void TearDown() override
    {
        m_client.Close();
        m_feed.reset();
        m_bank.Stop();
        std::remove((m_dir + "/otc_answer_refuse_next").c_str());
        std::remove((m_dir + "/otc_push_next").c_str());
        rmdir(m_dir.c_str());
    }

    // The direct answer is dropped, since these tests look only at what is broadcast afterwards.
    void Send(const std::string& code, const std::string& body) { SendRecorded(m_bank, 2, code, body); }
    // The next push of that name, its texts in UTF-8.
    Fields Next(const std::string& apiName)
    {
        // The tests take an empty result as "no such push came" and assert against it before using
        // at(), which would throw on a missing field.
        Fields fields = m_client.NextNamed(apiName);
        for (auto& field : fields)
            AnsiToUtf8(field.second);
        return fields;
    }

    std::string m_dir;
    CBankServer m_bank;
    std::unique_ptr<COtcFeed> m_feed;
    BrcClient m_client;
};

TEST_F(OtcFeedTest, AnInquiryIsEchoedAnsweredRepliedAndEnded)
{
    // The two listed members come back as seatID1 and seatID2 of the echo, and each of them sends
    // one reply.
    Send("I402", "oper_flag=1#acct_no=1000000001#otc_trade_type=25#prod_code=AU9999.S#bs=b#volume=10#"
                 "price=452.30#period=T+1#list_counter_member_id=001700,002100#");
    EXPECT_GT(m_feed->Poll(), 0);
    const Fields echo = Next("onOtcBroadcastSFReq");
    const Fields answer = Next("onOtcBroadcastSFRsp");
    ASSERT_FALSE(answer.empty());
    // The local number links echo, answer and later states. The order number is first read from
    // the answer, and the customer's later requests name the inquiry by it.
    EXPECT_FALSE(echo.at("localOrderNo").empty());
    EXPECT_EQ(answer.at("localOrderNo"), echo.at("localOrderNo"));
    EXPECT_EQ(answer.at("RspCode"), "RSP000000");
    EXPECT_EQ(echo.at("otcTradeType"), "25");
    EXPECT_EQ(echo.at("seatID1"), "001700");
    EXPECT_EQ(echo.at("seatID2"), "002100");
    EXPECT_EQ(StateText(echo.at("state")), "待处理");
    const std::string orderNo = answer.at("orderNo");
    const Fields named = Next("onOtcBroadcastSF");
    ASSERT_FALSE(named.empty()) << "the return names the accepted inquiry";
    EXPECT_EQ(named.at("MsgType"), "D122");
    EXPECT_EQ(named.at("orderNo"), orderNo);
    EXPECT_EQ(named.at("localOrderNo"), echo.at("localOrderNo"));
    // Reading the same name twice gives successive pushes: the replies come in the order of the
    // member list, 001700 and then 002100.
    const Fields first = Next("onOtcBroadcastReplySFS");
    const Fields second = Next("onOtcBroadcastReplySFS");
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(first.at("orderNo"), orderNo);
    EXPECT_EQ(first.at("seatID"), "001700");
    EXPECT_EQ(first.at("seatName"), "甲银行");
    EXPECT_EQ(second.at("seatID"), "002100");
    EXPECT_EQ(second.at("localSeqNo"), "2");
    EXPECT_EQ(StateText(second.at("bidState")), "待处理");

    // The states read through the code table the flows show them with: a
    // refused reply leaves the inquiry waiting, an accepted one accepts it.
    const struct
    {
        // seqNo and seat pick the reply, and flag is the customer's decision on it: "2" refuses,
        // "1" accepts. The last two members are the expected state texts. The refusal has to come
        // first, while the inquiry can still be seen waiting.
        const char* seqNo;
        const char* seat;
        const char* flag;
        const char* reply;
        const char* inquiry;
    } answers[] = {{"1", "001700", "2", "已拒绝", "待处理"}, {"2", "002100", "1", "已接受", "已接受"}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.reply);
        Send("I411", "oper_flag=1#acct_no=1000000001#order_no=" + orderNo + "#local_seq_no=" + a.seqNo +
                         "#counter_member_id=" + a.seat + "#otc_port_operation_flag=" + a.flag + "#");
        // One answer leads to two pushes, the state of the reply and the state of the whole
        // inquiry, even when the latter has not changed.
        m_feed->Poll();
        const Fields replyState = Next("onOtcBroadcastReplyState");
        EXPECT_EQ(replyState.at("localSeqNo"), a.seqNo);
        // The request named only the order number, so the feed has to find the local number from
        // the inquiry it kept.
        EXPECT_EQ(replyState.at("localOrderNo"), echo.at("localOrderNo"));
        EXPECT_EQ(StateText(replyState.at("bidState")), a.reply);
        EXPECT_EQ(StateText(Next("onOtcBroadcastInquiryState").at("state")), a.inquiry);
    }

    // The inquiry to end is named in cancel_order_no here, not in order_no as in the answers
    // above.
    Send("I410", "oper_flag=1#acct_no=1000000001#cancel_order_no=" + orderNo + "#otc_trade_type=25#");
    m_feed->Poll();
    EXPECT_EQ(StateText(Next("onOtcBroadcastInquiryState").at("state")), "已撤销");
}

TEST_F(OtcFeedTest, LendingRatesAreFractionsAndTheSwitchRefusesTheNextAnswer)
{
    // An empty file is enough. The temporary stream is closed at the end of this statement, so the
    // file is there before the feed polls.
    std::ofstream(m_dir + "/otc_answer_refuse_next") << "";
    const std::string lend = "oper_flag=1#acct_no=1000000001#otc_trade_type=28#prod_code=AU9999.L#bs=b#volume=20#"
                             "annualrate=3.125#list_counter_member_id=001700#";
    Send("I406", lend);
    m_feed->Poll();
    // A refusal arrives under the same push name as an acceptance; only RspCode tells them apart.
    const Fields refused = Next("onOtcBroadcastLendRsp");
    ASSERT_FALSE(refused.empty());
    EXPECT_EQ(refused.at("RspCode"), "RSP100023");
    // The file must be gone after one refusal, otherwise the identical inquiry below would be
    // refused as well.
    EXPECT_NE(access((m_dir + "/otc_answer_refuse_next").c_str(), F_OK), 0);

    Send("I406", lend);
    m_feed->Poll();
    const Fields accepted = Next("onOtcBroadcastLendRsp");
    EXPECT_EQ(accepted.at("RspCode"), "RSP000000");
    // 3.125 percent divided by 100 is 0.03125.
    EXPECT_EQ(accepted.at("annualrate"), "0.03125") << "the inquiry's percent as a fraction";
    const Fields reply = Next("onOtcBroadcastReplyLend");
    ASSERT_FALSE(reply.empty());
    // Only the form of the reply's rate is checked: a rate still in percent, such as 3.1, would
    // fail the bound of 1.
    EXPECT_LT(std::stod(reply.at("annualrate")), 1.0);
    EXPECT_EQ(reply.at("orderNo"), accepted.at("orderNo"));
}

TEST_F(OtcFeedTest, ThePushFileSendsAReturnForTheCustomerAndNotices)
{
    // The cancelled order doesn't exist; the request serves to make its account known to the feed.
    // The number appears nowhere else in this test, so the pushes below can have it only from
    // here.
    Send("I410", "oper_flag=1#acct_no=1000000042#cancel_order_no=none#");
    // Words are separated by spaces or line breaks. "return" brings an onOtcBroadcastSF, while the
    // K words bring pushes of their own name.
    std::ofstream(m_dir + "/otc_push_next") << "return K162\nK252";
    m_feed->Poll();
    const Fields ret = Next("onOtcBroadcastSF");
    ASSERT_FALSE(ret.empty());
    EXPECT_NE(ret.at("AcctNos").find("1000000042"), std::string::npos);
    // The own seat may stand in any of the five target fields, and count() guards those the push
    // doesn't carry.
    bool ownSeat = false;
    for (const char* key : {"seatID1", "seatID2", "seatID3", "seatID4", "seatID5"})
        ownSeat = ownSeat || (ret.count(key) && ret.at(key) == COtcFeed::kOwnSeat);
    EXPECT_TRUE(ownSeat);
    EXPECT_EQ(Next("K162").at("optionExerciseStatus"), "1");
    EXPECT_EQ(Next("K252").at("clientID"), "1000000042");
    EXPECT_NE(access((m_dir + "/otc_push_next").c_str(), F_OK), 0);
}

// A lending inquiry carries what the lending form shows; the push words bring
// an inquiry of another member for each page, and the customer's answer and
// its withdrawal come back as his reply and its state.
TEST_F(OtcFeedTest, LendingInquiriesGoBothWaysWithTheFormsFields)
{
    // The member list ends in a comma; the empty item behind it must not become a third seat, as
    // the two rows checked below show.
    Send("I406", "oper_flag=1#acct_no=1000000001#otc_trade_type=28#prod_code=AU9999.L#bs=b#volume=20#"
                 "liqu_type=0#bef_match_no=M9#list_counter_member_id=001700,002100,#");
    m_feed->Poll();
    const Fields echo = Next("onOtcBroadcastLendReq");
    ASSERT_FALSE(echo.empty());
    EXPECT_EQ(echo.at("clearingType"), "0");
    EXPECT_EQ(echo.at("befMatchNo"), "M9");
    // A table inside one field: the header's names end in "｜" and the header in "∧", then each
    // value ends in "ˇ" and each row in "｜". Every seat gets its sequence number, counted from 1.
    EXPECT_EQ(echo.at("tradeBothSideInfoData"), "seatID｜localSeqNo｜∧001700ˇ1ˇ｜002100ˇ2ˇ｜∧");
    const Fields reply = Next("onOtcBroadcastReplyLend");
    ASSERT_FALSE(reply.empty());
    EXPECT_EQ(reply.at("warehouseID"), "S03") << "the lender names the warehouse";
    EXPECT_FALSE(reply.at("clientID").empty());

    std::ofstream(m_dir + "/otc_push_next") << "lend1 lend2";
    m_feed->Poll();
    const Fields inquiry = Next("onOtcBroadcastLend");
    const Fields quote = Next("onOtcBroadcastLend");
    ASSERT_FALSE(quote.empty());
    // "lend1" brings mode "1" and "lend2" mode "2", in the order of the words in the file.
    EXPECT_EQ(inquiry.at("tradeInitMode"), "1");
    EXPECT_EQ(inquiry.at("tradeVolume"), "20");
    EXPECT_EQ(quote.at("tradeInitMode"), "2");
    EXPECT_EQ(quote.at("annualrate"), "0.0260");
    EXPECT_EQ(inquiry.at("seatID1"), COtcFeed::kOwnSeat);
    EXPECT_EQ(inquiry.at("MsgType"), "D162");
    // The customer's answer finds its inquiry by the order number, so two pushed inquiries may not
    // share one.
    EXPECT_NE(inquiry.at("orderNo"), quote.at("orderNo"));

    // The rate is sent in percent and comes back as a fraction: 2.45 becomes 0.0245.
    Send("I407", "oper_flag=1#acct_no=1000000001#order_no=" + inquiry.at("orderNo") +
                     "#local_seq_no=1#annual_rate=2.45#base_price=452.5#stor_id=S01#valid_time=15#");
    m_feed->Poll();
    const Fields own = Next("onOtcBroadcastReplyLend");
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(own.at("seatID"), COtcFeed::kOwnSeat);
    EXPECT_EQ(own.at("localOrderNo"), inquiry.at("localOrderNo"));
    EXPECT_EQ(own.at("annualrate"), "0.0245");
    // The withdrawal names the reply by the same order number and sequence number that the answer
    // used.
    Send("I426", "oper_flag=1#acct_no=1000000001#order_no=" + inquiry.at("orderNo") + "#local_seq_no=1#");
    m_feed->Poll();
    const Fields withdrawn = Next("onOtcBroadcastReplyState");
    ASSERT_FALSE(withdrawn.empty());
    EXPECT_EQ(withdrawn.at("bidState"), "3");
    EXPECT_EQ(withdrawn.at("localOrderNo"), inquiry.at("localOrderNo"));
}

TEST_F(OtcFeedTest, OptionInquiriesReachTheCustomerForEachPageAndHisAnswerComesBack)
{
    std::ofstream(m_dir + "/otc_push_next") << "option1 option2";
    m_feed->Poll();
    const Fields inquiry = Next("onOtcBroadcastOption");
    const Fields quote = Next("onOtcBroadcastOption");
    ASSERT_FALSE(quote.empty());
    EXPECT_EQ(inquiry.at("tradeInitMode"), "1");
    EXPECT_EQ(inquiry.at("tradeVolume"), "2");
    EXPECT_EQ(quote.at("tradeInitMode"), "2");
    EXPECT_EQ(quote.at("optionMoney"), "3.50");
    EXPECT_EQ(quote.at("otcTradeType"), "29");
    EXPECT_EQ(quote.at("seatID1"), COtcFeed::kOwnSeat);

    // The option money, unlike a lending rate, is not scaled: 3.3 comes back as "3.3".
    Send("I409", "oper_flag=1#acct_no=1000000001#order_no=" + inquiry.at("orderNo") +
                     "#local_seq_no=1#option_money=3.3#valid_time=15#");
    m_feed->Poll();
    const Fields own = Next("onOtcBroadcastReplyOption");
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(own.at("optionMoney"), "3.3");
    EXPECT_EQ(own.at("seatID"), COtcFeed::kOwnSeat);
    EXPECT_EQ(own.at("replyValidTime"), "15");
}

TEST_F(OtcFeedTest, AChineseRemarkOfTheInquiryComesBackInItsEchoUnchanged)
{
    std::string body = "oper_flag=1#acct_no=1000000001#otc_trade_type=26#prod_code=AU9999.F#bs=b#volume=5#"
                       "period=1M#list_counter_member_id=001700,#remark=远期1个月#";
    // Requests travel in the ANSI code page while the literal is UTF-8. Next() converts the echo
    // back, so the comparison covers the whole round trip.
    Utf8ToAnsi(body);
    Send("I402", body);
    m_feed->Poll();
    const Fields echo = Next("onOtcBroadcastSFReq");
    ASSERT_FALSE(echo.empty());
    EXPECT_EQ(echo.at("remark"), "远期1个月");
}

TEST_F(OtcFeedTest, TheCustomersAnswersToASpotAndASwapComeBackAsHisReplies)
{
    std::ofstream(m_dir + "/otc_push_next") << "sfs1 swap2";
    m_feed->Poll();
    // A spot inquiry and a swap inquiry arrive under different push names, yet the replies to both
    // are read as onOtcBroadcastReplySFS.
    const Fields spot = Next("onOtcBroadcastSF");
    const Fields swap = Next("onOtcBroadcastSwapRtn");
    ASSERT_FALSE(swap.empty());

    Send("I403", "oper_flag=1#acct_no=1000000001#order_no=" + spot.at("orderNo") +
                     "#local_seq_no=2#price=452.5#forward_point=1.1#valid_time=20#");
    Send("I405", "oper_flag=1#acct_no=1000000001#order_no=" + swap.at("orderNo") +
                     "#local_seq_no=2#volume=3#valid_time=30#");
    // Both answers wait for this single Poll(), and their replies follow in the order sent, spot
    // first. The local order numbers below prove which is which.
    m_feed->Poll();
    const Fields spotReply = Next("onOtcBroadcastReplySFS");
    const Fields swapReply = Next("onOtcBroadcastReplySFS");
    ASSERT_FALSE(swapReply.empty());
    EXPECT_EQ(spotReply.at("localOrderNo"), spot.at("localOrderNo"));
    EXPECT_EQ(spotReply.at("price"), "452.5");
    EXPECT_EQ(spotReply.at("forwardPoint1"), "1.1");
    EXPECT_EQ(swapReply.at("localOrderNo"), swap.at("localOrderNo"));
    EXPECT_EQ(swapReply.at("seatID"), COtcFeed::kOwnSeat);
    EXPECT_EQ(swapReply.at("localSeqNo"), "2");
    EXPECT_EQ(swapReply.at("tradeVolume1"), "3");
    EXPECT_EQ(swapReply.at("replyValidTime"), "30");

    // Only the swap's answer is withdrawn; the spot's has the same sequence number 2, so the order
    // number has to decide.
    Send("I426", "oper_flag=1#acct_no=1000000001#order_no=" + swap.at("orderNo") + "#local_seq_no=2#");
    m_feed->Poll();
    const Fields withdrawn = Next("onOtcBroadcastReplyState");
    ASSERT_FALSE(withdrawn.empty());
    EXPECT_EQ(withdrawn.at("localOrderNo"), swap.at("localOrderNo"));
    EXPECT_EQ(withdrawn.at("bidState"), "3");
}

TEST_F(OtcFeedTest, TheFlowsWordPushesBothSidesOfEveryKind)
{
    // As in the push file test, this makes 1000000042 the customer whom the flows name.
    Send("I410", "oper_flag=1#acct_no=1000000042#cancel_order_no=none#");
    std::ofstream(m_dir + "/otc_push_next") << "flows";
    const int sent = m_feed->Poll();
    // A lower bound, so that a push added to the flows doesn't break the test; the counts that
    // matter are checked by name below.
    EXPECT_GT(sent, 20);
    // The condition accepts no push, so the client reads on until nothing more comes, and Seen()
    // then holds them all.
    m_client.Next([](const Fields&) { return false; }); // reads everything pushed
    std::vector<Fields> pushes = m_client.Seen();
    for (Fields& push : pushes)
        for (auto& field : push)
            AnsiToUtf8(field.second);
    // Keeps the order of arrival, which the checks by index, front() and back() below depend on.
    // Messages without an ApiName are skipped.
    auto named = [&](const std::string& api) {
        std::vector<Fields> out;
        for (const Fields& push : pushes)
            if (push.count("ApiName") && push.at("ApiName") == api)
                out.push_back(push);
        return out;
    };
    for (const char* family : {"SF", "Lend", "Option"}) {
        // A return to the own seat among the targets, and the own inquiry's.
        const std::vector<Fields> returns = named(std::string("onOtcBroadcast") + family);
        // Stops the test on a wrong count, because the lines below index both returns.
        ASSERT_EQ(returns.size(), 2u) << family;
        EXPECT_EQ(returns[0].at("seatID2"), COtcFeed::kOwnSeat) << family;
        EXPECT_NE(returns[0].at("AcctNos").find("1000000042"), std::string::npos) << family;
        EXPECT_EQ(returns[1].at("seatID"), COtcFeed::kOwnSeat) << family;
        EXPECT_FALSE(named(std::string("onOtcBroadcast") + family + "Req").empty()) << family;
    }
    std::vector<std::string> sfsReplies;
    for (const Fields& reply : named("onOtcBroadcastReplySFS"))
        sfsReplies.push_back(reply.at("localSeqNo") + ":" + reply.at("acctNo"));
    // Each entry is "sequence number:account": the customer gave replies 1 and 2, another account
    // gave reply 3.
    EXPECT_EQ(sfsReplies, (std::vector<std::string>{"1:1000000042", "2:1000000042", "3:2000000017"}));
    EXPECT_EQ(named("onOtcBroadcastReplyLend").front().at("interest"), "200");
    EXPECT_EQ(named("onOtcBroadcastReplyOption").front().at("acctNo"), "2000000017");
    EXPECT_EQ(named("onOtcBroadcastReplyState").size(), 3u);
    EXPECT_EQ(named("onOtcBroadcastInquiryState").size(), 3u);
    for (const Fields& state : named("onOtcBroadcastInquiryState"))
        EXPECT_EQ(StateText(state.at("state")), "已接受") << "each own inquiry ends with a reply accepted";
    // The last answer is looked at, so the flows end their spot answers with a refusal whatever
    // came before it.
    EXPECT_EQ(named("onOtcBroadcastSFRsp").back().at("RspCode"), "RSP100023");
}

// With the demo customers, what follows a customer's inquiry reaches his own
// broadcast links only and names him by his trading code, and the flows then
// name him by his own trading code and short name.
TEST_F(OtcFeedTest, ACustomersInquiryReachesHisOwnLinksAndTheFlowsNameHim)
{
    // Declared before the two clients and therefore destroyed after them, but still before
    // TearDown stops the bank.
    CDemoAccounts accounts(m_bank);
    BrcClient first;
    BrcClient second;
    ASSERT_TRUE(first.Login(m_bank.Broadcast().Port(), "1000000001"));
    ASSERT_TRUE(second.Login(m_bank.Broadcast().Port(), "1001000001"));
    // Called directly because the fixture's Send() passes no user; the user given last is the same
    // as the account in the body.
    SendRecorded(m_bank, 2, "I402",
                 "oper_flag=1#acct_no=1001000001#otc_trade_type=25#prod_code=AU9999.S#bs=b#volume=10#"
                 "price=452.30#period=T+1#list_counter_member_id=001700#",
                 "1001000001");
    EXPECT_GT(m_feed->Poll(), 0);
    const Fields answer = second.NextNamed("onOtcBroadcastSFRsp");
    ASSERT_FALSE(answer.empty()) << "his inquiry's answer reaches him";
    EXPECT_EQ(answer.at("AcctNos"), "1001000001");
    EXPECT_EQ(answer.at("clientID"), "1081000001") << "his gold trading code, not his account";

    // The push file's flows go to every link: once they reached the first
    // customer's link, whatever was pushed to it before has too.
    std::ofstream(m_dir + "/otc_push_next") << "flows";
    EXPECT_GT(m_feed->Poll(), 0);
    ASSERT_FALSE(first.NextNamed("onOtcBroadcastInquiryState").empty());
    // A push without a local order number counts as an empty one, so it can't match the second
    // customer's inquiry.
    for (const Fields& push : first.Seen())
        EXPECT_NE(push.count("localOrderNo") ? push.at("localOrderNo") : "", answer.at("localOrderNo"))
            << "the second customer's inquiry is not the first's";
    // The flows' own inquiry: sent from the own seat, the own side named.
    const Fields own = second.Next([](const Fields& push) {
        // The flows send more than one onOtcBroadcastSF. The one wanted has the own seat as sender
        // in seatID, not among the targets in seatID1 to seatID5. count() comes before each at(),
        // since not all pushes carry these fields.
        return push.count("ApiName") && push.at("ApiName") == "onOtcBroadcastSF" && push.count("clientAbbr") &&
               push.count("seatID") && push.at("seatID") == COtcFeed::kOwnSeat;
    });
    ASSERT_FALSE(own.empty());
    std::string name = own.at("clientAbbr");
    // This push was read straight from the client, not through the fixture's Next(), so its text
    // is still in the ANSI code page.
    AnsiToUtf8(name);
    EXPECT_EQ(own.at("AcctNos"), "1001000001");
    EXPECT_EQ(own.at("clientID"), "1081000001");
    EXPECT_EQ(name, "演示客户");
}

} // namespace
