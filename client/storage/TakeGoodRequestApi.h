#pragma once
// Internal to the client: the physical pickup requests. Stateless; one
// instance serves every page. Arguments, results and threads as for
// ImpawnRequestApi.

#include "client/storage/TakeGoodRecords.h"

#include <string>

class TakeGoodRequestApi
{
public:
    static TakeGoodRequestApi& Instance();

    // "5101" with the record's oper_flag; writes acct_no, app_record (the
    // session's account number) and cust_id (the customer's trading code)
    // into the caller's record.
    int TakeGood(RspTakeGood& answer, ReqTakeGood& request, const std::string& name, int mode) const;
    // "5103".
    int QueryTakeSheet(RspTakeSheet& answer, ReqTakeSheet& request, const std::string& name, int mode) const;
};
