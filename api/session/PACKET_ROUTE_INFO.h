// Internal VantorApi header: how one request travels (built per request by
// the node session from the caller's request record).
#pragma once

#include <map>
#include <string>

#include "api/net/CDeadline.h"

struct PACKET_ROUTE_INFO
{
    std::string trans_code;
    int link_id = 0;    // 1 authentication, 2 trading, 3 query, 4 risk; read as 16 bits
    int timeout_s = 5;  // seconds to wait for the answer
    bool parse_body = true; // decode the answer body into fields
    std::map<std::string, std::string> extra; // left empty by the session
    // Set by the session when it builds the route: one deadline for every
    // attempt of the request, on every server it tries. Without it each
    // exchange starts its own time-out of timeout_s.
    bool has_deadline = false;
    CDeadline deadline{0};

    CDeadline Deadline() const { return has_deadline ? deadline : CDeadline(timeout_s); }
};
