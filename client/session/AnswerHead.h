#pragma once
// Internal to the client: the head of the facade's answer records: the answer
// text and code, and the answer's "oper_flag" where the decoder reads it.

#include "client/comm/CallContext.h"

#include <cstdint>

struct AnswerHead : StrRecord2
{
    int32_t oper_flag = 0;
};
