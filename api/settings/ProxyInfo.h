// Internal: the proxy settings that "0001" gives and every session hands to
// its short links (type 0 none, 1 HTTP CONNECT, 2 SOCKS4, 3 SOCKS5).
#pragma once

#include <string>

struct PROXY_INFO {
    int proxy_type = 0;
    std::string proxy_ip;
    int proxy_port = 0;
    std::string proxy_user;
    std::string proxy_password;
};
