#pragma once
// Internal to the client: the context of one request: code, link, time-out.
// The login dialog carries the parameters of the init command in the same shape.

#include "client/comm/StrRecord2.h"

#include <map>
#include <string>

struct CallContext
{
    std::string code;
    int route = 0;
    int timeout = 5;
    // A refused answer is decoded whole, not only its code and "rsp_msg":
    // set for answer records that read what a refusal names (KeepsRefusedAnswer).
    bool keepRefusedAnswer = false;
    // Left empty by requests; the init command carries its parameters here.
    std::map<std::string, std::string> params;
};
