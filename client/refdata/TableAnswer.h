#pragma once
// Internal to the client: the answer of the table queries: answer text, code
// and the table of the answer's table field.

#include "client/comm/CAlmRecordSet.h"
#include "client/comm/CallContext.h"

struct TableAnswer : StrRecord2
{
    CAlmRecordSet table;
};
