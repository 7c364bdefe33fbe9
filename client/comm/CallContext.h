#pragma once
// Internal to the client: the context of one request (code, link, time-out) and
// the answer head that every typed answer record begins with.

#include <map>
#include <string>

struct CallContext
{
    std::string code;
    int route = 0;
    int timeout = 5;
    // Left empty by requests; the init command carries its parameters here.
    std::map<std::string, std::string> params;
};

// The head of every answer record: the answer message ("rsp_msg") and the code.
struct StrRecord2
{
    std::string rsp_msg;
    std::string rsp_code;
};
