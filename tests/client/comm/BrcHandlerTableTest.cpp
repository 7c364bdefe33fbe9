/*
 * Checks that each broadcast name is routed to the operation meant for it. Two maps hold the
 * expected routes, and recording subclasses of the four service interfaces take the place of the
 * installed ones, each writing into one shared Calls list. A test feeds packet texts to
 * BrcHandler::OnRevPacket and then compares the list with a map. The list is read straight after
 * the calls without waiting, so the tests depend on the handlers running before OnRevPacket
 * returns. The fixture has to put the earlier services back, because the installed ones are shared
 * by the whole program.
 */
#include "tests/client/BrcTestSupport.h"

#include "client/comm/BrcHandler.h"
#include "client/comm/BrcHandlerTable.h"
#include "client/comm/CoreBrcServices.h"
#include "client/comm/FpBrcServices.h"
#include "client/comm/OtcBrcServices.h"
#include "client/comm/RfqServices.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The core names and the operation of the core services each must reach,
// written down independently of the table.
const std::map<std::string, std::string>& CoreNames()
{
    // Several names may share one operation: ReqSpotOrder, onRecvRtnSpotOrder and
    // onRecvRspSpotOrder all end in OnSpotOrder, so 41 names cover 26 operations. The labels are
    // compared as text with what RecordingCore records, so a label changed here must be changed
    // there too.
    static const std::map<std::string, std::string> names = {
        {"onRecvSpotQuotation", "core.OnQuotation"},
        {"onRecvForwardQuotation", "core.OnQuotation"},
        {"onRecvDeferQuotation", "core.OnQuotation"},
        {"onRecvDeferDeliveryQuotation", "core.OnDeferDeliveryQuotation"},
        {"ReqSpotOrder", "core.OnSpotOrder"},
        {"onRecvRtnSpotOrder", "core.OnSpotOrder"},
        {"onRecvRspSpotOrder", "core.OnSpotOrder"},
        {"ReqDeferOrder", "core.OnDeferOrder"},
        {"onRecvRtnDeferOrder", "core.OnDeferOrder"},
        {"onRecvRspDeferOrder", "core.OnDeferOrder"},
        {"ReqForwardOrder", "core.OnForwardOrder"},
        {"onRecvRspForwardOrder", "core.OnForwardOrder"},
        {"onRecvRtnForwardOrder", "core.OnForwardOrder"},
        {"ReqDeferDeliveryAppOrder", "core.OnDeferDeliveryAppOrder"},
        {"onRecvRtnDeferDeliveryAppOrder", "core.OnDeferDeliveryAppOrder"},
        {"onRecvRspDeferDeliveryAppOrder", "core.OnDeferDeliveryAppOrder"},
        {"ReqMiddleAppOrder", "core.OnMiddleAppOrder"},
        {"onRecvRtnMiddleAppOrder", "core.OnMiddleAppOrder"},
        {"onRecvRspMiddleAppOrder", "core.OnMiddleAppOrder"},
        {"onRecvRtnSpotOrderCancel", "core.OnSpotOrderCancel"},
        {"onRecvRtnDeferOrderCancel", "core.OnDeferOrderCancel"},
        {"onRecvRtnForwardOrderCancel", "core.OnForwardOrderCancel"},
        {"onRecvRtnDeferDeliveryAppOrderCancel", "core.OnDeferDeliveryAppOrderCancel"},
        {"onRecvRtnMiddleAppOrderCancel", "core.OnMiddleAppOrderCancel"},
        {"onRecvRtnSpotMatch", "core.OnSpotMatch"},
        {"onRecvRtnForwardMatch", "core.OnForwardMatch"},
        {"onRecvRtnDeferMatch", "core.OnDeferMatch"},
        {"onRecvRtnDeferDeliveryAppMatch", "core.OnDeferDeliveryAppMatch"},
        {"onRecvRtnSpotInstStateUpdate", "core.OnInstStateUpdate"},
        {"onRecvRtnForwardInstStateUpdate", "core.OnInstStateUpdate"},
        {"onRecvRtnDeferInstStateUpdate", "core.OnInstStateUpdate"},
        {"onSysInit", "core.OnSysInit"},
        {"onSysStatChange", "core.OnSysStatChange"},
        {"onForceLogout", "core.OnForceLogout"},
        {"onNewMemberBulletin", "core.OnNewMemberBulletin"},
        {"onRiskNotify", "core.OnRiskNotify"},
        {"onDeferFeeRateNotify", "core.OnDeferFeeRateNotify"},
        {"onRecvDeferFeeRateUpdate", "core.OnDeferFeeRateNotify"},
        {"onCustRiskDegreeChange", "core.OnCustRiskDegreeChange"},
        {"ConState", "core.OnConState"},
        {"onWindVane", "core.OnWindVane"},
    };
    return names;
}

// The forwarded names and the operation each must reach.
const std::map<std::string, std::string>& ForwardedNames()
{
    // Built by a lambda because the map is filled in two steps and must still end up const. It is
    // made once, on the first call, and the returned reference stays valid for later callers.
    static const std::map<std::string, std::string> names = [] {
        // These 35 names are spread over the rfq, otc and fp recorders; the prefix of the label
        // tells which one. A name listed twice would be dropped silently by the map and show up as
        // a wrong total in the count test.
        std::map<std::string, std::string> m = {
            {"onRecvRfqQuotationStd", "rfq.std"}, {"onRecvRfqQuotationUnStd", "rfq.unstd"},
            {"onRecvRfqQuotationUnStdMatch", "rfq.unstdmatch"}, {"onRecVtidsTRfqBaseB972", "rfq.base"},
            {"onReqVtidsT200", "rfq.order"}, {"onRecVtCBonRspT201", "rfq.order"}, {"onRecVtCBonRtnT202", "rfq.order"},
            {"onRecVtCBonRspT211", "rfq.state"}, {"onRecVtCBonRtnT212", "rfq.state"},
            {"onRecVtCBonRtnT222", "rfq.match"},
            {"onOtcBroadcastSFReq", "otc.sfsreq"}, {"onOtcBroadcastSwapReq", "otc.sfsreq"},
            {"onOtcBroadcastSFRsp", "otc.sfsrsp"}, {"onOtcBroadcastSwapRsp", "otc.sfsrsp"},
            {"onOtcBroadcastSF", "otc.sfsrtn"}, {"onOtcBroadcastSwapRtn", "otc.sfsrtn"},
            {"onOtcBroadcastLendReq", "otc.lendreq"}, {"onOtcBroadcastLendRsp", "otc.lendrsp"},
            {"onOtcBroadcastLend", "otc.lendrtn"}, {"onOtcBroadcastOptionReq", "otc.optreq"},
            {"onOtcBroadcastOptionRsp", "otc.optrsp"}, {"onOtcBroadcastOption", "otc.optrtn"},
            {"onOtcBroadcastInquiryState", "otc.inquiry"}, {"onOtcBroadcastReplyState", "otc.replystate"},
            {"onOtcBroadcastReplySFS", "otc.replysfs"}, {"onOtcBroadcastReplyLend", "otc.replylend"},
            {"onOtcBroadcastReplyOption", "otc.replyoption"},
            {"onRecvRtnFpQuotation", "fp.quotation"}, {"onRecvRtnFpInitPrice", "fp.initprice"},
            {"onRecvRtnFpAgServerTime", "fp.servertime"}, {"onRecvRtnFpAgGameStat", "fp.gamestat"},
            {"onRecvRtnFpAgRoundQuotation", "fp.round"}, {"onRecvRspFpAgEntrStatus", "fp.entrstatus"},
            {"onRecvRtnFpAgOrderCancel", "fp.cancel"}, {"onRecvRtnFpAgMarketQuotation", "fp.market"},
        };
        // All 19 codes share the one operation OnKCodeNotice, which brings the map to 35 + 19 = 54
        // names. A new code needs an entry here as well as in the table, or the size comparison
        // fails.
        for (const char* k : {"K032", "K072", "K162", "K252", "K282", "K312", "K412", "K422", "K452", "K472",
                              "K482", "K492", "K502", "K512", "K532", "K542", "K572", "K612", "K662"})
            m[k] = "otc.kcode";
        return m;
    }();
    return names;
}

// Records which operation each broadcast reached, with the broadcast's name.
struct Calls
{
    // A list and not a map, so that a broadcast delivered twice leaves two entries and the size
    // checks notice it.
    std::vector<std::pair<std::string, std::string>> list;
    // The pair holds the name first and the operation second, the same order as the expected maps,
    // so both can be unpacked as [name, op]. Both are stored as strings of their own and outlive
    // the packet.
    void Add(const char* op, const CBroadcastPacket& p) { list.emplace_back(p.GetApiName(), op); }
};

// Core operations take the packet by non-const reference, unlike those of the other three
// recorders. Each override records a label equal to its own method name behind "core.", so a route
// to the wrong neighbour, say OnSpotOrderCancel in place of OnSpotOrder, shows up as a different
// string.
struct RecordingCore : CoreBrcServices
{
    // Not owned: it points to the fixture's list, which must outlive the recorder.
    Calls* c;
    explicit RecordingCore(Calls* calls) : c(calls) {}
    void OnSpotOrder(CBroadcastPacket& p) override { c->Add("core.OnSpotOrder", p); }
    void OnForwardOrder(CBroadcastPacket& p) override { c->Add("core.OnForwardOrder", p); }
    void OnDeferOrder(CBroadcastPacket& p) override { c->Add("core.OnDeferOrder", p); }
    void OnDeferDeliveryAppOrder(CBroadcastPacket& p) override { c->Add("core.OnDeferDeliveryAppOrder", p); }
    void OnMiddleAppOrder(CBroadcastPacket& p) override { c->Add("core.OnMiddleAppOrder", p); }
    void OnSpotOrderCancel(CBroadcastPacket& p) override { c->Add("core.OnSpotOrderCancel", p); }
    void OnForwardOrderCancel(CBroadcastPacket& p) override { c->Add("core.OnForwardOrderCancel", p); }
    void OnDeferOrderCancel(CBroadcastPacket& p) override { c->Add("core.OnDeferOrderCancel", p); }
    void OnDeferDeliveryAppOrderCancel(CBroadcastPacket& p) override { c->Add("core.OnDeferDeliveryAppOrderCancel", p); }
    void OnMiddleAppOrderCancel(CBroadcastPacket& p) override { c->Add("core.OnMiddleAppOrderCancel", p); }
    void OnSpotMatch(CBroadcastPacket& p) override { c->Add("core.OnSpotMatch", p); }
    void OnForwardMatch(CBroadcastPacket& p) override { c->Add("core.OnForwardMatch", p); }
    void OnDeferMatch(CBroadcastPacket& p) override { c->Add("core.OnDeferMatch", p); }
    void OnDeferDeliveryAppMatch(CBroadcastPacket& p) override { c->Add("core.OnDeferDeliveryAppMatch", p); }
    void OnQuotation(CBroadcastPacket& p) override { c->Add("core.OnQuotation", p); }
    void OnDeferDeliveryQuotation(CBroadcastPacket& p) override { c->Add("core.OnDeferDeliveryQuotation", p); }
    void OnInstStateUpdate(CBroadcastPacket& p) override { c->Add("core.OnInstStateUpdate", p); }
    void OnSysInit(CBroadcastPacket& p) override { c->Add("core.OnSysInit", p); }
    void OnSysStatChange(CBroadcastPacket& p) override { c->Add("core.OnSysStatChange", p); }
    void OnForceLogout(CBroadcastPacket& p) override { c->Add("core.OnForceLogout", p); }
    void OnNewMemberBulletin(CBroadcastPacket& p) override { c->Add("core.OnNewMemberBulletin", p); }
    void OnRiskNotify(CBroadcastPacket& p) override { c->Add("core.OnRiskNotify", p); }
    void OnCustRiskDegreeChange(CBroadcastPacket& p) override { c->Add("core.OnCustRiskDegreeChange", p); }
    void OnDeferFeeRateNotify(CBroadcastPacket& p) override { c->Add("core.OnDeferFeeRateNotify", p); }
    void OnConState(CBroadcastPacket& p) override { c->Add("core.OnConState", p); }
    void OnWindVane(CBroadcastPacket& p) override { c->Add("core.OnWindVane", p); }
};

// The labels here are short forms and not method names: OnRoundQuotation records "fp.round". The
// prefix keeps OnQuotation apart from the core operation of the same name.
struct RecordingFp : FpBrcServices
{
    Calls* c;
    explicit RecordingFp(Calls* calls) : c(calls) {}
    void OnQuotation(const CBroadcastPacket& p) override { c->Add("fp.quotation", p); }
    void OnInitPrice(const CBroadcastPacket& p) override { c->Add("fp.initprice", p); }
    void OnServerTime(const CBroadcastPacket& p) override { c->Add("fp.servertime", p); }
    void OnGameStat(const CBroadcastPacket& p) override { c->Add("fp.gamestat", p); }
    void OnRoundQuotation(const CBroadcastPacket& p) override { c->Add("fp.round", p); }
    void OnEntrStatus(const CBroadcastPacket& p) override { c->Add("fp.entrstatus", p); }
    void OnOrderCancel(const CBroadcastPacket& p) override { c->Add("fp.cancel", p); }
    void OnMarketQuotation(const CBroadcastPacket& p) override { c->Add("fp.market", p); }
};

// Request, response and return are recorded under separate labels (req, rsp, rtn), so mixing up
// the three directions of one order kind is caught. The swap names of ForwardedNames are expected
// under the sfs labels, together with the SF ones.
struct RecordingOtc : OtcBrcServices
{
    Calls* c;
    explicit RecordingOtc(Calls* calls) : c(calls) {}
    void OnSfsOrderReq(const CBroadcastPacket& p) override { c->Add("otc.sfsreq", p); }
    void OnSfsOrderRsp(const CBroadcastPacket& p) override { c->Add("otc.sfsrsp", p); }
    void OnSfsOrderRtn(const CBroadcastPacket& p) override { c->Add("otc.sfsrtn", p); }
    void OnLendOrderReq(const CBroadcastPacket& p) override { c->Add("otc.lendreq", p); }
    void OnLendOrderRsp(const CBroadcastPacket& p) override { c->Add("otc.lendrsp", p); }
    void OnLendOrderRtn(const CBroadcastPacket& p) override { c->Add("otc.lendrtn", p); }
    void OnOptionOrderReq(const CBroadcastPacket& p) override { c->Add("otc.optreq", p); }
    void OnOptionOrderRsp(const CBroadcastPacket& p) override { c->Add("otc.optrsp", p); }
    void OnOptionOrderRtn(const CBroadcastPacket& p) override { c->Add("otc.optrtn", p); }
    void OnInquiryState(const CBroadcastPacket& p) override { c->Add("otc.inquiry", p); }
    void OnReplyState(const CBroadcastPacket& p) override { c->Add("otc.replystate", p); }
    void OnReplySfs(const CBroadcastPacket& p) override { c->Add("otc.replysfs", p); }
    void OnReplyLend(const CBroadcastPacket& p) override { c->Add("otc.replylend", p); }
    void OnReplyOption(const CBroadcastPacket& p) override { c->Add("otc.replyoption", p); }
    void OnKCodeNotice(const CBroadcastPacket& p) override { c->Add("otc.kcode", p); }
};

// OnOrder and OnOrderState are easy to confuse by broadcast name: T200, T201 and T202 are expected
// at "rfq.order", while T211 and T212 are expected at "rfq.state".
struct RecordingRfq : RfqServices
{
    Calls* c;
    explicit RecordingRfq(Calls* calls) : c(calls) {}
    void OnQuotationStd(const CBroadcastPacket& p) override { c->Add("rfq.std", p); }
    void OnQuotationUnStd(const CBroadcastPacket& p) override { c->Add("rfq.unstd", p); }
    void OnQuotationUnStdMatch(const CBroadcastPacket& p) override { c->Add("rfq.unstdmatch", p); }
    void OnRfqBase(const CBroadcastPacket& p) override { c->Add("rfq.base", p); }
    void OnOrder(const CBroadcastPacket& p) override { c->Add("rfq.order", p); }
    void OnOrderState(const CBroadcastPacket& p) override { c->Add("rfq.state", p); }
    void OnMatch(const CBroadcastPacket& p) override { c->Add("rfq.match", p); }
};

// Swaps all four services for recorders around each test. GoogleTest builds a new fixture object
// for every test, so the list starts empty each time and no test sees another's calls.
class BrcHandlerTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CoreBrcServices::Install(&core);
        FpBrcServices::Install(&fp);
        OtcBrcServices::Install(&otc);
        RfqServices::Install(&rfq);
    }
    // The services this program installed at start-up come back.
    void TearDown() override
    {
        // The recorders are members of this fixture and are destroyed soon after this, so a
        // pointer to one of them must not stay installed for the tests that follow.
        CoreBrcServices::Install(&installedCore);
        FpBrcServices::Install(&installedFp);
        OtcBrcServices::Install(&installedOtc);
        RfqServices::Install(&installedRfq);
    }

    // These four references are bound while the fixture is constructed, which is before SetUp
    // runs. Fetching them after the Install calls would yield the recorders, and TearDown would
    // then have nothing to restore.
    CoreBrcServices& installedCore = CoreBrcServices::Get();
    FpBrcServices& installedFp = FpBrcServices::Get();
    OtcBrcServices& installedOtc = OtcBrcServices::Get();
    RfqServices& installedRfq = RfqServices::Get();
    // Declared ahead of the recorders, so it is constructed before them and destroyed after them,
    // and their pointers to it hold for their whole life.
    Calls calls;
    RecordingCore core{&calls};
    RecordingFp fp{&calls};
    RecordingOtc otc{&calls};
    RecordingRfq rfq{&calls};
};

} // namespace

// Looks at the table alone and sends no packet. Equal sizes and unique names do not yet prove that
// the names are the right ones; the two routing tests below do that.
TEST_F(BrcHandlerTableTest, HoldsEveryNameOnceAndNoEmptyName)
{
    const auto& entries = BrcHandlerTable::Entries();
    // 41 core names and 54 forwarded ones make 95. The fixed number also catches a name removed
    // from the table and from the maps together, which the comparison of sizes would let through.
    EXPECT_EQ(entries.size(), 95u);
    EXPECT_EQ(entries.size(), CoreNames().size() + ForwardedNames().size());
    std::set<std::string> names;
    for (const BrcHandlerEntry& e : entries) {
        EXPECT_FALSE(e.name.empty());
        EXPECT_NE(e.handler, nullptr) << e.name;
        // insert gives false in second when the name is already in the set, so the message names
        // the repeated entry.
        EXPECT_TRUE(names.insert(e.name).second) << "twice: " << e.name;
    }
}

TEST_F(BrcHandlerTableTest, CoreNamesReachTheirHandlers)
{
    // Only the name is used here; the expected operation comes into play in the final comparison.
    // The field x is just filler beside ApiName.
    for (const auto& [name, op] : CoreNames())
        BrcHandler::OnRevPacket(MakeBrcText({{"ApiName", name}, {"x", "1"}}));
    // Has to come before the list is folded into a map, because the map hides repeats. With 41
    // calls and 41 distinct names reached, each name arrived exactly once; one lost and another
    // doubled would still give 41 calls but only 40 names.
    ASSERT_EQ(calls.list.size(), CoreNames().size());
    std::map<std::string, std::string> reached;
    for (const auto& [name, op] : calls.list)
        reached[name] = op;
    EXPECT_EQ(reached, CoreNames());
}

// All four recorders write to the same list, so a forwarded name that also reached a core
// operation would give 55 entries in place of 54 and fail the size check.
TEST_F(BrcHandlerTableTest, ForwardedNamesReachTheirOperationOnce)
{
    for (const auto& [name, op] : ForwardedNames())
        BrcHandler::OnRevPacket(MakeBrcText({{"ApiName", name}, {"x", "1"}}));
    ASSERT_EQ(calls.list.size(), ForwardedNames().size());
    std::map<std::string, std::string> reached;
    for (const auto& [name, op] : calls.list)
        reached[name] = op;
    EXPECT_EQ(reached, ForwardedNames());
}

TEST_F(BrcHandlerTableTest, OtherCaseOrNoNameReachesNothing)
{
    // The lookup is exact: other case, a trailing space and a name short of its last letter all
    // have to miss.
    for (const char* name : {"onrecvrtnfpquotation", "ONRECVRTNFPQUOTATION", "k032", "K032 ", "onRecvRtnFpQuotatio"})
        EXPECT_EQ(BrcHandlerTable::Find(name), nullptr) << name;
    // In turn: a known name in the wrong case, the right name under a key in the wrong case, the
    // right name under another field, an empty text, and a text not built from fields at all. None
    // may reach a recorder.
    BrcHandler::OnRevPacket(MakeBrcText({{"ApiName", "k032"}}));
    BrcHandler::OnRevPacket(MakeBrcText({{"apiname", "K032"}}));
    BrcHandler::OnRevPacket(MakeBrcText({{"instID", "K032"}}));
    BrcHandler::OnRevPacket("");
    BrcHandler::OnRevPacket("0000");
    EXPECT_TRUE(calls.list.empty());
    EXPECT_EQ(BrcHandlerTable::Find(""), nullptr);
}
