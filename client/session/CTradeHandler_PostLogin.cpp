// The post-login initialisation of the trade handler.

#include "client/session/CTradeHandler.h"

#include "client/comm/CDelayReqHandler.h"
#include "client/refdata/CCityInfoMgr.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/COptionalInstMgr.h"
#include "client/refdata/CQuotationStore.h"
#include "client/refdata/CSGEFareMgr.h"
#include "client/refdata/CStorInfoMgr.h"
#include "client/refdata/CSubstituteVarietyMgr.h"
#include "client/refdata/CSysParaMgr.h"
#include "client/refdata/CVarietyMgr.h"
#include "client/refdata/PreOrderServices.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CusInfoSge.h"
#include "client/session/LoginAnswer.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CTextMgr.h"
#include "client/settings/CTradeDefaultAmt.h"
#include "client/settings/MenuMgr.h"

namespace {

// The login answer's list when it has elements; otherwise the table comes
// from its own query or the cache.
const CAlmList* ListOrNone(const CAlmList& list)
{
    return list.Count() > 0 ? &list : nullptr;
}

} // namespace

void CTradeHandler::InitAfterLogin(const LoginAnswer& answer, const LoginRequest& /*request*/)
{
    // The order of the steps matters: the variety table before the substitute
    // varieties (names), the instrument table before the selected instruments
    // (display codes) and the fees, the session's user id before the serial
    // numbers, and the delayed-request thread before its first refresh.
    CSysConfig& config = CSysConfig::Instance();
    config.SetServerStopPL(CGlobalMgr::Instance().GetAcctType() == "1");
    CTextMgr::Instance().Load();
    CCodeTableMgr::Instance().Init(ListOrNone(answer.alm_code_table_list));
    CVarietyMgr::Instance().Init(ListOrNone(answer.alm_variety_list));
    CSubstituteVarietyMgr::Instance().Load();
    CInstMgr::Instance().Init(nullptr);
    COptionalInstMgr::Instance().Load();
    MenuMgr::GetMenuTable().loadMenu();
    config.LoadModuleVisibility();
    GetSysParaMap();
    PreOrderServices::Get().LoadStopPL();
    PreOrderServices::Get().LoadPreOrders();
    // On the first login of the process each table loads itself when it is
    // created and then again here ("1006" goes out twice).
    CStorInfoMgr::GetInstance().Reload();
    CCityInfoMgr::GetInstance().Init(&answer.alm_city_code_list);
    CSGEFareMgr::Instance().Init();
    InitSerialNo();
    CQuotationStore::GetInstance().InitDeliveryQuotas(answer.alm_delivery_quota);
    // The customer picture re-prices its positions from the first quotation on.
    CusInfoSge::Instance();
    CDelayReqHandler& delayed = CDelayReqHandler::Instance();
    delayed.Start();
    delayed.PostCustInfoRefresh(std::string());
    CTradeDefaultAmt::Instance().Init();
}
