/*
 * Feeds hand-made broadcast packets to the static handlers of CBroadcastHandler and checks both
 * results: the record published on the message bus and the state left in the shared stores. A
 * BusRecorder counts the message ids it was given and runs a hook during a publication, where a
 * test copies the record. The stores, the session data and the link state are process-wide
 * singletons, so the fixture resets them around each test. A recorder has to exist before the
 * handler runs, or the publication goes uncounted.
 */
#include "tests/client/BrcTestSupport.h"

#include "client/comm/BrcNoticeRecords.h"
#include "client/comm/BusMsgId.h"
#include "client/comm/CConnectStateMgr.h"
#include "client/comm/CDelayReqHandler.h"
#include "client/comm/RfqServices.h"
#include "client/refdata/CQuotationStore.h"
#include "client/session/CBroadcastHandler.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/COrderHandler.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

class BroadcastNoticeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CGlobalMgr::Instance().Clear();
        CQuotationStore::GetInstance().ClearAll();
        COrderHandler::Instance().Clear();
    }
    void TearDown() override
    {
        CGlobalMgr::Instance().Clear();
        CQuotationStore::GetInstance().ClearAll();
        // Puts the link back to down, because SetUp does not. ConnectionStateFollowsConState
        // counts changes and gets its 3 only when it starts from state 0.
        CConnectStateMgr::Instance().HandleConnectStateChange("0");
        // The handlers queue refreshes; none may reach another test.
        CDelayReqHandler::Instance().DropQueued();
    }
};

// The bus carries a record as an address in WPARAM. Copying it inside the hook keeps the test
// independent of how long the publisher's record lives. The cast checks nothing, so Record must be
// the type that belongs to the message id.
template <typename Record>
Record Copy(WPARAM w)
{
    return *reinterpret_cast<const Record*>(w);
}

} // namespace

TEST_F(BroadcastNoticeTest, QuotationReachesTheStoreAndBus5)
{
    BusRecorder bus({BusMsgId::kQuotation});
    QtCommon published;
    bus.hook = [&](int, WPARAM w, LPARAM, int) { published = Copy<QtCommon>(w); };
    // No bourse is given, yet the record comes out with bourse "01". The change is derived as last
    // minus lastSettle, 452.3 - 450 = 2.3, and the time "09:30:15" becomes the number 93015,
    // without its leading zero.
    CBroadcastPacket p = MakeBrc({{"ApiName", "onRecvDeferQuotation"}, {"instID", "Au(T+D)"}, {"last", "452.3"},
                                  {"lastSettle", "450"}, {"bid1", "452.2"}, {"bidLot1", "7"}, {"quoteTime", "09:30:15"}});
    CBroadcastHandler::onRecvQuotation(p);
    ASSERT_EQ(bus.Count(BusMsgId::kQuotation), 1);
    EXPECT_EQ(published.ins.prodCode, "Au(T+D)");
    EXPECT_EQ(published.ins.bourseId, "01");
    EXPECT_DOUBLE_EQ(published.last, 452.3);
    EXPECT_NEAR(published.upDown, 2.3, 1e-9);
    EXPECT_EQ(published.bid[0].lot, 7);
    EXPECT_EQ(published.quoteTime, 93015);
    // A quote holding nothing but its instrument serves as the search key, and FindQuote fills in
    // the rest.
    QtCommon stored(InsInfo("Au(T+D)"));
    ASSERT_TRUE(CQuotationStore::GetInstance().FindQuote(stored));
    EXPECT_DOUBLE_EQ(stored.bid[0].price, 452.2);
}

TEST_F(BroadcastNoticeTest, DeliveryQuoteTakesTheLowerCaseSpellingFirst)
{
    // The bid side comes in both spellings with different values, so the 3 shows which one wins.
    // The ask side has just the capital spelling, so the 40 shows that it is still read when the
    // other is absent.
    CBroadcastPacket both = MakeBrc({{"instID", "Au(T+D)"}, {"bidLot", "1"}, {"askLot", "2"}, {"midbidLot", "3"},
                                     {"midBidLot", "30"}, {"midAskLot", "40"}});
    BusRecorder bus({BusMsgId::kDeliveryQuote});
    CBroadcastHandler::onRecvDeferDeliveryQuotation(both);
    DeliveryQuote q;
    ASSERT_EQ(CQuotationStore::GetInstance().GetDeliveryQuote(q, "Au(T+D)"), 0);
    EXPECT_EQ(q.bidLot, 1);
    EXPECT_EQ(q.askLot, 2);
    EXPECT_EQ(q.midBidLot, 3);
    EXPECT_EQ(q.midAskLot, 40);
    EXPECT_EQ(bus.Count(BusMsgId::kDeliveryQuote), 1);
}

TEST_F(BroadcastNoticeTest, InstrumentStatesKeepTheNewestSequenceAndOnlyTheFirstWaits)
{
    // Without this reset an instrument state handled earlier in the process would already have
    // used up the first wait, and the lower bound below would fail.
    CBroadcastHandler::ResetInstStateSeen();
    BusRecorder bus({BusMsgId::kInstState});
    // Returns the time spent in the handler. That works because the wait happens inside the call,
    // on the calling thread.
    auto state = [](const std::string& seq, const std::string& trade) {
        CBroadcastPacket p = MakeBrc({{"instID", "Ag(T+D)"}, {"tradeState", trade}, {"SequenceNo", seq}});
        const auto start = std::chrono::steady_clock::now();
        CBroadcastHandler::onRecvRtnInstStateUpdate(p);
        return std::chrono::steady_clock::now() - start;
    };
    EXPECT_GE(state("12", "5"), std::chrono::milliseconds(CBroadcastHandler::kFirstInstStateDelayMs));
    EXPECT_TRUE(CBroadcastHandler::InstStateSeen());
    // The repeated number 12 brings a different trade state, "6", so the "5" read afterwards
    // proves that the update was dropped.
    EXPECT_LT(state("12", "6"), std::chrono::milliseconds(CBroadcastHandler::kFirstInstStateDelayMs));
    EXPECT_EQ(CQuotationStore::GetInstance().GetInstStateText("Ag(T+D)"), "5") << "same sequence is not newer";
    state("13", "7");
    EXPECT_EQ(CQuotationStore::GetInstance().GetInstStateText("Ag(T+D)"), "7");
    EXPECT_EQ(bus.Count(BusMsgId::kInstState), 2);
}

TEST_F(BroadcastNoticeTest, SysInitStartsANewTradeDay)
{
    CBroadcastPacket order = MakeBrc({{"localOrderNo", "sysinit-1"}, {"status", "o"}});
    CBroadcastHandler::onRecvSpotOrder(order);
    CBroadcastPacket quote = MakeBrc({{"instID", "Au99.99"}, {"last", "450"}});
    CBroadcastHandler::onRecvQuotation(quote);
    // Writes down the calls in the order they arrive. The object is local, so it has to be
    // uninstalled before the test ends; otherwise a pointer to a dead object would stay installed.
    struct RecordingRfq : RfqServices
    {
        std::vector<std::string> calls;
        void OnSysInit(const SysInitInfo& info) override { calls.push_back("init " + info.new_exch_date); }
        void ClearStdQuotes() override { calls.push_back("quotes"); }
        void ClearStdIndex() override { calls.push_back("index"); }
    } rfq;
    RfqServices::Install(&rfq);
    BusRecorder bus({BusMsgId::kSysInit, BusMsgId::kPreOrders});
    SysInitInfo seen;
    int flag = -1;
    bus.hook = [&](int id, WPARAM w, LPARAM, int f) {
        if (id == BusMsgId::kSysInit) {
            seen = Copy<SysInitInfo>(w);
            flag = f;
        }
    };
    CBroadcastPacket init = MakeBrc({{"bourse_id", "01"}, {"old_exch_date", "20261216"}, {"new_exch_date", "20261217"}});
    CBroadcastHandler::onSysInit(init);
    EXPECT_TRUE(COrderHandler::Instance().GetOrders().empty());
    QtCommon q(InsInfo("Au99.99"));
    EXPECT_FALSE(CQuotationStore::GetInstance().FindQuote(q));
    EXPECT_EQ(CGlobalMgr::Instance().GetExchDate(), "20261217");
    EXPECT_EQ(CGlobalMgr::Instance().GetLastExchDate(), "20261216");
    EXPECT_EQ(seen.new_exch_date, "20261217");
    EXPECT_EQ(seen.old_exch_date, "20261216");
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(bus.Count(BusMsgId::kPreOrders), 1);
    RfqServices::Install(nullptr);
    // The init call comes first, then the quotes and the index are cleared; comparing the whole
    // vector also fixes this order.
    EXPECT_EQ(rfq.calls, (std::vector<std::string>{"init 20261217", "quotes", "index"}));
}

TEST_F(BroadcastNoticeTest, SysStatChangeMarksTheLinkUpEvenWhenItWasDown)
{
    CConnectStateMgr::Instance().HandleConnectStateChange("0");
    BusRecorder bus({BusMsgId::kConnectState});
    // Of the two status fields m_sys_stat is the one kept as the system status: the result is "2",
    // not "1".
    CBroadcastPacket p = MakeBrc({{"exch_date", "20261217"}, {"m_sys_stat", "2"}, {"b_sys_stat", "1"}});
    CBroadcastHandler::onSysStatChange(p);
    EXPECT_EQ(CConnectStateMgr::Instance().GetState(), 1);
    EXPECT_EQ(CGlobalMgr::Instance().GetSysStat(), "2");
    EXPECT_EQ(CGlobalMgr::Instance().GetExchDate(), "20261217");
    CBroadcastHandler::onSysStatChange(p);
    ASSERT_EQ(bus.Count(BusMsgId::kConnectState), 2) << "once per broadcast, also when already up";
    // For this id WPARAM is the state itself and not an address, so no Copy is needed.
    EXPECT_EQ(bus.calls[0].w, 1u);
    EXPECT_EQ(bus.calls[1].w, 1u);
}

TEST_F(BroadcastNoticeTest, ConnectionStateFollowsConState)
{
    BusRecorder bus({BusMsgId::kConnectState});
    struct Case
    {
        const char* value;
        int state;
    };
    // Read in order from a link that is down: "1" is a change, the empty value also means up and
    // changes nothing, "0" is a change, "x" counts as down and changes nothing, and the last "1"
    // is the third change.
    const Case cases[] = {{"1", 1}, {"", 1}, {"0", 0}, {"x", 0}, {"1", 1}};
    for (const Case& c : cases) {
        CBroadcastPacket p = MakeBrc({{"ApiName", "ConState"}, {"con_state", c.value}});
        CBroadcastHandler::ConState(p);
        EXPECT_EQ(CConnectStateMgr::Instance().GetState(), c.state) << c.value;
    }
    EXPECT_EQ(bus.Count(BusMsgId::kConnectState), 3) << "only changes are published";
}

TEST_F(BroadcastNoticeTest, RiskNoticesAndDegreesOnlyForTheCustomer)
{
    CGlobalMgr::Instance().SetLoginUserId("1001");
    BusRecorder bus({BusMsgId::kRiskNotice, BusMsgId::kRiskDegree});
    RiskNotice notice;
    bus.hook = [&](int id, WPARAM w, LPARAM, int) {
        if (id == BusMsgId::kRiskNotice)
            notice = Copy<RiskNotice>(w);
    };
    CBroadcastPacket other = MakeBrc({{"acct_no", "1002"}, {"notify_title", "t"}});
    CBroadcastHandler::onRiskNotify(other);
    EXPECT_EQ(bus.Count(BusMsgId::kRiskNotice), 0);
    CBroadcastPacket own = MakeBrc({{"acct_no", "1001"}, {"notify_title", "追加保证金"}, {"risk_idx1", "0.9"}});
    CBroadcastHandler::onRiskNotify(own);
    EXPECT_EQ(bus.Count(BusMsgId::kRiskNotice), 1);
    EXPECT_EQ(notice.notify_title, "追加保证金");
    EXPECT_EQ(notice.risk_idx1, "0.9");

    // A degree change without AcctNos is meant for everybody and passes; 1002 is dropped and 1001
    // passes, which gives the count of 2.
    CBroadcastPacket any = MakeBrc({{"risk_grade", "2"}});
    CBroadcastPacket otherDegree = MakeBrc({{"AcctNos", "1002"}});
    CBroadcastPacket ownDegree = MakeBrc({{"AcctNos", "1001"}, {"oper_flag", "3"}});
    CBroadcastHandler::onCustRiskDegreeChange(any);
    CBroadcastHandler::onCustRiskDegreeChange(otherDegree);
    CBroadcastHandler::onCustRiskDegreeChange(ownDegree);
    EXPECT_EQ(bus.Count(BusMsgId::kRiskDegree), 2);
}

TEST_F(BroadcastNoticeTest, NoticesArePublishedWithTheirRecords)
{
    BusRecorder bus({BusMsgId::kForceLogout, BusMsgId::kNewBulletin, BusMsgId::kWindVane, BusMsgId::kDeferFeeRate});
    std::vector<std::string> seen;
    // Each id has its own record type, so the cast is chosen by the id.
    bus.hook = [&](int id, WPARAM w, LPARAM, int) {
        switch (id) {
        case BusMsgId::kForceLogout: seen.push_back(Copy<ForceLogoutInfo>(w).hint_msg); break;
        case BusMsgId::kNewBulletin: seen.push_back(Copy<BulletinNotice>(w).title); break;
        case BusMsgId::kWindVane: seen.push_back(Copy<WindVaneInfo>(w).lookPer); break;
        case BusMsgId::kDeferFeeRate: seen.push_back(Copy<DeferFeeRateNotice>(w).feeRate); break;
        }
    };
    CBroadcastPacket logout = MakeBrc({{"session_id", "s1"}, {"hint_msg", "您已在别处登录"}});
    CBroadcastPacket bulletin = MakeBrc({{"bulletin_id", "7"}, {"title", "公告"}});
    CBroadcastPacket vane = MakeBrc({{"prod_code", "Au(T+D)"}, {"lookPer", "12.5"}});
    CBroadcastPacket fee1 = MakeBrc({{"instID", "Au(T+D)"}, {"feeRate", "0.0002"}, {"effectDate", "20261217"}});
    CBroadcastPacket fee2 = MakeBrc({{"instID", "Au(T+D)"}, {"feeRate", "0.0003"}, {"effectDate", "20261218"}});
    CBroadcastHandler::onForceLogout(logout);
    CBroadcastHandler::onNewMemberBulletin(bulletin);
    CBroadcastHandler::onWindVane(vane);
    CBroadcastHandler::onDeferFeeRateNotify(fee1);
    CBroadcastHandler::onDeferFeeRateNotify(fee2);
    EXPECT_EQ(seen, (std::vector<std::string>{"您已在别处登录", "公告", "12.5", "0.0002", "0.0003"}));
    // Both notices were published as they came, but the stored one is a merge: rate 0.0003 from
    // the second, date 20261217 from the first.
    DeferFeeRateNotice stored;
    ASSERT_TRUE(CQuotationStore::GetInstance().GetDeferFeeRate(stored, "Au(T+D)"));
    EXPECT_EQ(stored.feeRate, "0.0003");
    EXPECT_EQ(stored.effectDate, "20261217") << "a later notice keeps the first effective date";
}
