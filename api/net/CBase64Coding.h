#pragma once
// Internal to VantorApi: standard Base64 (RFC 4648) on one line, used for the
// proxy's Basic credentials.

#include <string>

class CBase64Coding
{
public:
    virtual ~CBase64Coding() = default;
    virtual bool Encode(const std::string& input, std::string& output);
};
