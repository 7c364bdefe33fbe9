#pragma once
// Internal to the client: what the reference data asks of the trading
// session: the tables' queries, sent through the trade handler, the
// customer's usable storage, and the re-pricing of held positions by each new
// quotation. The session area installs its implementation at start-up; until
// then every query fails (-1) without a request, no storage is usable and
// quotations re-price nothing.

#include "client/comm/ServiceSlot.h"

struct FeeRateAnswer;
struct FeeRateReq;
struct InsInfo;
struct OffsetVarietyAnswer;
struct QtCommon;
struct QuoteTick;
struct ReqOffsetVariety;
struct ReqSpecDate;
struct RspSpecDate;
struct TableAnswer;
struct TableQueryReq;

class RefDataSessionServices
{
public:
    virtual ~RefDataSessionServices() = default;

    // "1002": the table "htm_prod_code". 0 or -1.
    virtual int QueryInstruments(TableAnswer& answer, TableQueryReq& request, int mode) { return -1; }
    // "1005", oper_flag 1: the table "htm_variety_info".
    virtual int QuerySubstituteVarieties(TableAnswer& answer, TableQueryReq& request, int mode) { return -1; }
    // "2040", oper_flag 1 and the session's account.
    virtual int QueryFeeRates(FeeRateAnswer& answer, FeeRateReq& request, int mode) { return -1; }
    // "9016", the request as the caller fills it.
    virtual int QueryHolidays(RspSpecDate& answer, ReqSpecDate& request, int mode) { return -1; }
    // "4611", oper_flag 0 and empty filters.
    virtual int QueryOffsetVarieties(OffsetVarietyAnswer& answer, ReqOffsetVariety& request, int mode) { return -1; }
    // The customer's usable storage of the variety `key`; false when unknown.
    virtual bool GetCanUseStorage(double& amount, const InsInfo& key) const { return false; }
    // Called with every stored quotation, outside the quotation store's locks,
    // before the pre-orders and bus 5.
    virtual void RepricePositions(const QtCommon& quote, const QuoteTick& tick) {}

    // The installed services, or the empty default. Install before use.
    static RefDataSessionServices& Get() { return ServiceSlot<RefDataSessionServices>::Get(); }
    static void Install(RefDataSessionServices* services) { ServiceSlot<RefDataSessionServices>::Install(services); }
};
