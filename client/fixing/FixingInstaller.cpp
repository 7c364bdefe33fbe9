/*
 * Connects the fixing-price code to the layers around it. InstallFixingServices puts a forwarder
 * in place that passes each broadcast packet straight on to the CFPAgInfoMgr singleton, and
 * registers the factory of the FocusPricing page. CreateFpPageQueryWindow builds a query dialog
 * and sets up its query before handing it back.
 */
#include "client/fixing/FixingInstaller.h"

#include "client/comm/FpBrcServices.h"
#include "client/fixing/CFPAgInfoMgr.h"
#include "client/fixing/FocusPricing.h"
#include "client/fixing/FpPageQueryDlg.h"
#include "client/ui/BusinessPages.h"

namespace {

// Hands every fixing-price broadcast to the store (broadcast receiver thread).
class FpBroadcastForwarder : public FpBrcServices
{
public:
    void OnQuotation(const CBroadcastPacket& p) override { CFPAgInfoMgr::GetInstance().OnQuotation(p); }
    void OnInitPrice(const CBroadcastPacket& p) override { CFPAgInfoMgr::GetInstance().OnInitPrice(p); }
    void OnServerTime(const CBroadcastPacket& p) override { CFPAgInfoMgr::GetInstance().OnServerTime(p); }
    void OnGameStat(const CBroadcastPacket& p) override { CFPAgInfoMgr::GetInstance().OnGameStat(p); }
    void OnRoundQuotation(const CBroadcastPacket& p) override { CFPAgInfoMgr::GetInstance().OnRoundQuotation(p); }
    // The one handler whose counterpart in the store has another name.
    void OnEntrStatus(const CBroadcastPacket& p) override { CFPAgInfoMgr::GetInstance().OnOrderStatus(p); }
    void OnOrderCancel(const CBroadcastPacket& p) override { CFPAgInfoMgr::GetInstance().OnOrderCancel(p); }
    void OnMarketQuotation(const CBroadcastPacket& p) override
    {
        CFPAgInfoMgr::GetInstance().OnMarketQuotation(p);
    }
};

} // namespace

void InstallFixingServices()
{
    // A function-local static, so the pointer given to Install stays valid after the return and a
    // second call passes the same object.
    static FpBroadcastForwarder services;
    FpBrcServices::Install(&services);
    // The navigation tab "定\n价" builds the page on its first selection.
    BusinessPages::Register(QString::fromLatin1(FocusPricing::kPageName), [] { return new FocusPricing; });
}

QWidget* CreateFpPageQueryWindow(QWidget* mainWindow, const std::string& key)
{
    auto* window = new FpPageQueryDlg(mainWindow);
    window->InitQuery(key);
    return window;
}
