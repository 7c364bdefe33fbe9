#pragma once
// Internal to the client: the lend (租借) and lend-return (还金) requests.
// Stateless; one instance serves every page. Arguments, results and threads
// as for ImpawnRequestApi.

#include "client/storage/StorageRecords.h"

#include <string>

class LendRequestApi
{
public:
    static LendRequestApi& Instance();

    // The text key, in section "Info", of the name QueryLendFlow gives its request.
    static constexpr const char* kLendFlowNameKey = "查询租借流水信息";
    static constexpr int32_t kOperDelete = 4;

    // "5036", named by the text of kLendFlowNameKey; sends oper_flag 1
    // whatever the record held.
    int QueryLendFlow(RecordSetAnswer& answer, Req5036& request, int mode) const;
    // "5037"; writes ip and mac into the caller's record.
    int ApplyLend(RecordSetAnswer& answer, Req5037& request, const std::string& name, int mode) const;
    // "5037" with oper_flag 4, whatever the record held; writes ip and mac.
    int DeleteLend(RecordSetAnswer& answer, Req5037& request, const std::string& name, int mode) const;
    // "5107".
    int QueryPickupLendFlow(Rsp5107& answer, Req5107& request, const std::string& name, int mode) const;
    // "5108"; sends oper_flag 1 whatever the record held.
    int QueryLendReturnFlow(RecordSetAnswer& answer, Req5108& request, const std::string& name, int mode) const;
    // "5109"; writes ip and mac into the caller's record.
    int ApplyLendReturn(RecordSetListAnswer& answer, Req5109& request, const std::string& name, int mode) const;
};
