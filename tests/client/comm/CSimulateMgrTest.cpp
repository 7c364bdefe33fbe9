/*
 * Tests the simulated server, which answers requests from Simulate/Data.ini and posts broadcasts
 * from orders or from Simulate/brc.ini. A request is turned into a section key, the section gives
 * the answer, and an accepted order also posts broadcasts that reach the client through the
 * receiver's own thread. The SimulateTest cases write small ini files into a temporary folder and
 * collect what the receiver hands over; the ShippedSimulation cases run the demo data of the
 * source tree through the real handlers. Nearly everything involved is a singleton, so each test
 * has to set up the state it needs and clear it afterwards, with the threads stopped first.
 */
#include "tests/client/BrcTestSupport.h"
#include "TempDir.h"

#include "client/comm/BrcHandler.h"
#include "client/comm/BrcHandlerTable.h"
#include "client/comm/BusMsgId.h"
#include "client/comm/CBroadcastReciver.h"
#include "client/comm/CCommHandler.h"
#include "client/comm/CConfigMgrL.h"
#include "client/comm/CDelayReqHandler.h"
#include "client/comm/CSimulateMgr.h"
#include "client/comm/CommLog.h"
#include "client/comm/IniLineReader.h"
#include "client/comm/PktControlImpl.h"
#include "client/refdata/CQuotationStore.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/COrderHandler.h"
#include "client/session/CTradeHandler.h"
#include "client/session/LoginAnswer.h"
#include "client/session/LoginRequest.h"
#include "client/session/OrderAnswer.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CSysMsgList.h"

#include <QDir>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Small answer file for the fixture. Some codes have a section for the bare code and one for a
// longer key, such as 1020 and 1020_01, and the from field tells which of them answered. 4043
// brings a local_order_no of its own, while 4061 has a code but no body.
constexpr const char* kDataIni = "[6002]\nrsp_body=#from=6002#\n"
                                 "[Q]\nrsp_body=#from=Q#\n"
                                 "[4041]\nrsp_code=00000000\nrsp_body=#rsp_msg=ok#\n"
                                 "[4042_1]\nrsp_code=ERR00001\nrsp_body=#rsp_msg=refused#\n"
                                 "[4043]\nrsp_code=ERR00002\nrsp_body=#rsp_msg=refused#local_order_no=777#\n"
                                 "[1020]\nrsp_body=#from=1020#\n"
                                 "[1020_01]\nrsp_body=#from=1020_01#\n"
                                 "[8031]\nrsp_body=#from=8031#\n"
                                 "[4061]\nrsp_code=00000000\n"
                                 "[8001]\nrsp_body=#rsp_msg=ok#session_key=k3yFromData#\n";

// Collects broadcasts from the receiver thread. The lambda given to the receiver appends a copy of
// each packet under m_mutex and wakes the waiting test, so tests read them through Broadcasts()
// and not from the member directly.
class SimulateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(QString::fromStdString(dir.Path("Simulate")));
        dir.Write("Simulate/Data.ini", kDataIni);
        // The ForceSim entry makes request 4011 with this prod_code be answered by the simulation
        // even when the client is not offline; the request path test relies on it.
        dir.Write("config.ini", "[info]\nIniEncMode=n\n[ForceSim]\n4011=prod_code=Au99.99\n");
        CSysConfig::Instance().Load(dir.Dir());
        CSysConfig::Instance().SetOffline(false);
        CGlobalMgr::Instance().Clear();
        COrderHandler::Instance().Clear();
        // The receiver may still be running from an earlier test, so its thread is joined before
        // the dispatcher is replaced.
        receiver().StopAndJoin();
        receiver().SetDispatcher([this](CBroadcastPacket& p) {
            std::lock_guard<std::mutex> lock(m_mutex);
            broadcasts.push_back(p);
            m_cond.notify_all();
        });
        receiver().Start();
        // Starts the numbering afresh, which is why the tests can expect the first order to be 001
        // whatever ran before.
        sim().InitSeqNum();
    }
    void TearDown() override
    {
        // The order matters: the stream posts into the receiver, so it ends first, and the
        // receiver thread is joined before its dispatcher is dropped. That dispatcher captures
        // this fixture and would otherwise use its mutex and vector after they are destroyed.
        sim().StopQuoteStream();
        receiver().StopAndJoin();
        receiver().SetDispatcher(nullptr);
        CSysConfig::Instance().SetOffline(false);
        COrderHandler::Instance().Clear();
        CGlobalMgr::Instance().Clear();
        CommLog::SetSink(nullptr);
        // The handlers queue refreshes; none may reach another test.
        CDelayReqHandler::Instance().DropQueued();
    }

    static CBroadcastReciver& receiver() { return CBroadcastReciver::Instance(); }
    static CSimulateMgr& sim() { return CSimulateMgr::Instance(); }

    // Sends one request straight to the simulation, without the request path of CCommHandler.
    // GetPacket is expected to return 0 even for a refused order; the refusal is in the packet's
    // response code.
    CRspPacket Ask(const std::string& code, const BrcFields& fields)
    {
        CReqPacket req = MakeReq(fields);
        CRspPacket rsp;
        CallContext ctx;
        ctx.code = code;
        EXPECT_EQ(sim().GetPacket(rsp, req, ctx), 0);
        return rsp;
    }

    // The broadcasts posted so far, after waiting up to a second for `n`.
    std::vector<CBroadcastPacket> Broadcasts(size_t n)
    {
        // On a timeout this returns what has arrived, so callers check the size before they index.
        // The result is a copy, which stays valid while the receiver goes on appending. With n = 0
        // it returns at once.
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cond.wait_for(lock, std::chrono::seconds(1), [&] { return broadcasts.size() >= n; });
        return broadcasts;
    }

    // Waits until the receiver has handed over what a stopped stream posted
    // (no new broadcast for 200 ms, at most two seconds).
    void WaitForQuiet()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        for (size_t seen = broadcasts.size(); std::chrono::steady_clock::now() < deadline;) {
            // The wait has no predicate: a new broadcast wakes it early, the size then differs
            // from seen and another 200 ms begin. The lock is released while waiting, so the
            // receiver can append.
            m_cond.wait_for(lock, std::chrono::milliseconds(200));
            if (broadcasts.size() == seen)
                return;
            seen = broadcasts.size();
        }
    }

    TempDir dir;
    // Guards broadcasts, which the receiver thread writes and the test thread reads and clears.
    std::mutex m_mutex;
    std::condition_variable m_cond;
    std::vector<CBroadcastPacket> broadcasts;
};

} // namespace

TEST_F(SimulateTest, AnswerKeyOfEachRequestCode)
{
    struct Case
    {
        const char* code;
        BrcFields fields;
        const char* key;
    };
    // The rows fix how a missing field shows in the key. 9030 and 4041 keep the underscore and
    // give "9030_", while 8031 and 1020 leave the part out, and for 8031 an empty bulletin_id
    // counts as missing. 6002 is the exception that uses the query_id alone, without the code in
    // front.
    const Case cases[] = {
        {"6002", {{"query_id", "Q"}, {"oper_flag", "1"}}, "Q"},
        {"6002", {}, ""},
        {"9030", {}, "9030_"},
        {"9030", {{"para_id", "P1"}}, "9030_P1"},
        {"4610", {{"oper_flag", "3"}}, "4610_3"},
        {"8031", {{"bulletin_id", ""}}, "8031"},
        {"8031", {{"bulletin_id", "12"}}, "8031_12"},
        {"1020", {{"bourse_id", "01"}}, "1020_01"},
        {"1020", {{"bourse_id", "01"}, {"acct_no", "A"}}, "1020_01_A"},
        {"1020", {{"acct_no", "A"}}, "1020_A"},
        {"4041", {}, "4041_"},
        {"4041", {{"oper_flag", "1"}}, "4041_1"},
        {"I501", {{"oper_flag", "3"}, {"curve_type", "1"}}, "I501_3_1"},
        {"I501", {{"oper_flag", "3"}, {"curve_type", "3"}}, "I501_3_3"},
        {"I501", {{"oper_flag", "3"}}, "I501_3"},
    };
    for (const Case& c : cases) {
        CReqPacket req = MakeReq(c.fields);
        EXPECT_EQ(CSimulateMgr::AnswerKey(c.code, req), c.key) << c.code;
    }
}

TEST_F(SimulateTest, AnswerComesFromTheKeySectionElseTheCodeSection)
{
    EXPECT_EQ(Ask("6002", {{"query_id", "Q"}}).Value("from"), "Q");
    // There is no section R, so the answer falls back to the section of the bare code.
    EXPECT_EQ(Ask("6002", {{"query_id", "R"}}).Value("from"), "6002");
    EXPECT_EQ(Ask("1020", {{"bourse_id", "01"}}).Value("from"), "1020_01");
    // The fallback goes straight to the code and does not shorten the key step by step: 1020_01_X
    // is missing, and the answer comes from 1020 although 1020_01 exists.
    EXPECT_EQ(Ask("1020", {{"bourse_id", "01"}, {"acct_no", "X"}}).Value("from"), "1020");
    EXPECT_EQ(Ask("8031", {{"bulletin_id", ""}}).Value("from"), "8031");
    // With neither a key section nor a code section the request still succeeds, with no fields.
    const CRspPacket none = Ask("9999", {});
    EXPECT_EQ(none.GetRspCode(), "00000000");
    EXPECT_TRUE(none.Fields().empty());
}

TEST_F(SimulateTest, PlusSectionsAddToTheAnswerOfTheirSectionInFileOrder)
{
    // A header of the form "[key +name]" extends the answer of section key. A field the answer
    // already has gets the new text appended, and one it lacks is added.
    dir.Write("Simulate/Data.ini", std::string(kDataIni) +
                                       "[1020_01 +a]\nfrom=+a\nadded=1\n"
                                       "[6002]\n"  // a second header of the code is no addition
                                       "[1020_01 +b]\nfrom=+b\n"
                                       "[1020 +c]\nfrom=+c\n");
    const CRspPacket rsp = Ask("1020", {{"bourse_id", "01"}});
    // The base value 1020_01 first gets "+a" and then "+b", as the sections stand in the file.
    EXPECT_EQ(rsp.Value("from"), "1020_01+a+b");
    EXPECT_EQ(rsp.Value("added"), "1");
    // The code's own section answered: its additions, not the key's.
    EXPECT_EQ(Ask("1020", {{"bourse_id", "02"}}).Value("from"), "1020+c");
    // An empty body gets its opening and closing separators along with the first field.
    EXPECT_EQ(CSimulateMgr::AppendToField("", "a", "x"), "#a=x#");
    // The name must match as a whole: ab stays 1, and only a grows from 2 to 2x.
    EXPECT_EQ(CSimulateMgr::AppendToField("#ab=1#a=2#", "a", "x"), "#ab=1#a=2x#");
}

TEST_F(SimulateTest, MissingFileAnswersSuccessWithoutFields)
{
    // SetUp wrote the file, so it has to be removed here to reach the case without one.
    QFile::remove(QString::fromStdString(dir.Path("Simulate/Data.ini")));
    const CRspPacket rsp = Ask("4041", {{"b_market_id", "05"}});
    EXPECT_EQ(rsp.GetRspCode(), "00000000");
    EXPECT_TRUE(rsp.Fields().empty());
}

TEST_F(SimulateTest, AcceptedDeferredOrderYieldsEchoAndReturn)
{
    // The user id and the exchange date are not in the request. They come from the session state
    // and reappear below as acctNo and applyDate.
    CGlobalMgr::Instance().SetLoginUserId("1001000001");
    CGlobalMgr::Instance().SetExchDate("20261217");
    const CRspPacket rsp = Ask("4041", {{"b_market_id", "02"}, {"prod_code", "Au(T+D)"}, {"bs", "b"},
                                        {"offset_flag", "0"}, {"entr_price", "451.8"}, {"entr_amount", "2"},
                                        {"order_type", "1"}, {"match_type", "1"}});
    EXPECT_EQ(rsp.Value("rsp_msg"), "ok");
    EXPECT_EQ(rsp.Value("local_order_no"), "001") << "the answer names the number of its broadcasts";
    // An accepted order posts two broadcasts. The first echoes the request with status 1 and has
    // no orderNo yet; the second is the exchange's return with status o and the new orderNo. The
    // shared localOrderNo, 001 here, ties the two to each other and to the answer.
    const auto b = Broadcasts(2);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].GetApiName(), "ReqDeferOrder");
    EXPECT_EQ(b[0].Value("status"), "1");
    EXPECT_EQ(b[0].Value("localOrderNo"), "001");
    EXPECT_EQ(b[0].Value("order_type"), "1");
    EXPECT_FALSE(b[0].Has("orderNo"));
    EXPECT_EQ(b[0].Value("acctNo"), "1001000001");
    EXPECT_EQ(b[0].Value("applyDate"), "20261217");
    // The time of day changes from run to run, so only its length of six characters is checked.
    EXPECT_EQ(b[0].Value("applyTime").size(), 6u);
    EXPECT_EQ(b[1].GetApiName(), "onRecvRtnDeferOrder");
    EXPECT_EQ(b[1].Value("status"), "o");
    EXPECT_EQ(b[1].Value("localOrderNo"), "001");
    EXPECT_EQ(b[1].Value("orderNo"), "00000000000000000001");
    EXPECT_EQ(b[1].Value("RspCode"), "RSP000000");
    EXPECT_EQ(b[1].Value("price"), "451.8");
    EXPECT_EQ(b[1].Value("remainAmount"), "2");

    // Market 00 gives the spot order names where 02 gave the deferred ones, and the echo then
    // calls the type orderType, not order_type. Both markets draw on the same counters, so this
    // order is number 2.
    EXPECT_EQ(Ask("4041", {{"b_market_id", "00"}, {"order_type", "2"}}).Value("local_order_no"), "002");
    // The fixture keeps the two broadcasts of the first order, so the wait is for four and the new
    // ones are at 2 and 3.
    const auto spot = Broadcasts(4);
    ASSERT_EQ(spot.size(), 4u);
    EXPECT_EQ(spot[2].GetApiName(), "ReqSpotOrder");
    EXPECT_EQ(spot[2].Value("orderType"), "2");
    EXPECT_EQ(spot[3].Value("localOrderNo"), "002");
    EXPECT_EQ(spot[3].Value("orderNo"), "00000000000000000002");
}

// Delivery and middle-position applications are not ordinary deferred
// orders: their broadcasts carry names of their own, by which the client
// books them under their trade type.
TEST_F(SimulateTest, ApplicationOrdersComeBackUnderTheirOwnNames)
{
    struct Case
    {
        const char* code;
        const char* deliFlag;
        const char* echoName;
        const char* returnName;
    };
    // Two codes share each kind of application. The 4041 row is the ordinary order for comparison,
    // so that the special names are seen not to leak into it.
    const Case cases[] = {
        {"4045", "1", "ReqDeferDeliveryAppOrder", "onRecvRtnDeferDeliveryAppOrder"},
        {"4046", "1", "ReqDeferDeliveryAppOrder", "onRecvRtnDeferDeliveryAppOrder"},
        {"4047", "2", "ReqMiddleAppOrder", "onRecvRtnMiddleAppOrder"},
        {"4048", "2", "ReqMiddleAppOrder", "onRecvRtnMiddleAppOrder"},
        {"4041", "0", "ReqDeferOrder", "onRecvRtnDeferOrder"},
    };
    size_t seen = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const CRspPacket rsp = Ask(c.code, {{"b_market_id", "02"}, {"prod_code", "Au(T+D)"}, {"bs", "b"},
                                            {"offset_flag", "0"}, {"deli_flag", c.deliFlag},
                                            {"entr_price", "451.8"}, {"entr_amount", "3"}});
        EXPECT_EQ(rsp.GetRspCode(), "00000000");
        // Broadcasts pile up over the rows, two for each. The third row starts with seen = 4,
        // waits for six and reads the entries 4 and 5.
        const auto b = Broadcasts(seen + 2);
        ASSERT_EQ(b.size(), seen + 2);
        const CBroadcastPacket& echo = b[seen];
        const CBroadcastPacket& rtn = b[seen + 1];
        seen += 2;
        EXPECT_EQ(echo.GetApiName(), c.echoName);
        EXPECT_EQ(echo.Value("status"), "1");
        EXPECT_EQ(rtn.GetApiName(), c.returnName);
        // A name missing from the handler table would leave the client without a handler for the
        // broadcast, so both names are looked up there as well as compared.
        EXPECT_NE(BrcHandlerTable::Find(echo.GetApiName()), nullptr) << "the client handles the echo";
        EXPECT_NE(BrcHandlerTable::Find(rtn.GetApiName()), nullptr) << "the client handles the return";
        EXPECT_EQ(rtn.Value("RspCode"), "RSP000000");
        EXPECT_EQ(rtn.Value("status"), "o");
        EXPECT_FALSE(rtn.Value("orderNo").empty());
        EXPECT_EQ(rtn.Value("localOrderNo"), echo.Value("localOrderNo"));
        EXPECT_EQ(rtn.Value("instID"), "Au(T+D)");
        EXPECT_EQ(rtn.Value("buyOrSell"), "b");
        EXPECT_EQ(rtn.Value("price"), "451.8");
        EXPECT_EQ(rtn.Value("amount"), "3");
        EXPECT_EQ(rtn.Value("remainAmount"), "3");
        // Only ordinary orders open or close a position.
        EXPECT_EQ(rtn.Has("offSetFlag"), std::string(c.deliFlag) == "0");
    }
}

TEST_F(SimulateTest, RefusedOrderOnlyGetsALocalNumber)
{
    // oper_flag 1 leads to the section 4042_1, which refuses. The answer still gets a local
    // number, the first one after InitSeqNum.
    const CRspPacket refused = Ask("4042", {{"oper_flag", "1"}, {"b_market_id", "02"}});
    EXPECT_EQ(refused.GetRspCode(), "ERR00001");
    EXPECT_EQ(refused.Value("local_order_no"), "001");
    // The section has a local_order_no already, and the generated number must not replace it.
    const CRspPacket own = Ask("4043", {{"b_market_id", "02"}});
    EXPECT_EQ(own.Value("local_order_no"), "777");
    Ask("4041", {{"b_market_id", "01"}}); // another market: no broadcast either
    // Broadcasts(0) does not wait, so the pause gives a wrongly posted broadcast time to arrive
    // before the list is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_TRUE(Broadcasts(0).empty());
}

TEST_F(SimulateTest, CancelOfAStoredOrderYieldsItsCancelReturn)
{
    // At this point the order N1 is not stored yet, so the cancel must post nothing. The same
    // request is repeated below once the order is in the book, and only that one counts.
    Ask("4061", {{"cancel_order_no", "N1"}});
    OrderInfo order;
    order.localOrderNo = "005";
    order.orderNo = "N1";
    order.req.ins = InsInfo("Ag(T+D)");
    // Direction 2 comes back as buyOrSell "s", and kind 4 as offSetFlag "1".
    order.req.tradeType.direction = 2;
    order.req.tradeType.kind = 4;
    order.req.price = 5730;
    order.req.amount = 5;
    // Amount and remainder differ on purpose: of 5 ordered 3 are left, and the cancel return has
    // to name the 3.
    order.remainAmount = 3;
    order.status = "o";
    COrderHandler::Instance().OnOrder(order);
    Ask("4061", {{"cancel_order_no", "N1"}});
    const auto b = Broadcasts(1);
    ASSERT_EQ(b.size(), 1u) << "an unknown order number yields nothing";
    EXPECT_EQ(b[0].GetApiName(), "onRecvRtnDeferOrderCancel");
    EXPECT_EQ(b[0].Value("localOrderNo"), "005");
    EXPECT_EQ(b[0].Value("status"), "d");
    EXPECT_EQ(b[0].Value("buyOrSell"), "s");
    EXPECT_EQ(b[0].Value("offSetFlag"), "1");
    // The price is made from the stored number and so has eight decimals. An order return repeats
    // the text of the request instead, as 451.8 does in the tests above.
    EXPECT_EQ(b[0].Value("price"), "5730.00000000");
    EXPECT_EQ(b[0].Value("remainAmount"), "3");
}

TEST_F(SimulateTest, ReplayPostsTheSectionInFileOrder)
{
    // The comment line and the blank line inside the section must be skipped, and the packet under
    // [other] must not be played.
    dir.Write("Simulate/brc.ini", "[default]\n" + MakeBrcText({{"ApiName", "one"}}) + "\n# comment\n\n" +
                                      MakeBrcText({{"ApiName", "two"}}) + "\n[other]\n" +
                                      MakeBrcText({{"ApiName", "three"}}) + "\n");
    sim().ReplayBrcSection("default");
    sim().ReplayBrcSection("missing");
    const auto b = Broadcasts(2);
    // The first wait ends as soon as two broadcasts are there. The pause lets a third one show up
    // if the replay ran on into the next section.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(Broadcasts(2).size(), 2u);
    EXPECT_EQ(b[0].GetApiName(), "one");
    EXPECT_EQ(b[1].GetApiName(), "two");
}

// Two instruments of ten levels a side (gold on a 0.01 tick, silver on 1) and
// a broadcast that is no quotation.
std::string StreamBrcIni()
{
    // The best gold prices are 451.83 bid and 451.86 ask, and level 10 lies at 451.74 and 451.95.
    // The last price, 451.85, is one tick below the high and two above the low, so a short walk
    // passes both limits.
    BrcFields gold{{"ApiName", "onRecvDeferQuotation"}, {"instID", "Au(T+D)"}, {"sequenceNo", "2"},
                   {"last", "451.85"},  {"high", "451.86"},  {"low", "451.83"}};
    BrcFields silver{{"ApiName", "onRecvDeferQuotation"}, {"instID", "Ag(T+D)"}, {"last", "5721"}};
    for (int level = 1; level <= 10; ++level) {
        const std::string n = std::to_string(level);
        // A fixed two decimals keep the text on the 0.01 grid; printing the sum directly could
        // show the rounding error of the binary fraction.
        gold.push_back({"bid" + n, QString::number(451.84 - 0.01 * level, 'f', 2).toStdString()});
        gold.push_back({"ask" + n, QString::number(451.85 + 0.01 * level, 'f', 2).toStdString()});
        gold.push_back({"bidLot" + n, "7"});
        silver.push_back({"bid" + n, std::to_string(5721 - level)});
        silver.push_back({"ask" + n, std::to_string(5721 + level)});
    }
    return "[quotations]\n" + MakeBrcText(gold) + "\n" + MakeBrcText(silver) + "\n" +
           MakeBrcText({{"ApiName", "onNewMemberBulletin"}, {"bulletin_id", "B1"}}) + "\n";
}

// Moves one encoded line by the given step and decodes the result, so that the tests can compare
// single fields.
CBroadcastPacket Moved(const std::string& line, unsigned step)
{
    CBroadcastPacket packet;
    packet.Decode(CSimulateMgr::MoveQuotation(line, step));
    return packet;
}

TEST_F(SimulateTest, MovedQuotationsWalkAFewTicksAndKeepTheLadder)
{
    dir.Write("Simulate/brc.ini", StreamBrcIni());
    CConfigMgrL brc;
    ASSERT_EQ(brc.Load(sim().GetBrcIniPath(), "quotations"), 0);
    // One line for each broadcast: gold, silver and then the bulletin, which is no quotation.
    const std::vector<std::string> lines = brc.FindSection("quotations")->lines;
    ASSERT_EQ(lines.size(), 3u);

    struct Case
    {
        unsigned step;
        const char* goldLast;
        const char* goldBid10;
        const char* goldAsk10;
        const char* goldHigh;
        const char* goldLow;
        const char* silverLast;
    };
    // The price climbs three ticks, falls to three below the start and is back at step 12. At step
    // 3 the last is 451.85 + 0.03 = 451.88, above the recorded high of 451.86, which rises with
    // it. At step 9 it is 451.82, which pulls the low down from 451.83. Bids and asks shift by the
    // same ticks, so the ladder keeps its shape.
    const Case cases[] = {
        {0, "451.85", "451.74", "451.95", "451.86", "451.83", "5721"},
        {1, "451.86", "451.75", "451.96", "451.86", "451.83", "5722"},
        {3, "451.88", "451.77", "451.98", "451.88", "451.83", "5724"},  // high follows the last
        {9, "451.82", "451.71", "451.92", "451.86", "451.82", "5718"},  // and so does low
        {12, "451.85", "451.74", "451.95", "451.86", "451.83", "5721"}, // the walk comes back
    };
    for (const Case& c : cases) {
        const CBroadcastPacket gold = Moved(lines[0], c.step);
        EXPECT_EQ(gold.Value("last"), c.goldLast) << c.step;
        EXPECT_EQ(gold.Value("bid10"), c.goldBid10) << c.step;
        EXPECT_EQ(gold.Value("ask10"), c.goldAsk10) << c.step;
        EXPECT_EQ(gold.Value("high"), c.goldHigh) << c.step;
        EXPECT_EQ(gold.Value("low"), c.goldLow) << c.step;
        EXPECT_EQ(gold.Value("bidLot1"), "7") << c.step;
        // The sequence number goes up with every step and does not follow the walk: at step 12 the
        // prices are back where they began, but the number is 14.
        EXPECT_EQ(gold.Value("sequenceNo"), std::to_string(2 + c.step));
        EXPECT_EQ(gold.Value("quoteTime").size(), 6u);
        EXPECT_EQ(gold.Value("instID"), "Au(T+D)");
        EXPECT_EQ(Moved(lines[1], c.step).Value("last"), c.silverLast) << c.step;
    }
    // Every step keeps ten ordered levels a side, the best bid below the best ask.
    for (unsigned step = 0; step < 24; ++step)
        for (size_t i = 0; i < 2; ++i) {
            const CBroadcastPacket q = Moved(lines[i], step);
            for (int level = 1; level < 10; ++level) {
                const std::string n = std::to_string(level), next = std::to_string(level + 1);
                // The prices are compared as numbers because they travel as text.
                EXPECT_GT(std::stod(q.Value("bid" + n)), std::stod(q.Value("bid" + next))) << step;
                EXPECT_LT(std::stod(q.Value("ask" + n)), std::stod(q.Value("ask" + next))) << step;
            }
            EXPECT_LT(std::stod(q.Value("bid1")), std::stod(q.Value("ask1"))) << step;
        }
    // A broadcast that is no quotation, and a quotation without prices, pass unchanged.
    EXPECT_EQ(CSimulateMgr::MoveQuotation(lines[2], 3), lines[2]);
    // The name is that of a quotation, but its last price is no number, so there is nothing to
    // move and the line must come back byte for byte.
    const std::string bare = MakeBrcText({{"ApiName", "onRecvSpotQuotation"}, {"last", "x"}});
    EXPECT_EQ(CSimulateMgr::MoveQuotation(bare, 3), bare);
}

TEST_F(SimulateTest, QuoteStreamPlaysRoundsAtTheRateWithMovingPrices)
{
    dir.Write("Simulate/brc.ini", StreamBrcIni());
    // Taken before the start, so the time measured below cannot come out shorter than the stream
    // really took.
    const auto started = std::chrono::steady_clock::now();
    // Twenty rounds a second, four rounds in all. Each round sends the three lines of the section,
    // which makes 12 broadcasts.
    ASSERT_TRUE(sim().StartQuoteStream(20, "quotations", 4));
    const auto b = Broadcasts(12);
    ASSERT_EQ(b.size(), 12u);
    // Round k goes out k/20 s after the start: four rounds take 150 ms at least.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(150));
    // The last broadcast can arrive before the stream has marked itself as ended, so the flag is
    // polled for about a second.
    for (int i = 0; i < 100 && sim().IsQuoteStreamRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(sim().IsQuoteStreamRunning());
    EXPECT_EQ(sim().QuoteRoundsPlayed(), 4u);
    // Rounds are 50 ms apart, so 60 ms are enough for a fifth one to show itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(Broadcasts(12).size(), 12u) << "no fifth round";

    std::vector<std::string> goldLasts;
    // Round k occupies the entries 3k to 3k + 2: gold, silver, bulletin. The gold price goes up a
    // tick from round to round, which shows that the round number serves as the step of the walk.
    for (size_t round = 0; round < 4; ++round) {
        EXPECT_EQ(b[round * 3].Value("instID"), "Au(T+D)");
        EXPECT_FALSE(b[round * 3].Value("ask10").empty());
        EXPECT_EQ(b[round * 3 + 2].GetApiName(), "onNewMemberBulletin");
        goldLasts.push_back(b[round * 3].Value("last"));
    }
    EXPECT_EQ(goldLasts, (std::vector<std::string>{"451.85", "451.86", "451.87", "451.88"}));
}

TEST_F(SimulateTest, QuoteStreamSettingsOfTheDemoData)
{
    dir.Write("Simulate/brc.ini", StreamBrcIni() + "[other]\n" +
                                      MakeBrcText({{"ApiName", "onRecvSpotQuotation"}, {"last", "1.00"}}) + "\n");
    struct Case
    {
        const char* settings;
        bool streams;
        const char* firstApiName;
    };
    // Without arguments StartQuoteStream takes its rate and section from [brc_stream]. A rate of
    // zero or less turns the stream off, and so does a section that does not exist. A rate that is
    // no number only falls back to the default and still streams.
    const Case cases[] = {
        {"", true, "onRecvDeferQuotation"}, // one round a second, "quotations"
        {"[brc_stream]\nrate=0\n", false, ""},
        {"[brc_stream]\nrate=-2\n", false, ""},
        {"[brc_stream]\nrate=5\nsection=other\n", true, "onRecvSpotQuotation"},
        {"[brc_stream]\nrate=fast\n", true, "onRecvDeferQuotation"}, // logged, the default rate
        {"[brc_stream]\nsection=missing\n", false, ""},
    };
    for (const Case& c : cases) {
        // The file is rewritten for each row, so a start must read the settings afresh and not
        // keep those of the row before.
        dir.Write("Simulate/Data.ini", std::string(kDataIni) + c.settings);
        {
            // The receiver is still running, so the list is cleared under its lock.
            std::lock_guard<std::mutex> lock(m_mutex);
            broadcasts.clear();
        }
        EXPECT_EQ(sim().StartQuoteStream(), c.streams) << c.settings;
        EXPECT_EQ(sim().IsQuoteStreamRunning(), c.streams) << c.settings;
        if (c.streams) {
            const auto b = Broadcasts(1);
            ASSERT_FALSE(b.empty()) << c.settings;
            EXPECT_EQ(b[0].GetApiName(), c.firstApiName) << c.settings;
        }
        // A stop ends the stream at once, between rounds.
        const auto stopping = std::chrono::steady_clock::now();
        sim().StopQuoteStream();
        // At the default rate the next round is a second away. A stop within half a second
        // therefore has to interrupt the wait and not sleep through it.
        EXPECT_LT(std::chrono::steady_clock::now() - stopping, std::chrono::milliseconds(500));
        EXPECT_FALSE(sim().IsQuoteStreamRunning());
        // What the stream posted before the stop still arrives through the
        // receiver's queue; the next case starts after it.
        WaitForQuiet();
    }
}

TEST_F(SimulateTest, RequestPathAnswersOfflineAndWarnsForEachForcedRequest)
{
    std::vector<std::pair<int, std::string>> lines;
    std::mutex lineMutex;
    // Log lines can come from other threads than the test's, so the sink collects them under a
    // mutex of its own.
    CommLog::SetSink([&](int level, const std::string& line) {
        std::lock_guard<std::mutex> lock(lineMutex);
        lines.emplace_back(level, line);
    });
    CCommHandler& handler = CCommHandler::Instance();
    handler.ResetForTest();
    CallContext params;
    StrRecord2 initResult;
    // With a path that does not exist Init has to fail, which proves that the answers below come
    // from the simulation and not from a bound library.
    handler.SetLibraryPath(dir.Path("no-such-library.so"));
    EXPECT_NE(handler.Init(initResult, params), 0) << "the library cannot be bound here";

    // Sends a request through the full request path, where the choice between library and
    // simulation is made, and returns the code together with the packet.
    auto send = [&](const std::string& code, const BrcFields& fields) {
        CReqPacket req = MakeReq(fields);
        CRspPacket rsp;
        StrRecord2 answer;
        CallContext ctx;
        ctx.code = code;
        const int rc = handler.HandlePacketCommon(rsp, answer, req, ctx);
        return std::make_pair(rc, rsp);
    };
    CSysConfig::Instance().SetOffline(true);
    auto offline = send("4041", {{"b_market_id", "02"}});
    EXPECT_EQ(offline.first, 0);
    EXPECT_EQ(offline.second.Value("rsp_msg"), "ok");
    EXPECT_EQ(Broadcasts(2).size(), 2u) << "simulated broadcasts arrive although the library is not bound";
    CSysConfig::Instance().SetOffline(false);

    // The client is online again, and only the ForceSim entry for this product in the fixture's
    // config.ini brings the request to the simulation. Data.ini has no section 4011, so it gets
    // the plain success answer.
    auto forced = send("4011", {{"prod_code", "Au99.99"}});
    EXPECT_EQ(forced.first, 0);
    int warnings = 0;
    {
        // Exactly one warning has to name both ForceSim and the request code. The offline order
        // before it was simulated too but must not be counted as forced.
        std::lock_guard<std::mutex> lock(lineMutex);
        for (const auto& [level, line] : lines)
            warnings += level == CommLog::kWarning && line.find("ForceSim") != std::string::npos &&
                        line.find("4011") != std::string::npos;
    }
    EXPECT_EQ(warnings, 1);
    handler.ResetForTest();
}

TEST_F(SimulateTest, SimulatedPacketsAreLoggedMasked)
{
    std::vector<std::string> lines;
    std::mutex lineMutex;
    CommLog::SetSink([&](int, const std::string& line) {
        std::lock_guard<std::mutex> lock(lineMutex);
        lines.push_back(line);
    });
    StrMap all;
    // Mode a makes the packets appear in the log. The setting belongs to a singleton, so it is set
    // to n again after the request.
    all.Set("mode", "a");
    PktControlImpl::Instance().Configure(all);
    CSysConfig::Instance().SetOffline(true);

    CReqPacket req = MakeReq({{"user_id", "u1"}, {"user_pwd", "pwdFromUser"}, {"oper_flag", "1"}});
    CRspPacket rsp;
    StrRecord2 answer;
    CallContext ctx;
    ctx.code = "8001";
    EXPECT_EQ(CCommHandler::Instance().HandlePacketCommon(rsp, answer, req, ctx), 0);
    EXPECT_EQ(rsp.Value("session_key"), "k3yFromData") << "only the log is masked, not the answer";

    StrMap none;
    none.Set("mode", "n");
    PktControlImpl::Instance().Configure(none);
    // The sink is removed before the loop below, which reads lines without taking the mutex.
    CommLog::SetSink(nullptr);
    bool sawRequest = false;
    bool sawAnswer = false;
    // Two things are needed: no line may contain the values, and the request and the answer must
    // both be found with their masks. Without the second part an empty log would pass.
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("pwdFromUser"), std::string::npos) << line;
        EXPECT_EQ(line.find("k3yFromData"), std::string::npos) << line;
        sawRequest |= line.find("req [8001]") != std::string::npos && line.find("user_pwd=******") != std::string::npos;
        sawAnswer |= line.find("rsp [8001]") != std::string::npos && line.find("session_key=******") != std::string::npos;
    }
    EXPECT_TRUE(sawRequest);
    EXPECT_TRUE(sawAnswer);
}

// Needs no fixture, since it only reads the ini files of the source tree and checks them against
// the handler table.
TEST(ShippedSimulation, EveryDemoBroadcastIsKnownAndTheLoginIsAnswered)
{
    const std::string base = std::string(KORVANE_SOURCE_DIR) + "/resources/Simulate/";
    CConfigMgrL brc;
    ASSERT_EQ(brc.Load(base + "brc.ini", ""), 0);
    ASSERT_NE(brc.FindSection("default"), nullptr);
    int lines = 0;
    for (const IniSection& section : brc.m_sections)
        for (const std::string& line : section.lines) {
            ++lines;
            CBroadcastPacket packet;
            packet.Decode(line);
            EXPECT_NE(BrcHandlerTable::Find(packet.GetApiName()), nullptr) << line;
            // A broadcast line starts with the length of its body in eight digits: a body of 120
            // bytes needs the prefix 00000120. The length is in bytes, so a line edited by hand
            // must have its prefix adjusted as well.
            const std::string body = line.substr(8);
            EXPECT_EQ(line.substr(0, 8), QString::asprintf("%08zu", body.size()).toStdString()) << line;
        }
    // The checks sit inside the loops, so a file without lines would pass them all; this count
    // prevents that.
    EXPECT_GT(lines, 10);
    // Answers the demo login and its first requests depend on. The section names are full keys,
    // such as 8001_2 for code 8001 with oper_flag 2.
    for (const char* section : {"8006", "8001_2", "8001_1", "1020", "4041", "4061"}) {
        std::string code;
        ReadIniString(code, section, "rsp_code", base + "Data.ini");
        EXPECT_EQ(code, "00000000") << section;
    }
}

TEST(ShippedSimulation, TheStreamedQuotationsCarryTenLevelsEveryRound)
{
    const std::string base = std::string(KORVANE_SOURCE_DIR) + "/resources/Simulate/";
    std::string rate, section;
    ReadIniString(rate, "brc_stream", "rate", base + "Data.ini");
    // The section is taken from the settings and not written here, so the test follows the demo
    // data if another section is chosen.
    ReadIniString(section, "brc_stream", "section", base + "Data.ini");
    EXPECT_EQ(rate, "1");
    CConfigMgrL brc;
    ASSERT_EQ(brc.Load(base + "brc.ini", section), 0);
    ASSERT_NE(brc.FindSection(section), nullptr) << section;
    const std::vector<std::string>& lines = brc.FindSection(section)->lines;
    ASSERT_EQ(lines.size(), 4u);
    for (const std::string& line : lines)
        for (unsigned step = 0; step < 12; ++step) {
            CBroadcastPacket q;
            q.Decode(CSimulateMgr::MoveQuotation(line, step));
            EXPECT_NE(BrcHandlerTable::Find(q.GetApiName()), nullptr);
            // Start values that let level 1 pass on either side; from then on each level is
            // compared with the one before it.
            double previousBid = 1e12, previousAsk = 0;
            for (int level = 1; level <= 10; ++level) {
                const double bid = std::stod(q.Value("bid" + std::to_string(level)));
                const double ask = std::stod(q.Value("ask" + std::to_string(level)));
                EXPECT_LT(bid, previousBid) << line << " " << step;
                EXPECT_GT(ask, previousAsk) << line << " " << step;
                previousBid = bid;
                previousAsk = ask;
            }
            EXPECT_LT(std::stod(q.Value("bid1")), std::stod(q.Value("ask1")));
        }
}

// The login's replay fills the quotations and states and brings no order the
// customer never sent (offline shows only what he does); the demo day's
// returns lie in a section of their own.
TEST(ShippedSimulation, DefaultReplayFillsTheStoresAndNoOrdersHeNeverSent)
{
    const std::string base = std::string(KORVANE_SOURCE_DIR) + "/resources/Simulate/";
    // Left-over orders or quotes of another test would spoil the checks for absence below, so the
    // stores are emptied first.
    CGlobalMgr::Instance().Clear();
    CGlobalMgr::Instance().SetLoginUserId("1001000001");
    COrderHandler::Instance().Clear();
    CQuotationStore::GetInstance().ClearAll();
    // Counts these two messages from here to the end of the test, over both replays.
    BusRecorder bus({BusMsgId::kRiskNotice, BusMsgId::kMatch});
    CConfigMgrL brc;
    ASSERT_EQ(brc.Load(base + "brc.ini", "default"), 0);
    // The lines go straight to the handler on this thread, without the receiver, so the stores can
    // be read right after the loop.
    for (const std::string& line : brc.FindSection("default")->lines)
        BrcHandler::OnRevPacket(line);
    for (const char* inst : {"Au99.99", "Au(T+D)", "mAu(T+D)", "Ag(T+D)"}) {
        // Only the instrument is filled in; FindQuote looks it up and puts the stored quote into
        // the same object.
        QtCommon q{InsInfo(inst)};
        EXPECT_TRUE(CQuotationStore::GetInstance().FindQuote(q)) << inst;
        EXPECT_GT(q.last, 0) << inst;
        EXPECT_EQ(CQuotationStore::GetInstance().GetInstStateText(inst), "5") << inst;
    }
    OrderInfo o;
    EXPECT_FALSE(COrderHandler::Instance().GetOrderByLocalNo("904", o)) << "a failed order he never sent";
    EXPECT_TRUE(COrderHandler::Instance().GetMatches().empty());
    EXPECT_EQ(bus.Count(BusMsgId::kMatch), 0);
    EXPECT_EQ(bus.Count(BusMsgId::kRiskNotice), 1);

    // The second replay is the counterpart of the checks above. The orders 902 and 904 can be
    // found once their section is played, so the lookup of 904 failed because the default section
    // does not contain it.
    CConfigMgrL orders;
    ASSERT_EQ(orders.Load(base + "brc.ini", "orders"), 0);
    ASSERT_NE(orders.FindSection("orders"), nullptr);
    for (const std::string& line : orders.FindSection("orders")->lines)
        BrcHandler::OnRevPacket(line);
    ASSERT_TRUE(COrderHandler::Instance().GetOrderByLocalNo("902", o));
    EXPECT_EQ(o.status, "d");
    ASSERT_TRUE(COrderHandler::Instance().GetOrderByLocalNo("904", o));
    EXPECT_EQ(o.status, "2");
    // Two order matches and the matches of a delivery and a middle-position application.
    EXPECT_EQ(COrderHandler::Instance().GetMatches().size(), 4u);
    // The count was 0 after the first replay, so all four notices belong to the orders section.
    EXPECT_EQ(bus.Count(BusMsgId::kMatch), 4);
    COrderHandler::Instance().Clear();
    CQuotationStore::GetInstance().ClearAll();
    CGlobalMgr::Instance().Clear();
}

namespace {
// The program folder `dir` with the shipped demo answers, offline, and no
// session yet.
void GoOfflineWithTheDemoData(TempDir& dir)
{
    // QFile::copy does not create folders, so the target folder has to exist first. An ASSERT in a
    // helper leaves only the helper, which is why the callers wrap it in ASSERT_NO_FATAL_FAILURE.
    QDir().mkpath(QString::fromStdString(dir.Path("Simulate")));
    ASSERT_TRUE(QFile::copy(QString(KORVANE_SOURCE_DIR) + "/resources/Simulate/Data.ini",
                            QString::fromStdString(dir.Path("Simulate/Data.ini"))));
    dir.Write("config.ini", "[info]\nIniEncMode=n\n");
    CSysConfig::Instance().Load(dir.Dir());
    CSysConfig::Instance().SetOffline(true);
    CGlobalMgr::Instance().Clear();
}
} // namespace

// Offline, as online, the order success message names the order's local
// number: the number under which its broadcasts bring it into the book.
TEST(ShippedSimulation, AnOfflineOrderIsReportedWithTheLocalNumberOfTheBookedOrder)
{
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(GoOfflineWithTheDemoData(dir));
    CGlobalMgr::Instance().SetLoginUserId("1001000001");
    COrderHandler::Instance().Clear();
    // Starts the numbers at 001, which the answer, the message and the booked order are all
    // compared with.
    CSimulateMgr::Instance().InitSeqNum();
    // The receiver has to run here, since the order is booked from its broadcasts and not by
    // SendOrder itself.
    CBroadcastReciver::Instance().Start();

    OrderRequest order;
    order.ins = InsInfo("Au(T+D)");
    order.ins.bourseId = "01";
    order.tradeType.direction = 1;
    order.tradeType.kind = 3;
    order.price = 451.8;
    order.amount = 2;
    order.orderType = "1";
    OrderAnswer answer;
    // The message list is shared by the process and may hold entries already, so only its growth
    // by one is checked.
    const int before = CSysMsgList::Instance().Size();
    EXPECT_EQ(CTradeHandler::Instance().SendOrder(answer, order, CommHandlerBase::kNotifyNever), 0);
    EXPECT_EQ(answer.local_order_no, "001");
    const std::vector<SysMsgInfo> messages = CSysMsgList::Instance().GetAll();
    ASSERT_EQ(messages.size(), static_cast<size_t>(before) + 1);
    EXPECT_EQ(messages.back().title, "报单成功");
    // The line end belongs to the text searched for; without it a longer number that begins with
    // 001 would match too.
    EXPECT_NE(messages.back().content.find("本地报单号：001\r\n"), std::string::npos) << messages.back().content;

    OrderInfo booked;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // The broadcasts are handled on the receiver thread and can come after SendOrder has returned,
    // so the book is polled for up to two seconds. If the order never appears, booked stays empty
    // and the next check fails.
    while (!COrderHandler::Instance().GetOrderByLocalNo("001", booked) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(booked.localOrderNo, "001") << "the order is booked under the number its message names";
    EXPECT_EQ(booked.req.ins.prodCode, "Au(T+D)");

    // The receiver is joined before the stores are cleared, so a late broadcast cannot put an
    // order back for the next test.
    CBroadcastReciver::Instance().StopAndJoin();
    CSysConfig::Instance().SetOffline(false);
    COrderHandler::Instance().Clear();
    CGlobalMgr::Instance().Clear();
    CDelayReqHandler::Instance().DropQueued();
}

TEST(ShippedSimulation, OfflineLoginIsAnsweredFromTheDemoData)
{
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(GoOfflineWithTheDemoData(dir));
    // Both login kinds are tried, 2 before 1, each with its own section in the demo data. The
    // exchange date is checked for flag 1 only.
    for (int flag : {2, 1}) {
        LoginRequest request;
        request.oper_flag = flag;
        request.user_id = "1001000001";
        LoginAnswer answer;
        EXPECT_EQ(CTradeHandler::Instance().Login(answer, request, {}, CommHandlerBase::kNotifyNever), 0) << flag;
        // The answer has to carry the user id of the request, whichever of the two logins was
        // sent.
        EXPECT_EQ(answer.user_id, "1001000001") << flag;
        if (flag == 1) {
            EXPECT_EQ(answer.exch_date, "20261217");
        }
    }
    // Offline mode, the session and queued refreshes live in singletons and would otherwise carry
    // over into the next test.
    CSysConfig::Instance().SetOffline(false);
    CGlobalMgr::Instance().Clear();
    CDelayReqHandler::Instance().DropQueued();
}
