// The whole road of a broadcast: the bank-server stand-in (a program of its
// own), the real VantorApi bound by the client, a login without authentication,
// the broadcast stream opened with "0002", and the client's receiver filling
// the quotation store and the order book. Dropping the stand-in takes the
// connection state to 0; starting it again brings it back to 1.

#include "tests/client/BrcTestSupport.h"
#include "TempDir.h"

#include "client/comm/BusMsgId.h"
#include "client/comm/CBroadcastReciver.h"
#include "client/comm/CCommHandler.h"
#include "client/comm/CConnectStateMgr.h"
#include "framework/util/Md5.h"
#include "client/refdata/CQuotationStore.h"
#include "client/session/COrderHandler.h"
#include "client/settings/CSysConfig.h"
#include "tests/client/StandInFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>


#if defined(HAVE_REAL_VANTORAPI) && defined(HAVE_BANKSERVER)

namespace {

bool WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

class BroadcastEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_standIn.WriteConfig(m_dir.Path(""), "certs", 20);
        m_dir.Write("Api.cfg",
                    standin::ApiConfig("qt_brc=onRecvSpotQuotation,onRecvForwardQuotation,onRecvDeferQuotation\n"));
        CQuotationStore::GetInstance().ClearAll();
        COrderHandler::Instance().Clear();
        CConnectStateMgr::Instance().HandleConnectStateChange("0");
    }

    void TearDown() override
    {
        CCommHandler& handler = CCommHandler::Instance();
        if (handler.IsBound())
            handler.Release();
        CBroadcastReciver::Instance().StopAndJoin();
        handler.ResetForTest();
        m_standIn.Stop();
        CQuotationStore::GetInstance().ClearAll();
        COrderHandler::Instance().Clear();
        CConnectStateMgr::Instance().HandleConnectStateChange("0");
    }

    int Send(const std::string& code, const BrcFields& fields, CRspPacket& rsp)
    {
        CReqPacket req = MakeReq(fields);
        StrRecord2 answer;
        CallContext ctx;
        ctx.code = code;
        return CCommHandler::Instance().HandlePacketCommon(rsp, answer, req, ctx);
    }

    standin::WorkingDir m_cwd;
    TempDir m_dir;
    standin::StandInProgram m_standIn;
};

} // namespace

TEST_F(BroadcastEndToEnd, QuotationsOrdersAndConnectionStateReachTheClient)
{
    ASSERT_EQ(m_standIn.Start(), "");

    ASSERT_TRUE(m_cwd.Enter(m_dir.Dir()));
    CSysConfig::Instance().Load(KORVANE_BIN_DIR);
    CSysConfig::Instance().SetOffline(false);
    CCommHandler& handler = CCommHandler::Instance();
    handler.ResetForTest();
    CBroadcastReciver::Instance().SetDispatcher(nullptr);
    CallContext params;
    params.params = {{"use_auth", "0"}, {"proxy_type", "0"}, {"return_com", "1"}, {"psw_enc", "1"}};
    StrRecord2 init;
    ASSERT_EQ(handler.Init(init, params), 0) << init.rsp_msg;
    handler.SetHeadUserId("C0001");

    CRspPacket login;
    ASSERT_EQ(Send("8001", {{"oper_flag", "1"}, {"user_id", "C0001"}, {"user_id_type", "1"}, {"user_type", "2"}, {"term_type", "03"},
                            {"user_pwd", ::Md5Hex(std::string("123456"))}, {"server_info", m_standIn.ServerInfo()}},
                   login),
              0)
        << login.GetRspCode() << " " << login.GetRspMsg();
    ASSERT_EQ(login.GetRspCode(), "00000000") << login.GetRspMsg();
    ASSERT_EQ(handler.BroadcastLogin(), 0);

    EXPECT_TRUE(WaitUntil([] { return CConnectStateMgr::Instance().GetState() == 1; }, 5000));
    EXPECT_TRUE(WaitUntil(
        [] {
            for (const char* inst : {"Au99.99", "Au(T+D)", "mAu(T+D)", "Ag(T+D)"}) {
                QtCommon q{InsInfo(inst)};
                if (!CQuotationStore::GetInstance().FindQuote(q) || q.last <= 0)
                    return false;
            }
            return true;
        },
        5000))
        << "every instrument's quotation reaches the store";

    CRspPacket order;
    ASSERT_EQ(Send("4041", {{"b_market_id", "02"}, {"prod_code", "Au(T+D)"}, {"bs", "b"}, {"offset_flag", "0"},
                            {"entr_price", "451.8"}, {"entr_amount", "2"}},
                   order),
              0);
    // The returns carry the local order number that the answer gave.
    const std::string local = order.Value("local_order_no");
    ASSERT_FALSE(local.empty());
    EXPECT_TRUE(WaitUntil([&] { return COrderHandler::Instance().HasOrder(local); }, 5000));
    EXPECT_TRUE(WaitUntil([] { return !COrderHandler::Instance().GetMatches().empty(); }, 5000));

    // A cancel's answer comes through the 3DES envelope to a client logged in
    // without the authentication server, and is read like any other: the
    // order is usually filled by now, so the cancel is refused with the
    // stand-in's text; a still working order is cancelled.
    CRspPacket cancel;
    Send("4061", {{"oper_flag", "1"}, {"cancel_order_no", order.Value("order_no")}}, cancel);
    const std::string code = cancel.GetRspCode();
    EXPECT_TRUE(code == "ERR04061" || code == "00000000") << code << " " << cancel.GetRspMsg();
    EXPECT_FALSE(cancel.GetRspMsg().empty());

    BusRecorder states({BusMsgId::kConnectState});
    m_standIn.Stop();
    EXPECT_TRUE(WaitUntil([] { return CConnectStateMgr::Instance().GetState() == 0; }, 5000));
    ASSERT_EQ(m_standIn.Start(), "");
    // The state changes before its notice is published, so the wait is on
    // the notices themselves.
    EXPECT_TRUE(WaitUntil(
        [&] {
            const std::vector<BusRecorder::Call> seen = states.Snapshot();
            return seen.size() >= 2 && seen.back().w == 1u;
        },
        15000));
    const std::vector<BusRecorder::Call> calls = states.Snapshot();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls.front().w, 0u);
    EXPECT_EQ(calls.back().w, 1u);
}

#else

TEST(BroadcastEndToEnd, QuotationsOrdersAndConnectionStateReachTheClient)
{
    GTEST_SKIP() << "needs the real VantorApi with its network sessions and the bank-server stand-in in this build";
}

#endif
