/*
 * Offers the lend and lend-return requests as typed calls that all end in StorageWire::Request.
 * The object keeps no state; the answer, the request and the mode come from the caller, and the
 * result code is handed back unchanged.
 */
#include "client/storage/LendRequestApi.h"

#include "client/settings/CTextMgr.h"
#include "client/storage/StorageSend.h"

LendRequestApi& LendRequestApi::Instance()
{
    // Created on first use; C++ guarantees that this happens once.
    static LendRequestApi api;
    return api;
}

int LendRequestApi::QueryLendFlow(RecordSetAnswer& answer, Req5036& request, int mode) const
{
    // The only call here that looks up its own request name instead of taking one.
    return StorageWire::Request(answer, request, CTextMgr::Instance().GetText(kLendFlowNameKey, "Info"), mode);
}

int LendRequestApi::ApplyLend(RecordSetAnswer& answer, Req5037& request, const std::string& name, int mode) const
{
    return StorageWire::Request(answer, request, name, mode);
}

int LendRequestApi::DeleteLend(RecordSetAnswer& answer, Req5037& request, const std::string& name, int mode) const
{
    // Written into the caller's request and left there, so set oper_flag again before reusing that
    // request for ApplyLend.
    request.oper_flag = kOperDelete;
    return ApplyLend(answer, request, name, mode);
}

int LendRequestApi::QueryPickupLendFlow(Rsp5107& answer, Req5107& request, const std::string& name, int mode) const
{
    return StorageWire::Request(answer, request, name, mode);
}

int LendRequestApi::QueryLendReturnFlow(RecordSetAnswer& answer, Req5108& request, const std::string& name,
                                        int mode) const
{
    return StorageWire::Request(answer, request, name, mode);
}

int LendRequestApi::ApplyLendReturn(RecordSetListAnswer& answer, Req5109& request, const std::string& name,
                                    int mode) const
{
    return StorageWire::Request(answer, request, name, mode);
}
