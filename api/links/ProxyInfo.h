#pragma once
// Internal to VantorApi: the proxy settings of a node's links.

#include <string>

struct PROXY_INFO
{
    enum Type { kNone = 0, kHttpConnect = 1, kSocks4 = 2, kSocks5 = 3 };
    int proxy_type = kNone;
    std::string proxy_ip;
    int proxy_port = 0;
    std::string proxy_user;
    std::string proxy_password;
};
