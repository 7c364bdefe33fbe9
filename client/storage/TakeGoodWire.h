#pragma once
// Internal to the client: the pickup transactions "5101" and "5103" as
// tables of the storage request layer (StorageWire.h), and the reading of
// the sheet answer, which carries a list and no table.

#include "client/storage/StorageWire.h"
#include "client/storage/TakeGoodRecords.h"

namespace StorageWire {

template <> const Transaction<ReqTakeGood>& TransactionOf<ReqTakeGood>();
template <> const Transaction<ReqTakeSheet>& TransactionOf<ReqTakeSheet>();

// "rsp_msg" and the code's list; a missing list leaves the member as it was.
void Unpack(const Answer& spec, RspTakeSheet& answer, const CRspPacket& rsp);

}  // namespace StorageWire
