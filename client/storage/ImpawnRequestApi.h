#pragma once
// Internal to the client: the pledge (质押) and pledge-cancel (质押注销)
// requests. Stateless; one instance serves every page. Each operation takes
// the caller's answer and request records, the request's name as the user
// sees it (the subject of its system message) and the notification mode
// (CommHandlerBase::NotifyMode), blocks until the answer or the time-out, and
// returns 0 for an answer with a success code, -1 otherwise. The answer is
// filled in both cases as far as an answer arrived. GUI thread.

#include "client/storage/StorageRecords.h"

#include <string>

class ImpawnRequestApi
{
public:
    static ImpawnRequestApi& Instance();

    // "5034"; sends oper_flag 1 whatever the record held.
    int QueryImpawnFlow(RecordSetAnswer& answer, Req5034& request, const std::string& name, int mode) const;
    // "5035"; the caller's record stays as it is: ip, mac and sys_trade_no
    // are written into the copy that goes out.
    int ApplyImpawn(RecordSetAnswer& answer, Req5035 request, const std::string& name, int mode) const;
    // "5105".
    int QueryImpawnCancelFlow(RecordSetAnswer& answer, Req5105& request, const std::string& name, int mode) const;
    // "5106"; writes ip, mac and sys_trade_no into the caller's record.
    int ApplyImpawnCancel(RecordSetListAnswer& answer, Req5106& request, const std::string& name, int mode) const;
};
