/*
 * Forwards the four pledge operations to one overloaded or generic StorageWire::Request and
 * returns its result unchanged, so the type of the record passed in is what tells the operations
 * apart here.
 */
#include "client/storage/ImpawnRequestApi.h"

#include "client/storage/StorageSend.h"

ImpawnRequestApi& ImpawnRequestApi::Instance()
{
    // Created on the first call; C++ guarantees that this happens once even with concurrent
    // callers.
    static ImpawnRequestApi api;
    return api;
}

int ImpawnRequestApi::QueryImpawnFlow(RecordSetAnswer& answer, Req5034& request, const std::string& name,
                                      int mode) const
{
    return StorageWire::Request(answer, request, name, mode);
}

int ImpawnRequestApi::ApplyImpawn(RecordSetAnswer& answer, Req5035 request, const std::string& name, int mode) const
{
    return StorageWire::Request(answer, request, name, mode);
}

int ImpawnRequestApi::QueryImpawnCancelFlow(RecordSetAnswer& answer, Req5105& request, const std::string& name,
                                            int mode) const
{
    return StorageWire::Request(answer, request, name, mode);
}

int ImpawnRequestApi::ApplyImpawnCancel(RecordSetListAnswer& answer, Req5106& request, const std::string& name,
                                        int mode) const
{
    return StorageWire::Request(answer, request, name, mode);
}
