/*
 * Connects the OTC area to the rest of the client through registrations and factories, keeping no
 * data of its own. InstallOtcServices installs one broadcast receiver that passes packets on to
 * the trade and data managers, registers the inquiry-price page with its loader, and gives
 * QueryBase named factories for its condition controls. The windows themselves are created later,
 * when a registered factory or one of the Create functions is called with the main window.
 */
#include "client/otc/OtcInstaller.h"

#include "client/comm/CBroadcastPacket.h"
#include "client/comm/OtcBrcServices.h"
#include "client/otc/flows/COtcOpenPriceDlg.h"
#include "client/otc/posttrade/PostTradeWindows.h"
#include "client/otc/refdata/COtcDataMgr.h"
#include "client/otc/refdata/COtcPublicQtDlg.h"
#include "client/otc/refdata/COtcTradeMgr.h"
#include "client/otc/refdata/OtcCombos.h"
#include "client/otc/refdata/OtcMgr.h"
#include "client/otc/page/EnquiryPrice.h"
#include "client/ui/BusinessPages.h"
#include "client/ui/QueryBase.h"

namespace {

// The OTC broadcasts reach the order book and the participant directory.
class OtcBroadcasts : public OtcBrcServices
{
public:
    void OnSfsOrderReq(const CBroadcastPacket& p) override { COtcTradeMgr::Instance().OnSfsOrderReq(p); }
    void OnSfsOrderRsp(const CBroadcastPacket& p) override { COtcTradeMgr::Instance().OnSfsOrderRsp(p); }
    void OnSfsOrderRtn(const CBroadcastPacket& p) override { COtcTradeMgr::Instance().OnSfsOrderRtn(p); }
    void OnLendOrderReq(const CBroadcastPacket& p) override { COtcTradeMgr::Instance().OnLendOrderReq(p); }
    void OnLendOrderRsp(const CBroadcastPacket& p) override { COtcTradeMgr::Instance().OnLendOrderRsp(p); }
    void OnLendOrderRtn(const CBroadcastPacket& p) override { COtcTradeMgr::Instance().OnLendOrderRtn(p); }
    void OnOptionOrderReq(const CBroadcastPacket& p) override { COtcTradeMgr::Instance().OnOptionOrderReq(p); }
    void OnOptionOrderRsp(const CBroadcastPacket& p) override { COtcTradeMgr::Instance().OnOptionOrderRsp(p); }
    void OnOptionOrderRtn(const CBroadcastPacket& p) override { COtcTradeMgr::Instance().OnOptionOrderRtn(p); }
    // Inquiry and reply states go to the same manager as the orders, so COtcTradeMgr sees the
    // whole life of an inquiry in the order the broadcasts arrive.
    void OnInquiryState(const CBroadcastPacket& p) override { COtcTradeMgr::Instance().OnInquiryState(p); }
    void OnReplyState(const CBroadcastPacket& p) override { COtcTradeMgr::Instance().OnReplyState(p); }
    void OnReplySfs(const CBroadcastPacket& p) override { COtcTradeMgr::Instance().OnReplySfs(p); }
    void OnReplyLend(const CBroadcastPacket& p) override { COtcTradeMgr::Instance().OnReplyLend(p); }
    void OnReplyOption(const CBroadcastPacket& p) override { COtcTradeMgr::Instance().OnReplyOption(p); }
    // The one broadcast that goes to COtcDataMgr instead of COtcTradeMgr.
    void OnKCodeNotice(const CBroadcastPacket& p) override { COtcDataMgr::Instance().OnKCodeNotice(p); }
};

// The query condition of the OTC instruments of one trade type, with the
// empty item ("no restriction") and no change signal while it fills.
void RegisterInstrumentCondition(const char* name, const char* tradeType)
{
    // The lambda keeps the tradeType pointer, not a copy of the text, and runs long after this
    // call. Pass a string literal, as the callers below do, or the pointer may dangle. The new
    // combo has no parent yet; whoever calls the factory takes it over.
    QueryBase::RegisterControlType(name, [tradeType](const std::vector<std::string>&) -> QWidget* {
        auto* combo = new CmbInstOtc();
        combo->Fill(tradeType, true, true);
        return combo;
    });
}

} // namespace

void InstallOtcServices()
{
    // Static because Install is given its address: the receiver has to live on after this function
    // returns.
    static OtcBroadcasts broadcasts;
    OtcBrcServices::Install(&broadcasts);
    // The navigation tab "OTC" builds the inquiry-price page on its first
    // selection, the instruments and periods loaded just before.
    BusinessPages::Register(QString::fromLatin1(EnquiryPrice::kPageName), [] { return new EnquiryPrice; },
                            [] { OtcMgr::Instance().LoadAll(); });
    static bool controlsRegistered = false;
    if (controlsRegistered)
        return;
    // Guards only the control types; the two registrations above it run again on a repeated call.
    controlsRegistered = true;
    // The name is what a query definition asks for, the number the OTC trade type whose
    // instruments fill the combo: "CmbProdCodeOtc1" lists those of type 25.
    RegisterInstrumentCondition("CmbProdCodeOtc1", "25");
    RegisterInstrumentCondition("CmbProdCodeOtc2", "28");
    RegisterInstrumentCondition("CmbProdCodeOtc3", "29");
    QueryBase::RegisterControlType("CmbTradeTypeOtc", [](const std::vector<std::string>&) -> QWidget* {
        auto* combo = new CmbTradeTypeOtc();
        combo->Fill(false, true);
        return combo;
    });
}

QWidget* CreateOtcQuoteWindow(QWidget* mainWindow)
{
    return new COtcPublicQtDlg(mainWindow);
}

QWidget* CreateOtcOpenPriceWindow(QWidget* mainWindow)
{
    return new COtcOpenPriceDlg(mainWindow);
}

std::vector<std::pair<std::string, std::function<QWidget*(QWidget* mainWindow)>>> OtcPostTradeWindows()
{
    // Passes the list through unchanged, so a new post-trade window is added in PostTradeWindows()
    // and needs no edit here.
    return PostTradeWindows();
}
