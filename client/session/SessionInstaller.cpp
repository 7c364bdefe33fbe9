/*
 * Connects the session area's singletons to three service interfaces, so code that knows only the
 * interfaces reaches the session. One adapter passes broadcast packets to CBroadcastHandler, one
 * answers questions about customer, date and orders and runs named actions, and one passes on
 * table queries, the usable storage and price updates. The adapters hold no data of their own:
 * state stays in the managers and handlers, which are looked up at each call.
 * InstallSessionServices registers all three and has to run before anything asks through these
 * interfaces.
 */
#include "client/session/SessionInstaller.h"

#include "client/comm/ActionPara.h"
#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CommHandlerBase.h"
#include "client/comm/CoreBrcServices.h"
#include "client/comm/SessionServices.h"
#include "client/refdata/PreOrderServices.h"
#include "client/refdata/RefDataSessionServices.h"
#include "client/session/CBroadcastHandler.h"
#include "client/session/CCustomInfoMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/COrderHandler.h"
#include "client/session/CTradeHandler.h"
#include "client/session/CusInfoSge.h"
#include "client/session/FitnessResult.h"
#include "client/session/SuitabilityReq.h"
#include "client/session/UserInfoReq.h"
#include "client/session/UserInfoRsp.h"

#include <cstdlib>

namespace {

// The overrides hand the packet, by reference and unchanged, to a static CBroadcastHandler
// function on the calling thread. Nothing is queued or caught here, so a slow handler or an
// exception acts directly on the caller.
class SessionBroadcasts : public CoreBrcServices
{
public:
    void OnSpotOrder(CBroadcastPacket& p) override { CBroadcastHandler::onRecvSpotOrder(p); }
    void OnForwardOrder(CBroadcastPacket& p) override { CBroadcastHandler::onRecvForwardOrder(p); }
    void OnDeferOrder(CBroadcastPacket& p) override { CBroadcastHandler::onRecvDeferOrder(p); }
    void OnDeferDeliveryAppOrder(CBroadcastPacket& p) override { CBroadcastHandler::onRecvDeferDeliveryAppOrder(p); }
    void OnMiddleAppOrder(CBroadcastPacket& p) override { CBroadcastHandler::onRecvMiddleAppOrder(p); }
    void OnSpotOrderCancel(CBroadcastPacket& p) override { CBroadcastHandler::onRecvRtnSpotOrderCancel(p); }
    void OnForwardOrderCancel(CBroadcastPacket& p) override { CBroadcastHandler::onRecvRtnForwardOrderCancel(p); }
    void OnDeferOrderCancel(CBroadcastPacket& p) override { CBroadcastHandler::onRecvRtnDeferOrderCancel(p); }
    void OnDeferDeliveryAppOrderCancel(CBroadcastPacket& p) override { CBroadcastHandler::onRecvRtnDeferDeliveryAppOrderCancel(p); }
    void OnMiddleAppOrderCancel(CBroadcastPacket& p) override { CBroadcastHandler::onRecvRtnMiddleAppOrderCancel(p); }
    void OnSpotMatch(CBroadcastPacket& p) override { CBroadcastHandler::onRecvRtnSpotMatch(p); }
    void OnForwardMatch(CBroadcastPacket& p) override { CBroadcastHandler::onRecvRtnForwardMatch(p); }
    void OnDeferMatch(CBroadcastPacket& p) override { CBroadcastHandler::onRecvRtnDeferMatch(p); }
    void OnDeferDeliveryAppMatch(CBroadcastPacket& p) override { CBroadcastHandler::onRecvRtnDeferDeliveryAppMatch(p); }
    void OnQuotation(CBroadcastPacket& p) override { CBroadcastHandler::onRecvQuotation(p); }
    void OnDeferDeliveryQuotation(CBroadcastPacket& p) override { CBroadcastHandler::onRecvDeferDeliveryQuotation(p); }
    void OnInstStateUpdate(CBroadcastPacket& p) override { CBroadcastHandler::onRecvRtnInstStateUpdate(p); }
    void OnSysInit(CBroadcastPacket& p) override { CBroadcastHandler::onSysInit(p); }
    void OnSysStatChange(CBroadcastPacket& p) override { CBroadcastHandler::onSysStatChange(p); }
    void OnForceLogout(CBroadcastPacket& p) override { CBroadcastHandler::onForceLogout(p); }
    void OnNewMemberBulletin(CBroadcastPacket& p) override { CBroadcastHandler::onNewMemberBulletin(p); }
    void OnRiskNotify(CBroadcastPacket& p) override { CBroadcastHandler::onRiskNotify(p); }
    void OnCustRiskDegreeChange(CBroadcastPacket& p) override { CBroadcastHandler::onCustRiskDegreeChange(p); }
    void OnDeferFeeRateNotify(CBroadcastPacket& p) override { CBroadcastHandler::onDeferFeeRateNotify(p); }
    void OnConState(CBroadcastPacket& p) override { CBroadcastHandler::ConState(p); }
    void OnWindVane(CBroadcastPacket& p) override { CBroadcastHandler::onWindVane(p); }
};

// The getters ask CGlobalMgr afresh at each call and keep no copy, so an adapter installed before
// login returns the values set later.
class SessionForComm : public SessionServices
{
public:
    std::string CustId() const override { return CGlobalMgr::Instance().CopyCustId(); }
    std::string ExchDate() const override { return CGlobalMgr::Instance().GetExchDate(); }
    std::string AcctType() const override { return CGlobalMgr::Instance().GetAcctType(); }
    bool HasExchDate() const override { return CGlobalMgr::Instance().HasExchDate(); }
    // The book's result and the order it fills pass through untouched. This lookup goes by
    // orderNo, the next one by the local number; the two are not interchangeable.
    bool FindOrderByOrderNo(const std::string& orderNo, OrderInfo& order) const override
    {
        return COrderHandler::Instance().GetOrderByOrderNo(orderNo, order);
    }
    bool FindOrderByLocalNo(const std::string& localOrderNo, OrderInfo& order) const override
    {
        return COrderHandler::Instance().GetOrderByLocalNo(localOrderNo, order);
    }

    // Copies the switches from the action's parameters by name. What is not copied keeps the
    // record's defaults: oper_flag 1 and empty acct_no, is_check_stat and qry_large.
    void QueryCustInfo(const ActionPara& item) override
    {
        UserInfoReq request;
        request.qry_fund = item.GetParam("qry_fund");
        request.qry_defer = item.GetParam("qry_defer");
        request.qry_storage = item.GetParam("qry_storage");
        request.qry_cust_info = item.GetParam("qry_cust_info");
        request.qry_surplus = item.GetParam("qry_surplus");
        request.qry_forward = item.GetParam("qry_forward");
        request.bourse_id = item.GetParam("bourse_id");
        // Lives for this call only. Neither the answer nor the result code is used here, so
        // whatever has to outlast the call must be taken from it inside the trade handler.
        UserInfoRsp answer;
        CTradeHandler::Instance().QueryCustInfo(answer, request, CommHandlerBase::kNotifyFailure);
    }

    // Runs the action whose name matches exactly, case included, on the calling thread. True means
    // the name is known, not that the work succeeded: a failed fitness query still gives true. An
    // unknown name gives false with nothing done.
    bool RunWorkAction(const ActionPara& item) override
    {
        const std::string& name = item.action;
        if (name == "QryPosiStoreFund") {
            CCustomInfoMgr::Instance().RefreshCustInfo(true, true, true);
        } else if (name == "GetPublicIpv4") {
            CGlobalMgr::Instance().UpdatePublicIpv4();
        } else if (name == "GetPublicIpv6") {
            CGlobalMgr::Instance().UpdatePublicIpv6();
        } else if (name == "send_pre_order") {
            const std::string id = item.GetParam("pre_order_id");
            // The id arrives as text, so "12" is sent as 12. Without the check atoi would turn an
            // empty id into 0; with it nothing is sent, yet the action still counts as handled.
            if (!id.empty())
                PreOrderServices::Get().SendOrder(std::atoi(id.c_str()), 0);
        } else if (name == "QueryFitness") {
            QueryFitness();
        } else {
            return false;
        }
        return true;
    }

private:
    // Queries the customer's suitability and publishes the answer only when the query returns 0;
    // after any other result no kFitness message goes out.
    static void QueryFitness()
    {
        SuitabilityReq request;
        request.oper_flag = 2;
        // Read when the action runs, not when it was requested, so the query goes out for the
        // customer known at that moment. The remaining text fields stay empty.
        request.acct_no = CGlobalMgr::Instance().CopyCustId();
        FitnessResult answer;
        // The message carries the address of the local answer, which ends with this function. A
        // receiver that needs the data later must copy it, not keep the pointer.
        if (CTradeHandler::Instance().QuerySuitability(answer, request, "查询客户适合度评估情况",
                                                       CommHandlerBase::kNotifyFailure) == 0)
            CMessageBus::Instance().Publish(BusMsgId::kFitness, reinterpret_cast<WPARAM>(&answer), 0, 1);
    }
};

// The queries pass the caller's answer and request by reference and return the trade handler's
// code unchanged, so the meaning of mode and of the result is set there.
class SessionForRefData : public RefDataSessionServices
{
public:
    int QueryInstruments(TableAnswer& answer, TableQueryReq& request, int mode) override
    {
        return CTradeHandler::Instance().QueryInstruments(answer, request, mode);
    }
    int QuerySubstituteVarieties(TableAnswer& answer, TableQueryReq& request, int mode) override
    {
        return CTradeHandler::Instance().QuerySubstituteVarieties(answer, request, mode);
    }
    int QueryFeeRates(FeeRateAnswer& answer, FeeRateReq& request, int mode) override
    {
        return CTradeHandler::Instance().QueryFeeRates(answer, request, mode);
    }
    int QueryHolidays(RspSpecDate& answer, ReqSpecDate& request, int mode) override
    {
        return CTradeHandler::Instance().QueryHolidays(answer, request, mode);
    }
    int QueryOffsetVarieties(OffsetVarietyAnswer& answer, ReqOffsetVariety& request, int mode) override
    {
        return CTradeHandler::Instance().QueryOffsetVarieties(answer, request, mode);
    }
    bool GetCanUseStorage(double& amount, const InsInfo& key) const override
    {
        return CCustomInfoMgr::Instance().GetCanUseStorage(amount, key);
    }
    // Runs on the thread that delivers the quote, so the time the repricing takes is added to the
    // handling of that quote.
    void RepricePositions(const QtCommon& quote, const QuoteTick& tick) override
    {
        CusInfoSge::OnQuotation(quote, tick);
    }
};

}  // namespace

void InstallSessionServices()
{
    // Function-local statics are built on the first call and live until the program exits, so the
    // addresses given to Install stay valid after this function returns; plain locals would leave
    // dangling pointers. A second call passes the same three addresses.
    static SessionBroadcasts broadcasts;
    static SessionForComm comm;
    static SessionForRefData refData;
    CoreBrcServices::Install(&broadcasts);
    SessionServices::Install(&comm);
    RefDataSessionServices::Install(&refData);
}
