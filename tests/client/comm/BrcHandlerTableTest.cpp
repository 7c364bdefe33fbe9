#include "BrcTestSupport.h"

#include "client/comm/BrcHandler.h"
#include "client/comm/BrcHandlerTable.h"
#include "client/comm/CBroadcastHandler.h"
#include "client/comm/FpBrcServices.h"
#include "client/comm/OtcBrcServices.h"
#include "client/comm/RfqServices.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using H = CBroadcastHandler;

// The core names and their handlers, written down independently of the table.
const std::vector<std::pair<std::string, BrcHandlerFn>>& CoreNames()
{
    static const std::vector<std::pair<std::string, BrcHandlerFn>> names = {
        {"onRecvSpotQuotation", &H::onRecvQuotation},
        {"onRecvForwardQuotation", &H::onRecvQuotation},
        {"onRecvDeferQuotation", &H::onRecvQuotation},
        {"onRecvDeferDeliveryQuotation", &H::onRecvDeferDeliveryQuotation},
        {"ReqSpotOrder", &H::onRecvSpotOrder},
        {"onRecvRtnSpotOrder", &H::onRecvSpotOrder},
        {"onRecvRspSpotOrder", &H::onRecvSpotOrder},
        {"ReqDeferOrder", &H::onRecvDeferOrder},
        {"onRecvRtnDeferOrder", &H::onRecvDeferOrder},
        {"onRecvRspDeferOrder", &H::onRecvDeferOrder},
        {"ReqForwardOrder", &H::onRecvForwardOrder},
        {"onRecvRspForwardOrder", &H::onRecvForwardOrder},
        {"onRecvRtnForwardOrder", &H::onRecvForwardOrder},
        {"ReqDeferDeliveryAppOrder", &H::onRecvDeferDeliveryAppOrder},
        {"onRecvRtnDeferDeliveryAppOrder", &H::onRecvDeferDeliveryAppOrder},
        {"onRecvRspDeferDeliveryAppOrder", &H::onRecvDeferDeliveryAppOrder},
        {"ReqMiddleAppOrder", &H::onRecvMiddleAppOrder},
        {"onRecvRtnMiddleAppOrder", &H::onRecvMiddleAppOrder},
        {"onRecvRspMiddleAppOrder", &H::onRecvMiddleAppOrder},
        {"onRecvRtnSpotOrderCancel", &H::onRecvRtnSpotOrderCancel},
        {"onRecvRtnDeferOrderCancel", &H::onRecvRtnDeferOrderCancel},
        {"onRecvRtnForwardOrderCancel", &H::onRecvRtnForwardOrderCancel},
        {"onRecvRtnDeferDeliveryAppOrderCancel", &H::onRecvRtnDeferDeliveryAppOrderCancel},
        {"onRecvRtnMiddleAppOrderCancel", &H::onRecvRtnMiddleAppOrderCancel},
        {"onRecvRtnSpotMatch", &H::onRecvRtnSpotMatch},
        {"onRecvRtnForwardMatch", &H::onRecvRtnForwardMatch},
        {"onRecvRtnDeferMatch", &H::onRecvRtnDeferMatch},
        {"onRecvRtnDeferDeliveryAppMatch", &H::onRecvRtnDeferDeliveryAppMatch},
        {"onRecvRtnSpotInstStateUpdate", &H::onRecvRtnInstStateUpdate},
        {"onRecvRtnForwardInstStateUpdate", &H::onRecvRtnInstStateUpdate},
        {"onRecvRtnDeferInstStateUpdate", &H::onRecvRtnInstStateUpdate},
        {"onSysInit", &H::onSysInit},
        {"onSysStatChange", &H::onSysStatChange},
        {"onForceLogout", &H::onForceLogout},
        {"onNewMemberBulletin", &H::onNewMemberBulletin},
        {"onRiskNotify", &H::onRiskNotify},
        {"onDeferFeeRateNotify", &H::onDeferFeeRateNotify},
        {"onRecvDeferFeeRateUpdate", &H::onDeferFeeRateNotify},
        {"onCustRiskDegreeChange", &H::onCustRiskDegreeChange},
        {"ConState", &H::ConState},
        {"onWindVane", &H::onWindVane},
    };
    return names;
}

// The forwarded names and the operation each must reach.
const std::map<std::string, std::string>& ForwardedNames()
{
    static const std::map<std::string, std::string> names = [] {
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
    std::vector<std::pair<std::string, std::string>> list;
    void Add(const char* op, const CBroadcastPacket& p) { list.emplace_back(p.GetApiName(), op); }
};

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

class BrcHandlerTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FpBrcServices::Install(&fp);
        OtcBrcServices::Install(&otc);
        RfqServices::Install(&rfq);
    }
    void TearDown() override
    {
        FpBrcServices::Install(nullptr);
        OtcBrcServices::Install(nullptr);
        RfqServices::Install(nullptr);
    }

    Calls calls;
    RecordingFp fp{&calls};
    RecordingOtc otc{&calls};
    RecordingRfq rfq{&calls};
};

} // namespace

TEST_F(BrcHandlerTableTest, HoldsEveryNameOnceAndNoEmptyName)
{
    const auto& entries = BrcHandlerTable::Entries();
    EXPECT_EQ(entries.size(), 95u);
    EXPECT_EQ(entries.size(), CoreNames().size() + ForwardedNames().size());
    std::set<std::string> names;
    for (const BrcHandlerEntry& e : entries) {
        EXPECT_FALSE(e.name.empty());
        EXPECT_NE(e.handler, nullptr) << e.name;
        EXPECT_TRUE(names.insert(e.name).second) << "twice: " << e.name;
    }
}

TEST_F(BrcHandlerTableTest, CoreNamesReachTheirHandlers)
{
    for (const auto& [name, handler] : CoreNames())
        EXPECT_EQ(BrcHandlerTable::Find(name), handler) << name;
}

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
    for (const char* name : {"onrecvrtnfpquotation", "ONRECVRTNFPQUOTATION", "k032", "K032 ", "onRecvRtnFpQuotatio"})
        EXPECT_EQ(BrcHandlerTable::Find(name), nullptr) << name;
    BrcHandler::OnRevPacket(MakeBrcText({{"ApiName", "k032"}}));
    BrcHandler::OnRevPacket(MakeBrcText({{"apiname", "K032"}}));
    BrcHandler::OnRevPacket(MakeBrcText({{"instID", "K032"}}));
    BrcHandler::OnRevPacket("");
    BrcHandler::OnRevPacket("0000");
    EXPECT_TRUE(calls.list.empty());
    EXPECT_EQ(BrcHandlerTable::Find(""), nullptr);
}
