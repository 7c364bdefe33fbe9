#pragma once
// Internal to the client: one work item of the work and delayed-request threads:
// an action with parameters, or (with an empty name) a bus message to publish.

#include "client/comm/BusTypes.h"

#include <map>
#include <string>

struct ActionPara
{
    ActionPara() = default;
    explicit ActionPara(const std::string& name) : action(name) {}

    void SetParam(const std::string& key, const std::string& value) { params[key] = value; }
    // Empty when the key is absent.
    std::string GetParam(const std::string& key) const;

    std::string action;
    std::map<std::string, std::string> params;
    int spare = 0;
    int msgId = -1;
    WPARAM payload = 0;
    LPARAM second = 0;
};
