/*
 * Hands both pickup requests to StorageWire::Request unchanged. The type of the request record
 * alone tells "5101" from "5103", so wire keys and codes belong in the tables of TakeGoodWire.cpp,
 * not here.
 */
#include "client/storage/TakeGoodRequestApi.h"

#include "client/storage/TakeGoodWire.h"
#include "client/storage/StorageSend.h"

TakeGoodRequestApi& TakeGoodRequestApi::Instance()
{
    static TakeGoodRequestApi api;
    return api;
}

int TakeGoodRequestApi::TakeGood(RspTakeGood& answer, ReqTakeGood& request, const std::string& name, int mode) const
{
    return StorageWire::Request(answer, request, name, mode);
}

int TakeGoodRequestApi::QueryTakeSheet(RspTakeSheet& answer, ReqTakeSheet& request, const std::string& name,
                                       int mode) const
{
    return StorageWire::Request(answer, request, name, mode);
}
