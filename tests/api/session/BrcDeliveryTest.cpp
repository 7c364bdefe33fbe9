#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "BrcNodeHarness.h"
#include "api/session/CApiCpMgr.h"
#include "framework/packet/CBroadcastPacket.h"

namespace {

struct Delivered
{
    std::string text;
    int len;
    std::string node;
    std::string callback; // "node" or "default"
};

std::mutex g_lock;
std::vector<Delivered> g_got;

int Record(const char* text, int len, const char* node, const char* which)
{
    std::lock_guard<std::mutex> g(g_lock);
    g_got.push_back({std::string(text, static_cast<size_t>(len)), len, node, which});
    return 0;
}
int DefaultCallback(const char* text, int len, const char* node)
{
    return Record(text, len, node, "default");
}
int NodeCallback(const char* text, int len, const char* node)
{
    return Record(text, len, node, "node");
}

std::vector<Delivered> Got()
{
    std::lock_guard<std::mutex> g(g_lock);
    return g_got;
}

CBroadcastPacket Decoded(const Delivered& d)
{
    CBroadcastPacket p;
    p.Decode(d.text.data(), static_cast<int>(d.text.size()));
    return p;
}

std::vector<CBroadcastPacket> Named(const std::string& name)
{
    std::vector<CBroadcastPacket> out;
    for (const Delivered& d : Got()) {
        CBroadcastPacket p = Decoded(d);
        if (p.GetValue("ApiName") == name)
            out.push_back(p);
    }
    return out;
}

bool WaitUntil(const std::function<bool()>& pred, int ms)
{
    return BrcNodeHarness::WaitUntil(pred, ms);
}

// Waits for the broadcast link's "ConState" "1": from then on the server
// streams to this node.
bool LinkUp()
{
    return WaitUntil(
        [] {
            for (const CBroadcastPacket& p : Named("ConState"))
                if (p.GetValue("con_state") == "1")
                    return true;
            return false;
        },
        5000);
}

class BrcDeliveryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::lock_guard<std::mutex> g(g_lock);
        g_got.clear();
    }
    // A node logged in with the default callback registered and its
    // broadcast link up.
    std::unique_ptr<BrcNodeHarness> StartNode(const BrcNodeHarness::Options& o = BrcNodeHarness::Options())
    {
        std::unique_ptr<BrcNodeHarness> h(new BrcNodeHarness(o));
        h->Mgr().SetBroadcastCallBack(&DefaultCallback, "");
        EXPECT_EQ(h->Start(), 0);
        EXPECT_TRUE(LinkUp());
        return h;
    }

    // StartNode afresh (nothing delivered yet) with the queue thread on or off.
    std::unique_ptr<BrcNodeHarness> StartNodeWithQueue(bool useThread)
    {
        SetUp();
        BrcNodeHarness::Options o;
        o.useThread = useThread;
        return StartNode(o);
    }

    // A marker broadcast that every logged-in session gets: once it is there,
    // everything sent before it has been delivered or dropped.
    void Fence(BrcNodeHarness& h)
    {
        h.Server().Broadcast({{"ApiName", "onSysInit"}, {"fence", "1"}});
        ASSERT_TRUE(WaitUntil([] { return !Named("onSysInit").empty(); }, 10000));
    }
};

} // namespace

TEST_F(BrcDeliveryTest, LoggedInNodeReceivesTheLengthThePairsAndItsName)
{
    auto node = StartNode();
    BrcNodeHarness& h = *node;
    h.Server().Broadcast({{"ApiName", "onRecvRtnSpotInstStateUpdate"}, {"instID", "Au99.99"}, {"tradeState", "2"}});
    ASSERT_TRUE(WaitUntil([] { return !Named("onRecvRtnSpotInstStateUpdate").empty(); }, 10000));
    for (const Delivered& d : Got()) {
        EXPECT_EQ(d.node, "nodeA");
        EXPECT_EQ(d.len, static_cast<int>(std::strlen(d.text.c_str())));
        EXPECT_EQ(std::stoi(d.text.substr(0, 8)), d.len - 8) << d.text;
    }
    // The login itself announced the current server.
    EXPECT_FALSE(Named("cur_server_info").empty());
    EXPECT_EQ(Named("cur_server_info")[0].GetValue("cur_pos"), "0");
}

TEST_F(BrcDeliveryTest, QuotationsOnlyForNodesThatAskedAndExpanded)
{
    for (bool recQt : {false, true}) {
        SetUp();
        BrcNodeHarness::Options o;
        o.recQt = recQt;
        o.publicBrc = "onPublicNotice";
        BrcNodeHarness h(o);
        h.Mgr().SetBroadcastCallBack(&DefaultCallback, "");
        ASSERT_EQ(h.Start(), 0);
        ASSERT_TRUE(LinkUp());
        h.Server().Broadcast(CBrcServer::MakeQuotation("Au(T+D)", 3, true));
        h.Server().Broadcast(CBrcServer::MakeQuotation("Au99.99", 4, false));
        h.Server().Broadcast({{"ApiName", "onPublicNotice"}, {"text", "x"}});
        Fence(h);
        const std::vector<CBroadcastPacket> deferred = Named("onRecvDeferQuotation");
        EXPECT_EQ(Named("onRecvSpotQuotation").size(), recQt ? 1u : 0u);
        EXPECT_EQ(Named("onPublicNotice").size(), recQt ? 1u : 0u);
        ASSERT_EQ(deferred.size(), recQt ? 1u : 0u);
        if (recQt) {
            EXPECT_EQ(deferred[0].GetValue("sZipBuff"), "");
            EXPECT_EQ(deferred[0].GetValue("bidLot1"), "5");
            EXPECT_EQ(deferred[0].GetValue("askLot1"), "7");
            EXPECT_FALSE(deferred[0].GetValue("last").empty());
            EXPECT_EQ(deferred[0].GetValue("instID"), "Au(T+D)");
        }
    }
}

TEST_F(BrcDeliveryTest, NodeCallbackOverridesTheDefault)
{
    BrcNodeHarness::Options o;
    BrcNodeHarness h(o);
    h.Mgr().SetBroadcastCallBack(&DefaultCallback, "");
    ASSERT_EQ(h.InitOnly(), 0);
    ASSERT_EQ(h.Login(), 0);
    ASSERT_EQ(h.Mgr().SetBroadcastCallBack(&NodeCallback, "nodeA"), 0);
    ASSERT_TRUE(LinkUp());
    Fence(h);
    std::vector<Delivered> got = Got();
    // Only what came before the node's callback went to the default one.
    bool nodeSeen = false;
    for (const Delivered& d : got) {
        if (d.callback == "node")
            nodeSeen = true;
        else
            EXPECT_FALSE(nodeSeen) << "default callback after the node's own: " << d.text;
    }
    EXPECT_TRUE(nodeSeen);
    EXPECT_EQ(got.back().callback, "node");
}

TEST_F(BrcDeliveryTest, PacketsBeforeLoginNeverReachTheHostLater)
{
    BrcNodeHarness::Options o;
    BrcNodeHarness h(o);
    h.Mgr().SetBroadcastCallBack(&DefaultCallback, "");
    ASSERT_EQ(h.InitOnly(), 0);
    // A request for the unknown node creates its session (state 1).
    h.Request("0004", "api_innner_cmd=set_head#user_id=u1#");
    CBusiMgr::SessionPtr session = h.Mgr().GetSessionPtr("nodeA", false);
    ASSERT_TRUE(session);
    CApiCpMgr* node = dynamic_cast<CApiCpMgr*>(session.get());
    ASSERT_NE(node, nullptr);
    CBroadcastPacket early("onRecvRtnSpotOrder");
    early.SetField("orderNo", "early");
    node->OnReceive(early);
    ASSERT_EQ(h.Login(), 0);
    ASSERT_TRUE(LinkUp());
    Fence(h);
    EXPECT_TRUE(Named("onRecvRtnSpotOrder").empty());
}

TEST_F(BrcDeliveryTest, DeliveryOnTheNetworkThreadWhenQueueingIsOff)
{
    BrcNodeHarness::Options o;
    o.useThread = false;
    auto node = StartNode(o);
    BrcNodeHarness& h = *node;
    h.Server().Broadcast(CBrcServer::MakeQuotation("Ag(T+D)", 9, true));
    ASSERT_TRUE(WaitUntil([] { return !Named("onRecvDeferQuotation").empty(); }, 10000));
    EXPECT_EQ(Named("onRecvDeferQuotation")[0].GetValue("sZipBuff"), "");
}

TEST_F(BrcDeliveryTest, DroppedLinkIsReportedDownAndUpAgain)
{
    auto node = StartNode();
    BrcNodeHarness& h = *node;
    h.Server().DropConnections();
    auto states = [] {
        std::string s;
        for (const CBroadcastPacket& p : Named("ConState"))
            s += p.GetValue("con_state");
        return s;
    };
    ASSERT_TRUE(WaitUntil([&] { return states() == "101"; }, 10000)) << states();
}

TEST_F(BrcDeliveryTest, SilentLinkIsLoggedInAgainByTheMonitor)
{
    BrcNodeHarness::Options o;
    o.extraCfg = "BRCMON.check_span=1\nBRCMON.time_out=1\n";
    auto node = StartNode(o);
    BrcNodeHarness& h = *node;
    h.Server().SetSilent(true);
    // No answers and no heartbeats: after the time-out the monitor closes and
    // reopens the link, which connects (and logs in) anew.
    EXPECT_TRUE(WaitUntil([&] { return h.Server().AcceptCount() >= 2; }, 10000));
    h.Server().SetSilent(false);
}

TEST_F(BrcDeliveryTest, ReplacedSessionIsWithdrawnWithItsLink)
{
    BrcNodeHarness::Options o;
    BrcNodeHarness h(o);
    ASSERT_EQ(h.Start(), 0);
    ASSERT_TRUE(WaitUntil([&] { return h.Server().LoginCount() == 1; }, 10000));
    // Without authentication a second login replaces the node's session.
    ASSERT_EQ(h.Login(), 0);
    EXPECT_TRUE(WaitUntil([&] { return h.Server().LoginCount() == 2 && h.Server().ConnectionCount() == 1; }, 10000))
        << h.Server().ConnectionCount();
}

TEST_F(BrcDeliveryTest, StreamCarriesQuotationsOfEveryInstrumentAndStateChanges)
{
    auto node = StartNode();
    node->Server().StartStream(1000, 40, true, false, 10);
    ASSERT_TRUE(WaitUntil([] { return Named("onRecvRtnDeferInstStateUpdate").size() +
                                          Named("onRecvRtnSpotInstStateUpdate").size() == 4; },
                          3000));
    std::set<std::string> insts;
    for (const char* name : {"onRecvSpotQuotation", "onRecvDeferQuotation"})
        for (const CBroadcastPacket& p : Named(name)) {
            insts.insert(p.GetValue("instID"));
            EXPECT_FALSE(p.GetValue("last").empty());
            EXPECT_EQ(p.GetValue("sZipBuff"), "");
        }
    EXPECT_EQ(insts, (std::set<std::string>{"Au99.99", "Au(T+D)", "mAu(T+D)", "Ag(T+D)"}));
}

TEST_F(BrcDeliveryTest, WithdrawingANodeWhileRequestsAndBroadcastsRunOnIt)
{
    auto node = StartNode();
    BrcNodeHarness& h = *node;
    h.Server().StartStream(20000, 0);
    std::atomic<bool> stop{false};
    std::atomic<int> odd{0};
    std::vector<std::thread> callers;
    for (int t = 0; t < 4; ++t)
        callers.emplace_back([&, t] {
            while (!stop.load()) {
                PACKET_INFO_RSP rsp = h.Request(t % 2 ? "0006" : "0002", "is_login=1#");
                // Before the logout: answered; after: no session any more.
                if (rsp.code != "00000000" && rsp.code != "API00016" && rsp.code != "API00002" &&
                    rsp.code != "API00007" && rsp.code != "API00020")
                    ++odd;
            }
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(h.Request("8002", "", 2).code, "00000000"); // withdrawn: cleared on the clearing thread
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    stop = true;
    for (std::thread& c : callers)
        c.join();
    h.Server().StopStream();
    EXPECT_EQ(odd.load(), 0);
    // (Requests after the logout made fresh sessions for the node: a request
    // for an unknown node does.) The withdrawn session's broadcast link is closed.
    EXPECT_TRUE(WaitUntil([&] { return h.Server().ConnectionCount() == 0; }, 10000));
}

TEST_F(BrcDeliveryTest, EveryBroadcastArrivesInOrderWithExactlyItsOwnFieldsWithAndWithoutTheQueue)
{
    for (bool useThread : {true, false}) {
        auto node = StartNodeWithQueue(useThread);
        // Key sets and value lengths change from packet to packet: a field or
        // text left over from a packet read before into the same storage
        // would show.
        std::vector<CBrcServer::Fields> sent;
        const char* const names[] = {"onRecvRtnDeferOrder", "onRecvRtnDeferMatch", "onRecvRtnSpotOrder"};
        for (int i = 0; i < 300; ++i) {
            CBrcServer::Fields f{{"ApiName", names[i % 3]}, {"seq", std::to_string(i)}};
            for (int k = 0; k < i % 7; ++k)
                f["k" + std::to_string(k)] = std::string(static_cast<size_t>(i % 40), static_cast<char>('a' + k));
            sent.push_back(f);
            node->Server().Broadcast(f);
        }
        Fence(*node);
        std::vector<CBroadcastPacket> got;
        for (const Delivered& d : Got()) {
            CBroadcastPacket p = Decoded(d);
            if (!p.GetValue("seq").empty())
                got.push_back(p);
        }
        ASSERT_EQ(got.size(), sent.size()) << "queue thread " << useThread;
        for (size_t i = 0; i < sent.size(); ++i)
            EXPECT_EQ(got[i].GetFieldMap(), CPairPacket::FieldMap(sent[i].begin(), sent[i].end()))
                << "packet " << i << ", queue thread " << useThread;
    }
}

namespace {

// The broadcast form the library writes from a set of fields: eight length
// digits, then key=value# in ascending byte order of the keys.
std::string WrittenForm(const CPairPacket::FieldMap& fields)
{
    std::string pairs;
    for (const auto& [key, value] : fields)
        pairs += key + "=" + value + "#";
    char digits[16];
    std::snprintf(digits, sizeof digits, "%08zu", pairs.size());
    return digits + pairs;
}

// A frame of the given pieces ("key=value"), each ended by "#".
std::string Frame(const std::vector<std::string>& pieces)
{
    std::string pairs;
    for (const std::string& piece : pieces)
        pairs += piece + "#";
    char digits[16];
    std::snprintf(digits, sizeof digits, "%08zu", pairs.size());
    return digits + pairs;
}

} // namespace

// Whatever order a server writes a broadcast's pairs in, the host gets one
// text for one set of fields: the pairs in ascending byte order of the keys.
// A text that already has that form is handed on as it came.
TEST_F(BrcDeliveryTest, EveryKindOfBroadcastReachesTheHostWithItsKeysInOrder)
{
    // The stand-in's four kinds: a quotation with named fields and one with
    // the packed "sZipBuff" (expanded by the library), a trading state and an
    // order return.
    CBrcServer::Fields named = CBrcServer::MakeQuotation("Au99.99", 7, false);
    CBrcServer::AddDepth(named, 3);
    const CBrcServer::Fields kinds[] = {
        named,
        CBrcServer::MakeQuotation("Au(T+D)", 8, true),
        CBrcServer::MakeInstState("Ag(T+D)", "5", 9),
        {{"ApiName", "onRecvRtnDeferOrder"}, {"RspCode", "RSP000000"}, {"orderNo", "100007"},
         {"localOrderNo", "L0007"}, {"instID", "Au(T+D)"}, {"buyOrSell", "b"}, {"offSetFlag", "0"},
         {"price", "450.20"}, {"amount", "3"}, {"remainAmount", "3"}, {"status", "o"}},
    };
    struct Variant
    {
        const char* name;
        // The pieces as the server writes them, from those in key order.
        std::function<std::vector<std::string>(std::vector<std::string>)> write;
    };
    const Variant variants[] = {
        {"keys in order", [](std::vector<std::string> p) { return p; }},
        {"keys out of order",
         [](std::vector<std::string> p) {
             std::reverse(p.begin(), p.end());
             return p;
         }},
        // An earlier value of "instID" right before the one that counts: the
        // keys still never fall.
        {"repeated key",
         [](std::vector<std::string> p) {
             for (size_t i = 0; i < p.size(); ++i)
                 if (p[i].rfind("instID=", 0) == 0) {
                     p.insert(p.begin() + static_cast<std::ptrdiff_t>(i), "instID=old");
                     break;
                 }
             return p;
         }},
        {"blank after a key",
         [](std::vector<std::string> p) {
             for (std::string& piece : p)
                 if (piece.rfind("instID=", 0) == 0)
                     piece.insert(6, " ");
             return p;
         }},
    };
    const size_t variantCount = sizeof variants / sizeof variants[0];

    for (bool useThread : {true, false}) {
        auto node = StartNodeWithQueue(useThread);
        std::set<std::string> names;
        for (const CBrcServer::Fields& kind : kinds) {
            names.insert(kind.at("ApiName"));
            std::vector<std::string> inOrder;
            for (const auto& [key, value] : kind)
                inOrder.push_back(key + "=" + value);
            for (const Variant& v : variants)
                ASSERT_GT(node->Server().SendRaw(Frame(v.write(inOrder))), 0);
        }
        Fence(*node);
        std::vector<Delivered> got;
        for (const Delivered& d : Got())
            if (names.count(Decoded(d).GetValue("ApiName")) != 0)
                got.push_back(d);
        ASSERT_EQ(got.size(), std::size(kinds) * variantCount) << "queue thread " << useThread;

        for (size_t k = 0; k < std::size(kinds); ++k) {
            const bool packed = kinds[k].count("sZipBuff") != 0;
            for (size_t v = 0; v < variantCount; ++v) {
                const std::string& text = got[k * variantCount + v].text;
                const std::string where = kinds[k].at("ApiName") + ", " + variants[v].name +
                                          ", queue thread " + (useThread ? "on" : "off");
                const CPairPacket::FieldMap fields = Decoded(got[k * variantCount + v]).GetFieldMap();
                EXPECT_EQ(text, WrittenForm(fields)) << where;
                // Every variant carries the same fields, so the same text.
                EXPECT_EQ(text, got[k * variantCount].text) << where;
                if (packed) {
                    EXPECT_EQ(fields.count("sZipBuff"), 0u) << where;
                    EXPECT_EQ(fields.at("bidLot1"), "5") << where;
                } else {
                    // As the server wrote it in key order: the text as it came.
                    EXPECT_EQ(text, WrittenForm(CPairPacket::FieldMap(kinds[k].begin(), kinds[k].end()))) << where;
                }
            }
        }
    }
}
