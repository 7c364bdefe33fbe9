#pragma once
// Internal to the client: an answer that carries one record set.

#include "client/comm/CAlmRecordSet.h"
#include "client/comm/CallContext.h"

struct RecordSetAnswer : StrRecord2
{
    int oper_flag = 0;
    CAlmRecordSet records;
};
