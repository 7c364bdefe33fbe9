#pragma once
// Internal to the client: the interface of the packet-log control.

#include "client/comm/StrMap.h"

#include <set>
#include <string>

template <typename Key>
class PktControl
{
public:
    // Adds every comma-separated entry of `codes` to `set`.
    virtual void AddCodes(std::set<Key>& set, const std::string& codes) = 0;
    // Reads the key lists of the configuration; 0.
    virtual int Init(const StrMap& config) = 0;
    // Maps every key of the comma-separated list to `tag`.
    virtual void SetTagSetting(const std::string& keys, const std::string& tag) {}

protected:
    ~PktControl() = default;
};
