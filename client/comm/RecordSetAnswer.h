#pragma once
// Internal to the client: an answer that carries one record set.

#include "client/comm/CAlmRecordSet.h"
#include "client/comm/StrRecord2.h"

struct RecordSetAnswer : StrRecord2
{
    int oper_flag = 0;
    CAlmRecordSet records;
};
