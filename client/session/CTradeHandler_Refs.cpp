// The reference queries of the trade handler: instruments, substitute
// varieties, fee rates, special dates and offset varieties.

#include "client/session/CTradeHandler.h"

#include "client/refdata/RefQueryRecords.h"
#include "client/refdata/TableQueryReq.h"
#include "client/session/CGlobalMgr.h"

namespace {

// One table query of the common procedure, its table read from `field`.
int QueryTable(CTradeHandler& handler, TableAnswer& answer, const TableQueryReq& request, const char* field,
               const std::string& code, const std::string& label, int mode)
{
    // The local answer carries the field name into the decoding step, so one helper serves tables
    // that differ only in that name.
    NamedTableAnswer named(field);
    const int result = handler.SendRequest(named, request, code, label, mode, CTradeHandler::kQueryMsg);
    // Copies the base part back after a failure too, so the caller finds the response text there
    // and loses what the record held before.
    static_cast<TableAnswer&>(answer) = named;
    return result;
}

} // namespace

int CTradeHandler::QueryInstruments(TableAnswer& answer, TableQueryReq& request, int mode)
{
    // Nothing is filled in here: the request's oper_flag goes out as the caller set it, unlike in
    // the next query.
    return QueryTable(*this, answer, request, "htm_prod_code", "1002", "获取合约信息", mode);
}

int CTradeHandler::QuerySubstituteVarieties(TableAnswer& answer, TableQueryReq& request, int mode)
{
    request.oper_flag = 1;
    return QueryTable(*this, answer, request, "htm_variety_info", "1005", "获取代替交割品种", mode);
}

int CTradeHandler::QueryFeeRates(FeeRateAnswer& answer, FeeRateReq& request, int mode)
{
    request.oper_flag = 1;
    // Overwrites the caller's account, so rates are asked for the logged-in customer only.
    request.acct_no = CGlobalMgr::Instance().CopyCustId();
    return SendRequest(answer, request, "2040", "查询费率", mode, kQueryMsg);
}

int CTradeHandler::QueryHolidays(RspSpecDate& answer, ReqSpecDate& request, int mode)
{
    // Uses the communication handler's own typed send instead of SendRequest.
    return CommHandlerBase::Current().SendTypedRequest(answer, request, "9016", "节假日信息查询", mode, 0);
}

int CTradeHandler::QueryOffsetVarieties(OffsetVarietyAnswer& answer, ReqOffsetVariety& request, int mode)
{
    // Only the flag is forced; filters go out as the caller left them.
    request.oper_flag = 0;
    return SendRequest(answer, request, "4611", "获取充抵物品种信息", mode, kQueryMsg);
}
