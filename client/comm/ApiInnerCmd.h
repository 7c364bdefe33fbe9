#pragma once
// Internal to the client: an inner command of the library ("0004" set header):
// its name goes out as "api_innner_cmd" (the library's spelling), then every
// parameter as a field.

#include <map>
#include <string>

class CReqPacket;

struct ApiInnerCmd
{
    void SetParam(const std::string& key, const std::string& value) { params[key] = value; }

    std::string name;
    std::map<std::string, std::string> params;
};

void PackRequest(const ApiInnerCmd& cmd, CReqPacket& req);
