#pragma once
// Internal to the client: the head of every answer record: the answer message
// ("rsp_msg") and the answer code. The communication handler fills it on
// failure without knowing the record's type.

#include <string>

struct StrRecord2
{
    std::string rsp_msg;
    std::string rsp_code;
};
