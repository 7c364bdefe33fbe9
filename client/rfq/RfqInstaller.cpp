/*
 * Connects RFQ trading to the layers that know it just through interfaces and registries.
 * InstallRfqServices hands over one RfqServices object, whose calls go on to the instrument,
 * quotation, order and RFQ managers, then registers the RFQ page and two query controls. The page
 * and controls are registered as factories, so none of these widgets exists until its factory is
 * called. The window function at the end is called directly by the shell.
 */
#include "client/rfq/RfqInstaller.h"

#include "client/comm/RfqServices.h"
#include "client/rfq/CRFQProdCodeInfoDlg.h"
#include "client/rfq/EarnestMoney.h"
#include "client/rfq/InstMgrRfq.h"
#include "client/rfq/OrderMgrRfq.h"
#include "client/rfq/QuoteMgrRfq.h"
#include "client/rfq/RfqCombos.h"
#include "client/rfq/RfqMgr.h"
#include "client/rfq/RfqRequests.h"
#include "client/ui/BusinessPages.h"
#include "client/ui/QueryBase.h"

namespace {

// Holds no state of its own: each override forwards to a singleton manager or to RfqApi, so
// locking and storage are the concern of those targets.
class RfqTrading : public RfqServices
{
public:
    std::string GetInstName(const std::string& instNo) const override
    {
        return InstMgrRfq::Instance().GetInstName(instNo);
    }
    // The delayed "ReqRfqPosi": R405, whose success refills the RFQ positions.
    int QueryPosi(int notifyMode) override
    {
        // The answer is a local that ends with this call; the caller gets just the return code.
        RspR405 answer;
        return RfqApi::QueryPosi(answer, notifyMode);
    }

    void OnQuotationStd(const CBroadcastPacket& p) override { QuoteMgrRfq::GetInstance().OnRecvStdQuotation(p); }
    void OnQuotationUnStd(const CBroadcastPacket& p) override { QuoteMgrRfq::GetInstance().OnRecvUnStdQuotation(p); }
    void OnQuotationUnStdMatch(const CBroadcastPacket& p) override { QuoteMgrRfq::GetInstance().OnRecvUnStdMatch(p); }
    void OnRfqBase(const CBroadcastPacket& p) override { QuoteMgrRfq::GetInstance().OnRecvInstState(p); }

    void OnOrder(const CBroadcastPacket& p) override { OrderMgrRfq::Instance().OnOrderPush(p); }
    void OnOrderState(const CBroadcastPacket& p) override { OrderMgrRfq::Instance().OnCancelPush(p); }
    void OnMatch(const CBroadcastPacket& p) override { OrderMgrRfq::Instance().OnMatchPush(p); }

    void OnSysInit(const SysInitInfo& info) override { RfqMgr::Instance().OnSysInit(info); }
    void ClearStdQuotes() override { QuoteMgrRfq::GetInstance().ClearStdQuotes(); }
    void ClearStdIndex() override { QuoteMgrRfq::GetInstance().ClearInstStates(); }
};

}  // namespace

void InstallRfqServices()
{
    // Install receives the object's address, so it must outlive this function; being static it
    // lasts until program exit. Repeated calls pass the same address.
    static RfqTrading services;
    RfqServices::Install(&services);
    // The query conditions of RFQ instruments and trade types, each with the
    // leading empty item ("no restriction").
    static bool controlsRegistered = false;
    if (controlsRegistered)
        return;
    // Guards the registrations below, so a second call leaves after Install and registers nothing
    // twice.
    controlsRegistered = true;
    // The RFQ page: the reference data, the user's seat and the first
    // position query come first, then the page with its panels.
    BusinessPages::Register(
        QString::fromLatin1(EarnestMoney::kPageName), [] { return new EarnestMoney(); },
        [] { RfqMgr::Instance().Initialize(); });
    // The control is created without a parent, so whoever calls the factory has to place or delete
    // it. Its list is filled at creation: built before any instrument is loaded, it holds just the
    // empty item.
    QueryBase::RegisterControlType("CmbInstRfq", [](const std::vector<std::string>&) -> QWidget* {
        auto* combo = new CmbInstRfq();
        combo->Fill(true);
        return combo;
    });
    QueryBase::RegisterControlType("CmbTradeTypeRfq", [](const std::vector<std::string>&) -> QWidget* {
        auto* combo = new CmbTradeTypeRfq();
        combo->Fill(true);
        return combo;
    });
}

QWidget* CreateRfqProdCodeInfoWindow(QWidget* mainWindow, const std::string& key)
{
    // The window belongs to mainWindow through Qt's parent link. It is returned with its query set
    // up but is not shown here; that is left to the caller.
    auto* window = new CRFQProdCodeInfoDlg(mainWindow);
    window->InitQuery(key);
    return window;
}
